/*
 * Turns clicks on a bar of buttons into text commands for the engine about one graphic, named by
 * GraphicPath, and reads the engine's replies back into the buttons. The constructor places the
 * widgets, partly from static tables; a press on a switch then builds a command, runs it and asks
 * for a redraw. LoadGraphicState goes the other way: it queries the engine and sets the buttons
 * without sending switch commands. The layer edit differs, because a changed value runs
 * LayerChange whoever set it, and that method also depends on the MULTI button and MinimumLayer.
 * The camera and export buttons are caught in the event filter at the press.
 */
#include "toolbar/ril_tool_bar_control.h"

#include "camera/ril_camera_form.h"
#include "core/caption_fit.h"
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "core/shell_hooks.h"
#include "status/option_words.h"
#include "ril_graphics.h"
#include "status/ril_status_form.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <climits>

namespace {

// What a speed button's mouse-down does.
enum SpeedAction { OpenCamera, SwitchWord, SwitchTopology, SetMinimumLayer, SwitchSons };

struct SpeedButtonEntry {
    const char *glyph;
    const char *hint;
    SpeedAction action;
    // Goes into the en or dis command as it stands; null for the actions that build their command
    // without a word.
    const char *word;
};

// In the order of TRILToolBarControl::SpeedButton.
const SpeedButtonEntry speedButtonTable[] = {
    {"ROTATE", "3D rotate control", OpenCamera, nullptr},
    {"AXIS", "Toggle axis", SwitchWord, "axis"},
    {"FG", "Toggle foreground", SwitchWord, "fg"},
    {"BG", "Toggle background", SwitchWord, "bg"},
    {"TOPO", "Toggle topology", SwitchTopology, nullptr},
    {"BARS", "Toggle flat bars", SwitchWord, "barflat"},
    {"VERT", "Toggle vertical bars", SwitchWord, "barvert"},
    {"DATA", "Toggle data", SwitchWord, "datplc"},
    {"MULTI", "Toggle multi-layer TS-SOM visualization", SetMinimumLayer, nullptr},
    {"LINKS", "Toggle TS-SOM links", SwitchSons, nullptr},
    {"RLAB", "Toggle record labels", SwitchWord, "reclab"},
    {"FLAB", "Toggle field labels", SwitchWord, "rlab"},
    {"TRAJ", "Toggle trajectories", SwitchWord, "traj"},
    {"CONT", "Toggle contours", SwitchWord, "cntr"},
};

struct ShowItemEntry {
    const char *caption;
    const char *word;  // null: a separator
};

// Several words here also have a speed button, such as fg and axis, so a choice in this menu must
// be followed by LoadGraphicState to keep both in step.
const ShowItemEntry showItemTable[] = {
    {"Frame for subgraph (fg)", "fg"},
    {"Background for subgraphs (bg)", "bg"},
    {"Main axes for a 3D display (axis)", "axis"},
    {"Axes for each subgraph (saxis)", "saxis"},
    {"Data scattering in 3D (datplc)", "datplc"},
    {"Data scattering inside neurons (ndatplc)", "ndatplc"},
    {"Trajectories (traj)", "traj"},
    {"Contours (cntr)", "cntr"},
    {"Labels for contours (cntrlab)", "cntrlab"},
    {"Bars (bar)", "bar"},
    {"Histograms (hst)", "hst"},
    {"Line diagrams (ldgr)", "ldgr"},
    {"Labels for rules (rlab)", "rlab"},
    {"Field values in subgraphs (fval)", "fval"},
    {"Record labels (reclab)", "reclab"},
    {"Group labels (glab)", "glab"},
    {"Group colors (gcolor)", "gcolor"},
    {"Group filling (gfill)", "gfill"},
    {"Range plot (rngplt)", "rngplt"},
    {"Vector field (vecfld)", "vecfld"},
    {"-", nullptr},
    {"2D bars (barflat)", "barflat"},
    {"3D bars as towers (barvert)", "barvert"},
    {"Labels for bars in each subgraph (barlab)", "barlab"},
    {"Labels for bars only in the first subgraph (barlab1)", "barlab1"},
    {"Labels for line diagrams (ldgrlab)", "ldgrlab"},
};

// The speed buttons a list of enabled words sets, and their words.
const std::pair<TRILToolBarControl::SpeedButton, const char *> enabledWordButtons[] = {
    {TRILToolBarControl::AXIS, "axis"},   {TRILToolBarControl::VERT, "barvert"},
    {TRILToolBarControl::BARS, "barflat"}, {TRILToolBarControl::DATA, "datplc"},
    {TRILToolBarControl::RLAB, "reclab"}, {TRILToolBarControl::FLAB, "rlab"},
    {TRILToolBarControl::TRAJ, "traj"},   {TRILToolBarControl::CONT, "cntr"},
    {TRILToolBarControl::FG, "fg"},       {TRILToolBarControl::BG, "bg"},
};

// The item starts checked. Its hint appears only if the menu has tool tips made visible, which the
// constructor does for MEMenu.
QAction *addCheckedItem(QMenu *menu, const char *caption, const char *hint)
{
    QAction *item = menu->addAction(QString::fromLatin1(caption));
    item->setCheckable(true);
    item->setChecked(true);
    item->setToolTip(QString::fromLatin1(hint));
    return item;
}

// Puts every control at top 2 and hands back the same pointer with its own type, so creation,
// placing and assignment fit in one statement.
template <typename Button>
Button *placeControl(Button *control, const char *hint, int left, int width, int height)
{
    control->setGeometry(left, 2, width, height);
    if (hint)
        control->setToolTip(QString::fromLatin1(hint));
    return control;
}

// The enabled words of an "en" reply: every word after the command word
// and the graphic's name; nothing when the line has no list.
std::optional<QStringList> enabledWords(const QString &line)
{
    QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return std::nullopt;
    // "en /g fg axis" gives fg and axis, while "en /g" gives an empty list. That differs from
    // nullopt: an empty list means that nothing is enabled, and LoadGraphicState then lifts the
    // buttons instead of leaving them alone.
    return words.mid(2);
}

// Runs a query on the engine and answers its reply lines.
QStringList query(const QString &line)
{
    // The reply arrives in the shared CaptureList. Returning it by value gives the caller a list
    // of its own, which must be taken before another captured command runs.
    RunEngineCommandCaptured(line);
    return CaptureList;
}

void matchGraphicFontSize(QWidget *window)
{
    // A size of 0 means none was given.
    if (GraphicFontSize <= 0 || window->font().pointSize() == GraphicFontSize)
        return;
    QFont font = window->font();
    font.setPointSize(GraphicFontSize);
    window->setFont(font);
}

// Tells whether the graphic's record names a som. A failed lookup (a result other than 0, or a
// null record) counts as no, so LoadGraphicState hides the TOPO and LINKS buttons in that case
// too. The cast relies on asking for USAGE_GRAPHIC.
bool hasMapSource(const QString &path)
{
    const QByteArray name = path.toUtf8();
    int usage = USAGE_GRAPHIC;
    void *record = nullptr;
    if (Engine().RIL_get_struct(&EngineRoot, name.constData(), &usage, &record) != 0 || !record)
        return false;
    return static_cast<const graphic_header *>(record)->som_name[0] != '\0';
}

}  // namespace

QIcon LoadToolBarGlyph(const QString &Name)
{
    const QPixmap glyph(QStringLiteral(":/toolbar/") + Name);
    if (glyph.isNull()) {
        ShowMessageBox(QStringLiteral("RESOURCE LOAD ERROR"),
                       QStringLiteral("Unable to load (bitmap) resource ") + Name);
        // Should the terminate hook return, the caller still gets an icon, but an empty one.
        Hooks().terminate();
    }
    return QIcon(glyph);
}

TRILToolBarControl::TRILToolBarControl(QWidget *Owner) : TRILControl(Owner)
{
    // Registers the compiled-in glyphs by hand, as Qt requires when resources sit in a static
    // library. It has to come before MakeSpeedButtons, which loads them.
    Q_INIT_RESOURCE(toolbar_glyphs);
    ControlKind = 1;
    resize(260, 185);

    MEMenu = new QMenu(this);
    MESystemItem = addCheckedItem(MEMenu, "System", "Run system level mouse click event macro");
    MEUserSystemItem =
        addCheckedItem(MEMenu, "User system", "Run user system level mouse click event macro");
    MEWindowSpecificItem = addCheckedItem(MEMenu, "Window specific",
                                          "Run window specific level mouse click event macro");
    MEMenu->setToolTipsVisible(true);
    MakeShowMenu();

    LayerLabel = new QLabel(QStringLiteral("Layer:"), this);
    LayerLabel->setGeometry(2, 4, 60, 23);
    LayerEdit = placeControl(new QSpinBox(this), "Visible TS-SOM layer", 34, 45, 23);
    LayerEdit->setRange(0, 1000);
    LayerEdit->setWrapping(false);
    // Connected after the range is set, so setup cannot run LayerChange. That method reads the
    // MULTI button, which does not exist until MakeSpeedButtons has run.
    connect(LayerEdit, &QSpinBox::valueChanged, this, &TRILToolBarControl::LayerChange);

    StatusButton = placeControl(new QPushButton(QStringLiteral("Status"), this),
                                "Status of the graphic", 79, 36, 23);
    connect(StatusButton, &QPushButton::clicked, this, &TRILToolBarControl::StatusButtonClick);
    MEButton = placeControl(new QPushButton(QStringLiteral("M.E."), this),
                            "Mouse click event flags of graphic", 117, 32, 23);
    connect(MEButton, &QPushButton::clicked, this, [this] { PopUnder(MEMenu, MEButton); });
    ShowButton = placeControl(new QPushButton(QStringLiteral("Show"), this),
                              "Enable/disable states of the graphic", 151, 36, 23);
    connect(ShowButton, &QPushButton::clicked, this, &TRILToolBarControl::ShowButtonClick);

    MakeSpeedButtons();

    EMFButton = placeControl(new QPushButton(QStringLiteral("SVG"), this),
                             "Export the graphic as an SVG drawing (vector format)", 537, 30, 22);
    EMFButton->installEventFilter(this);
    // Must stay after the last control is made, because it collects the children that exist at
    // that moment.
    FitControls();
}

// Captions sized to the font; the controls after a wider one move along.
void TRILToolBarControl::FitControls()
{
    QList<QWidget *> controls;
    // The two menus are children of the bar as well, but they are popups with no place in the row,
    // so they are left out.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QMenu *>(child))
            controls.append(child);
    FitCaptions(controls, INT_MAX);
}

// A new font changes the width the captions need, so the row is fitted again after the base class
// has handled the event.
void TRILToolBarControl::changeEvent(QEvent *Event)
{
    TRILControl::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FitControls();
}

void TRILToolBarControl::MakeSpeedButtons()
{
    for (int i = 0; i < SpeedButtonCount; i++) {
        const SpeedButtonEntry &entry = speedButtonTable[i];
        // Buttons stand 25 pixels apart and are 23 wide: the first at 187, the fourteenth at 187 +
        // 25 * 13 = 512, ending just before the export button at 537.
        auto *button = placeControl(new QToolButton(this), entry.hint, 187 + 25 * i, 23, 22);
        button->setIcon(LoadToolBarGlyph(QString::fromLatin1(entry.glyph)));
        button->setAutoRaise(true);
        SpeedButtons[i] = button;
        if (entry.action == OpenCamera) {
            // Any mouse button opens the camera; the button never stays down.
            button->installEventFilter(this);
            continue;
        }
        // Qt flips a checkable button at the release and only for the left
        // button: at the press isChecked() is still the state before the click.
        button->setCheckable(true);
        connect(button, &QToolButton::pressed, this, [this, i] { SpeedButtonDown(i); });
    }
}

void TRILToolBarControl::MakeShowMenu()
{
    ShowMenu = new QMenu(this);
    for (const ShowItemEntry &entry : showItemTable) {
        if (!entry.word) {
            ShowMenu->addSeparator();
            continue;
        }
        QAction *item = ShowMenu->addAction(QString::fromLatin1(entry.caption));
        item->setCheckable(true);
        // The word travels with the action: ShowMenuClick puts it in the command, and
        // CheckShowItems looks it up in the enabled list.
        item->setData(QString::fromLatin1(entry.word));
    }
    connect(ShowMenu, &QMenu::triggered, this, &TRILToolBarControl::ShowMenuClick);
}

bool TRILToolBarControl::IsDown(int Button) const
{
    return SpeedButtons[Button]->isChecked();
}

// setChecked does not emit pressed, so showing the engine's state on a button sends no command
// back to the engine.
void TRILToolBarControl::SetDown(int Button, bool Down)
{
    SpeedButtons[Button]->setChecked(Down);
}

// The draw is wrapped in an existence test, so the engine is asked to draw only a graphic it has.
// Both %1 take the same path: for /g the line is "@if -exist /g -cmd @draw /g:".
void TRILToolBarControl::Redraw()
{
    RunEngineCommand(QStringLiteral("@if -exist %1 -cmd @draw %1:").arg(GraphicPath));
}

// Runs both from the edit's signal and from direct calls. If the edit shows 3 and 5 is passed, the
// first pass only sets the edit; its signal enters again with 5, and that pass sends the command.
// This way the command goes out once, and with a value the edit has accepted.
void TRILToolBarControl::LayerChange(int Layer)
{
    // A layer the edit does not show yet comes back through its signal.
    if (LayerEdit->value() != Layer) {
        LayerEdit->setValue(Layer);
        return;
    }
    if (Layer < 0)
        return;
    QString line = QStringLiteral("@layer %1 -l %2").arg(GraphicPath).arg(Layer);
    const bool multi = IsDown(MULTI);
    if (multi && MinimumLayer != -1)
        line += QStringLiteral(" -min %1").arg(MinimumLayer);
    // While MULTI is down, a layer below the minimum sends nothing at all: with a minimum of 2,
    // layer 4 gives "@layer /g -l 4 -min 2", but layer 1 gives neither a command nor a redraw.
    if (multi && (Layer < MinimumLayer || MinimumLayer < 0))
        return;
    RunEngineCommand(line);
    Redraw();
}

void TRILToolBarControl::SpeedButtonDown(int Button)
{
    const SpeedButtonEntry &entry = speedButtonTable[Button];
    // This is the state before the click, so down means the click switches off: with AXIS up the
    // line is "@en /g axis", with AXIS down it is "@dis /g axis".
    const bool down = IsDown(Button);
    QString line;
    switch (entry.action) {
    case SwitchWord:
        // The three texts are filled in by one arg call, so a percent sign in the path is not
        // taken for a placeholder.
        line = QStringLiteral("@%1 %2 %3")
                   .arg(down ? QStringLiteral("dis") : QStringLiteral("en"), GraphicPath,
                        QString::fromLatin1(entry.word));
        break;
    case SwitchTopology:
        line = QStringLiteral("@topo %1 %2").arg(GraphicPath, down ? u"-off" : u"-on");
        break;
    case SwitchSons:
        line = QStringLiteral("@sons %1 %2").arg(GraphicPath, down ? u"-off" : u"-on");
        break;
    case SetMinimumLayer:
        if (down)
            MinimumLayer = LayerEdit->value();
        // Neither a command nor a redraw follows here; the minimum reaches the engine only when a
        // later LayerChange puts it in its line.
        return;
    case OpenCamera:
        return;
    }
    RunEngineCommand(line);
    Redraw();
}

// setChecked does not emit the menu's triggered signal, so filling in the marks does not run
// ShowMenuClick.
void TRILToolBarControl::CheckShowItems(const QStringList &Enabled)
{
    for (QAction *item : ShowMenu->actions())
        if (!item->isSeparator())
            item->setChecked(Enabled.contains(item->data().toString()));
}

// The 24 pixels are counted from the button's top, which puts the menu just below a 23 pixel high
// button. popup returns at once, and the choice arrives later through the menu's signals.
void TRILToolBarControl::PopUnder(QMenu *Menu, QWidget *Button)
{
    Menu->popup(Button->mapToGlobal(QPoint(0, 24)));
}

void TRILToolBarControl::ShowButtonClick()
{
    const QStringList reply = query(QStringLiteral("@getg %1 en").arg(GraphicPath));
    // The list is expected on the second of exactly two lines. With any other reply the menu stays
    // closed, so it never opens with marks left from an earlier state.
    if (reply.size() != 2)
        return;
    CheckShowItems(enabledWords(reply[1]).value_or(QStringList()));
    PopUnder(ShowMenu, ShowButton);
}

void TRILToolBarControl::ShowMenuClick(QAction *Item)
{
    // The action has already flipped its own check mark.
    const QString verb = Item->isChecked() ? QStringLiteral("en") : QStringLiteral("dis");
    RunEngineCommand(QStringLiteral("@%1 %2 %3").arg(verb, GraphicPath, Item->data().toString()));
    Redraw();
    // Reads the state back after the command has run, so a speed button for the same word follows
    // the menu: unchecking axis here also lifts the AXIS button.
    LoadGraphicState(GraphicPath);
}

// Brings the buttons and the layer edit in line with the engine. The argument is ignored and
// GraphicPath is used. An empty path, or an en reply without a list on its second line, returns
// early and leaves the controls as they were.
void TRILToolBarControl::LoadGraphicState(const QString &)
{
    if (GraphicPath.isEmpty())
        return;
    const QStringList en = query(QStringLiteral("@getg %1 en").arg(GraphicPath));
    if (en.size() != 2)
        return;
    const std::optional<QStringList> enabled = enabledWords(en[1]);
    if (!enabled)
        return;
    for (const auto &[button, word] : enabledWordButtons)
        SetDown(button, enabled->contains(QString::fromLatin1(word)));
    // A MULTI button still down from an earlier state would make the LayerChange below send the
    // old MinimumLayer, or send nothing if the new layer lies under it.
    SetDown(MULTI, false);

    // A reply of exactly one line counts as on for both topo and sons; any other number of lines
    // counts as off.
    SetDown(TOPO, query(QStringLiteral("@getg %1 topo").arg(GraphicPath)).size() == 1);
    SetDown(LINKS, query(QStringLiteral("@getg %1 sons").arg(GraphicPath)).size() == 1);

    const QStringList layer = query(QStringLiteral("@getg %1 layer").arg(GraphicPath));
    if (layer.size() == 1) {
        // Setting the edit runs LayerChange while MULTI is still up.
        if (const std::optional<int32_t> shown = ReadInteger(OptionWordValue(layer[0], u"-l")))
            LayerEdit->setValue(*shown);
        const QString minimum = OptionWordValue(layer[0], u"-min");
        const std::optional<int32_t> lowest = ReadInteger(minimum);
        // With -l 3 and -min 1 the edit shows 3, MinimumLayer becomes 1 and MULTI goes down. The
        // text -2 leaves MinimumLayer alone and MULTI up; a value that is not a number sets -1 and
        // leaves MULTI up.
        if (minimum != u"-2") {
            MinimumLayer = lowest.value_or(-1);
            SetDown(MULTI, lowest.has_value());
        }
    }

    if (!hasMapSource(GraphicPath)) {
        SpeedButtons[TOPO]->hide();
        SpeedButtons[LINKS]->hide();
    }
}

void TRILToolBarControl::StatusButtonClick()
{
    if (!StatusForm)
        return;
    // The status window is a global one, not owned by this bar, so each click hands it this bar's
    // path before the rows and filter states are loaded.
    StatusForm->show();
    StatusForm->SetGraphicPath(GraphicPath);
    StatusForm->RefreshStatus();
    StatusForm->LoadFilterStates();
    matchGraphicFontSize(StatusForm);
}

// A free function, so the camera can be opened for a path without a tool bar. It does nothing when
// there is no camera window.
void ShowCameraWindow(const QString &Path)
{
    if (!CameraForm)
        return;
    CameraForm->show();
    CameraForm->setWindowTitle(Path);
    CameraForm->SetGraphicPath(Path);
    matchGraphicFontSize(CameraForm);
}

void TRILToolBarControl::RotateMouseDown()
{
    ShowCameraWindow(GraphicPath);
}

void TRILToolBarControl::ExportMouseDown()
{
    const QString fileName =
        Hooks().saveFileName(QStringLiteral("SVG drawing (*.svg)"), QStringLiteral("svg"));
    // An empty name means no file was chosen. The bar does no exporting itself: it passes the name
    // to the OnExportMetafile handler, if one is set.
    if (!fileName.isEmpty() && OnExportMetafile)
        OnExportMetafile(fileName);
}

bool TRILToolBarControl::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::MouseButtonPress)
        return TRILControl::eventFilter(Watched, Event);
    if (Watched == SpeedButtons[ROTATE]) {
        RotateMouseDown();
        // The press is passed on, so the button still looks pressed; not being checkable, it comes
        // up again at the release.
        return false;
    }
    if (Watched == EMFButton) {
        // The dialog takes the mouse: the button must not wait for a release.
        ExportMouseDown();
        return true;
    }
    return TRILControl::eventFilter(Watched, Event);
}
