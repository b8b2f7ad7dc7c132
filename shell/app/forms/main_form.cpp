/*
 * Runs the shell's main window from start-up to shutdown: it builds the menus, reads the settings
 * file, starts the engine, makes the pages, runs the start-up macro files and writes the settings
 * back at the end. The constructor only builds; FormCreate has to follow for the rest, and it sets
 * FStarted, which FormDestroy and the event filter test. Described windows and controls sit in
 * FScriptComponents, and the windows whose settings are saved also in FSavedForms. An
 * application-wide event filter decides whether a key goes to a text field or to a menu, and keeps
 * the pending settings current as windows change.
 */
#include "forms/main_form.h"

#include "core/engine_binding.h"
#include "core/text_lines.h"
#include "descriptions/form_readers.h"
#include "forms/about_form.h"
#include "host/ril_core.h"
#include "interpreter/form_interpreter.h"
#include "interpreter/help_form.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "mirror/ui_mirror.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "settings/form_settings.h"
#include "settings/ini_file.h"
#include "settings/shutdown_settings.h"
#include "settings/stored_paths.h"
#include "views/console_history.h"
#include "views/ril_command_view.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

TMainForm *MainForm = nullptr;

namespace {

// Joined straight to the program folder, so that folder has to end in a separator.
const QString settingsFileName = QStringLiteral("rilshell.ini");

// "Tabbed" and "InitialUpdate" are on only for these words.
bool isOn(const QString &value)
{
    const QString folded = FoldAscii(value);
    return folded == u"TRUE" || folded == u"1";
}

// The other flags are on for every word but these.
bool isOff(const QString &value)
{
    const QString folded = FoldAscii(value);
    // So an empty value or "no" counts as on here, while isOn takes both as off.
    return folded == u"FALSE" || folded == u"0";
}

void saveSettings(IniFile &settings)
{
    if (!settings.Save())
        Prompts().MessageBox(QStringLiteral("Error"),
                             QStringLiteral("Cannot write the settings file %1.").arg(settings.FileName()),
                             BoxIcon::Critical);
}

// A described window's section: the client's size, as the description
// gives it, since the window's menu bar is added after the section is read.
void writeScriptFormSettings(IniFile &settings, const TScriptForm *form)
{
    // The general writer goes first, so that the two client sizes below replace any Width and
    // Height it wrote. If the height with the menu bar were stored, a client 300 high under a bar
    // of 22 would come back as 322 and grow with each run.
    WriteFormSettings(settings, form->objectName(), form);
    settings.WriteInteger(form->objectName(), QStringLiteral("Width"), form->ClientSize().width());
    settings.WriteInteger(form->objectName(), QStringLiteral("Height"), form->ClientSize().height());
}

// A missing key gives def, which the caller then tests with isOn or isOff just like a stored word.
QString mainFlag(const IniFile &settings, const char *key, const char *def)
{
    return settings.ReadString(QStringLiteral("MAIN"), QLatin1String(key), QLatin1String(def));
}

}  // namespace

TMainForm::TMainForm(const ShellConfig &Config, QWidget *Owner)
    : QMainWindow(Owner), FConfig(Config)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("RIL"));
    SetFormPosition(this, TPosition::poDesktopCenter);
    PlaceForm(this, QRect(0, 0, 640, 480));
    // The engine component exists, with its callbacks registered, before
    // FormCreate runs.
    RILCore = new TRILCore(this);
    RILCore->SetTools(true);
    CreateMenus();
    OpenDialog.Title = QStringLiteral("Open");
    SaveDialog.Title = QStringLiteral("Save As");
    Timer = new QTimer(this);
    // One start of the timer gives one TimerTimer call 10 ms later. Starting it again while it is
    // pending restarts the wait, so a burst of starts ends in a single call.
    Timer->setInterval(10);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);
}

TMainForm::~TMainForm()
{
    // Settings are written and the described windows deleted here, while the pages and the engine
    // still exist. Both are Qt children and would go anyway, but only after this body; the
    // explicit deletes fix the order.
    FormDestroy();
    // The views on the pages print no more once the engine is gone.
    delete FPageControl;
    delete RILCore;
    // Another window may have taken the global pointer by now, and then it is left alone.
    if (MainForm == this)
        MainForm = nullptr;
}

// Makes one item at the end of Menu. An empty Shortcut leaves the item without a key, and a null
// Handler, as the separators have, leaves it unconnected.
QAction *TMainForm::AddMenuItem(QMenu *Menu, const char *Name, const QString &Caption,
                                const QString &Hint, const QKeySequence &Shortcut, bool Visible,
                                void (TMainForm::*Handler)())
{
    QAction *item = Menu->addAction(Caption);
    item->setObjectName(QLatin1String(Name));
    item->setStatusTip(Hint);
    item->setToolTip(Hint);
    item->setShortcut(Shortcut);
    item->setVisible(Visible);
    // A separator keeps no caption: some styles draw the text of one.
    if (Caption == u"-") {
        item->setSeparator(true);
        item->setText(QString());
    }
    if (Handler)
        connect(item, &QAction::triggered, this, Handler);
    return item;
}

void TMainForm::CreateMenus()
{
    using K = QKeySequence;
    const QString none;
    MainMenu = menuBar();
    MenuFile = MainMenu->addMenu(QStringLiteral("&File"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    MenuNew = AddMenuItem(MenuFile, "MenuNew", QStringLiteral("&New..."), QStringLiteral("Create new element"),
                          K(Qt::CTRL | Qt::Key_N), false, &TMainForm::MenuNewClick);
    MenuOpen = AddMenuItem(MenuFile, "MenuOpen", QStringLiteral("&Open..."), QStringLiteral("Open file"),
                           K(Qt::CTRL | Qt::Key_O), false, &TMainForm::MenuOpenClick);
    MenuOpenAll = AddMenuItem(MenuFile, "MenuOpenAll", QStringLiteral("Open All"),
                              QStringLiteral("Open all files in directory"),
                              K(Qt::SHIFT | Qt::CTRL | Qt::Key_O), false, &TMainForm::MenuOpenAllClick);
    MenuSave = AddMenuItem(MenuFile, "MenuSave", QStringLiteral("&Save..."), QStringLiteral("Save element"),
                           K(Qt::CTRL | Qt::Key_S), false, &TMainForm::MenuSaveClick);
    MenuSaveAll = AddMenuItem(MenuFile, "MenuSaveAll", QStringLiteral("Save All"),
                              QStringLiteral("Save all elements in namespace"),
                              K(Qt::SHIFT | Qt::CTRL | Qt::Key_S), false, &TMainForm::MenuSaveAllClick);
    // Shares Ctrl+C with MenuCopy. That works only because this item is hidden and a hidden item's
    // key does not act; shown, the two would make the key ambiguous.
    MenuClose = AddMenuItem(MenuFile, "MenuClose", QStringLiteral("&Close..."), QStringLiteral("Close element"),
                            K(Qt::CTRL | Qt::Key_C), false, &TMainForm::MenuCloseClick);
    MenuCloseAll = AddMenuItem(MenuFile, "MenuCloseAll", QStringLiteral("Close All"),
                               QStringLiteral("Close all elements in namespace"),
                               K(Qt::SHIFT | Qt::CTRL | Qt::Key_C), false, &TMainForm::MenuCloseAllClick);
    MenuN1 = AddMenuItem(MenuFile, "MenuN1", QStringLiteral("-"), none, K(), false, nullptr);
    MenuExecutemacrofile = AddMenuItem(MenuFile, "MenuExecutemacrofile", QStringLiteral("&Execute macrofile"),
                                       none, K(Qt::CTRL | Qt::Key_M), true,
                                       &TMainForm::MenuExecutemacrofileClick);
    MenuPrint = AddMenuItem(MenuFile, "MenuPrint", QStringLiteral("&Print"), none, K(Qt::CTRL | Qt::Key_P),
                            false, &TMainForm::MenuPrintClick);
    MenuOptions = AddMenuItem(MenuFile, "MenuOptions", QStringLiteral("&Options..."),
                              QStringLiteral("Edit application properties"), K(), false,
                              &TMainForm::MenuOptionsClick);
    MenuN2 = AddMenuItem(MenuFile, "MenuN2", QStringLiteral("-"), none, K(), true, nullptr);
    MenuExit = AddMenuItem(MenuFile, "MenuExit", QStringLiteral("E&xit"), QStringLiteral("Exit application"),
                           K(Qt::ALT | Qt::Key_X), true, &TMainForm::MenuExitClick);

    Edit1 = MainMenu->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    MenuCut = AddMenuItem(Edit1, "MenuCut", QStringLiteral("Cu&t"), none, K(Qt::CTRL | Qt::Key_X), true,
                          &TMainForm::MenuCutClick);
    MenuCopy = AddMenuItem(Edit1, "MenuCopy", QStringLiteral("&Copy"), none, K(Qt::CTRL | Qt::Key_C), true,
                           &TMainForm::MenuCopyClick);
    MenuPaste = AddMenuItem(Edit1, "MenuPaste", QStringLiteral("&Paste"), none, K(Qt::CTRL | Qt::Key_V), true,
                            &TMainForm::MenuPasteClick);

    Tools1 = MainMenu->addMenu(QStringLiteral("&Tools"));
    Tools1->setObjectName(QStringLiteral("Tools1"));
    Forms1 = MainMenu->addMenu(QStringLiteral("F&orms"));
    Forms1->setObjectName(QStringLiteral("Forms1"));

    // Alt+H is Application Help's: the menu's own letter is another one.
    MenuHelp = MainMenu->addMenu(QStringLiteral("Hel&p"));
    MenuHelp->setObjectName(QStringLiteral("MenuHelp"));
    MenuRILHelp = AddMenuItem(MenuHelp, "MenuRILHelp", QStringLiteral("&RIL Help"),
                              QStringLiteral("Show help on RIL commands."), K(Qt::CTRL | Qt::Key_H), true,
                              &TMainForm::MenuRILHelpClick);
    MenuRILSHELLHelp = AddMenuItem(MenuHelp, "MenuRILSHELLHelp", QStringLiteral("RIL&SHELL Help"),
                                   QStringLiteral("Show help on RILSHELL application"),
                                   K(Qt::SHIFT | Qt::CTRL | Qt::Key_H), false,
                                   &TMainForm::MenuRILSHELLHelpClick);
    MenuApplicationHelp = AddMenuItem(MenuHelp, "MenuApplicationHelp", QStringLiteral("Application Help"),
                                      QStringLiteral("Show help on application."), K(Qt::ALT | Qt::Key_H),
                                      true, &TMainForm::MenuApplicationHelpClick);
    MenuN4 = AddMenuItem(MenuHelp, "MenuN4", QStringLiteral("-"), none, K(), true, nullptr);
    MenuAbout = AddMenuItem(MenuHelp, "MenuAbout", QStringLiteral("&About"), QStringLiteral("About application"),
                            K(Qt::CTRL | Qt::Key_A), true, &TMainForm::MenuAboutClick);

    // A hidden menu item's shortcut does not act, so the hidden items that
    // have one and do something get a twin on the window itself.
    for (QAction *hidden : {MenuPrint, MenuCloseAll, MenuRILSHELLHelp}) {
        // The twin only triggers the hidden item, so the item's own connection still decides what
        // happens. It copies the shortcut once: a later change to the item's key does not reach
        // it.
        QAction *twin = new QAction(this);
        twin->setObjectName(hidden->objectName() + QStringLiteral("Shortcut"));
        twin->setShortcut(hidden->shortcut());
        connect(twin, &QAction::triggered, hidden, &QAction::trigger);
        addAction(twin);
    }
    // Installed on the application, so the filter sees the events of every widget, not just this
    // window's. It comes last because the filter reads MainMenu.
    qApp->installEventFilter(this);
}

namespace {

// Controls that hold a text being typed: edits, memos, spin edits, combo
// boxes that take typing, a grid cell's editor.
bool isTextField(const QObject *object)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(object))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object) ||
           qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

bool isEditKey(const QKeyEvent *key)
{
    // matches() follows the platform's key bindings, so further keys for the same action count
    // too, such as Shift+Insert for Paste on Windows.
    return key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
           key->matches(QKeySequence::Paste);
}

bool inConsole(const QObject *object)
{
    // The search starts at the object itself, so the console view counts as well as everything
    // inside it.
    for (; object; object = object->parent())
        if (qobject_cast<const TRILCommandView *>(object))
            return true;
    return false;
}

// A text field keeps the keys it uses (Select All, Undo, ...: the field
// itself says which); a console's command line only Cut, Copy and Paste,
// since there Ctrl+A is the About item's.
bool isTextFieldKey(const QKeyEvent *key, const QObject *watched)
{
    if (!isTextField(watched))
        return false;
    return !inConsole(watched) || isEditKey(key);
}

}  // namespace

// Sees each event before its receiver does; true stops the event there. Ctrl+A in an ordinary edit
// is the field's key, so false lets the edit claim it. In the console's command line it is not, so
// the search below finds the visible About item and the menu acts instead.
bool TMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (TakeInput(Watched, Event))
        return true;
    switch (Event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
    case QEvent::WindowTitleChange:
        // Before FormCreate there are no start values to compare with, and after FormDestroy has
        // begun the settings are being written already, so changes outside that span are not kept.
        if (FStarted && (Watched == this || FSavedForms.contains(Watched)))
            KeepEndSettings();
        break;
    default:
        break;
    }
    // The order of the tests matters: the cast to QWidget is valid only once isWidgetType has
    // answered true. Keys pressed in other windows are left to those windows.
    if (Event->type() != QEvent::ShortcutOverride || !Watched->isWidgetType() ||
        static_cast<QWidget *>(Watched)->window() != this)
        return QMainWindow::eventFilter(Watched, Event);
    auto *key = static_cast<QKeyEvent *>(Event);
    if (isTextFieldKey(key, Watched))
        return false;
    const QKeySequence pressed(key->keyCombination());
    // The window's own actions bring in the twins of the hidden items. From the menu bar only the
    // items directly in each menu are added; those of deeper submenus are not searched.
    QList<QAction *> items = actions();
    for (QAction *menu : MainMenu->actions())
        if (menu->menu())
            items += menu->menu()->actions();
    for (const QAction *item : items)
        if (item->isVisible() && !item->shortcut().isEmpty() && item->shortcut() == pressed)
            // Not accepted, so the shortcut acts.
            return true;
    return QMainWindow::eventFilter(Watched, Event);
}

// A relative folder lies in the program folder; the search path's relative
// folders the engine reads from the working folder, which is that folder.
void TMainForm::ReadPaths(const IniFile &Settings)
{
    const auto folder = [&](const char *key) {
        return ResolveStoredFolder(Settings.ReadString(QStringLiteral("PATH"), QLatin1String(key), {}),
                                   FConfig.ProgramFolder);
    };
    FPath = folder("Path");
    FProgPath = folder("ProgPath");
    // The search path is kept as written and not resolved, since it may name several folders.
    // Empty, it becomes the program folder.
    const QString include = Settings.ReadString(QStringLiteral("PATH"), QStringLiteral("IncludePath"), {});
    FIncludePath = include.isEmpty() ? FConfig.ProgramFolder : include;
}

QString TMainForm::SettingsFileName() const
{
    return FConfig.ProgramFolder + settingsFileName;
}

// The tab widget is made in either case, but without Console it starts empty and FConsole stays
// unset, which the Cut, Copy and Paste handlers test. The console page is added first and so gets
// index 0, the page FormCreate selects at its end.
void TMainForm::CreatePages(bool Console)
{
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    setCentralWidget(FPageControl);
    if (!Console)
        return;
    QWidget *sheet = new QWidget();
    sheet->setObjectName(QStringLiteral("MAIN"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    FConsole = new TRILCommandView(sheet);
    layout->addWidget(FConsole);
    FPageControl->addTab(sheet, QStringLiteral("MAIN"));
    // The console holds only a plain pointer to the history, so the history has to outlive it. It
    // does: the destructor deletes the pages in its body, and FHistory goes afterwards with the
    // other members.
    FHistory = std::make_unique<ConsoleHistory>(FConfig.HistoryFile);
    FConsole->SetHistory(FHistory.get());
    for (const QString &line : ConsoleBanner())
        FConsole->PrintLine(line);
}

QStringList TMainForm::ConsoleBanner()
{
    return {QStringLiteral("RIL console. \"help\" shows the general help and its list of words,"),
            QStringLiteral("\"help WORD\" the help of one word, and F1 that of the word typed."),
            QStringLiteral("Up and Down recall earlier lines; \"exit\", \"quit\" or Ctrl-D on an empty "
                           "line ends the shell.")};
}

void TMainForm::RunMacroFile(const QString &Name, bool Echo)
{
    // The "::" picks the free function; the plain name would find this method. Only a captured run
    // replaces FCaptureLines, so an echoed one leaves the lines of the last captured run.
    const EngineReply reply = ::RunMacroFile(Name, Echo ? LineRun::Echoed : LineRun::Captured);
    if (!Echo)
        FCaptureLines = SplitReply(reply);
}

// tools.cmd and the macro files, each after its form-description pass.
void TMainForm::RunStartupFiles(const IniFile &Settings)
{
    const QString tools = QStringLiteral("tools.cmd");
    // A missing tools.cmd is passed over without a message, unlike a missing macro file below. Its
    // run is captured, whatever Echostart says.
    if (QFileInfo::exists(FPath + tools)) {
        ParseFormDescriptions(FPath + tools);
        RunMacroFile(tools, false);
    }
    // Command-line parameters replace the Macrofile list altogether; the two are not joined.
    const QStringList names =
        !FConfig.Parameters.isEmpty()
            ? FConfig.Parameters
            : SplitCommaText(Settings.ReadString(QStringLiteral("MAIN"), QStringLiteral("Macrofile"), {}));
    for (const QString &name : names) {
        // A name with its folder is run where it lies.
        const QString file = QFileInfo(name).isAbsolute() ? name : FPath + name;
        // The empty name needs its own test: joined to FPath it gives the folder itself, which
        // exists. A missing file is reported and the next one still runs.
        if (name.isEmpty() || !QFileInfo::exists(file)) {
            Prompts().MessageBox(QStringLiteral("Error"),
                                 QStringLiteral("Macrofile %1 cannot be found.").arg(name), BoxIcon::Critical);
            continue;
        }
        // The descriptions come first, so that the windows and controls they make are there when
        // the file's commands run.
        ParseFormDescriptions(file);
        RunMacroFile(name, !isOff(mainFlag(Settings, "Echostart", "True")));
    }
}

void TMainForm::FormCreate()
{
    FStarted = true;
    // Without a settings file every key reads as its default, which is the
    // defaults sequence, but the window keeps its designed settings.
    const QString settingsName = SettingsFileName();
    const bool haveSettings = QFileInfo::exists(settingsName);
    const IniFile settings(haveSettings ? settingsName : QString());
    ReadPaths(settings);
    FFontSize = settings.ReadInteger(QStringLiteral("FORM"), QStringLiteral("FontSize"), font().pointSize());
    // Qt takes only point sizes above zero. A font set in pixels reports -1, which is then also
    // the default, and the font stays as it is.
    if (FFontSize != font().pointSize() && FFontSize > 0) {
        QFont sized = font();
        sized.setPointSize(FFontSize);
        setFont(sized);
    }
    // The engine needs the paths and the font size read above, and the macro files further down
    // need the engine, so this call has to stay between them.
    RILCore->Initialize(FPath, SlashPath(FProgPath), SlashPath(FIncludePath), FFontSize);
    MakeUiFolder();
    if (haveSettings)
        LoadFormSettings(QStringLiteral("MAIN"), this);
    FTabbed = isOn(mainFlag(settings, "Tabbed", "False"));
    // The start values are taken once the window's settings, the paths and FTabbed are read, but
    // before any macro file runs. What the start-up files change therefore differs from them and
    // is written back.
    FStartKeys = EndKeys();
    for (EndKey &key : FStartKeys)
        key.Held = settings.HasKey(key.Section, key.Key);
    // Window events since FStarted was set may have kept a set already, but with FStartKeys still
    // empty it held no keys. This call replaces it with a full comparison.
    KeepEndSettings();
    CreatePages(isOff(mainFlag(settings, "NoMain", "False")));
    // A failing description pass ends the start-up files, but the flags
    // below are still read and the initial pull still runs.
    try {
        RunStartupFiles(settings);
    } catch (const std::exception &error) {
        Prompts().MessageBox(QStringLiteral("Error"), QString::fromUtf8(error.what()), BoxIcon::Critical);
    }
    FEchoEvents = !isOff(mainFlag(settings, "Echoevents", "True"));
    EchoClickMacros = FEchoEvents;
    if (isOn(mainFlag(settings, "InitialUpdate", "True"))) {
        // Raised for this one pull, whatever EventUpdate says; the stored choice takes over just
        // below.
        FEventUpdate = true;
        PullUIFromEngine();
    }
    FEventUpdate = !isOff(mainFlag(settings, "EventUpdate", "True"));
    FBusy = false;
    FDelayedUpdate = !isOff(mainFlag(settings, "DelayedUpdate", "False"));
    // Selecting the second page first makes the return to the first a real change of page, even if
    // the first was already current. Start-up thus ends on page 0.
    if (FPageControl->count() > 1) {
        FPageControl->setCurrentIndex(1);
        FPageControl->setCurrentIndex(0);
    }
}

void TMainForm::FormDestroy()
{
    // Once, and only after a start-up: before it there are no paths to write.
    if (!FStarted) {
        DeleteScriptWindows();
        return;
    }
    FStarted = false;
    // FStarted is already false, so the event filter cannot keep a new set after this one is
    // forgotten, even as windows move or close below.
    ForgetShutdownSettings();
    IniFile settings(SettingsFileName());
    WriteEndSettings(settings, false);
    // Saved before the windows go: a window in FSavedForms opens the same file again in
    // ScriptFormDestroy and adds its own section. That is also why WriteEndSettings was told to
    // leave those windows out.
    saveSettings(settings);
    FCaptureLines.clear();
    DeleteScriptWindows();
}

// After the main sections: a window with SAVESETTINGS writes its own as it
// goes.
void TMainForm::DeleteScriptWindows()
{
    // The pages and windows that show or hide while the others go are no
    // user's doing: no handler runs for them.
    for (qsizetype i = 0; i < FScriptComponents.size(); i++)
        if (QObject *window = FScriptComponents.At(i);
            window && (IsWindowKind(FScriptComponents[i].Kind) ||
                       FScriptComponents[i].Kind == TComponentKind::TTABSHEET)) {
            disconnect(window, SIGNAL(FormShow()), this, nullptr);
            disconnect(window, SIGNAL(FormHide()), this, nullptr);
        }
    // Windows go last to first. Their FormDestroy connection was left in place above, so saved
    // windows still write their settings. Deleting a null entry does nothing.
    for (qsizetype i = FScriptComponents.size() - 1; i >= 0; i--)
        if (IsWindowKind(FScriptComponents[i].Kind))
            delete FScriptComponents.At(i);
    FScriptComponents.clear();
}

// Gives the main window's keys with their present values, in the form the file stores. FormCreate
// takes this list as the start values and WriteEndSettings takes it again to compare, so a key
// added here is covered by both.
QList<TMainForm::EndKey> TMainForm::EndKeys() const
{
    const QString &program = FConfig.ProgramFolder;
    const QString path = QStringLiteral("PATH");
    const QString main = QStringLiteral("MAIN");
    QList<EndKey> keys = {{path, QStringLiteral("Path"), StoreFolder(FPath, program)},
                          {path, QStringLiteral("ProgPath"), StoreFolder(FProgPath, program)},
                          {path, QStringLiteral("IncludePath"), StoreFolderList(FIncludePath, program)}};
    for (const auto &[key, value] : FormSettingsKeys(this))
        keys.append({main, key, value});
    keys.append({main, QStringLiteral("Tabbed"), FTabbed ? QStringLiteral("True") : QStringLiteral("False")});
    return keys;
}

// Writes a key back if the file held it at the start or if its value has changed since. With
// "Tabbed=1" in the file the key is held and is written as "True"; with no Tabbed key and FTabbed
// still false, nothing is written and the file stays without it.
void TMainForm::WriteEndSettings(IniFile &Settings, bool SavedWindows) const
{
    const auto writesBack = [this](const EndKey &now) {
        for (const EndKey &start : FStartKeys)
            if (start.Section == now.Section && start.Key == now.Key)
                return start.Held || start.Value != now.Value;
        return false;
    };
    for (const EndKey &key : EndKeys())
        if (writesBack(key))
            Settings.WriteString(key.Section, key.Key, key.Value);
    if (SavedWindows)
        for (const QPointer<TScriptForm> &form : FSavedForms)
            if (form)
                writeScriptFormSettings(Settings, form);
}

void TMainForm::KeepEndSettings() const
{
    // An IniFile without a name collects just the keys to be written, apart from what the real
    // file holds. The saved windows are included, since this set cannot count on their FormDestroy
    // handlers.
    IniFile writes{QString()};
    WriteEndSettings(writes, true);
    KeepShutdownSettings(SettingsFileName(), writes);
}

void TMainForm::KeepSettingsOf(QWidget *Window)
{
    auto *form = qobject_cast<TScriptForm *>(Window);
    if (!form)
        return;
    // Only a TScriptForm gets this far, which ScriptFormDestroy relies on for its unchecked cast.
    // The set is kept again at once, so that the window is in it even if it never moves.
    FSavedForms.append(form);
    connect(form, &TScriptForm::FormDestroy, this, [this, form] { ScriptFormDestroy(form); });
    KeepEndSettings();
}

void TMainForm::LoadFormSettings(const QString &Section, QWidget *Form, bool HeldKeysOnly)
{
    ReadFormSettings(IniFile(SettingsFileName()), Section, Form, HeldKeysOnly);
}

void TMainForm::SaveFormSettings(const QString &Section, QWidget *Form)
{
    IniFile settings(SettingsFileName());
    WriteFormSettings(settings, Section, Form);
    saveSettings(settings);
}

void TMainForm::ParseFormDescriptions(const QString &FileName)
{
    // Only the components this file adds are pushed: with 5 in the list before and 3 added, those
    // at 5, 6 and 7. The guard runs on leaving the method, so the ones made before an exception
    // are pushed too.
    const qsizetype first = FScriptComponents.size();
    const auto seed = qScopeGuard([this, first] {
        for (qsizetype i = first; i < FScriptComponents.size(); i++)
            PushComponent(FScriptComponents[i]);
    });
    ParseDescriptionFile(*this, FileName);
}

int TMainForm::FindScriptComponent(const QString &Name) const
{
    return FScriptComponents.Find(Name);
}

void TMainForm::ScriptFormDestroy(QObject *Sender)
{
    IniFile settings(SettingsFileName());
    writeScriptFormSettings(settings, static_cast<TScriptForm *>(Sender));
    saveSettings(settings);
}

void TMainForm::FormsMenuItemClick(QObject *Sender)
{
    // The item's object name is the key for the lookup, so a Forms item has to carry the name of
    // the component it shows.
    ShowScriptWindow(*this, FScriptComponents.Find(Sender->objectName()));
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    // A refusal leaves the window open and the program running. The Exit item comes through here
    // too, as it calls close().
    if (!CloseQuery()) {
        Event->ignore();
        return;
    }
    Event->accept();
    // Closing this window is meant to end the program; without the call, described windows still
    // open could keep the event loop running.
    QApplication::quit();
}

void TMainForm::MenuNewClick() {}
void TMainForm::MenuOpenClick() {}
void TMainForm::MenuOpenAllClick() {}
void TMainForm::MenuSaveClick() {}
void TMainForm::MenuSaveAllClick() {}
void TMainForm::MenuCloseClick() {}
void TMainForm::MenuOptionsClick() {}

void TMainForm::MenuCloseAllClick()
{
    // The item is hidden, so this is reached by its twin's Shift+Ctrl+C.
    RILCore->ResetEngine();
}

void TMainForm::MenuExecutemacrofileClick()
{
    OpenDialog.InitialDir = FPath;
    OpenDialog.Filter = QStringLiteral("All files (*.*)|*.*");
    const std::optional<QString> chosen = Prompts().OpenFileName(OpenDialog);
    if (!chosen)
        return;
    OpenDialog.FileName = *chosen;
    // The bare name: the engine looks the file up on its own search path.
    const QString name = QFileInfo(*chosen).fileName();
    // Echoing follows Echoevents here, not Echostart, which applies to the start-up files. A
    // captured reply replaces FCaptureLines.
    const EngineReply reply = RunCommandFile(name, FEchoEvents ? LineRun::Echoed : LineRun::Captured);
    if (!FEchoEvents)
        FCaptureLines = SplitReply(reply);
}

void TMainForm::MenuExitClick()
{
    close();
}

// With no console page the three items do nothing.
void TMainForm::MenuCutClick()
{
    // Acts on the console's output, not on a selection in the focused control. Ctrl+X typed in a
    // text field does not come here, since the event filter leaves that key to the field.
    if (FConsole)
        FConsole->ClearOutput();
}

void TMainForm::MenuCopyClick()
{
    if (FConsole)
        FConsole->CopyOutput();
}

void TMainForm::MenuPasteClick()
{
    if (FConsole)
        FConsole->PasteCommand();
}

// Page is relative to FPath. If the file is missing, the Missing text is shown and the help window
// keeps its former page and title. HelpForm has to exist before this is called.
void TMainForm::ShowHelpPage(const QString &Page, const QString &Caption, const QString &Missing)
{
    if (!QFileInfo::exists(FPath + Page)) {
        Prompts().MessageBox(QStringLiteral("Error"), Missing, BoxIcon::Critical);
        return;
    }
    HelpForm->setWindowTitle(Caption);
    HelpForm->SetFileName(FPath + Page);
    Prompts().ShowModal(HelpForm);
}

void TMainForm::MenuRILHelpClick()
{
    ShowHelpPage(QStringLiteral("rilhelp/usrman.html"), QStringLiteral("RIL Help"),
                 QStringLiteral("Cannot locate RIL help files."));
}

void TMainForm::MenuRILSHELLHelpClick()
{
    ShowHelpPage(QStringLiteral("rilshellhelp/index.html"), QStringLiteral("RILSHELL Help"),
                 QStringLiteral("Cannot locate RILSHELL help files."));
}

void TMainForm::MenuApplicationHelpClick()
{
    ShowHelpPage(QStringLiteral("help/index.html"), QStringLiteral("Application Help"),
                 QStringLiteral("Cannot locate application help files."));
}

void TMainForm::MenuAboutClick()
{
    // Shows the one shared dialog again each time, so AboutForm has to be set before the item is
    // used.
    Prompts().ShowModal(AboutForm);
}
