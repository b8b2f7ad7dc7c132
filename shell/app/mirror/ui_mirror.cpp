/*
 * Carries values between script components and their /ui entries. PushComponent writes a control's
 * value to its entry, PullComponent reads the entry into the control, and both choose the routine
 * by the component's kind. Where a pull helper answers that the control could not take the value
 * as it stands, PullComponent calls PushComponent, so that /ui ends up with what is shown.
 * Captions go only from /ui to the control, and one-shot entries are removed once read.
 * ShowUiMessages stands apart: it turns three fixed entries into message boxes.
 */
#include "mirror/ui_mirror.h"

#include "core/invariants.h"
#include "core/number_texts.h"
#include "core/typing_place.h"
#include "mirror/control_values.h"
#include "mirror/ui_entries.h"
#include "prompts/prompter.h"
#include "protocol/name_space.h"
#include "script/component_places.h"
#include "script/script_components.h"
#include "script/script_host.h"
#include "graphic/ril_graphic_view.h"
#include "views/ril_grid_view.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using K = TComponentKind;

namespace {

// The component of an entry as the class its kind is built with: the mirror
// reads and writes each kind through that class alone.
template <class T>
T *ofKind(QObject *component)
{
    // The static_cast below checks nothing at run time, so kind and class must match. A null
    // component fails the assertion too, which is why the callers test for null first.
    SHELL_ASSERT(qobject_cast<T *>(component) != nullptr);
    return static_cast<T *>(component);
}

// ---- Values of the controls --------------------------------------------------

// A memo's text split at its line ends, without one trailing empty line.
QStringList memoLines(const QPlainTextEdit *memo)
{
    // split gives at least one element, so last() is valid even for an empty memo, which ends as
    // no lines. "a\nb\n" gives a and b; "a\n\n" gives a and one empty line.
    QStringList lines = memo->toPlainText().split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList gridHeaders(const QTableWidget *grid)
{
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); c++) {
        const QTableWidgetItem *item = grid->horizontalHeaderItem(c);
        // A column without a header item still adds an empty text, so the list's positions stay
        // equal to the column numbers.
        headers.append(item ? item->text() : QString());
    }
    return headers;
}

QStringList gridColumn(const QTableWidget *grid, int column)
{
    QStringList cells;
    for (int r = 0; r < grid->rowCount(); r++) {
        const QTableWidgetItem *item = grid->item(r, column);
        // A cell without an item counts as empty text here, so the column has one entry per grid
        // row. A push therefore can't tell the two apart; cellText does.
        cells.append(item ? item->text() : QString());
    }
    return cells;
}

// The page's tab in the page control that holds it.
void setPageCaption(QWidget *page, const QString &caption)
{
    int index = -1;
    // A page that sits in no page control has no tab to name and is left alone.
    if (QTabWidget *pages = PageControlOf(page, index))
        pages->setTabText(index, caption);
}

// Labels and buttons are recognised by class, so the many button kinds need no list of their own.
// What no branch claims keeps the text in its "Caption" property, which Qt adds to the object if
// the class declares none.
void setCaption(QObject *component, K kind, const QString &caption)
{
    if (auto *label = qobject_cast<QLabel *>(component))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(component))
        button->setText(caption);
    else if (kind == K::TGROUPBOX)
        ofKind<QGroupBox>(component)->setTitle(caption);
    else if (kind == K::TTABSHEET || kind == K::TTABBEDFORM)
        setPageCaption(ofKind<QWidget>(component), caption);
    else
        component->setProperty("Caption", caption);
}

// For these kinds the /ui entry is a caption and nothing else. PullComponent returns right after
// setting it, and PushComponent has no case for them, so a kind added here loses any case it has
// in the pull's switch.
bool isCaptionKind(K kind)
{
    switch (kind) {
    case K::TBITBTN:
    case K::TSHOWFORMBUTTON:
    case K::THIDEFORMBUTTON:
    case K::TFLIPFORMBUTTON:
    case K::TCOPYBUTTON:
    case K::TPASTEBUTTON:
    case K::TOPENDIALOG:
    case K::TSAVEDIALOG:
    case K::THELPDIALOG:
    case K::TLABEL:
    case K::TBUTTON:
    case K::TGROUPBOX:
    case K::TPANEL:
    case K::TTABSHEET:
    case K::TTABBEDFORM:
        return true;
    default:
        return false;
    }
}

// ---- Reads ---------------------------------------------------------------------

// Every reply line after the type line.
QStringList values(const QStringList &reply)
{
    // mid(1) of an empty reply, or of one with a type line only, is an empty list, so callers need
    // no check of their own.
    return reply.mid(1);
}

std::optional<QString> readSingle(const QString &path)
{
    return SingleValue(ReadEntryData(path));
}

// The flags of a ".selected" or ".checked" field: true where not "0".
QList<bool> readFlags(const QString &path)
{
    QList<bool> flags;
    for (const QString &line : values(ReadEntryData(path)))
        flags.append(line != u"0");
    return flags;
}

// The last flagged index, or -1.
int lastFlagged(const QList<bool> &flags)
{
    // Flags 1, 0, 1 give 2. Searching from the end lets the later of two choices win in a control
    // that holds only one.
    for (qsizetype i = flags.size() - 1; i >= 0; i--)
        if (flags[i])
            return int(i);
    return -1;
}

// The file under the settings' Path, else as named, else nothing.
QString existingFile(const ScriptHost &main, const QString &name)
{
    // Folder and name are joined as they are, with no separator put between them. A directory of
    // that name does not count as a file.
    if (QFileInfo(main.ProgramFolder() + name).isFile())
        return main.ProgramFolder() + name;
    return QFileInfo(name).isFile() ? name : QString();
}

// Flags for as many items as there are, false where /ui holds none.
QList<bool> flagsFor(QList<bool> flags, qsizetype count)
{
    // Works both ways: two flags for four items gain two false ones, and five flags for four items
    // lose the last.
    flags.resize(count, false);
    return flags;
}

// The pulls answer whether the control now shows what /ui holds; where it
// cannot (a number beyond the range, a second choice of a one-choice
// control), the caller writes back what it shows.

bool pullSlider(const QString &path, QAbstractSlider *slider)
{
    const std::optional<QString> value = readSingle(path);
    if (!value)
        return true;
    const std::optional<int> number = ReadInteger(*value);
    // Qt keeps a slider's value within its range: with a range of 0 to 100, "150" shows 100 and
    // the answer is false, so 100 is written back. A text that is no number shows the minimum.
    slider->setValue(number.value_or(slider->minimum()));
    // An empty optional equals no int, so unreadable text counts as disagreement even when the
    // slider already stood at its minimum.
    return number == slider->value();
}

bool pullSpin(const QString &path, QSpinBox *spin)
{
    const std::optional<QString> value = readSingle(path);
    if (!value)
        return true;
    const std::optional<int> number = ReadInteger(*value);
    // The value wanted is compared before it is set. With a maximum of 99, "150" differs from what
    // is shown, setValue bounds it to 99, and the comparison below then answers false.
    if (const int shown = number.value_or(spin->minimum()); shown != spin->value())
        spin->setValue(shown);
    return number == spin->value();
}

// Whether the flags choose the one item at Index of Count items, or none
// for -1.
bool flagsChoose(const QList<bool> &flags, qsizetype count, int index)
{
    // The first half compares only the flags that have an item, the second refuses a flag beyond
    // them. With two items and index 1, flags 0, 1 agree, while 0, 1, 1 do not, although cut to
    // two they look the same.
    return flagsFor(flags, count) == OnlyAt(count, index) && !flags.mid(count).contains(true);
}

// A pull changes a control only when /ui holds another value, and keeps the
// cursor and selection of the one the user is typing in: setting a text
// puts the cursor at its end, where the next key would land.
void pullEdit(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    if (!edit->hasFocus()) {
        edit->setText(text);
        return;
    }
    // The place is taken as an argument, so it is read before the text changes.
    SetTextAtPlace(edit, text, TypingPlaceOf(edit));
}

void pullMemo(QPlainTextEdit *memo, const QStringList &lines)
{
    // Compared as lines, so a memo that ends in one more line break than /ui knows of counts as
    // equal and the user's new line is not taken away.
    if (memoLines(memo) == lines)
        return;
    if (!memo->hasFocus()) {
        memo->setPlainText(lines.join(u'\n'));
        return;
    }
    const QTextCursor was = memo->textCursor();
    const int scrolled = memo->verticalScrollBar()->value();
    memo->setPlainText(lines.join(u'\n'));
    // characterCount includes the closing paragraph mark, so the last valid position is one less:
    // "ab" counts 3 and ends at 2.
    const int end = memo->document()->characterCount() - 1;
    QTextCursor cursor(memo->document());
    cursor.setPosition(std::min(was.anchor(), end));
    cursor.setPosition(std::min(was.position(), end), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    // Comes after setTextCursor, which can itself scroll the memo to bring the cursor into view.
    memo->verticalScrollBar()->setValue(scrolled);
}

bool pullList(const QString &path, QListWidget *list, bool checkable)
{
    const QStringList items = values(ReadEntryData(path + QStringLiteral(".items")));
    const QList<bool> flags = readFlags(path + QStringLiteral(".selected"));
    // Flags follow the order of .items in /ui until InOrder rearranges them below. Comparing or
    // setting them earlier would mark the wrong items in a sorted list.
    QList<bool> selected = flagsFor(flags, items.size());
    // One item of a single selection: the last one flagged.
    bool agrees = true;
    if (list->selectionMode() == QAbstractItemView::SingleSelection) {
        selected = OnlyAt(items.size(), lastFlagged(selected));
        // flags still holds what /ui said, selected only the one choice kept. Flags 1, 0, 1 keep
        // item 2 and disagree, so the list is written back with a single flag. A list with
        // multiple selection leaves agrees true.
        agrees = flagsChoose(flags, items.size(), lastFlagged(selected));
    }
    const QList<bool> checked =
        checkable ? flagsFor(readFlags(path + QStringLiteral(".checked")), items.size()) : QList<bool>();
    // What the list shows, each flag with its item.
    const QList<int> order = ItemOrder(list, items);
    const QStringList shown = InOrder(items, order);
    const QList<bool> shownSelected = InOrder(selected, order, false);
    const QList<bool> shownChecked = checkable ? InOrder(checked, order, false) : QList<bool>();
    const bool sameItems = ListItems(list) == shown;
    // Nothing differs, so the list is not touched at all.
    if (sameItems && ListSelection(list) == shownSelected && (!checkable || ListChecks(list) == shownChecked))
        return agrees;
    list->setUpdatesEnabled(false);
    // items goes in unsorted because SetListItems applies ItemOrder itself. The selection and
    // checks must follow it, since they are set on the rows it leaves in place.
    if (!sameItems)
        SetListItems(list, items, checkable);
    SetListSelection(list, shownSelected);
    // shownChecked is empty for a plain list box, so the loop does nothing there and its items get
    // no check state.
    for (int i = 0; i < shownChecked.size() && i < list->count(); i++)
        list->item(i)->setCheckState(shownChecked[i] ? Qt::Checked : Qt::Unchecked);
    list->setUpdatesEnabled(true);
    return agrees;
}

// The item the last flag that is not "0" chooses, as the box shows it.
bool pullCombo(const QString &path, QComboBox *combo)
{
    const QStringList items = values(ReadEntryData(path + QStringLiteral(".items")));
    const QList<bool> flags = readFlags(path + QStringLiteral(".selected"));
    const int chosen = lastFlagged(flags);
    const QList<int> order = ItemOrder(combo, items);
    // From the index in /ui to the place in the box. Items c, a, b sorted give the order 1, 2, 0,
    // so chosen 0 is found at place 2. Both -1 and an index beyond the items are found nowhere and
    // give -1, no choice.
    const int index = int(order.indexOf(chosen));
    // Compared in /ui's own order, hence chosen and not index. Three items with a lone fourth flag
    // have no valid choice, and that stray flag makes the answer false.
    const bool agrees = flagsChoose(flags, items.size(), index < 0 ? -1 : chosen);
    if (ComboItems(combo) == InOrder(items, order) && combo->currentIndex() == index)
        return agrees;
    if (ComboItems(combo) != InOrder(items, order))
        SetComboItems(combo, items);
    // Comes after the items, because the index counts places in the new list.
    combo->setCurrentIndex(index);
    return agrees;
}

bool pullRadioGroup(const QString &path, QGroupBox *group)
{
    const QStringList items = values(ReadEntryData(path + QStringLiteral(".items")));
    const QList<bool> flags = readFlags(path + QStringLiteral(".selected"));
    const int index = lastFlagged(flags);
    // Rebuilding the buttons would delete the one just clicked.
    if (RadioGroupItems(group) != items)
        SetRadioGroupItems(group, items);
    // A flag beyond the last item means no choice: with three items and the last flag at 5, the
    // group is compared with -1.
    if (RadioGroupIndex(group) != (index < items.size() ? index : -1))
        SetRadioGroupIndex(group, index);
    // Asks the group again instead of trusting index, so the answer rests on what is really
    // checked. Flags 1, 1 check the second button and disagree, and 0, 1 is written back.
    return flagsChoose(flags, items.size(), RadioGroupIndex(group));
}

bool pullTabs(const QString &path, QTabBar *tabs)
{
    const QStringList items = values(ReadEntryData(path + QStringLiteral(".items")));
    if (TabItems(tabs) != items)
        SetTabItems(tabs, items);
    const QList<bool> flags = readFlags(path + QStringLiteral(".selected"));
    // With no flag set the current tab stays, since a tab bar with tabs normally has a current
    // one. The comparison below then fails and that tab's flag is written to /ui. Qt ignores an
    // index beyond the tabs, with the same outcome.
    if (const int index = lastFlagged(flags); index >= 0)
        tabs->setCurrentIndex(index);
    return flagsChoose(flags, items.size(), tabs->currentIndex());
}

// "TRUE" or "1" checks, "FALSE" or "0" unchecks, any other text leaves the
// box as it is.
std::optional<bool> readTruth(const QString &value)
{
    // Upper case and lower case are alike, but spaces are not trimmed: "True" checks, " true" is
    // unknown.
    const QString folded = value.toUpper();
    if (folded == u"TRUE" || folded == u"1")
        return true;
    if (folded == u"FALSE" || folded == u"0")
        return false;
    return std::nullopt;
}

// Checking a radio button unchecks the one its parent had checked, so /ui
// learns that too; unchecking the checked one, which Qt refuses a radio
// button of its own, leaves its parent with none checked.
void checkRadioButton(ScriptHost &main, QAbstractButton *button, bool checked)
{
    if (!checked) {
        // The former setting is kept and put back, so the button joins its siblings' exclusive
        // choice again.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
        return;
    }
    // Gathered before the click takes effect: after setChecked the former choice is already
    // unchecked and could not be told from the others.
    QList<QAbstractButton *> was;
    if (QWidget *parent = button->parentWidget())
        for (QAbstractButton *other : parent->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (other != button && other->isChecked())
                was.append(other);
    button->setChecked(true);
    for (QAbstractButton *other : was)
        if (!other->isChecked() && main.Components().IndexOf(other) >= 0)
            WriteChecked(other->objectName(), false);
}

bool pullCheck(ScriptHost &main, const QString &path, QAbstractButton *box, bool radio)
{
    const std::optional<QString> value = readSingle(path);
    if (!value)
        return true;
    const std::optional<bool> checked = readTruth(*value);
    // An unknown text is an empty optional, so the box stays as it is; the comparison at the end
    // then answers false and the old state replaces the text in /ui.
    if (checked && *checked != box->isChecked()) {
        if (radio)
            checkRadioButton(main, box, *checked);
        else
            box->setChecked(*checked);
    }
    return checked == box->isChecked();
}

// The cells of a frame: for each field its values.
struct GridCells {
    QStringList headers;
    QList<QStringList> columns;
    int rows = 0;
};

GridCells readGrid(const QString &path)
{
    GridCells grid;
    grid.headers = FrameFieldNames(path);
    // A frame with fields shows at least one row, even if the fields are empty, and a frame
    // without fields shows none. Fields of 3 and 1 values give 3 rows.
    grid.rows = grid.headers.isEmpty() ? 0 : 1;
    for (const QString &header : grid.headers) {
        grid.columns.append(values(ReadEntryData(path + u'.' + header)));
        grid.rows = std::max(grid.rows, int(grid.columns.last().size()));
    }
    return grid;
}

// The cell's text, or nothing for a cell without an item.
std::optional<QString> cellText(const QTableWidget *grid, int row, int column)
{
    if (const QTableWidgetItem *item = grid->item(row, column))
        return item->text();
    return std::nullopt;
}

void fitGridColumns(QTableWidget *grid, const GridCells &cells)
{
    const QFontMetrics metrics = grid->fontMetrics();
    // A grid with a single column keeps its width. Otherwise a column gets the width of an X plus
    // one pixel for each character of its longest text, header included: with an X of 8 pixels and
    // 5 characters, 45 pixels.
    if (cells.headers.size() > 1)
        for (int c = 0; c < cells.headers.size(); c++) {
            int widest = int(cells.headers[c].size());
            for (const QString &cell : cells.columns[c])
                widest = std::max(widest, int(cell.size()));
            grid->setColumnWidth(c, (metrics.horizontalAdvance(u'X') + 1) * widest);
        }
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
}

// Only the cells /ui changed; the cell being edited, the one just left and
// the current cell stay, so the next entry lands where the user moves to.
bool pullGridCells(QTableWidget *grid, const GridCells &cells)
{
    bool changed = false;
    for (int c = 0; c < cells.headers.size(); c++)
        for (int r = 0; r < cells.rows; r++) {
            const QStringList &column = cells.columns[c];
            const std::optional<QString> now = cellText(grid, r, c);
            // A cell without an item differs even from an empty text, so it gets an item. Equal
            // cells are not written, which also leaves changed false when nothing is new.
            if (r < column.size() && now != column[r]) {
                if (QTableWidgetItem *item = grid->item(r, c))
                    item->setText(column[r]);
                else
                    grid->setItem(r, c, new QTableWidgetItem(column[r]));
                changed = true;
            } else if (r >= column.size() && now) {
                // takeItem hands the item over to the caller, so it has to be deleted here. This
                // empties cells below the end of a column that became shorter.
                delete grid->takeItem(r, c);
                changed = true;
            }
        }
    return changed;
}

void pullGrid(const QString &path, QTableWidget *grid)
{
    const GridCells cells = readGrid(path);
    grid->setUpdatesEnabled(false);
    // The same headers and row count mean the same shape, so cells can be changed in place.
    if (gridHeaders(grid) == cells.headers && grid->rowCount() == cells.rows) {
        // Widths are fitted only after a change, so columns the user has resized keep their widths
        // through pulls that bring nothing new.
        if (pullGridCells(grid, cells))
            fitGridColumns(grid, cells);
        grid->setUpdatesEnabled(true);
        return;
    }
    // Another frame: built anew, with no cell chosen.
    grid->clearContents();
    // clearContents drops the items but keeps the size and the headers, so both are set anew. Rows
    // beyond a short column's end get no item, as pullGridCells also leaves them.
    grid->setColumnCount(int(cells.headers.size()));
    grid->setRowCount(cells.rows);
    grid->setHorizontalHeaderLabels(cells.headers);
    for (int c = 0; c < cells.headers.size(); c++)
        for (int r = 0; r < cells.columns[c].size(); r++)
            grid->setItem(r, c, new QTableWidgetItem(cells.columns[c][r]));
    fitGridColumns(grid, cells);
    grid->clearSelection();
    grid->setCurrentCell(-1, -1);
    grid->setUpdatesEnabled(true);
}

void pullHandlePanel(const QString &path, QWidget *panel)
{
    // A missing field gives nothing and leaves that side of the geometry alone. One that is there
    // but no integer gives the fallback: 0 for a position, 100 for a size.
    const auto read = [&](const char *field, int fallback) -> std::optional<int> {
        if (const std::optional<QString> value = readSingle(path + QLatin1String(field)))
            return BoundGeometry(ReadInteger(*value).value_or(fallback));
        return std::nullopt;
    };
    // Each field is applied by itself with the panel's present other coordinate, so a macro may
    // set .left without .top.
    if (const std::optional<int> left = read(".left", 0))
        panel->move(*left, panel->y());
    if (const std::optional<int> top = read(".top", 0))
        panel->move(panel->x(), *top);
    if (const std::optional<int> width = read(".width", 100))
        panel->resize(*width, panel->height());
    if (const std::optional<int> height = read(".height", 100))
        panel->resize(panel->width(), *height);
}

// The frame /ui names is shown (then the entry is removed); either way the
// event may have made, changed or removed the frames the view lists and
// shows. A path of no frame is said in a box: the empty grid alone would
// not tell the writer of the macro why.
void pullGridView(const QString &path, TRILGridView *view)
{
    if (const std::optional<QString> frame = readSingle(path)) {
        // ShowFrame is called for a blank name too; only the box is left out then.
        if (!view->ShowFrame(*frame) && !frame->trimmed().isEmpty())
            Prompts().MessageBox(QStringLiteral("Error"),
                                 QStringLiteral("The data frame %1 that %2 names does not exist.").arg(*frame, path),
                                 BoxIcon::Critical);
        RemoveIfExists(path, LineRun::Captured);
    }
    view->RefreshView();
}

// The one-shot entries: read, acted on, then removed whatever they held.
void pullOneShot(ScriptHost &main, const QString &path, const ScriptComponent &entry)
{
    const std::optional<QString> value = readSingle(path);
    QObject *component = entry.Component;
    if (value) {
        switch (entry.Kind) {
        case K::TIMAGE:
            // A file that is not found leaves the present picture in place.
            if (const QString file = existingFile(main, *value); !file.isEmpty())
                ofKind<QLabel>(component)->setPixmap(QPixmap(file));
            break;
        case K::TTIMER: {
            auto *timer = ofKind<QTimer>(component);
            // "0" stops the timer, "500" sets 500 milliseconds and starts it, counting anew if it
            // was running. A negative number or a text that is no number changes nothing.
            const int interval = ReadInteger(*value).value_or(-1);
            if (interval == 0) {
                timer->stop();
            } else if (interval > 0) {
                timer->setInterval(interval);
                timer->start();
            }
            break;
        }
        case K::TPAGECONTROL: {
            auto *pages = ofKind<QTabWidget>(component);
            pages->setCurrentIndex(ReadInteger(*value).value_or(pages->currentIndex()));
            break;
        }
        // PullComponent sends only two other kinds here, the text viewer and the text browser, so
        // both must be built as QTextBrowser.
        default:
            if (const QString file = existingFile(main, *value); !file.isEmpty())
                ofKind<QTextBrowser>(component)->setSource(QUrl::fromLocalFile(file));
            break;
        }
    }
    // Outside the test for a value, so an entry that held no single value is removed as well.
    RemoveIfExists(path, LineRun::Captured);
}

}  // namespace

// False comes only from a string grid whose float field refused a cell. A null component and a
// kind without a value to write both answer true.
bool PushComponent(const ScriptComponent &Entry)
{
    QObject *component = Entry.Component;
    if (!component)
        return true;
    const QString name = component->objectName();
    switch (Entry.Kind) {
    case K::TEDIT:
        WriteText(name, ofKind<QLineEdit>(component)->text());
        break;
    case K::TSPINEDIT:
        WriteNumber(name, ofKind<QSpinBox>(component)->value());
        break;
    case K::TSCROLLBAR:
    case K::TTRACKBAR:
        WriteNumber(name, ofKind<QAbstractSlider>(component)->value());
        break;
    case K::TCHECKBOX:
    case K::TRADIOBUTTON:
        WriteChecked(name, ofKind<QAbstractButton>(component)->isChecked());
        break;
    case K::TMEMO:
        WriteLines(name, memoLines(ofKind<QPlainTextEdit>(component)));
        break;
    case K::TLISTBOX: {
        auto *list = ofKind<QListWidget>(component);
        // Items and flags are both read in the order shown, so they match by place. Pushing a
        // sorted list thus puts the sorted order into /ui.
        WriteList(name, ListItems(list), ListSelection(list));
        break;
    }
    case K::TCOMBOBOX: {
        auto *combo = ofKind<QComboBox>(component);
        WriteList(name, ComboItems(combo), OnlyAt(combo->count(), combo->currentIndex()));
        break;
    }
    case K::TRADIOGROUP: {
        auto *group = ofKind<QGroupBox>(component);
        const QStringList items = RadioGroupItems(group);
        WriteList(name, items, OnlyAt(items.size(), RadioGroupIndex(group)));
        break;
    }
    case K::TTABCONTROL: {
        auto *tabs = ofKind<QTabBar>(component);
        WriteList(name, TabItems(tabs), OnlyAt(tabs->count(), tabs->currentIndex()));
        break;
    }
    case K::TCHECKLISTBOX: {
        auto *list = ofKind<QListWidget>(component);
        // Kept in a local because WriteList takes a pointer, whose null means no .checked field.
        const QList<bool> checked = ListChecks(list);
        WriteList(name, ListItems(list), ListSelection(list), &checked);
        break;
    }
    case K::TSTRINGGRID: {
        auto *grid = ofKind<QTableWidget>(component);
        const QStringList headers = gridHeaders(grid);
        for (int c = 0; c < headers.size(); c++)
            if (!WriteGridColumn(name, headers[c], gridColumn(grid, c)))
                return false;
        break;
    }
    default:
        break;
    }
    return true;
}

void PullComponent(ScriptHost &Main, const ScriptComponent &Entry)
{
    QObject *component = Entry.Component;
    if (!component)
        return;
    const QString path = UiPath(component->objectName());
    // Captions are settled here and return, so the write-back at the end does not concern them.
    if (isCaptionKind(Entry.Kind)) {
        if (const std::optional<QString> value = readSingle(path))
            setCaption(component, Entry.Kind, *value);
        return;
    }
    // Whether the control shows what /ui holds, else it is written back.
    bool agrees = true;
    switch (Entry.Kind) {
    case K::TEDIT:
        if (const std::optional<QString> value = readSingle(path))
            pullEdit(ofKind<QLineEdit>(component), *value);
        break;
    case K::TSPINEDIT:
        agrees = pullSpin(path, ofKind<QSpinBox>(component));
        break;
    case K::TSCROLLBAR:
    case K::TTRACKBAR:
        agrees = pullSlider(path, ofKind<QAbstractSlider>(component));
        break;
    case K::TMEMO:
        // No check for a missing value, unlike the edit: WriteLines leaves no entry for an empty
        // memo, so having no lines is a value of its own here.
        pullMemo(ofKind<QPlainTextEdit>(component), values(ReadEntryData(path)));
        break;
    case K::TCHECKBOX:
    case K::TRADIOBUTTON:
        agrees = pullCheck(Main, path, ofKind<QAbstractButton>(component), Entry.Kind == K::TRADIOBUTTON);
        break;
    case K::TLISTBOX:
    case K::TCHECKLISTBOX:
        agrees = pullList(path, ofKind<QListWidget>(component), Entry.Kind == K::TCHECKLISTBOX);
        break;
    case K::TCOMBOBOX:
        agrees = pullCombo(path, ofKind<QComboBox>(component));
        break;
    case K::TRADIOGROUP:
        agrees = pullRadioGroup(path, ofKind<QGroupBox>(component));
        break;
    case K::TTABCONTROL:
        agrees = pullTabs(path, ofKind<QTabBar>(component));
        break;
    case K::THANDLEPANEL:
        pullHandlePanel(path, ofKind<QWidget>(component));
        break;
    case K::TSTRINGGRID:
        pullGrid(path, ofKind<QTableWidget>(component));
        break;
    case K::TRILGRIDVIEW:
        pullGridView(path, ofKind<TRILGridView>(component));
        break;
    case K::TRILGRAPHICVIEW:
        // Reads no entry: the view is only told to show the current graphic.
        ofKind<TRILGraphicView>(component)->ShowCurrentGraphic();
        break;
    case K::TIMAGE:
    case K::TTIMER:
    case K::TPAGECONTROL:
    case K::TTEXTVIEWER:
    case K::TTEXTBROWSER:
        pullOneShot(Main, path, Entry);
        break;
    default:
        break;
    }
    // Pushed once, with no pull after it, so the two cannot chase each other. The result can be
    // dropped, since only a string grid answers false and its pull leaves agrees true.
    if (!agrees)
        PushComponent(Entry);
}

bool ShowUiMessages()
{
    struct Message {
        const char *entry;
        const char *title;
        BoxIcon icon;
    };
    // Shown in this order, so an error comes before a warning when a macro sets both in one go.
    const Message messages[] = {{"errormessage", "Error", BoxIcon::Critical},
                                {"warningmessage", "Warning", BoxIcon::Warning},
                                {"informationmessage", "Message", BoxIcon::Information}};
    bool error = false;
    for (const Message &message : messages) {
        const QString path = UiPath(QLatin1String(message.entry));
        if (const std::optional<QString> text = readSingle(path)) {
            Prompts().MessageBox(QLatin1String(message.title), *text, message.icon);
            // Removed after the box, so the next call does not show the same message again.
            RemoveIfExists(path, LineRun::Echoed);
            // Keeps an error found earlier while the later messages are gone through; a warning or
            // information alone answers false.
            error = error || message.icon == BoxIcon::Critical;
        }
    }
    return error;
}
