/*
 * Runs the tool window that lists a graphic's settings and lets the user change, remove or filter
 * them. RefreshStatus reads the settings of each enabled kind into FItems and fills the grid; a
 * selected row is mapped back to its setting, whose values go into the shared parameter controls
 * and the scale bar. ApplyParameters takes the opposite way: it gathers options, sends them to the
 * engine and reads everything again. FItems must stay in the order of the kinds, because rows are
 * mapped by counting. FFilling mutes the grid's signals during refills, and FLastShown stops a
 * setting already shown from being loaded over the user's typing.
 */
#include "status/ril_status_form.h"

#include "core/caption_fit.h"
#include "core/engine_api.h"
#include "core/number_texts.h"
#include "core/text_lines.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"
#include "protocol/status_settings.h"
#include "status/graphic_status_commands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

const char *const commandProperty = "Command";
// The table's widths of the view filters' panel and the Scale row; the
// window is as wide as both and the grid's frame (530), or wider.
const int leftPanelWidth = 81, scaleRowWidth = 447;
// 81 + 447 + 2 gives the 530 of the window, and 447 + 2 the 449 of the grid.
const int formWidth = leftPanelWidth + scaleRowWidth + 2, gridWidth = scaleRowWidth + 2;
// The window's buttons stand this far left of its right edge.
const int buttonsFromRight = 82;
const char *const wordProperty = "Word";

std::vector<graphic_status_item_header> &commands()
{
    // A reference to the shared table, not a copy: the filter boxes write their state into it.
    return GraphicStatusCommands();
}

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton *makeButton(QWidget *parent, const char *caption, const char *hint, int x, int y)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setGeometry(x, y, 75, 25);
    button->setToolTip(QString::fromLatin1(hint));
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *caption, int x, int y)
{
    auto *label = new QLabel(QString::fromLatin1(caption), parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The value of the setting's group whose option is Option (the last one).
QString groupValue(const graphic_status_item_data &item, const QString &option)
{
    // The values lie in steps of seven like the table's parameter lines, with the option at the
    // step and its value right after. For Axis, -sca is group 3, so its option is at 21 and its
    // value at 22. An option the kind does not have gives an empty string.
    QString value;
    for (qsizetype slot = 0; slot + 1 < item.values.size(); slot += 7)
        if (item.values[slot] == option)
            value = item.values[slot + 1];
    return value;
}

float engineFloat(const QString &text)
{
    // The temporary byte array lives until the end of this statement, which covers the call.
    return Engine().StringToSingle(text.toLatin1().constData());
}

QString engineText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

}  // namespace

// A QPointer goes null by itself when the window is destroyed, so the test in ShowStatusWindow
// holds after that too.
QPointer<TRILStatusForm> StatusForm;

void ShowStatusWindow(const QString &Path)
{
    if (!StatusForm)
        return;
    // The path must be set before the two reads that follow, as both ask for the settings of
    // FGraphicPath. Setting it also forgets the setting last shown, so the panel is filled from
    // the new graphic.
    StatusForm->show();
    StatusForm->SetGraphicPath(Path);
    StatusForm->RefreshStatus();
    StatusForm->LoadFilterStates();
    MatchGraphicFontSize(StatusForm);
}

TRILStatusForm::TRILStatusForm(QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // The parts must exist first: FormCreate puts filters and parameter controls on these panels
    // and then lays out the buttons and the scale row.
    MakeParts();
    FormCreate();
}

void TRILStatusForm::MakeParts()
{
    setObjectName(QStringLiteral("RILStatusForm"));
    setWindowTitle(QStringLiteral("Graphic Status"));
    setGeometry(190, 103, formWidth, 583);

    PanelViewSelection = new QWidget(this);
    PanelViewSelection->setGeometry(0, 0, leftPanelWidth, 582);
    LabelViewFilters = makeLabel(PanelViewSelection, "View filters:", 14, 2);

    StringGrid = new QTableWidget(17 - 1, 3, this);
    StringGrid->setGeometry(80, 0, gridWidth, 449);
    StringGrid->horizontalHeader()->setDefaultSectionSize(170);
    StringGrid->horizontalHeader()->setSectionsMovable(true);
    StringGrid->verticalHeader()->hide();
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The signal carries four numbers; the lambda takes only the first, the new row.
    connect(StringGrid, &QTableWidget::currentCellChanged, this,
            [this](int Row) { StringGridSelectCell(Row); });
    // Extending a selection can leave the current cell where it is, so the Delete button needs
    // this signal as well.
    connect(StringGrid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            EnableDelete();
    });

    PanelParameterEdit = new QWidget(this);
    PanelParameterEdit->setGeometry(82, 454, scaleRowWidth, 94);
    ButtonRefresh = makeButton(PanelParameterEdit, "&Refresh", "Refresh graphic status table", 368, 4);
    ButtonUpdate = makeButton(PanelParameterEdit, "&Update", "Update changes to graphics", 368, 32);
    ButtonDelete = makeButton(PanelParameterEdit, "&Delete", "Delete selection from graphics", 368, 60);
    // With this tag HideParameterControls passes these buttons by. Otherwise it would enable
    // Delete again each time, against what EnableDelete decided.
    for (QPushButton *button : {ButtonRefresh, ButtonUpdate, ButtonDelete})
        button->setProperty("Tag", FixedControlTag);
    // Out of the panel's sight; it does nothing.
    Button1 = makeButton(PanelParameterEdit, "&Ok", "", 520, 64);
    connect(ButtonRefresh, &QPushButton::clicked, this, &TRILStatusForm::ButtonRefreshClick);
    connect(ButtonUpdate, &QPushButton::clicked, this, &TRILStatusForm::ButtonUpdateClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TRILStatusForm::ButtonDeleteClick);

    MakeScaleBar();
    setFocusProxy(StringGrid);
}

void TRILStatusForm::MakeScaleBar()
{
    PanelScaleFunction = new QWidget(this);
    PanelScaleFunction->setGeometry(82, 549, scaleRowWidth, 33);
    QLabel *scale = makeLabel(PanelScaleFunction, "Scale:", 2, 8);
    QLabel *minimum = makeLabel(PanelScaleFunction, "Min:", 292, 8);
    QLabel *maximum = makeLabel(PanelScaleFunction, "Max:", 370, 8);
    ScaleButtons = new QButtonGroup(this);
    const auto radio = [this](const char *caption, const char *hint, int x, int width) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), PanelScaleFunction);
        button->setGeometry(x, 8, width, 17);
        button->setToolTip(QString::fromLatin1(hint));
        // Clicking one of these leaves the keyboard focus where it was. Only ABS, set apart below,
        // takes focus, since the limits are typed after it.
        button->setFocusPolicy(Qt::NoFocus);
        ScaleButtons->addButton(button);
        return button;
    };
    RadioButtonSOM = radio("SOM", "find minimum and maximum values inside the SOM (TS-SOM layer)", 34, 49);
    RadioButtonSOM2 = radio("SOM2", "like som, but empty neurons are skipped", 82, 56);
    RadioButtonDATA = radio("DATA", "find the range of a data vector (default)", 143, 54);
    RadioButtonVEC = radio("VEC",
                           "select corresponding minimum and maximum components from the vectors "
                           "given as parameters",
                           198, 46);
    RadioButtonABS = radio("ABS", "absolute values given as parameters", 246, 44);
    RadioButtonABS->setFocusPolicy(Qt::StrongFocus);
    RadioButtonABS->setChecked(true);
    // ABS waits for the limits to be typed.
    for (QRadioButton *button : {RadioButtonSOM, RadioButtonSOM2, RadioButtonDATA, RadioButtonVEC})
        connect(button, &QRadioButton::clicked, this, &TRILStatusForm::RadioButtonScaleClick);

    EditAbsMin = new QLineEdit(QStringLiteral("0.0"), PanelScaleFunction);
    EditAbsMin->setGeometry(316, 8, 48, 21);
    EditAbsMax = new QLineEdit(QStringLiteral("1.0"), PanelScaleFunction);
    EditAbsMax->setGeometry(394, 8, 48, 21);
    // Return is watched in the Max box only, so the limits are sent once the second of them has
    // been typed.
    EditAbsMax->installEventFilter(this);
    // The order is left to right, because FitScaleRow pushes each control clear of the one before
    // it. The geometry saved here is the starting place it measures from on every new fit, so
    // repeated font changes do not add up.
    for (QWidget *control : {static_cast<QWidget *>(scale), static_cast<QWidget *>(RadioButtonSOM),
                             static_cast<QWidget *>(RadioButtonSOM2), static_cast<QWidget *>(RadioButtonDATA),
                             static_cast<QWidget *>(RadioButtonVEC), static_cast<QWidget *>(RadioButtonABS),
                             static_cast<QWidget *>(minimum), static_cast<QWidget *>(EditAbsMin),
                             static_cast<QWidget *>(maximum), static_cast<QWidget *>(EditAbsMax)})
        FScaleRow.append({control, control->geometry()});
}

void TRILStatusForm::FormCreate()
{
    FItems.clear();
    try {
        // With no table there are no kinds, so the window stays without filters and parameter
        // controls.
        if (!LoadGraphicStatusCommands())
            return;
        MakeViewFilters();
        ParameterHandlers handlers;
        handlers.OnClick = [this](QObject *Sender) { ParameterClick(Sender); };
        handlers.OnSelect = [this](QObject *Sender) { ParameterSelect(Sender); };
        handlers.OnKeyDown = [this](QObject *Sender, int Key) { ParameterKeyDown(Sender, Key); };
        BuildParameterPanels(FParameters, PanelParameterEdit, 0, 0, false, handlers);
        // Needs both the filter boxes and the parameter controls, so it comes last.
        FitParameters();
    } catch (const std::bad_alloc &) {
        ShowMessageBox(QStringLiteral("WARNING"), QStringLiteral("Your system has run out of memory."));
    }
}

void TRILStatusForm::MakeViewFilters()
{
    for (const graphic_status_item_header &command : commands()) {
        // Sixteen pixels a kind: index 0 stands at 14 and the last of the 33, index 32, at 526.
        const int top = 14 + 16 * command.index;
        // Ticked: the kind's rows are listed.
        auto *filter = new QCheckBox(command.command_word, PanelViewSelection);
        filter->setGeometry(16, top, 60, 20);
        filter->setChecked(!command.filtered);
        filter->setToolTip(command.hint);
        filter->setProperty(commandProperty, command.index);
        filter->setEnabled(!command.disabled);
        filter->setHidden(command.disabled);
        connect(filter, &QCheckBox::clicked, this, [this, filter] { FilterCheckClick(filter); });
        // A box is stored for disabled kinds too, merely hidden. That keeps the position in
        // FilterBoxes and EnableBoxes equal to the kind's index, which LoadFilterStates relies on.
        FilterBoxes.push_back(filter);

        auto *enable = new QCheckBox(PanelViewSelection);
        enable->setGeometry(4, top, 10, 20);
        enable->setProperty(wordProperty, command.command_word);
        enable->setProperty(commandProperty, command.index);
        // The box starts ticked as an assumption; LoadFilterStates puts in the engine's answer
        // when the window is shown.
        const bool switchable = command.enable && !command.disabled;
        enable->setChecked(switchable);
        enable->setEnabled(switchable);
        enable->setHidden(!command.enable);
        connect(enable, &QCheckBox::clicked, this, [this, enable] { EnableCheckClick(enable); });
        EnableBoxes.push_back(enable);
    }
}

void TRILStatusForm::SetGraphicPath(const QString &Path)
{
    FGraphicPath = Path;
    // The panel shows a setting read afresh, even one in the same place of
    // the list as before.
    FLastShown = -1;
    setWindowTitle(QStringLiteral("Status: %1").arg(Path));
}

void TRILStatusForm::RefreshStatus()
{
    // FItems is replaced here, so references and setting numbers taken before this call no longer
    // hold.
    LoadItems();
    FillGrid();
    StringGrid->setColumnWidth(0, 128);
    StringGrid->setColumnWidth(1, 96);
    StringGrid->setColumnWidth(2, 96);
    if (!FItems.empty()) {
        const int row = StringGrid->currentRow();
        // The current row can lie past the new list after a removal, or be -1, or fall on the
        // blank row of a fully filtered grid. The first case is turned into row 0; the other two
        // give -1 from RowToItem, which max turns into setting 0.
        const int setting = std::max(RowToItem(row < static_cast<int>(FItems.size()) ? row : 0), 0);
        // Does nothing when the same setting number is already on the panel, so a refresh after a
        // change leaves the controls as the user set them.
        ShowParameters(FItems[static_cast<size_t>(setting)].command, setting);
    }
    SetColumnTitles(QStringLiteral("Field"), QStringLiteral("Operation"), QStringLiteral("Range"));
    EnableDelete();
}

void TRILStatusForm::LoadItems()
{
    FItems.clear();
    // Going through the kinds in table order is what keeps FItems grouped by kind, as RowToItem
    // needs.
    for (const graphic_status_item_header &command : commands()) {
        if (command.disabled)
            continue;
        const QStringList lines = ReplyLines(ReadSettings(FGraphicPath, command.command_word));
        for (const QString &line : lines)
            ReadSetting(command.index, line);
    }
    if (FItems.empty()) {
        // FillGrid returns early on an empty list, so old rows have to go here. The flag keeps the
        // vanishing current row from being taken as a user's selection.
        FFilling = true;
        StringGrid->setRowCount(0);
        FFilling = false;
    }
}

void TRILStatusForm::ReadSetting(int Command, const QString &Line)
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Command)];
    graphic_status_item_data item;
    item.command = Command;
    // Room for seven entries a group, though only the first two are filled, so one index formula
    // serves both this list and the table's parameter lines.
    item.values = QStringList(7 * command.GroupCount());
    for (int g = 0; g < command.GroupCount(); g++) {
        const QString &option = command.GroupLine(g, 1);
        item.values[7 * g] = option;
        // "-f*" is no word the engine writes. It stands for a list of fields, gathered into one
        // text that ComposeParameterOptions later splits at blanks again.
        if (option == u"-f*")
            item.values[7 * g + 1] = FieldListValue(Line);
        else if (!option.isEmpty())
            item.values[7 * g + 1] = OptionWordValue(Line, option);
        else
            item.values[7 * g + 1] = LineWord(Line, 2);
    }
    // Kept apart from the values because the user may pick another source on the panel, while
    // removal and row texts need the one that was read.
    item.source_value = OptionValue(Line, command.source_option);
    item.index_value = OptionValue(Line, command.index_option);
    FItems.push_back(std::move(item));
}

QString TRILStatusForm::OptionValue(const QString &Line, const QString &Option) const
{
    return OptionWordValue(Line, Option);
}

void TRILStatusForm::FillGrid()
{
    if (FItems.empty())
        return;
    const std::vector<ScaleRange> scales = ReadScales(FGraphicPath);
    FFilling = true;
    int row = 0;
    for (const graphic_status_item_data &item : FItems) {
        const graphic_status_item_header &command = commands()[static_cast<size_t>(item.command)];
        // A filtered kind stays in FItems and merely gets no row, so row numbers and setting
        // numbers differ from here on.
        if (command.filtered)
            continue;
        const QString field =
            command.source_option == u"-f" ? item.source_value : groupValue(item, QStringLiteral("-f"));
        // Rows are only added in the loop; what is left over from a longer list is cut after it.
        if (row >= StringGrid->rowCount())
            StringGrid->setRowCount(row + 1);
        SetRow(row, field, OperationCell(item), RangeCell(item, scales));
        row++;
    }
    // One row remains even when all is filtered out. It is blank, the grid is disabled, and
    // RowToItem answers -1 for it.
    StringGrid->setRowCount(std::max(row, 1));
    if (row == 0)
        SetRow(0, QString(), QString(), QString());
    StringGrid->setEnabled(row > 0);
    FFilling = false;
}

void TRILStatusForm::SetRow(int Row, const QString &Field, const QString &Operation,
                            const QString &Range)
{
    const QString texts[3] = {Field, Operation, Range};
    for (int col = 0; col < 3; col++) {
        QTableWidgetItem *cell = StringGrid->item(Row, col);
        // A newly added row has no cell objects yet. The table takes ownership in setItem, and
        // later refills reuse the cell.
        if (!cell) {
            cell = new QTableWidgetItem;
            StringGrid->setItem(Row, col, cell);
        }
        cell->setText(texts[col]);
    }
}

QString TRILStatusForm::OperationCell(const graphic_status_item_data &Item) const
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Item.command)];
    // A setting with an index reads like "Subaxis2 (x)", one without like "Axis (x)".
    QString text = command.name + Item.index_value;
    if (!command.main_option.isEmpty()) {
        // The test is on the beginning of the option, so several groups can add their value.
        // Neuron color has the main option -f and no group of that name, but -fg matches and its
        // foreground colour is shown.
        for (qsizetype slot = 0; slot + 1 < Item.values.size(); slot += 7)
            if (Item.values[slot].startsWith(command.main_option))
                text += QStringLiteral(" (%1)").arg(Item.values[slot + 1]);
    } else if (command.GroupCount() > 0 && command.GroupLine(0, 1).isEmpty()) {
        // For kinds whose first group has no option word, such as Neuron shape, the bare value
        // stands in the parentheses.
        text += QStringLiteral(" (%1)").arg(Item.values[1]);
    }
    return text;
}

QString TRILStatusForm::RangeCell(const graphic_status_item_data &Item,
                                  const std::vector<ScaleRange> &Scales) const
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Item.command)];
    const bool isAxis = command.command_word == u"axis";
    // Only kinds named by a field, and the axis, have a range to look up; the others get an empty
    // cell.
    if (command.source_option != u"-f" && !isAxis)
        return {};
    QString cell;
    const ScaleRange *found = nullptr;
    for (const ScaleRange &scale : Scales) {
        if (scale.Name == Item.source_value)
            cell = QStringLiteral("%1->%2").arg(engineText(scale.Minimum), engineText(scale.Maximum));
        else if (isAxis && Item.values.size() > 1 && scale.Name == Item.values[1] + u' ' + Item.source_value)
            cell = QString::asprintf("%f...%f", scale.Minimum, scale.Maximum);
        else
            continue;
        // The loop goes on after a match, so with several the last one decides both the text and
        // the limits compared below.
        found = &scale;
    }
    if (!found)
        return cell;
    for (int g = 0; g < command.GroupCount(); g++) {
        const QString &label = command.GroupLine(g, 0);
        const QString &value = Item.values[7 * g + 1];
        if (value.isEmpty())
            continue;
        // The setting's own limits are held against the scale's. With a scale of 0 to 1 and a
        // typed Max of 2 the cell becomes "0.000000...1.000000 !". The tolerance of 1e-6 keeps
        // rounding in the text from raising the mark, and empty limits are skipped above.
        const bool offMin = label == u"F.Min" && std::fabs(engineFloat(value) - found->Minimum) > 1e-6f;
        const bool offMax = label == u"F.Max" && std::fabs(engineFloat(value) - found->Maximum) > 1e-6f;
        if (offMin || offMax)
            cell = QString::asprintf("%f...%f !", found->Minimum, found->Maximum);
    }
    return cell;
}

// Finds the setting behind a grid row by walking the kinds and keeping two sums: rows counts shown
// kinds only, settings counts all. Take three kinds with 2, 3 and 1 settings, the middle one
// filtered. For row 2 the first kind leaves both sums at 2, the second raises settings to 5, and
// the third contains the row, giving setting 5. A negative row, or one past the end, gives -1.
int TRILStatusForm::RowToItem(int Row) const
{
    std::vector<int> counts(commands().size(), 0);
    for (const graphic_status_item_data &item : FItems)
        counts[static_cast<size_t>(item.command)]++;
    int rows = 0;
    int settings = 0;
    for (size_t c = 0; c < commands().size(); c++) {
        if (!commands()[c].filtered) {
            if (rows <= Row && Row < rows + counts[c])
                return settings + (Row - rows);
            rows += counts[c];
        }
        settings += counts[c];
    }
    return -1;
}

int TRILStatusForm::CurrentSetting() const
{
    // Falls back to setting 0 when no row fits, so callers must first make sure that FItems is not
    // empty.
    return std::max(RowToItem(StringGrid->currentRow()), 0);
}

void TRILStatusForm::ShowParameters(int Command, int Setting)
{
    // Keeps typed but unsent values, and spares the engine the list requests that filling the
    // combo boxes makes. Whoever needs a real reload sets FLastShown to -1 first.
    if (Setting == FLastShown)
        return;
    FLastShown = Setting;
    // Everything is hidden before the one kind is shown, since reading the panel back goes by what
    // is shown.
    HideParameterControls(PanelParameterEdit);
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Command)];
    const graphic_status_item_data &item = FItems[static_cast<size_t>(Setting)];
    for (QWidget *control : FParameters.Controls) {
        int number = ControlTag(control);
        if (qobject_cast<QLabel *>(control)) {
            // A label is matched by kind index and must not reach the number test below, where its
            // tag would mean something else.
            if (number == Command) {
                control->setEnabled(true);
                control->show();
            }
            continue;
        }
        if (qobject_cast<QCheckBox *>(control) && number >= OptionBoxTag)
            number -= OptionBoxTag;
        if (number >= command.first_control && number <= command.last_control)
            ShowControl(control, item);
    }
    ShowScale(item);
    PanelParameterEdit->update();
}

void TRILStatusForm::ShowControl(QWidget *Control, const graphic_status_item_data &Item)
{
    Control->setEnabled(true);
    Control->show();
    if (auto *edit = qobject_cast<QLineEdit *>(Control)) {
        const QString option = ControlOption(edit);
        // A slot without an option matches as well, and the last match stays. For the expression
        // of Neuron shape the bare shape word is written first and then replaced by the value of
        // -expr, which comes later in the list.
        for (qsizetype slot = 0; slot + 1 < Item.values.size(); slot += 7)
            if (Item.values[slot] == option || Item.values[slot].isEmpty())
                edit->setText(Item.values[slot + 1]);
    } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
        ShowCombo(combo, Item);
    }
}

void TRILStatusForm::ShowCombo(QComboBox *Combo, const graphic_status_item_data &Item)
{
    const QString option = ControlOption(Combo);
    const QString value = groupValue(Item, option);
    // Set before any list is fetched, because FillComboFromEngine takes the current text as the
    // value to keep.
    Combo->setEditText(value);
    const QStringList axisNames = {QStringLiteral("som_x"), QStringLiteral("som_y"),
                                   QStringLiteral("som_z")};
    if (option == u"-f") {
        // Everything before the last dot names the frame to list: "a.b.c" asks for the members of
        // "a.b".
        if (value.contains(u'.')) {
            FillComboFromEngine(Combo, ReplyLines(ListFrameMembers(value.left(value.lastIndexOf(u'.')))));
            return;
        }
        // Without a dot there is no frame to ask about. One of the three axis names offers all
        // three, an empty value in a kind named by its axis offers a blank and the three, and any
        // other value offers just itself.
        QStringList items = {value};
        if (axisNames.contains(value))
            items = axisNames;
        else if (value.isEmpty()
                 && commands()[static_cast<size_t>(Item.command)].source_option == u"-ax")
            items += axisNames;
        Combo->clear();
        Combo->addItems(items);
        // Clearing the list emptied the edit field too, so the value is put back.
        Combo->setEditText(value);
    } else if (option == u"-c") {
        FillComboFromEngine(Combo, ReplyLines(ListClassData()));
    } else if (option == u"-d") {
        FillComboFromEngine(Combo, ReplyLines(ListDataFrames()));
    }
}

void TRILStatusForm::ShowScale(const graphic_status_item_data &Item)
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Item.command)];
    const QList<QWidget *> parts = PanelScaleFunction->findChildren<QWidget *>();
    if (!command.HasScale()) {
        // The bar stays in view for kinds without a scale, but its controls are greyed out.
        for (QWidget *part : parts)
            part->setEnabled(false);
        return;
    }
    // While this is false a change of the radio buttons does not send a command, as
    // RadioButtonScaleClick checks it.
    FScaleReaction = false;
    // DATA is the choice that remains when -sca is missing or holds none of the four words below.
    RadioButtonDATA->setChecked(true);
    const QString scaling = groupValue(Item, QStringLiteral("-sca"));
    const std::pair<const char *, QRadioButton *> words[] = {
        {"som", RadioButtonSOM}, {"som2", RadioButtonSOM2}, {"vec", RadioButtonVEC}, {"abs", RadioButtonABS}};
    for (const auto &[word, button] : words)
        if (scaling == QLatin1String(word))
            button->setChecked(true);
    FScaleReaction = true;
    EditAbsMin->setText(groupValue(Item, QStringLiteral("-min")));
    EditAbsMax->setText(groupValue(Item, QStringLiteral("-max")));
    for (QWidget *part : parts)
        part->setEnabled(true);
}

void TRILStatusForm::FillComboFromEngine(QComboBox *Combo, const QStringList &Items)
{
    // Clearing wipes the edit field, so the text is saved first. With "a" and "b" from the engine,
    // a saved "b" is found at index 2, behind the blank entry. A saved empty text finds the blank
    // at 0 and stays empty. A text not in the list is replaced by the first item, and an empty
    // list leaves the box empty.
    const QString remembered = Combo->currentText();
    Combo->clear();
    Combo->addItem(QString());
    Combo->addItems(Items);
    if (Items.isEmpty()) {
        Combo->setEditText(QString());
        return;
    }
    Combo->setCurrentIndex(0);
    Combo->setEditText(Items.first());
    if (const int found = Combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        found >= 0) {
        Combo->setCurrentIndex(found);
        Combo->setEditText(remembered);
    }
}

void TRILStatusForm::ApplyParameters()
{
    if (FItems.empty())
        return;
    // A reference into FItems, good only until the RefreshStatus at the end replaces the list.
    graphic_status_item_data &item = FItems[static_cast<size_t>(CurrentSetting())];
    const graphic_status_item_header &command = commands()[static_cast<size_t>(item.command)];
    QStringList options;
    if (!command.source_option.isEmpty()) {
        // Only combo boxes are asked. Where the source option sits in an edit, or the box is
        // empty, the value read from the engine is sent, so the command still names the same
        // setting.
        const QString chosen = GetComboValue(FParameters, command.source_option);
        if (!chosen.isEmpty())
            item.source_value = chosen;
        options << command.source_option << item.source_value;
    }
    ComposeParameterOptions(FParameters, options, item.command);
    if (command.HasScale()) {
        // The scale parameters have no control on the parameter panel, so they are added from the
        // bar. Only ABS sends the two limits, and DATA is what is sent when none of the other four
        // is checked.
        options += QStringLiteral("-sca");
        if (RadioButtonSOM->isChecked())
            options += QStringLiteral("som");
        else if (RadioButtonSOM2->isChecked())
            options += QStringLiteral("som2");
        else if (RadioButtonVEC->isChecked())
            options += QStringLiteral("vec");
        else if (RadioButtonABS->isChecked())
            options << QStringLiteral("abs") << QStringLiteral("-min") << EditAbsMin->text()
                    << QStringLiteral("-max") << EditAbsMax->text();
        else
            options += QStringLiteral("data");
    }
    // The refusal is shown before the refresh, which then brings the grid back to what the engine
    // really holds.
    ShowRefusal(ChangeSetting(FGraphicPath, command.command_word, options));
    RefreshStatus();
}

void TRILStatusForm::StepParameter(QObject *Sender, int Key)
{
    auto *edit = qobject_cast<QLineEdit *>(Sender);
    if (!edit || (Key != Qt::Key_Up && Key != Qt::Key_Down))
        return;
    const QString text = edit->text();
    const int sign = Key == Qt::Key_Up ? 1 : -1;
    // A dot decides how the value steps: "3" goes to 4, while a text with a dot, such as "0.5",
    // changes by a tenth and is written the engine's way. Text that is no number stays as it is.
    // Nothing is sent until Return.
    if (text.contains(u'.')) {
        if (ReadFloat(text))
            edit->setText(engineText(engineFloat(text) + 0.1f * static_cast<float>(sign)));
    } else if (const std::optional<int32_t> whole = ReadInteger(text)) {
        // Widened to 64 bits so that Up on 2147483647 gives 2147483648 rather than overflowing.
        edit->setText(QString::number(static_cast<qint64>(*whole) + sign));
    }
}

void TRILStatusForm::ParameterKeyDown(QObject *Sender, int Key)
{
    if (isReturn(Key))
        ApplyParameters();
    else
        StepParameter(Sender, Key);
}

void TRILStatusForm::ParameterClick(QObject *)
{
    ApplyParameters();
}

void TRILStatusForm::ParameterSelect(QObject *)
{
    ApplyParameters();
}

void TRILStatusForm::ShowSelectedRow()
{
    // Comes before the empty check so that Delete is also switched off when no setting is left.
    EnableDelete();
    if (FItems.empty())
        return;
    const int setting = CurrentSetting();
    ShowParameters(FItems[static_cast<size_t>(setting)].command, setting);
}

void TRILStatusForm::StringGridSelectCell(int)
{
    if (!FFilling)
        ShowSelectedRow();
}

std::pair<int, int> TRILStatusForm::SelectedRows() const
{
    int top = StringGrid->currentRow();
    int bottom = top;
    // Contiguous selection means there is at most one range, so the first is the whole selection.
    // With neither a selection nor a current row the result is 0 and -1, and loops from top to
    // bottom do not run.
    if (const QList<QTableWidgetSelectionRange> ranges = StringGrid->selectedRanges(); !ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
    }
    return {std::max(top, 0), bottom};
}

// Delete is there for a setting it removes; a kind that is never removed
// (layer, neuron size, ...) says so instead.
void TRILStatusForm::EnableDelete()
{
    const auto [top, bottom] = SelectedRows();
    bool removable = false;
    // One removable setting is enough, as ButtonDeleteClick passes over the others in a mixed
    // selection.
    for (int row = top; row <= bottom && !removable; row++)
        if (const int setting = RowToItem(row); setting >= 0)
            removable = !commands()[static_cast<size_t>(FItems[static_cast<size_t>(setting)].command)].no_remove;
    ButtonDelete->setEnabled(removable);
    ButtonDelete->setToolTip(removable || FItems.empty()
                                 ? QStringLiteral("Delete selection from graphics")
                                 : QStringLiteral("Settings of this kind cannot be deleted; change them instead"));
}

void TRILStatusForm::ButtonRefreshClick()
{
    // Forces the panel to be filled again, so values typed but not sent are replaced.
    FLastShown = -1;
    RefreshStatus();
}

void TRILStatusForm::ButtonUpdateClick()
{
    DrawGraphic(FGraphicPath);
}

// Builds the options that pick out one setting, ending with the kind's removal word. A histogram
// gives "-d", its data, "-inx", its index, "-rm". Contour leaves its source out and gives "-n",
// the name, "-rm". Topology has nothing to name and gives just "-off".
QStringList TRILStatusForm::RemovalOptions(const graphic_status_item_data &Item) const
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Item.command)];
    QStringList options;
    if (!command.source_option.isEmpty() && !command.no_remove_source)
        options << (command.remove_source.isEmpty() ? command.source_option : command.remove_source)
                << Item.source_value;
    if (!command.remove_source_id.isEmpty())
        for (qsizetype slot = 0; slot + 1 < Item.values.size(); slot += 7)
            if (Item.values[slot] == command.remove_source_id)
                options << Item.values[slot] << Item.values[slot + 1];
    return options << command.remove_flag;
}

void TRILStatusForm::RemoveSetting(const graphic_status_item_data &Item)
{
    const graphic_status_item_header &command = commands()[static_cast<size_t>(Item.command)];
    ShowRefusal(ChangeSetting(FGraphicPath, command.command_word, RemovalOptions(Item)));
}

void TRILStatusForm::ShowRefusal(const EngineReply &Reply)
{
    if (Reply.Code == 0)
        return;
    // The reply went into the capture: shown here, or the row would simply
    // stay as it was with no word why.
    QStringList text = {Reply.Line};
    for (const QString &line : Reply.Lines)
        text.append(line.trimmed());
    // Only the command line itself is there, so the code is added to give the user something to go
    // by.
    if (text.size() == 1)
        text.append(QStringLiteral("Error %1").arg(Reply.Code));
    ShowMessageBox(QStringLiteral("Error"), text.join(u'\n'));
}

void TRILStatusForm::ButtonDeleteClick()
{
    if (FItems.empty())
        return;
    // The rows are fixed before anything is removed. FItems is not read again inside the loop, so
    // row and setting numbers hold although the engine's list is already shrinking.
    const auto [top, bottom] = SelectedRows();
    bool ran = false;
    for (int row = top; row <= bottom; row++) {
        // A row left empty when every setting is filtered out maps to none.
        const int setting = RowToItem(row);
        if (setting < 0)
            continue;
        const graphic_status_item_data &item = FItems[static_cast<size_t>(setting)];
        if (commands()[static_cast<size_t>(item.command)].no_remove)
            continue;
        RemoveSetting(item);
        ran = true;
    }
    // The picture loses what was removed at once, not at the next draw.
    if (ran)
        DrawGraphic(FGraphicPath);
    // Runs even when nothing was removed.
    RefreshStatus();
    if (FItems.empty()) {
        HideParameterControls(PanelParameterEdit);
        SetColumnTitles(QString(), QString(), QString());
    }
    if (ran) {
        // The rows below the removed ones have moved up into the selection:
        // only the row in the first removed place stays selected, or a
        // second Delete would remove settings the user never chose.
        const int row = std::min(top, StringGrid->rowCount() - 1);
        {
            // The signals are held back only in this block. The selection changes in two steps,
            // and neither should load a setting; ShowSelectedRow does it once afterwards.
            const QSignalBlocker quiet(StringGrid);
            StringGrid->clearSelection();
            StringGrid->setCurrentCell(row, 0);
        }
        // The setting now in this row may have the same number as the one removed, and
        // ShowParameters would then leave the old values standing.
        FLastShown = -1;
        HideParameterControls(PanelParameterEdit);
        ShowSelectedRow();
    }
}

void TRILStatusForm::RadioButtonScaleClick()
{
    if (FScaleReaction && !FItems.empty())
        ApplyParameters();
}

void TRILStatusForm::EditAbsMaxKeyDown(int Key)
{
    if (isReturn(Key) && !FItems.empty())
        ApplyParameters();
}

void TRILStatusForm::FilterCheckClick(QCheckBox *Box)
{
    graphic_status_item_header &command =
        commands()[static_cast<size_t>(Box->property(commandProperty).toInt())];
    // Kept in the shared table, where FillGrid and RowToItem both read it, so the rows shown and
    // their mapping change together.
    command.filtered = !Box->isChecked();
    FillGrid();
    // The rows have shifted under the current one, which may now stand for another setting.
    ShowSelectedRow();
}

void TRILStatusForm::EnableCheckClick(QCheckBox *Box)
{
    ShowKind(FGraphicPath, Box->property(wordProperty).toString(), Box->isChecked(), LineRun::Captured);
}

void TRILStatusForm::LoadFilterStates()
{
    const std::optional<QStringList> shown = ReadShownKinds(FGraphicPath);
    // No answer leaves the boxes as they are instead of unticking them all.
    if (!shown)
        return;
    const QStringList &enabled = *shown;
    for (const graphic_status_item_header &command : commands())
        if (command.enable)
            EnableBoxes[static_cast<size_t>(command.index)]->setChecked(
                enabled.contains(command.command_word));
}

void TRILStatusForm::FreeParameterControls()
{
    FreeParameterPanels(FParameters);
    // The settings go with the controls, so handlers that check for an empty FItems do nothing
    // from then on.
    FItems.clear();
}

void TRILStatusForm::SetColumnTitles(const QString &Field, const QString &Operation,
                                     const QString &Range)
{
    StringGrid->setHorizontalHeaderLabels({Field, Operation, Range});
}

void TRILStatusForm::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // The tool bar gives the window the graphic's font size.
    if (Event->type() == QEvent::FontChange)
        FitParameters();
}

// The parameters stay left of the window's own buttons.
void TRILStatusForm::FitParameters()
{
    // The order matters: the first two calls work out FLeftWidth and FRowWidth, PlaceParts uses
    // both and moves the buttons, and only then is the right edge for the captions known.
    FitViewFilters();
    FitScaleRow();
    PlaceParts();
    FitParameterCaptions(FParameters, ButtonRefresh->x() - 4);
}

// Each switch box wide enough for its whole box and tick, and each filter
// box beside it for its word; the panel widens when they need more room.
void TRILStatusForm::FitViewFilters()
{
    int end = 0;
    for (size_t i = 0; i < EnableBoxes.size() && i < FilterBoxes.size(); i++) {
        QCheckBox *enable = EnableBoxes[i];
        QCheckBox *filter = FilterBoxes[i];
        enable->resize(std::max(10, enable->sizeHint().width()), enable->height());
        filter->setGeometry(enable->x() + enable->width() + 2, filter->y(),
                            std::max(60, filter->sizeHint().width()), filter->height());
        // Hidden filters of disabled kinds do not widen the panel.
        if (!filter->isHidden())
            end = std::max(end, filter->x() + filter->width());
    }
    FLeftWidth = std::max(leftPanelWidth, end + 2);
}

// The view filters on the left, the grid, parameters and Scale row beside
// them; the window at least wide enough for all.
void TRILStatusForm::PlaceParts()
{
    PanelViewSelection->resize(FLeftWidth, PanelViewSelection->height());
    StringGrid->setGeometry(FLeftWidth - 1, 0, FRowWidth + 2, StringGrid->height());
    PanelParameterEdit->setGeometry(FLeftWidth + 1, PanelParameterEdit->y(), FRowWidth, PanelParameterEdit->height());
    PanelScaleFunction->setGeometry(FLeftWidth + 1, PanelScaleFunction->y(), FRowWidth, PanelScaleFunction->height());
    // At the table's widths this is 81 + 447 + 2 = 530, with the grid at 80 and the two panels at
    // 82.
    const int least = FLeftWidth + FRowWidth + 2;
    setMinimumWidth(least);
    // Grows the window when needed and never shrinks it, so a width the user chose is kept.
    if (width() < least)
        resize(least, height());
    MoveButtons();
}

// The window's own buttons keep their distance from its right edge.
void TRILStatusForm::MoveButtons()
{
    // The buttons are children of the parameter panel, so its left edge is taken off: 530 - 82 -
    // 82 = 366.
    for (QPushButton *button : {ButtonRefresh, ButtonUpdate, ButtonDelete})
        button->move(width() - buttonsFromRight - PanelParameterEdit->x(), button->y());
    // In a wider window the buttons move beyond the row's width, and the panel has to follow or
    // they would be cut off.
    PanelParameterEdit->resize(std::max(FRowWidth, ButtonRefresh->x() + ButtonRefresh->width() + 4),
                               PanelParameterEdit->height());
    // 73 pixels past the panel's right edge, where a child widget is not drawn.
    Button1->move(PanelParameterEdit->width() + 73, Button1->y());
}

// The Scale row left to right at the window's font: each caption whole and
// clear of the control before it, the limit boxes wide enough for a value
// as the engine writes it ("-0.500000"), table places kept where they fit.
void TRILStatusForm::FitScaleRow()
{
    const int gap = 4;
    int next = 0;
    for (const auto &[control, table] : FScaleRow) {
        int width = std::max(table.width(), CaptionWidth(control));
        if (const auto *edit = qobject_cast<const QLineEdit *>(control))
            width = std::max(width, edit->fontMetrics().horizontalAdvance(QStringLiteral("-00.000000")) + 8);
        // The table place is a minimum. If the control before ended at 50, next is 54: one placed
        // at 34 moves to 54, and one placed at 82 stays. The gaps in the table thus absorb a
        // larger font before later controls start to move.
        control->setGeometry(std::max(table.x(), next), table.y(), width, table.height());
        next = DrawnEnd(control) + gap;
    }
    const int end = FScaleRow.isEmpty() ? 0 : FScaleRow.last().first->geometry().right() + 1;
    FRowWidth = std::max(scaleRowWidth, end + 2);
}

void TRILStatusForm::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // Dragging the edge only moves the buttons; captions are fitted again on a font change.
    MoveButtons();
}

bool TRILStatusForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == EditAbsMax && Event->type() == QEvent::KeyPress)
        EditAbsMaxKeyDown(static_cast<QKeyEvent *>(Event)->key());
    // The key is passed on after it was handled, so typing in the box works as usual.
    return QWidget::eventFilter(Watched, Event);
}
