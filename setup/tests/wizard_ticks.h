// Drives the wizard's copy page without its timer, for the wizard's tests.
#pragma once

#include "form_installer_3rd.h"
#include "installer_wizard.h"

// Runs the copy page's ticks until the copy is done or the program ends (an
// error); answers whether the copy is done.
inline bool copyToTheEnd(InstallerWizard &wizard)
{
    TFormInstaller3rd *page = wizard.form3rd();
    for (int i = 0; i < 100000 && !page->isDone() && !wizard.hasEnded(); i++)
        page->TimerTimer();
    return page->isDone();
}
