// The shipped application files as the real form interpreter and engine
// read them, in a copy of the staged folder: in window and in tabbed mode
// every file builds without a box, every event control has its macro and
// every control's event macro its EVENT flag, no list loses its items to the
// start-up pull, every /ui path fits the engine's field names, and the three
// click files are the shell's own.
#include "core/default_macros.h"
#include "core/text_lines.h"
#include "interpreter/kind_builders.h"
#include "mirror/control_values.h"
#include "settings/ini_file.h"
#include "testing/staged_application.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::IsEmpty;
using K = TComponentKind;

namespace {

bool isListKind(K kind)
{
    return kind == K::TLISTBOX || kind == K::TCHECKLISTBOX || kind == K::TCOMBOBOX || kind == K::TRADIOGROUP ||
           kind == K::TTABCONTROL;
}

QStringList itemsOf(const ScriptComponent &entry)
{
    QObject *component = entry.Component;
    switch (entry.Kind) {
    case K::TLISTBOX:
    case K::TCHECKLISTBOX:
        return ListItems(static_cast<QListWidget *>(component));
    case K::TCOMBOBOX:
        return ComboItems(static_cast<QComboBox *>(component));
    case K::TRADIOGROUP:
        return RadioGroupItems(static_cast<QGroupBox *>(component));
    case K::TTABCONTROL:
        return TabItems(static_cast<QTabBar *>(component));
    default:
        return {};
    }
}

// The main window that keeps what each list held when its file's
// description pass had built it, before any macro ran.
class RecordingForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    void ParseFormDescriptions(const QString &FileName) override
    {
        const qsizetype before = FScriptComponents.size();
        TMainForm::ParseFormDescriptions(FileName);
        for (qsizetype i = before; i < FScriptComponents.size(); i++)
            if (FScriptComponents[i].Component && isListKind(FScriptComponents[i].Kind))
                BuiltItems.insert(FScriptComponents[i].Component->objectName(), itemsOf(FScriptComponents[i]));
    }
    QHash<QString, QStringList> BuiltItems;
};

// Every shipped command file, relative to the folder.
QStringList commandFiles(const QString &folder)
{
    QStringList files;
    QDirIterator found(folder, {QStringLiteral("*.cmd")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(QDir(folder).relativeFilePath(found.next()));
    files.sort();
    return files;
}

// The files start-up builds and runs: tools.cmd and the settings' list.
QStringList startUpFiles(const QString &folder)
{
    const IniFile settings(folder + QStringLiteral("rilshell.ini"));
    return SplitCommaText(settings.ReadString(QStringLiteral("MAIN"), QStringLiteral("Macrofile"), {}))
           << QStringLiteral("tools.cmd");
}

class ApplicationLintTest : public ::testing::TestWithParam<const char *> {};

TEST_P(ApplicationLintTest, EveryFileBuildsAndEveryControlMeetsItsMacrosAndEntries)
{
    StagedApplication app;
    ASSERT_TRUE(app.Ready());
    app.SetMainKey(QStringLiteral("Tabbed"), QLatin1String(GetParam()));
    TMainForm &main = app.Start<RecordingForm>();
    const auto &built = static_cast<RecordingForm &>(main).BuiltItems;
    EXPECT_THAT(app.TakeBoxes(), IsEmpty()) << "at start-up";
    ASSERT_GT(main.FScriptComponents.size(), 0) << "start-up built no application";

    // The files start-up does not build are built here, one after the other.
    const QStringList ranAtStart = startUpFiles(app.Folder());
    for (const QString &file : commandFiles(app.Folder())) {
        if (ranAtStart.contains(file))
            continue;
        main.ParseFormDescriptions(app.Folder() + file);
        EXPECT_THAT(app.TakeBoxes(), IsEmpty()) << file.toStdString();
    }

    // A control's EVENT runs "<name>Event", a window's or page's
    // "<name>ShowEvent" and "<name>HideEvent"; such a macro of a control
    // without EVENT never runs. The show, hide and flip kinds run theirs
    // always.
    const QStringList macros = app.FolderNames(QStringLiteral("/macros"));
    for (qsizetype i = 0; i < main.FScriptComponents.size(); i++) {
        const ScriptComponent &entry = main.FScriptComponents[i];
        if (!entry.Component || entry.Kind == K::None || NeedsFormTarget(entry.Kind))
            continue;
        const QString name = entry.Component->objectName();
        const bool window = IsWindowKind(entry.Kind) || entry.Kind == K::TTABSHEET;
        const bool hasMacro = window ? macros.contains(name + QStringLiteral("ShowEvent")) ||
                                           macros.contains(name + QStringLiteral("HideEvent"))
                                     : macros.contains(name + QStringLiteral("Event"));
        EXPECT_EQ(hasMacro, entry.Tag == 1) << name.toStdString() << (hasMacro ? " has a macro but no EVENT"
                                                                               : " has EVENT but no macro");
    }

    // A pull empties a list without an entry: every list has one, and the
    // items its description gave are still there.
    const QStringList entries = app.FolderNames(QStringLiteral("/ui"));
    for (qsizetype i = 0; i < main.FScriptComponents.size(); i++) {
        const ScriptComponent &entry = main.FScriptComponents[i];
        if (!entry.Component || !isListKind(entry.Kind))
            continue;
        const QString name = entry.Component->objectName();
        EXPECT_TRUE(entries.contains(name)) << name.toStdString() << " has no entry";
        if (built.value(name).isEmpty())
            continue;
        const QStringList items = app.Values(QStringLiteral("/ui/") + name + QStringLiteral(".items"));
        EXPECT_THAT(items, ::testing::Not(IsEmpty())) << name.toStdString() << " has no items";
        EXPECT_EQ(itemsOf(entry), items) << name.toStdString();
    }

    // The engine refuses a field name of 50 characters or more.
    EXPECT_THAT(app.LongUiPaths(50), IsEmpty());
    EXPECT_THAT(app.TakeBoxes(), IsEmpty()) << "after the checks";
}

INSTANTIATE_TEST_SUITE_P(WindowsAndPages, ApplicationLintTest, ::testing::Values("False", "True"),
                         [](const ::testing::TestParamInfo<const char *> &mode) {
                             return std::string(mode.param) == "True" ? "Tabbed" : "Windows";
                         });

// Lines that are neither empty nor comments.
QStringList commandLines(const QByteArray &text)
{
    QStringList lines;
    for (const QString &line : SplitLines(QString::fromUtf8(text)))
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    return lines;
}

TEST(ApplicationClickFilesTest, TheShippedClickFilesHoldTheShellsOwnLinesWithCrLf)
{
    QTemporaryDir defaults;
    ASSERT_TRUE(defaults.isValid());
    WriteMissingDefaultMacros(defaults.path() + u'/');
    for (const char *name : {"GraphicClickEventHandler.cmd", "updateSelection", "selectNeuron"}) {
        QFile shipped(QStringLiteral(RIL_STAGE_DIR "/") + QLatin1String(name));
        QFile own(defaults.filePath(QLatin1String(name)));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name << " is not shipped";
        ASSERT_TRUE(own.open(QIODevice::ReadOnly)) << name;
        const QByteArray text = shipped.readAll();
        EXPECT_EQ(commandLines(text), commandLines(own.readAll())) << name;
        EXPECT_TRUE(text.endsWith("\r\n")) << name;
        EXPECT_EQ(text.count("\n"), text.count("\r\n")) << name << ": a line ends without CR LF";
    }
}

}  // namespace
