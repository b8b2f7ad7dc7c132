/*
 * Keeps one Qt application alive for the whole fuzzing process, working inside a temporary folder,
 * and gives the targets their helpers around it. The first call that needs the folder's path
 * builds everything, so it must come before a target touches widgets or hooks. Files and engine
 * globals outlast an input, so targets rewrite the former and reset the latter.
 */
#include "shell_host.h"

#include "core/engine_binding.h"
#include "core/shell_hooks.h"
#include "forms/about_form.h"
#include "forms/print_form.h"
#include "host/engine_host.h"
#include "host/ril_core.h"
#include "interpreter/help_form.h"
#include "prompts/prompter.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace ril::fuzz {
namespace {

struct shell_process {
    shell_process()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        // QApplication's constructor takes the locale from the environment on Unix; set back after
        // it, or a decimal comma could change how numbers are read.
        std::setlocale(LC_NUMERIC, "C");
        if (!folder.isValid() || !QDir::setCurrent(folder.path()))
            std::abort();
        path = folder.path() + u'/';
        ShellHooks &hooks = Hooks();
        // The hooks answer at once and the clock stands still, so no input waits for a user or
        // depends on the time.
        hooks.messageBox = [](const QString &, const QString &) {};
        hooks.textBox = hooks.messageBox;
        hooks.terminate = [] {};
        hooks.clock = [] { return qint64{0}; };
        hooks.readClipboard = [] { return std::optional<QString>(); };
        hooks.writeClipboard = [](const QString &) {};
        hooks.saveFileName = [](const QString &, const QString &) { return QString(); };
        UsePrompter(&prompts);
        PrintForm = new TPrintForm();
        AboutForm = new TAboutForm();
        HelpForm = new THelpForm();
    }

    // QApplication keeps references to these, so they are members that outlive the constructor.
    int argc = 1;
    char name[8] = "fuzz";
    char *argv[2] = {name, nullptr};
    QApplication *app = nullptr;
    QTemporaryDir folder;
    QString path;
    LogPrompter prompts{QStringLiteral("/dev/null")};
};

shell_process &process()
{
    static shell_process *p = new shell_process();  // lives as long as the fuzzer
    return *p;
}

}  // namespace

const QString &shell_program_folder() { return process().path; }

void write_program_file(const char *name, const QByteArray &bytes)
{
    // Truncating keeps a longer earlier input from leaving its tail behind a shorter one.
    QFile file(shell_program_folder() + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

void reset_engine_binding()
{
    EngineRoot = nullptr;
    ViewList.clear();
    CaptureList.clear();
    OpeningGraphicWindow = false;
    GraphicFontSize = 0;
    ToolsFlag = false;
    EngineInitialised = false;
    CoreInstance = nullptr;
}

void settle_events()
{
    // Targets return without running an event loop, so objects given to deleteLater would
    // otherwise pile up from input to input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool stays_in_program_folder(const QByteArray &text)
{
    // A "/" after a letter or digit divides or joins a relative path;
    // anywhere else it may begin an absolute path. A reference other than
    // an argument ("$1", "$*") may stand for any text, a "/" among it.
    for (qsizetype i = 0; i < text.size(); i++) {
        // Text edges count as blanks: "a/b" passes, a leading "/" is refused, and so is a "$" at
        // the very end.
        const char before = i > 0 ? text[i - 1] : ' ';
        const char after = i + 1 < text.size() ? text[i + 1] : ' ';
        if (text[i] == '/' && !std::isalnum(static_cast<unsigned char>(before)))
            return false;
        if (text[i] == '$' && !std::isdigit(static_cast<unsigned char>(after)) && after != '*')
            return false;
    }
    static const QRegularExpression words(QStringLiteral("\\b(cwd|while)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return !text.contains('\\') && !text.contains("..") && !text.contains('~') &&
           !QString::fromLatin1(text).contains(words);
}

}  // namespace ril::fuzz
