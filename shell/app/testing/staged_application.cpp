/*
 * Runs the main window on a copy of the staged folder and lets a test work it by component names.
 * Keys are written to the copy first; Start then calls Enter, which swaps the process's working
 * folder and hooks, and builds the window. Clicks and choices find their widget, bring its page or
 * window to the front and wait for the busy time around the input. The destructor undoes what
 * Enter changed, so the process-wide state lasts as long as the object. The lookups use FMain
 * unchecked and need Start first.
 */
#include "testing/staged_application.h"

#include "host/ril_core.h"
#include "interpreter/kind_builders.h"
#include "mirror/ui_entries.h"
#include "protocol/name_space.h"
#include "settings/ini_file.h"
#include "testing/shell_test.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

StagedApplication::~StagedApplication()
{
    // The window writes its settings as it goes, so it must go while the copy is still the working
    // folder and the prompter's hooks are in place.
    FMain.reset();
    // FOldFolder stays empty until Enter has run. An object never started must not put back
    // FSavedHooks, which would then be only a default value.
    if (!FOldFolder.isEmpty()) {
        QDir::setCurrent(FOldFolder);
        Hooks() = FSavedHooks;
        ResetEngineBinding();
    }
}

void StagedApplication::SetMainKey(const QString &Key, const QString &Value) const
{
    SetKey(QStringLiteral("MAIN"), Key, Value);
}

void StagedApplication::SetKey(const QString &Section, const QString &Key, const QString &Value) const
{
    IniFile settings(Folder() + QStringLiteral("rilshell.ini"));
    settings.WriteString(Section, Key, Value);
    // Saved at once, so the key is on disk before Start builds the window.
    settings.Save();
}

// What main does before the main window: the program folder is the working
// folder, and the engine's boxes go where every other box goes. The engine
// binding starts once per process: a test's earlier main window is
// forgotten first.
void StagedApplication::Enter()
{
    ResetEngineBinding();
    FOldFolder = QDir::currentPath();
    QDir::setCurrent(Folder());
    // Kept before the next call replaces the hooks; the destructor puts this copy back.
    FSavedHooks = Hooks();
    RouteShellHooksToPrompts();
}

QWidget *StagedApplication::Widget(const QString &Name) const
{
    const int index = FMain->FindScriptComponent(Name);
    // The cast also gives null for a component that is not a widget, so callers need one test for
    // both cases.
    return index < 0 ? nullptr : qobject_cast<QWidget *>(FMain->FScriptComponents.At(index));
}

void StagedApplication::ShowHolder(const QString &Name) const
{
    QWidget *widget = Widget(Name);
    if (!widget)
        return;
    // Climbs from the widget through its parents until one lies on a page of the main window's own
    // page control. Another tab widget on the way is passed over and keeps its current page.
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        int page = -1;
        if (QTabWidget *pages = PageControlOf(up, page); pages == FMain->FPageControl) {
            pages->setCurrentIndex(page);
            return;
        }
    }
    // No parent lies on a main page, so the widget's top-level window is shown instead.
    widget->window()->show();
    widget->window()->raise();
}

void StagedApplication::Settle() const
{
    QElapsedTimer waited;
    waited.start();
    // qWait runs the event loop, which lets the busy work go on. After five seconds the wait ends
    // even if the window is still busy, and the caller is not told.
    while (FMain->FBusy && waited.elapsed() < 5000)
        QTest::qWait(5);
}

bool StagedApplication::Click(const QString &Name) const
{
    auto *button = Control<QAbstractButton>(Name);
    if (!button)
        return false;
    ShowHolder(Name);
    // The first wait lets earlier work end before the click; the one after it waits for what the
    // click started.
    Settle();
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    return true;
}

bool StagedApplication::Choose(const QString &Name, const QString &Item) const
{
    auto *combo = Control<QComboBox>(Name);
    // A missing box and a missing item both give -1 and end in the same answer.
    const int index = combo ? combo->findText(Item) : -1;
    if (index < 0)
        return false;
    ShowHolder(Name);
    Settle();
    combo->setCurrentIndex(index);
    // Qt emits activated only for a person's choice, not for setCurrentIndex, so it is emitted by
    // hand. It comes even when the item was already the current one.
    emit combo->activated(index);
    Settle();
    return true;
}

QStringList StagedApplication::Values(const QString &Path) const
{
    // The values start at the second text of the entry's data. An empty list stays empty.
    return ReadEntryData(Path).mid(1);
}

int StagedApplication::Records(const QString &Path) const
{
    // The first field stands for the whole frame: if it has three values the answer is 3. A frame
    // without fields counts as 0.
    const QStringList fields = FrameFieldNames(Path);
    return fields.isEmpty() ? 0 : int(Values(Path + u'.' + fields.first()).size());
}

QStringList StagedApplication::FolderNames(const QString &Folder) const
{
    QStringList lines;
    // A failed listing gives an empty list, the same answer as an empty folder.
    if (FMain->RILCore->RunCommandCaptured(QStringLiteral("@ls ") + Folder, lines) != 0)
        return {};
    QStringList names;
    for (const QString &line : lines)
        if (line != u"." && line != u"..")
            names.append(line);
    return names;
}

QStringList StagedApplication::LongUiPaths(int Limit) const
{
    using K = TComponentKind;
    QStringList paths;
    for (qsizetype i = 0; i < FMain->FScriptComponents.size(); i++) {
        const ScriptComponent &entry = FMain->FScriptComponents[i];
        if (!entry.Component || entry.Kind == K::None)
            continue;
        const QString path = UiPath(entry.Component->objectName());
        // The default is one empty suffix, the bare path. The list kinds and the handle panel
        // replace it, while a grid adds its columns to it, so a grid is checked both bare and with
        // each headed column.
        QStringList suffixes{QString()};
        switch (entry.Kind) {
        case K::TLISTBOX:
        case K::TCHECKLISTBOX:
        case K::TCOMBOBOX:
        case K::TRADIOGROUP:
        case K::TTABCONTROL:
        case K::TOPENDIALOG:
        case K::TSAVEDIALOG:
            suffixes = {QStringLiteral(".selected")};
            break;
        case K::THANDLEPANEL:
            suffixes = {QStringLiteral(".height")};
            break;
        case K::TSTRINGGRID: {
            const auto *grid = static_cast<const QTableWidget *>(entry.Component.data());
            for (int c = 0; c < grid->columnCount(); c++)
                if (const QTableWidgetItem *header = grid->horizontalHeaderItem(c))
                    suffixes.append(u'.' + header->text());
            break;
        }
        default:
            break;
        }
        // The limit applies to path and suffix together: a path of 20 characters with ".selected"
        // has 29, so it is listed for a Limit of 29 but not of 30.
        for (const QString &suffix : suffixes)
            if (path.size() + suffix.size() >= Limit)
                paths.append(path + suffix);
    }
    return paths;
}

QStringList StagedApplication::TakeBoxes()
{
    QStringList boxes;
    for (const QString &event : prompts.events)
        if (event.startsWith(QStringLiteral("box ")) || event.startsWith(QStringLiteral("critical ")))
            boxes.append(event);
    // Events of other kinds, such as those of file dialogs, go too; a test that needs them reads
    // prompts.events before this call.
    prompts.events.clear();
    return boxes;
}
