// Form-description lines as a macro file: the description pass builds the
// components on the main window over libril.so, the /ui mirror pushes every
// control into the engine and pulls it back, and the main window goes with
// every window built (as at shut-down). Lines that name a path outside the
// program folder are skipped: a picture's file is read by its path.
#include "forms/main_form.h"
#include "settings/shell_config.h"
#include "shell_host.h"

#include <QFile>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    const QByteArray lines(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString &folder = shell_program_folder();
    if (!stays_in_program_folder(lines))
        return 0;
    QFile::remove(folder + QStringLiteral("rilshell.ini"));
    write_program_file("forms.cmd", lines);
    reset_engine_binding();
    ShellConfig config;
    config.ProgramFolder = folder;
    {
        TMainForm main(config);
        main.FormCreate();
        try {
            main.ParseFormDescriptions(folder + QStringLiteral("forms.cmd"));
        } catch (const std::runtime_error &) {
            // A file the pass cannot read ends it; what was built stays.
        }
        main.PushUIToEngine();
        main.FEventUpdate = true;
        main.PullUIFromEngine();
    }
    settle_events();
    return 0;
}
