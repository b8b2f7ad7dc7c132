// The list, grid and range controls: list box, combo box, radio group,
// check list box, tab control, string grid, scroll bar and track bar. Each
// reads the common head, then its own keys, and gets its handler after
// every value is set, so building it fires none of its events.
#include "interpreter/kind_builders.h"
#include "mirror/control_values.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>

namespace {

// MULTISELECT alone toggles an item per click; with EXTENDEDSELECT the
// usual ranges of Shift and Ctrl apply.
QAbstractItemView::SelectionMode listSelection(const KindBuild &build)
{
    if (!DescBool(build, "MULTISELECT", "False"))
        return QAbstractItemView::SingleSelection;
    return DescBool(build, "EXTENDEDSELECT", "False") ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::MultiSelection;
}

QSlider::TickPosition tickPosition(const KindBuild &build)
{
    if (GetDescTickStyle(build.Line, QStringLiteral("TICKSTYLE"), QStringLiteral("tsAuto")) ==
        TTickStyle::tsNone)
        return QSlider::NoTicks;
    switch (GetDescTickMarks(build.Line, QStringLiteral("TICKMARKS"), QStringLiteral("tmBottomRight"))) {
    case TTickMark::tmTopLeft:
        return QSlider::TicksAbove;
    case TTickMark::tmBoth:
        return QSlider::TicksBothSides;
    default:
        return QSlider::TicksBelow;
    }
}

// Qt draws every tick mark, one after the other: a range of millions with a
// mark per position keeps the window from painting for a minute. More marks
// than any screen has pixels show nothing more, so a wider range gets
// fewer: one every so many positions that at most this many remain.
constexpr qint64 mostTickMarks = 1000;

int tickInterval(const QSlider *slider, int frequency)
{
    const qint64 range = qint64(slider->maximum()) - slider->minimum();
    const qint64 marks = range / qMax(frequency, 1);
    if (marks <= mostTickMarks)
        return frequency;
    return int((range + mostTickMarks - 1) / mostTickMarks);
}

}  // namespace

void SetTabStyle(QTabBar *Bar, TTabStyle Style)
{
    // Qt draws tabs only: the button styles lose the base line under them.
    Bar->setDrawBase(Style == TTabStyle::tsTabs);
}

void BuildListBox(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *list = NewControl<QListWidget>(Build);
    const ControlHead head = ReadControlHead(Build, list);
    const QStringList items = DescItems(Build, "ITEMS");
    list->setToolTip(DescText(Build, "HINT"));
    list->setSelectionMode(listSelection(Build));
    // Every fill sorts the items, the pull's too.
    list->setProperty("Sorted", DescBool(Build, "SORTED", "False"));
    SetListItems(list, items);
    QObject::connect(list, &QListWidget::itemSelectionChanged, host.EventReceiver(),
                     [&host, list] { host.ScriptListBoxClick(list); });
    FinishControl(Build, list, head);
}

void BuildComboBox(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *combo = NewControl<QComboBox>(Build);
    const ControlHead head = ReadControlHead(Build, combo);
    const QStringList items = DescItems(Build, "ITEMS");
    combo->setToolTip(DescText(Build, "HINT"));
    const bool autoComplete = DescBool(Build, "AUTOCOMPLETE", "False");
    combo->setMaxVisibleItems(DescInt(Build, "DROPDOWNCOUNT", "8"));
    const bool droppedDown = DescBool(Build, "DROPPEDDOWN", "False");
    // Every fill sorts the items, the pull's too.
    combo->setProperty("Sorted", DescBool(Build, "SORTED", "False"));
    SetComboItems(combo, items);
    // Every style but the choose-only one lets the user type.
    combo->setEditable(FoldAscii(DescText(Build, "STYLE")) != u"CSDROPDOWNLIST");
    // Typed text stays text; it never becomes an item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable() && !autoComplete)
        combo->setCompleter(nullptr);
    combo->setCurrentIndex(-1);
    // A choice, not typing, is the event.
    QObject::connect(combo, &QComboBox::activated, host.EventReceiver(),
                     [&host, combo] { host.ScriptComboBoxSelect(combo); });
    FinishControl(Build, combo, head);
    if (droppedDown && combo->isVisible())
        combo->showPopup();
}

void BuildRadioGroup(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *group = NewControl<QGroupBox>(Build);
    const ControlHead head = ReadControlHead(Build, group);
    group->setTitle(DescText(Build, "CAPTION"));
    SetRadioGroupItems(group, DescItems(Build, "ITEMS"));
    group->setToolTip(DescText(Build, "HINT"));
    QObject::connect(RadioGroupButtons(group), &QButtonGroup::idClicked, host.EventReceiver(),
                     [&host, group] { host.ScriptRadioGroupClick(group); });
    FinishControl(Build, group, head);
}

void BuildCheckListBox(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *list = NewControl<QListWidget>(Build);
    const ControlHead head = ReadControlHead(Build, list);
    SetListItems(list, DescItems(Build, "ITEMS"), true);
    list->setToolTip(DescText(Build, "HINT"));
    // FLAT has no look of its own here: Qt draws every check mark alike.
    // The items are not editable, so a change is a check mark's.
    QObject::connect(list, &QListWidget::itemChanged, host.EventReceiver(),
                     [&host, list] { host.ScriptCheckListBoxClickCheck(list); });
    FinishControl(Build, list, head);
}

void BuildTabControl(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *tabs = NewControl<QTabBar>(Build);
    const ControlHead head = ReadControlHead(Build, tabs);
    SetTabItems(tabs, DescItems(Build, "ITEMS"));
    tabs->setToolTip(DescText(Build, "HINT"));
    tabs->setCurrentIndex(DescInt(Build, "TABINDEX", "0"));
    SetTabStyle(tabs, GetDescTabStyle(Build.Line, QStringLiteral("STYLE"), QStringLiteral("tsTabs")));
    QObject::connect(tabs, &QTabBar::currentChanged, host.EventReceiver(),
                     [&host, tabs] { host.ScriptTabControlChange(tabs); });
    FinishControl(Build, tabs, head);
}

void BuildStringGrid(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *grid = NewControl<QTableWidget>(Build);
    const ControlHead head = ReadControlHead(Build, grid);
    grid->setToolTip(DescText(Build, "HINT"));
    // The header row is the table's header; there is no fixed column.
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(DescInt(Build, "DEFAULTWIDTH", "64"));
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(DescInt(Build, "DEFAULTHEIGHT", "24"));
    grid->setShowGrid(true);
    for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setSectionsMovable(true);
    }
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // A committed cell; the header is row 0, so table row r is data row r + 1.
    // The editor takes no mask, so nothing asks for one.
    QObject::connect(grid, &QTableWidget::itemChanged, host.EventReceiver(), [&host, grid](QTableWidgetItem *item) {
        host.ScriptGridSetEditText(grid, item->column(), item->row() + 1, item->text());
    });
    FinishControl(Build, grid, head);
    grid->setCurrentIndex(QModelIndex());
    grid->clearSelection();
}

void BuildScrollBar(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *bar = NewControl<QScrollBar>(Build);
    const ControlHead head = ReadControlHead(Build, bar);
    bar->setToolTip(DescText(Build, "HINT"));
    bar->setOrientation(bar->width() > bar->height() ? Qt::Horizontal : Qt::Vertical);
    bar->setMinimum(DescInt(Build, "MIN", "0"));
    bar->setMaximum(DescInt(Build, "MAX", "100"));
    bar->setValue(DescInt(Build, "POSITION", "50"));
    bar->setSingleStep(DescInt(Build, "SMALLCHANGE", "1"));
    bar->setPageStep(DescInt(Build, "LARGECHANGE", "10"));
    bar->setTracking(DescBool(Build, "TRACK", "True"));
    QObject::connect(bar, &QScrollBar::valueChanged, host.EventReceiver(),
                     [&host, bar] { host.ScriptScrollBarChange(bar); });
    FinishControl(Build, bar, head);
}

void BuildTrackBar(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *slider = NewControl<QSlider>(Build);
    const ControlHead head = ReadControlHead(Build, slider);
    slider->setToolTip(DescText(Build, "HINT"));
    slider->setSingleStep(DescInt(Build, "LINESIZE", "1"));
    // The maximum first: a minimum above it raises the maximum to it.
    slider->setMaximum(DescInt(Build, "MAX", "100"));
    slider->setMinimum(DescInt(Build, "MIN", "0"));
    slider->setTickInterval(tickInterval(slider, DescInt(Build, "FREQUENCY", "1")));
    const TTrackBarOrientation orientation =
        GetDescOrientation(Build.Line, QStringLiteral("ORIENTATION"), QStringLiteral("trHorizontal"));
    slider->setOrientation(orientation == TTrackBarOrientation::trVertical ? Qt::Vertical : Qt::Horizontal);
    slider->setPageStep(DescInt(Build, "PAGESIZE", "2"));
    slider->setValue(DescInt(Build, "POSITION", "50"));
    slider->setTickPosition(tickPosition(Build));
    QObject::connect(slider, &QSlider::valueChanged, host.EventReceiver(),
                     [&host, slider] { host.ScriptTrackBarChange(slider); });
    FinishControl(Build, slider, head);
}
