/*
 * Builds and runs the side bar: shared controls for tool, frame, field and scaling, and the
 * controls of the tools, made from tables on one panel and shown one tool at a time. The children
 * are kept in one list with a tag, where 0 marks a shared control and a tool owns a range of tags.
 * Choosing a tool shows its range, hides the others and runs its load action; later events reach
 * the table's handlers through signals or the event filter. The scroll area, shared controls and
 * tool panels have to be made in that order before sizes are fitted.
 */
#include "sidebar/ril_side_bar_control.h"

#include "camera/ril_camera_form.h"
#include "core/caption_fit.h"
#include "core/engine_binding.h"
#include "core/graphic_lookup.h"
#include "core/invariants.h"
#include "protocol/graphic_state.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"
#include "sidebar/axis_tools.h"
#include "sidebar/side_bar_tools.h"
#include "toolbar/ril_tool_bar_control.h"
#include "views/drop_down_combo_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The first word is the one FillColorCombo selects, and the ten words match the ten rows it lets
// the open list show.
const char *const colourWords[] = {"black", "white", "red",     "green",  "blue",
                                   "yellow", "magenta", "brown", "orange", "cyan"};

// The panel of controls is this wide, as the tools' tables are laid out.
const int panelWidth = 260;

// The word is what ChosenScaling hands out and ShowScaling looks for. Both find a button by its
// position in the table, so their button arrays and the one in MakeSharedControls have to keep the
// table's order.
struct ScaleButtonEntry {
    const char *caption;
    const char *hint;
    const char *word;
    int left, top, width;
};

// The scaling radio buttons, left to right; ABS below the others, beside
// its limits (five captions do not fit one row at a desktop font).
const ScaleButtonEntry scaleButtonTable[] = {
    {"SOM", "find minimum and maximum values inside the SOM (TS-SOM layer)", "som", 2, 420, 43},
    {"SOM2", "like som, but empty neurons are skipped", "som2", 54, 420, 49},
    {"DATA", "find the range of a data vector", "data", 112, 420, 49},
    {"VEC", "select corresponding minimum and maximum components from the vectors given as parameters",
     "vec", 170, 420, 39},
    {"ABS", "absolute values given as minimum and maximum parameters", "abs", 56, 452, 43},
};

// The parent owns the label, as Qt widgets do, so the callers never delete it.
QLabel *makeLabel(const char *text, QWidget *parent, int left, int top, int width, int height)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(left, top, width, height);
    return label;
}

QLineEdit *makeEdit(const char *text, QWidget *parent, int left, int top, int width, int height)
{
    auto *edit = new QLineEdit(QString::fromLatin1(text), parent);
    edit->setGeometry(left, top, width, height);
    return edit;
}

// The cast is unchecked: the event has to be a key event, which eventFilter makes sure of before
// it calls this.
bool isReturnKey(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// MakeScrollArea comes first because it makes the panel the other controls stand on, and
// FitControls last because it measures all of them.
TRILSideBarControl::TRILSideBarControl(QWidget *Owner) : TRILControl(Owner)
{
    ControlKind = 2;
    resize(panelWidth, 185);
    MakeScrollArea();
    MakeSharedControls();
    BuildToolPanels();
    FitControls();
}

// The controls stand on a panel in a scroll area: a window lower than the
// panel scrolls it rather than cutting off the frame, field list and
// scaling below the tools.
void TRILSideBarControl::MakeScrollArea()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent, since setWidget below hands the panel to the scroll area, which then
    // owns it.
    Panel = new QWidget;
    Panel->resize(panelWidth, 185);
    Scroller->setWidget(Panel);
    column->addWidget(Scroller);
}

// Captions sized to the font, each tool's controls and the shared ones on
// their own (a tool's controls stand where another's are, hidden); then the
// panel made as large as what it holds.
void TRILSideBarControl::FitControls()
{
    QList<QWidget *> shared;
    // Tag 0 marks the shared controls.
    for (const Child &child : FChildren)
        if (child.tag == 0)
            shared.append(child.control);
    FitCaptions(shared, panelWidth);
    // A range that was never set is {0, 0}; the test first > 0 below keeps it from picking up the
    // shared controls, whose tag is 0.
    for (const auto &[first, last] : ToolTagRanges) {
        QList<QWidget *> tool;
        for (const Child &child : FChildren)
            if (first > 0 && child.tag >= first && child.tag <= last)
                tool.append(child.control);
        FitCaptions(tool, panelWidth);
    }
    // Boxes of check boxes reach past the panel in the tables; what they
    // draw decides the panel's width.
    int right = panelWidth, bottom = 0;
    for (const Child &child : FChildren) {
        right = std::max(right, DrawnEnd(child.control));
        bottom = std::max(bottom, child.control->y() + child.control->height());
    }
    // Three pixels stay free below the lowest control. The rotate button starts at 446 and is 41
    // high, so it ends at 487; if nothing reaches lower, the panel is 490 high.
    Panel->setFixedSize(right, bottom + 3);
    FitWidth();
}

// As wide as the panel and a scroll bar, which shows while the side bar is
// lower than the panel.
void TRILSideBarControl::FitWidth()
{
    // The bar's width is set aside even while it is hidden, so its appearing never covers the
    // controls.
    setFixedWidth(Panel->width() + Scroller->verticalScrollBar()->sizeHint().width());
}

void TRILSideBarControl::changeEvent(QEvent *Event)
{
    // The base class handles the change first; the captions are then measured again, since a new
    // font changes the widths they need.
    TRILControl::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        FitControls();
}

bool TRILSideBarControl::event(QEvent *Event)
{
    // The window passes its activation on to its visible children.
    if (Event->type() == QEvent::WindowActivate)
        RefreshLists();
    return TRILControl::event(Event);
}

void TRILSideBarControl::showEvent(QShowEvent *Event)
{
    // Showing also rereads the tool's lists, which may have changed while the side bar was hidden.
    // Without a graphic path RefreshLists does nothing.
    TRILControl::showEvent(Event);
    RefreshLists();
}

void TRILSideBarControl::AddChild(QWidget *Control, int Tag)
{
    // The list only points at the controls; the panel owns them. A control that is not entered
    // here is neither sized by FitControls nor shown or hidden by ShowTool.
    FChildren.push_back({Control, Tag});
}

void TRILSideBarControl::MakeSharedControls()
{
    ToolLabel = makeLabel("Tool:", Panel, 0, 2, 24, 23);
    AddChild(ToolLabel, 0);
    ToolCombo = new QComboBox(Panel);
    ToolCombo->setGeometry(32, 2, 225, 23);
    // The rows keep the order of SideBarTools, because the combo's index is used directly as an
    // index into that table.
    for (const SideBarToolEntry &tool : SideBarTools)
        ToolCombo->addItem(QString::fromLatin1(tool.name));
    ToolCombo->setMaxVisibleItems(SideBarToolCount);
    ToolCombo->setCurrentIndex(0);
    KeepWheelForScrolling(ToolCombo);
    AddChild(ToolCombo, 0);
    // Connected only after the rows are in and the first is chosen, so ToolChange does not run
    // before the tools' controls are made.
    connect(ToolCombo, &QComboBox::currentIndexChanged, this, &TRILSideBarControl::ToolChange);

    FrameLabel = makeLabel("Frame:", Panel, 0, 300, 32, 23);
    AddChild(FrameLabel, 0);
    FrameCombo = new DropDownComboBox(Panel);
    FrameCombo->setGeometry(40, 296, 217, 23);
    FrameCombo->setEditable(true);
    FrameCombo->setInsertPolicy(QComboBox::NoInsert);
    // The frames are read when the list is opened. Until then it holds one blank row, with no row
    // chosen and an empty text, which means no frame.
    FrameCombo->addItem(QStringLiteral(" "));
    FrameCombo->setCurrentIndex(-1);
    FrameCombo->setEditText(QString());
    KeepWheelForScrolling(FrameCombo);
    AddChild(FrameCombo, 0);
    connect(FrameCombo, &DropDownComboBox::DropDown, this, &TRILSideBarControl::FrameDropDown);
    // FrameChange runs for each change of the text, typed characters included, and not just for a
    // chosen row.
    connect(FrameCombo, &QComboBox::currentTextChanged, this, &TRILSideBarControl::FrameChange);

    FieldList = new QListWidget(Panel);
    FieldList->setGeometry(0, 320, 249, 97);
    FieldList->setSelectionMode(QAbstractItemView::SingleSelection);
    AddChild(FieldList, 0);
    connect(FieldList, &QListWidget::itemClicked, this, &TRILSideBarControl::FieldListClick);

    // The group makes the five buttons exclude one another, so checking one in ShowScaling clears
    // the rest.
    auto *scales = new QButtonGroup(this);
    // Same order as scaleButtonTable, as the loop pairs them by index.
    QRadioButton **buttons[] = {&ScaleSom, &ScaleSom2, &ScaleData, &ScaleVec, &ScaleAbs};
    for (int i = 0; i < 5; i++) {
        const ScaleButtonEntry &entry = scaleButtonTable[i];
        auto *button = new QRadioButton(QString::fromLatin1(entry.caption), Panel);
        button->setGeometry(entry.left, entry.top, entry.width, 23);
        button->setToolTip(QString::fromLatin1(entry.hint));
        scales->addButton(button);
        AddChild(button, 0);
        *buttons[i] = button;
    }
    // Together with the texts of the two edits below, the side bar starts with the scaling "abs"
    // from 0.0 to 1.0.
    ScaleAbs->setChecked(true);

    MinLabel = makeLabel("Min:", Panel, 136, 444, 26, 23);
    AddChild(MinLabel, 0);
    MinEdit = makeEdit("0.0", Panel, 168, 440, 73, 23);
    AddChild(MinEdit, 0);
    MaxLabel = makeLabel("Max:", Panel, 136, 464, 26, 23);
    AddChild(MaxLabel, 0);
    MaxEdit = makeEdit("1.0", Panel, 168, 462, 73, 23);
    AddChild(MaxEdit, 0);

    // Resources linked in from a static library have to be registered by hand, and before the
    // glyph is loaded from them.
    Q_INIT_RESOURCE(toolbar_glyphs);
    RotateButton = new QToolButton(Panel);
    RotateButton->setGeometry(0, 446, 49, 41);
    RotateButton->setIcon(LoadToolBarGlyph(QStringLiteral("ROTATE")));
    RotateButton->setIconSize(QSize(32, 32));
    RotateButton->setAutoRaise(true);
    AddChild(RotateButton, 0);
    connect(RotateButton, &QToolButton::clicked, this, &TRILSideBarControl::RotateClick);
}

void TRILSideBarControl::BuildToolPanels()
{
    // Cleared first, so that a tool not reached because memory ran out keeps an empty range and
    // shows no controls.
    ToolTagRanges.fill({0, 0});
    try {
        for (int i = 0; i < SideBarToolCount; i++) {
            const SideBarToolEntry &entry = SideBarTools[i];
            SetToolTagRange(i, entry.firstTag, entry.lastTag);
            for (const ToolControl &row : entry.tool->controls) {
                // Showing a tool shows the controls of its range only.
                SHELL_ASSERT(row.tag >= entry.firstTag && row.tag <= entry.lastTag);
                // AttachEvents may keep a pointer to the row, so the rows have to be those of the
                // lasting table and not copies.
                AttachEvents(MakeToolControl(row), row);
            }
        }
    } catch (const std::bad_alloc &) {
        // The controls made before the failure stay in use; handlers therefore have to cope with a
        // tag that has no control.
        ShowMessageBox(QStringLiteral("WARNING"),
                       QStringLiteral("Not enough memory for visual components (data-analyze tools)."));
    }
    // Shows the first tool's controls without running its load action, which only ToolChange does.
    ShowTool(0);
}

// Makes one control from its table row, hidden, and enters it under the row's tag. A new kind
// needs its own case below: without one the control stays null and is used all the same.
QWidget *TRILSideBarControl::MakeToolControl(const ToolControl &Row)
{
    const QString text = Row.text ? QString::fromUtf8(Row.text) : QString();
    // Starting sizes from the row; some kinds below override them, so a changed number in a table
    // may have no effect.
    int width = Row.width;
    int height = Row.height;
    QWidget *control = nullptr;
    switch (Row.kind) {
    case ToolControlKind::Label:
        control = new QLabel(text, Panel);
        break;
    case ToolControlKind::Button:
        control = new QPushButton(text, Panel);
        height = 20;
        break;
    case ToolControlKind::CheckBox:
        control = new QCheckBox(text, Panel);
        height = 20;
        break;
    case ToolControlKind::Edit:
        control = new QLineEdit(text, Panel);
        // An edit is either 23 or 20 high: a row asking for 22 gets 20.
        height = height == 23 ? 23 : 20;
        break;
    case ToolControlKind::ComboBox:
    case ToolControlKind::ColorCombo:
    case ToolControlKind::IndexCombo: {
        auto *combo = new QComboBox(Panel);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (Row.kind == ToolControlKind::ColorCombo) {
            // The width in the row is ignored for colour combos.
            width = 80;
            FillColorCombo(combo);
        } else if (Row.kind == ToolControlKind::IndexCombo) {
            FillSubaxisIndexCombo(combo);
        }
        // A colour combo keeps the "black" that FillColorCombo has set, whatever text its row
        // gives.
        if (!text.isEmpty() && Row.kind != ToolControlKind::ColorCombo)
            combo->setEditText(text);
        KeepWheelForScrolling(combo);
        control = combo;
        break;
    }
    case ToolControlKind::ListBox: {
        auto *list = new QListWidget(Panel);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        control = list;
        break;
    }
    }
    control->setGeometry(Row.left, Row.top, width, height);
    if (Row.hint)
        control->setToolTip(QString::fromUtf8(Row.hint));
    control->setEnabled(true);
    // Hidden until ShowTool picks the tool, since the controls of different tools lie on top of
    // one another.
    control->hide();
    AddChild(control, Row.tag);
    return control;
}

void TRILSideBarControl::AttachEvents(QWidget *Widget, const ToolControl &Row)
{
    // A row without a handler or without events, such as a label, needs no connection.
    if (!Row.handler || Row.events == NoEvent)
        return;
    const ToolHandler handler = Row.handler;
    const int tag = Row.tag;
    // The tag is passed along so that one handler can serve several controls and tell them apart.
    auto run = [this, handler, tag] { handler(*this, tag); };
    auto *combo = qobject_cast<QComboBox *>(Widget);
    auto *edit = qobject_cast<QLineEdit *>(Widget);
    // What counts as a click depends on the control. For a combo box it is a row chosen by the
    // user; setting the combo from code does not run the handler.
    if (Row.events & OnClick) {
        if (auto *button = qobject_cast<QAbstractButton *>(Widget))
            connect(button, &QAbstractButton::clicked, this, run);
        else if (combo)
            connect(combo, &QComboBox::activated, this, run);
        else if (auto *list = qobject_cast<QListWidget *>(Widget))
            connect(list, &QListWidget::itemClicked, this, run);
    }
    // Unlike a click, these signals also come when code changes the text, for example when
    // FillCombo refills a combo box, so such a handler has to bear being run then.
    if (Row.events & OnChange) {
        if (combo)
            connect(combo, &QComboBox::currentTextChanged, this, run);
        else if (edit)
            connect(edit, &QLineEdit::textChanged, this, run);
    }
    // A click into an edit and the Return key come through the event filter.
    const bool filtered = (edit && (Row.events & OnClick)) || (Row.events & (OnReturn | OnReturnPassOn));
    if (!filtered)
        return;
    // An editable combo box keeps the focus and hands its keys to its line
    // edit itself, so the filter sits on the combo box.
    FEventRows.emplace_back(Widget, &Row);
    // A combo box already has this filter from KeepWheelForScrolling. Qt keeps a filter object
    // only once per widget, so a key still runs the handler once.
    Widget->installEventFilter(this);
}

// A combo box takes the wheel only once it has the focus: the wheel of a
// user who scrolls the side bar goes on to the panel's scroll area instead
// of changing the frame or the tool under the pointer.
void TRILSideBarControl::KeepWheelForScrolling(QComboBox *Combo)
{
    // This policy takes the focus by Tab or click but not by the wheel; otherwise turning the
    // wheel would itself give the combo box the focus.
    Combo->setFocusPolicy(Qt::StrongFocus);
    Combo->installEventFilter(this);
}

// Handles the wheel over combo boxes without focus, then clicks into edits and the Return key for
// the rows AttachEvents has entered. Everything else goes to the base class. Returning true keeps
// the event from the watched control.
bool TRILSideBarControl::eventFilter(QObject *Watched, QEvent *Event)
{
    const QEvent::Type type = Event->type();
    if (type == QEvent::Wheel && qobject_cast<QComboBox *>(Watched) && !static_cast<QWidget *>(Watched)->hasFocus()) {
        // Not accepted: the application hands the wheel on to the parents.
        Event->ignore();
        // The combo box must not see the event, or it would change its row.
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress)
        return TRILControl::eventFilter(Watched, Event);
    const ToolControl *row = nullptr;
    for (const auto &[object, tableRow] : FEventRows)
        if (object == Watched)
            row = tableRow;
    // The tool and frame combos are watched for the wheel alone and have no row, so their keys and
    // clicks take the normal way.
    if (!row)
        return TRILControl::eventFilter(Watched, Event);
    if (type == QEvent::MouseButtonPress) {
        if ((row->events & OnClick) && qobject_cast<QLineEdit *>(Watched))
            row->handler(*this, row->tag);
        // The edit still gets the press after the handler has run, so the cursor is placed as
        // usual.
        return false;
    }
    if (!(row->events & (OnReturn | OnReturnPassOn)) || !isReturnKey(Event))
        return false;
    row->handler(*this, row->tag);
    // With OnReturn the key ends here; with OnReturnPassOn alone the control gets it as well.
    return (row->events & OnReturn) != 0;
}

// Gives the position in the list of children, not a widget, and -1 when there is none. Only tool
// tags are useful here: tag 0 is shared by many controls and finds the first of them.
int TRILSideBarControl::FindControlByTag(int Tag) const
{
    for (size_t i = 0; i < FChildren.size(); i++)
        if (FChildren[i].tag == Tag)
            return static_cast<int>(i);
    return -1;
}

QWidget *TRILSideBarControl::ControlWidget(int Tag) const
{
    const int index = FindControlByTag(Tag);
    return index < 0 ? nullptr : FChildren[static_cast<size_t>(index)].control;
}

void TRILSideBarControl::ShowTool(int Index)
{
    const bool known = Index >= 0 && Index < SideBarToolCount;
    // An index outside the table gives an empty range, so the loop hides every tool's controls and
    // shows none.
    const auto [first, last] = known ? ToolTagRanges[static_cast<size_t>(Index)] : std::pair{0, 0};
    for (const Child &child : FChildren) {
        // With a range of 10074 to 10094, the control tagged 10094 is shown and the one tagged
        // 10095 hidden. Tool tags have to be 9997 or higher, or they would not be hidden again;
        // the shared controls with tag 0 are left alone. Enabling here also undoes a disabling
        // from the tool's last use.
        if (known && first > 0 && child.tag >= first && child.tag <= last) {
            child.control->setEnabled(true);
            child.control->show();
        } else if (child.tag >= 9997) {
            child.control->hide();
        }
    }
}

void TRILSideBarControl::SetToolTagRange(int Index, int FirstTag, int LastTag)
{
    // An index outside the table is ignored.
    if (Index >= 0 && Index < SideBarToolCount)
        ToolTagRanges[static_cast<size_t>(Index)] = {FirstTag, LastTag};
}

void TRILSideBarControl::HighlightAxis(int FirstTag, int Axis)
{
    // The six tags from FirstTag on are three pairs, one pair for each axis. For Axis 1 the
    // offsets 2 and 3 turn bold, as both halve to 1, and the other four turn normal. An Axis
    // outside 0 to 2 leaves none bold.
    for (int tag = FirstTag; tag < FirstTag + 6; tag++) {
        QWidget *control = ControlWidget(tag);
        if (!control)
            continue;
        QFont font = control->font();
        font.setWeight((tag - FirstTag) / 2 == Axis ? QFont::Bold : QFont::Normal);
        control->setFont(font);
    }
}

// Only ABS carries limits, passed on as the texts typed and not checked here; the other words come
// with empty limits.
Scaling TRILSideBarControl::ChosenScaling() const
{
    const QRadioButton *buttons[] = {ScaleSom, ScaleSom2, ScaleData, ScaleVec};
    for (int i = 0; i < 4; i++)
        if (buttons[i]->isChecked())
            return {QString::fromLatin1(scaleButtonTable[i].word), {}, {}};
    if (ScaleAbs->isChecked())
        return {QStringLiteral("abs"), MinEdit->text(), MaxEdit->text()};
    return {};
}

void TRILSideBarControl::ShowScaling(const Scaling &Choice)
{
    QRadioButton *buttons[] = {ScaleSom, ScaleSom2, ScaleData, ScaleVec, ScaleAbs};
    for (int i = 0; i < 5; i++) {
        // A word that is not in the table changes nothing, neither the button nor the limits.
        if (Choice.Word != QLatin1String(scaleButtonTable[i].word))
            continue;
        buttons[i]->setChecked(true);
        if (buttons[i] == ScaleAbs) {
            MinEdit->setText(Choice.Minimum);
            MaxEdit->setText(Choice.Maximum);
        }
    }
}

int TRILSideBarControl::FirstSelectedIndex(const QListWidget *List)
{
    // Goes by row order, so with several rows selected the topmost counts, not the one clicked
    // first.
    for (int row = 0; row < List->count(); row++)
        if (List->item(row)->isSelected())
            return row;
    return -1;
}

void TRILSideBarControl::FillColorCombo(QComboBox *Combo)
{
    for (const char *word : colourWords)
        Combo->addItem(QString::fromLatin1(word));
    Combo->setCurrentIndex(0);
    Combo->setEditText(QStringLiteral("black"));
    Combo->setMaxVisibleItems(10);
}

void TRILSideBarControl::FillCombo(QComboBox *Combo, bool NoBlank, const QStringList &Items)
{
    // Taken before the list is cleared, because clearing an editable combo box also empties its
    // text.
    const QString remembered = Combo->currentText();
    Combo->clear();
    if (!NoBlank)
        Combo->addItem(QString());
    Combo->addItems(Items);
    const int index = Combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The old text stays if it is among the new rows, matched with case; otherwise the first row
    // is taken. With "b" remembered, the rows "a" and "b" keep "b", while a blank row followed by
    // "a" and "c" leaves the text empty.
    Combo->setCurrentIndex(index >= 0 ? index : 0);
    Combo->setEditText(index >= 0 ? remembered : Combo->itemText(0));
}

QString TRILSideBarControl::GetSomName() const
{
    const graphic_header *header = nullptr;
    // Any graphic that is not a structure, or is not found, gives an empty name.
    if (FindGraphic(&EngineRoot, GraphicPath, &header) != GraphicKind::Structure || !header)
        return {};
    // The length is bounded by the size of the array, so a name that fills it without a closing
    // zero is not read past its end.
    return QString::fromUtf8(header->som_name, static_cast<qsizetype>(
                                                   strnlen(header->som_name, sizeof header->som_name)));
}

void TRILSideBarControl::FillSubaxisIndexCombo(QComboBox *Combo)
{
    Combo->clear();
    // The blank row stands first, so the combo box can be left without an index.
    Combo->addItem(QString());
    for (const QString &line : ReadSettings(GraphicPath, QStringLiteral("saxis")).Lines) {
        if (!HasOptionWord(line, u"-inx"))
            continue;
        const QString index = OptionWord(line, u"-inx");
        // Several settings may carry the same index; it is listed once, in the order first met.
        if (Combo->findText(index, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            Combo->addItem(index);
    }
}

// For frame "d" and field "x", Bare gives "x" and the other forms "d.x". With an empty frame
// Qualified gives "x" but AlwaysQualified ".x". No selected row gives a null string.
QString TRILSideBarControl::SelectedField(FieldForm Form) const
{
    const int row = FirstSelectedIndex(FieldList);
    if (row < 0)
        return {};
    const QString field = FieldList->item(row)->text();
    const QString frame = FrameName();
    if (Form == Bare || (Form == Qualified && frame.isEmpty()))
        return field;
    return frame + u'.' + field;
}

void TRILSideBarControl::TakeSelectedField(int Tag, FieldForm Form)
{
    auto *edit = Control<QLineEdit>(Tag);
    const QString field = SelectedField(Form);
    // The null string means that no field is selected; the edit then keeps what it holds.
    if (edit && !field.isNull())
        edit->setText(field);
}

void TRILSideBarControl::Redraw()
{
    RedrawIfExists(GraphicPath);
}

int TRILSideBarControl::ActiveTool() const
{
    return ToolCombo->currentIndex();
}

QString TRILSideBarControl::FrameName() const
{
    return FrameCombo->currentText();
}

void TRILSideBarControl::ToolChange(int Index)
{
    // Comes before the check of the index, so that an index of -1 still hides the former tool's
    // controls.
    ShowTool(Index);
    if (Index < 0 || Index >= SideBarToolCount)
        return;
    const SideBarToolEntry &entry = SideBarTools[Index];
    // Set before the load action, so that the action finds the field list in the mode its tool
    // needs.
    FieldList->setSelectionMode(entry.multipleSelection ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    if (entry.tool->load)
        entry.tool->load(*this);
}

void TRILSideBarControl::RefreshLists()
{
    const int index = ActiveTool();
    // Called whenever the side bar is shown or its window activated, which can happen before a
    // graphic is set; there is nothing to read then.
    if (GraphicPath.isEmpty() || index < 0 || index >= SideBarToolCount)
        return;
    if (const ToolAction refresh = SideBarTools[index].tool->refreshLists)
        refresh(*this);
}

void TRILSideBarControl::FrameDropDown()
{
    const QStringList lines = ListDataFrames().Lines;
    // Refilling the list keeps the frame's text and runs no frame change.
    const QString text = FrameCombo->currentText();
    // Without the blocker, clearing the combo box would reach FrameChange, which empties the field
    // list and loses its selection. It lasts to the end of the method, so it also covers putting
    // the text back.
    const QSignalBlocker quiet(FrameCombo);
    FrameCombo->setUpdatesEnabled(false);
    FrameCombo->clear();
    if (lines.isEmpty())
        FrameCombo->addItem(QStringLiteral(" "));
    else
        FrameCombo->addItems(lines);
    // A typed frame that is not listed gives -1, no chosen row; the next line puts its text back
    // all the same.
    FrameCombo->setCurrentIndex(FrameCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    FrameCombo->setEditText(text);
    FrameCombo->setUpdatesEnabled(true);
}

void TRILSideBarControl::FrameChange()
{
    // The old fields go first, so a frame that is unknown or half typed does not keep showing the
    // fields of the one before.
    FieldList->clear();
    FieldList->addItems(ListFrameFields(FrameName()).Lines);
    // The 1 is a position in SideBarTools and has to follow if the order there changes. That
    // tool's controls depend on the frame as well as on the field.
    if (ActiveTool() == 1)
        LoadDataAxes(*this);
}

void TRILSideBarControl::FieldListClick()
{
    const int tool = ActiveTool();
    // The action is optional; a tool without one reads the selected field later, when it needs it.
    if (tool >= 0 && tool < SideBarToolCount && SideBarTools[tool].tool->fieldListClick)
        SideBarTools[tool].tool->fieldListClick(*this);
}

void TRILSideBarControl::RotateClick()
{
    ShowCameraWindow(GraphicPath);
}

void TRILSideBarControl::LoadNodeAxes()
{
    ::LoadNodeAxes(*this);
}
