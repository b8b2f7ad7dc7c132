// rilshell: the desktop shell. It starts in its own folder, makes the main
// window (which brings the engine and the start-up macro files up) and the
// side windows, and runs until the main window closes or a SIGTERM or SIGINT
// arrives (which ends it even while the engine runs an endless macro).
#include "forms/about_form.h"
#include "forms/data_view_form.h"
#include "forms/main_form.h"
#include "forms/print_form.h"
#include "interpreter/help_form.h"
#include "program/termination_signals.h"
#include "prompts/prompter.h"
#include "settings/shell_config.h"
#include "views/console_history.h"

#include <QApplication>
#include <QDir>

#include <clocale>
#include <memory>

int main(int argc, char **argv)
{
    // The toolkit takes its own options (-platform, ...) out of argv here.
    QApplication app(argc, argv);
    // The engine runs in process and reads and writes numbers with a point.
    std::setlocale(LC_NUMERIC, "C");

    ShellConfig config;
    config.ProgramFolder = QCoreApplication::applicationDirPath() + u'/';
    for (int i = 1; i < argc; i++)
        config.Parameters.append(QString::fromLocal8Bit(argv[i]));
    config.HistoryFile = ConsoleHistory::DefaultFileName();
    // Data files and relative paths of the application resolve from here.
    QDir::setCurrent(config.ProgramFolder);

    std::unique_ptr<LogPrompter> log;
    if (const QString logName = qEnvironmentVariable("RILSHELL_PROMPT_LOG"); !logName.isEmpty()) {
        log = std::make_unique<LogPrompter>(logName);
        UsePrompter(log.get());
    }
    RouteShellHooksToPrompts();

    MainForm = new TMainForm(config);
    CloseOnTerminationSignals(MainForm);
    MainForm->FormCreate();
    PrintForm = new TPrintForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
    HelpForm = new THelpForm(MainForm);
    FormDataView = new TFormDataView();
    MainForm->show();
    // A signal during the start-up closed the window before the event loop
    // ran, perhaps from a box's loop.
    const int status = TerminationRequested() ? 0 : QApplication::exec();
    StopWatchingTerminationSignals();

    delete FormDataView;
    delete HelpForm;
    delete AboutForm;
    delete PrintForm;
    delete MainForm;
    UsePrompter(nullptr);
    return status;
}
