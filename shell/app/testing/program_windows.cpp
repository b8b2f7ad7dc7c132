/*
 * Makes the windows into pointers that lie outside the class, then deletes them in reverse order
 * and clears the pointers. A second object alive at the same time would overwrite them.
 */
#include "testing/program_windows.h"

#include "forms/about_form.h"
#include "forms/print_form.h"
#include "interpreter/help_form.h"

ProgramWindows::ProgramWindows()
{
    PrintForm = new TPrintForm();
    AboutForm = new TAboutForm();
    HelpForm = new THelpForm();
}

ProgramWindows::~ProgramWindows()
{
    delete HelpForm;
    delete AboutForm;
    delete PrintForm;
    HelpForm = nullptr;
    AboutForm = nullptr;
    PrintForm = nullptr;
}
