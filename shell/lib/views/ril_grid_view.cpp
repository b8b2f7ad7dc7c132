/*
 * Lets the user pick a data frame by name, shows a page of its records as cells and writes edited
 * cells back to the engine. Changes in the name box and the two record edits lead to FillGrid,
 * which looks the frame up anew, adjusts the edits' ranges and lets FillColumns write the cells;
 * FBusy keeps the signals raised meanwhile from starting it again. A committed cell goes through
 * EditCell into the engine, and ShowCell then writes the frame's value into the cell. Grid rows
 * count from the first record edit's value, so going from row to record means adding it.
 */
#include "views/ril_grid_view.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/number_texts.h"
#include "core/shell_hooks.h"
#include "protocol/name_space.h"
#include "views/clipboard_frames.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At most this many records are in the grid at a time.
const int shownRecords = 1000;

// The bar's controls are at least as wide as these, and as wide as their
// text needs in the view's font beyond them; a row is at least barHeight
// high, the Edit button two pixels more.
const int labelWidth = 50;
const int frameBoxWidth = 200;
// The frame box alone may shrink below its usual width, down to this, when LayOutBar runs short of
// room.
const int narrowestFrameBox = 80;
const int recordEditWidth = 50;
const int dashWidth = 10;
const int editButtonWidth = 40;
const int barHeight = 21;
// Between the Edit button and its box, between rows, and below the bar.
const int barGap = 4;

QLabel *makeLabel(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QSpinBox *makeRecordEdit(QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    // Until FillGrid finds a frame with more than one record, 0 is the only value the edit
    // accepts.
    edit->setRange(0, 0);
    return edit;
}

// The width a text needs in the widget's font, measured in fractions of a
// pixel and rounded up, and Margin more.
int textWidth(const QWidget *widget, const QString &text, int margin)
{
    return int(std::ceil(QFontMetricsF(widget->font()).horizontalAdvance(text))) + margin;
}

// The widest printable character and 5 pixels: the width unit of number
// columns.
int characterWidth(const QFontMetrics &metrics)
{
    int widest = 0;
    for (char16_t c = 33; c <= 126; c++)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    return widest + 5;
}

// Used by EditCell for text it cannot read, for field types it cannot edit and for error codes of
// the engine's setters.
void showEditError(const QString &text)
{
    ShowMessageBox(QStringLiteral("Error"), text);
}

// Copy, paste and the rest are offered only where numbers are written with
// a comma or a point.
bool decimalSeparatorSupported()
{
    // 1.01 is too small for a group separator, so a comma or point in its text can only be the
    // decimal sign: "1,01" passes, as does "1.01".
    const QString number = QLocale().toString(1.01);
    return number.contains(u',') || number.contains(u'.');
}

}  // namespace

TRILGridView::TRILGridView(QWidget *Owner) : TRILView(Owner)
{
    FViewKind = GridView;
    NameLabel = makeLabel(QStringLiteral("Name: "), Qt::AlignRight, this);
    FrameBox = new NameBox(this);
    FrameBox->addItem(QStringLiteral(" "));
    // The blank entry and the empty text are set before currentTextChanged is connected: FillGrid
    // uses the record edits and the grid, which do not exist yet.
    FrameBox->setEditText(QString());
    connect(FrameBox, &DropDownComboBox::DropDown, this, &TRILGridView::ListFrames);
    connect(FrameBox, &QComboBox::currentTextChanged, this, [this] { FillGrid(FrameBox); });
    RangeLabel = makeLabel(QStringLiteral("Range: "), Qt::AlignRight, this);
    FirstRecordEdit = makeRecordEdit(this);
    connect(FirstRecordEdit, &QSpinBox::valueChanged, this, [this] { FillGrid(FirstRecordEdit); });
    DashLabel = makeLabel(QStringLiteral(" - "), Qt::AlignHCenter, this);
    LastRecordEdit = makeRecordEdit(this);
    connect(LastRecordEdit, &QSpinBox::valueChanged, this, [this] { FillGrid(LastRecordEdit); });
    CountLabel = makeLabel(QString(), Qt::AlignLeft, this);
    EditButton = new QPushButton(QStringLiteral("Edit"), this);
    connect(EditButton, &QPushButton::clicked, this, &TRILGridView::ShowGridMenu);
    GridMenu = new QMenu(this);
    GridMenu->addAction(QStringLiteral("Copy"))->setStatusTip(QStringLiteral("Copy to clipboard"));
    GridMenu->addAction(QStringLiteral("Copy selection"))
        ->setStatusTip(QStringLiteral("Copy selection to clipboard"));
    GridMenu->addAction(QStringLiteral("Paste"))->setStatusTip(QStringLiteral("Paste from clipboard"));
    connect(GridMenu, &QMenu::triggered, this, &TRILGridView::GridMenuClick);
    EditBox = new QCheckBox(QStringLiteral("Edit"), this);
    EditBox->setChecked(true);
    // clicked comes from the user's clicks and not from setChecked, so the constructor calls
    // ToggleEdit itself to apply the initial state.
    connect(EditBox, &QCheckBox::clicked, this, &TRILGridView::ToggleEdit);
    Grid = new QTableWidget(this);
    Grid->setShowGrid(true);
    // itemChanged also fires when code changes a cell's text, so whatever writes cells must block
    // the grid's signals, or each text would be stored as if the user had typed it.
    connect(Grid, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { EditCell(item->column(), item->row(), item->text()); });
    ToggleEdit();
    // Comes last because it lays out the bar, which touches every control created above and
    // finally the grid.
    ShowRecordCount(0);
}

void TRILGridView::SetRILName(const QString &Value)
{
    const int index = FrameBox->findText(Value);
    if (index < 0)
        return;
    // With its signals blocked the box shows the new name but does not start FillGrid; the cells
    // change at the next fill, such as RefreshView's.
    const QSignalBlocker blocker(FrameBox);
    FrameBox->setCurrentIndex(index);
    FRILName = Value;
}

void TRILGridView::RefreshView()
{
    // Frames may have come and gone: the list anew, and a frame of another
    // length shown from its start, as a new choice is.
    ListFrames();
    // The record count decides how much is reset. A frame that still has 500 records keeps the
    // chosen range; one that went from 500 to 800 is passed on as a new choice and starts again at
    // record 0.
    const std::optional<FrameMembers> frame = LookUpDataFrame(FramePath());
    const int records = frame && frame->count > 0 && frame->members[0] ? frame->members[0]->count : 0;
    FillGrid(records == FRecords ? static_cast<QObject *>(this) : FrameBox);
}

bool TRILGridView::ShowFrame(const QString &Path)
{
    // Setting the text the box already holds would raise no currentTextChanged, so that case fills
    // the grid directly. Another text reaches FillGrid through the signal, before the lookup below
    // gives the answer.
    if (FrameBox->currentText() == Path)
        FillGrid(FrameBox);
    else
        FrameBox->setEditText(Path);
    return LookUpDataFrame(FramePath()).has_value();
}

void TRILGridView::ListFrames()
{
    QStringList names;
    if (FFolder.isEmpty()) {
        names = ListDataFrames().Lines;
    } else {
        // A folder "/app" gives the prefix "/app/", while one that already ends in a slash, such
        // as the root, gets no second one.
        const QString prefix = FFolder.endsWith(u'/') ? FFolder : FFolder + u'/';
        for (const QString &name : ReplyLines(ListDataFramesIn(FFolder)))
            names.append(prefix + name);
    }
    // With no frames the list still holds one blank entry, the same one the constructor adds.
    if (names.isEmpty())
        names = QStringList{QStringLiteral(" ")};
    FrameBox->SetNames(names);
}

QString TRILGridView::FramePath() const
{
    return ResolveEnginePath(FrameBox->currentText());
}

void TRILGridView::ClearGrid()
{
    Grid->setRowCount(0);
    Grid->setColumnCount(0);
}

void TRILGridView::FillGrid(QObject *Sender)
{
    // Setting ranges and values below raises valueChanged, which calls back into this method while
    // the range is half adjusted; those calls end here. Every way out after this point must clear
    // FBusy, or the grid would never fill again.
    if (FBusy)
        return;
    FBusy = true;
    const std::optional<FrameMembers> frame = LookUpDataFrame(FramePath());
    if (!frame) {
        FRecords = 0;
        // The ranges shrink before ShowRecordCount, whose layout takes the edits' widths from
        // them.
        FirstRecordEdit->setRange(0, 0);
        LastRecordEdit->setRange(0, 0);
        ShowRecordCount(0);
        ClearGrid();
        FBusy = false;
        return;
    }
    // The first member's count stands for the whole frame; a frame without members, or with an
    // empty first entry, counts as having no records.
    const int records = frame->count > 0 && frame->members[0] ? frame->members[0]->count : 0;
    FRecords = records;
    if (Sender == FrameBox) {
        const int lastRecord = std::max(records - 1, 0);
        // Ranges go before values, since a spin box clamps a value to its current range. With 2500
        // records both edits allow 0 to 2499 and the page is 0 to 999; with 10 records it is 0 to
        // 9. An empty frame leaves 0 to 0.
        FirstRecordEdit->setRange(0, lastRecord);
        LastRecordEdit->setRange(0, lastRecord);
        FirstRecordEdit->setValue(0);
        LastRecordEdit->setValue(std::min(shownRecords - 1, lastRecord));
        ShowRecordCount(records);
    } else if (Sender == FirstRecordEdit) {
        // A new first record shows the page from it: a last record that lies
        // before it or more than a page after it moves to the page's end
        // (the minimum alone would pull it onto the first record).
        const int from = FirstRecordEdit->value();
        int to = LastRecordEdit->value();
        // From a page of 0 to 999 in a frame of 5000 records, a first record of 500 keeps 999 as
        // the last. A first record of 2000 lies past 999, so the last becomes 2999; 4500 gives
        // 4999, the edit's maximum.
        if (to < from || to > from + shownRecords - 1)
            to = std::min(from + shownRecords - 1, LastRecordEdit->maximum());
        LastRecordEdit->setMinimum(from);
        LastRecordEdit->setValue(to);
    } else if (Sender == LastRecordEdit) {
        // Together with the minimum set in the branch above, this keeps the first record from
        // exceeding the last; a first record above the new maximum is pulled down to it.
        FirstRecordEdit->setMaximum(LastRecordEdit->value());
    }
    const int first = FirstRecordEdit->value();
    // The last edit may name a record more than a page away: 0 to 4000 shows only 0 to 999, while
    // the edit keeps its 4000.
    const int last = std::min(LastRecordEdit->value(), first + shownRecords - 1);
    if (frame->count == 0 || records == 0)
        ClearGrid();
    else
        FillColumns(*frame, first, last);
    FBusy = false;
}

void TRILGridView::ShowRecordCount(int Records)
{
    CountLabel->setText(QStringLiteral(" of %1").arg(Records));
    // The record edits' widths follow their new ranges too.
    LayOutBar();
}

void TRILGridView::LayOutBar()
{
    const int rowHeight = std::max(barHeight, fontMetrics().height() + 6);
    const int frameBox = std::max(frameBoxWidth, textWidth(this, QString(20, u'x'), 40));
    // A spin box's size hint depends on its range, so the edits grow with the digits of the
    // largest record.
    const auto spinWidth = [](const QSpinBox *edit) { return std::max(recordEditWidth, edit->sizeHint().width()); };
    const int editWidth = std::max(editButtonWidth, textWidth(EditButton, EditButton->text(), 16));
    // The three groups, each kept in one row: a group that does not fit
    // after the one before it starts a row of its own.
    struct Piece {
        QWidget *control;
        int width;
        int height;
        int gapAfter = 0;
    };
    const std::vector<std::vector<Piece>> groups = {
        {{NameLabel, std::max(labelWidth, textWidth(NameLabel, NameLabel->text(), 2)), rowHeight},
         {FrameBox, frameBox, rowHeight}},
        {{RangeLabel, std::max(labelWidth, textWidth(RangeLabel, RangeLabel->text(), 2)), rowHeight},
         {FirstRecordEdit, spinWidth(FirstRecordEdit), rowHeight},
         {DashLabel, std::max(dashWidth, textWidth(DashLabel, DashLabel->text(), 2)), rowHeight},
         {LastRecordEdit, spinWidth(LastRecordEdit), rowHeight},
         {CountLabel, textWidth(CountLabel, CountLabel->text(), 4), rowHeight}},
        {{EditButton, editWidth, rowHeight + 2, barGap}, {EditBox, EditBox->sizeHint().width(), rowHeight}},
    };
    int x = 0, y = 0;
    for (const std::vector<Piece> &group : groups) {
        int width = 0;
        for (const Piece &piece : group)
            width += piece.width + piece.gapAfter;
        // Only a group that follows another can wrap, so one wider than the whole view does not
        // leave an empty row above itself. In a view 300 pixels wide, a first group of 250 sends
        // the range, at least 160 wide, to the second row.
        if (x > 0 && x + width > this->width()) {
            x = 0;
            y += rowHeight + barGap;
        }
        // The frame box gives up room down to its narrowest in a view too
        // narrow for the first group.
        const int spare = std::min(0, this->width() - x - width);
        for (const Piece &piece : group) {
            const int pieceWidth =
                piece.control == FrameBox ? std::max(narrowestFrameBox, piece.width + spare) : piece.width;
            piece.control->setGeometry(x, y, pieceWidth, piece.height);
            x += pieceWidth + piece.gapAfter;
        }
    }
    // With rows of 21 pixels, one row makes the bar 25 high and two make it 50. GridResize reads
    // this value, so it must be set first.
    FBarHeight = y + rowHeight + barGap;
    GridResize();
}

void TRILGridView::FillColumns(const FrameMembers &Frame, int First, int Last)
{
    // Without the blocker each text set below would raise itemChanged and be sent to the engine
    // through EditCell.
    const QSignalBlocker blocker(Grid);
    Grid->setUpdatesEnabled(false);
    Grid->setColumnCount(Frame.count);
    Grid->setRowCount(Last - First + 1);
    const QFontMetrics metrics(Grid->font());
    const int unit = characterWidth(metrics);
    for (int c = 0; c < Frame.count; c++) {
        const name_entry *field = Frame.members[c];
        const QString name = QString::fromUtf8(field && field->name ? field->name : "");
        Grid->setHorizontalHeaderItem(c, new QTableWidgetItem(name));
        int width = metrics.horizontalAdvance(name) + 10;
        qsizetype longestNumber = 0;
        for (int r = First; r <= Last; r++) {
            const QString text = MemberCellText(field, r);
            // A refill keeps the cells it has: fewer allocations than new ones.
            if (QTableWidgetItem *item = Grid->item(r - First, c))
                item->setText(text);
            else
                Grid->setItem(r - First, c, new QTableWidgetItem(text));
            if (field && field->type == TYPE_STRING)
                width = std::max(width, metrics.horizontalAdvance(text) + 5);
            else
                longestNumber = std::max(longestNumber, text.size());
        }
        // Number columns are sized by character count, not by measuring each text: with a unit of
        // 12 pixels, a longest number of 6 characters gives 12 * 7 = 84, unless the header needs
        // more.
        Grid->setColumnWidth(c, std::max(width, unit * static_cast<int>(longestNumber + 1)));
    }
    QStringList numbers;
    for (int r = First; r <= Last; r++)
        numbers.append(QString::number(r));
    Grid->setVerticalHeaderLabels(numbers);
    Grid->horizontalHeader()->setFixedHeight(metrics.height() + 4);
    Grid->setUpdatesEnabled(true);
}

void TRILGridView::ShowCell(const FrameMembers &Frame, int Col, int Row)
{
    QTableWidgetItem *item = Grid->item(Row, Col);
    if (!item)
        return;
    // EditCell calls this after storing; an unblocked itemChanged would lead straight back into
    // EditCell.
    const QSignalBlocker blocker(Grid);
    item->setText(MemberCellText(Frame.members[Col], FirstRecordEdit->value() + Row));
}

void TRILGridView::EditCell(int Col, int Row, const QString &Value)
{
    const QString framePath = FramePath();
    const std::optional<FrameMembers> frame = LookUpDataFrame(framePath);
    // The frame is looked up afresh because it may have gone or lost columns since the grid was
    // filled; the edit is then dropped.
    if (!frame || Col < 0 || Col >= frame->count || !frame->members[Col])
        return;
    const name_entry *field = frame->members[Col];
    // Row 3 of a page that starts at record 2000 is record 2003.
    const int record = FirstRecordEdit->value() + Row;
    const QByteArray path = (framePath + u'.' + QString::fromUtf8(field->name)).toUtf8();
    // Values go in through the exports: a command line built from the text
    // would substitute its "$" and break at its quotes and semicolons.
    const EngineApi &engine = Engine();
    // Stays 0 when the text cannot be read, so the user gets the message about the text and not a
    // second one about an error code.
    int rc = 0;
    switch (field->type) {
    case TYPE_INT:
        if (const std::optional<int32_t> value = ReadInteger(Value))
            rc = engine.RIL_set_int(&EngineRoot, path.constData(), record, *value);
        else
            showEditError(QStringLiteral("\"%1\" is not an integer value.").arg(Value));
        break;
    case TYPE_FLOAT:
        if (const std::optional<float> value = ReadFloat(Value))
            rc = engine.RIL_set_float(&EngineRoot, path.constData(), record, *value);
        else
            showEditError(QStringLiteral("\"%1\" is not a number.").arg(Value));
        break;
    case TYPE_STRING:
        // The UTF-8 bytes are a temporary that lives only until this call ends.
        rc = engine.RIL_set_string(&EngineRoot, path.constData(), record, Value.toUtf8().constData());
        break;
    default:
        showEditError(QStringLiteral("Cannot edit that type of field."));
        return;
    }
    if (rc != 0)
        showEditError(QStringLiteral("Cannot store the value: error code %1.").arg(rc));
    // Replaces a refused text with the value the frame holds, and shows an accepted one the way
    // MemberCellText writes it.
    ShowCell(*frame, Col, Row);
}

void TRILGridView::ToggleEdit()
{
    // Editing and block selection exclude each other: while the box is checked, cells can be
    // edited but only one selected at a time; unchecked, a rectangle can be selected for
    // CopySelection but nothing edited.
    if (EditBox->isChecked()) {
        Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    } else {
        Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    }
}

void TRILGridView::ShowGridMenu()
{
    // popup returns at once; the choice arrives later through the menu's triggered signal, in
    // GridMenuClick.
    GridMenu->popup(EditButton->mapToGlobal(QPoint(0, 24)));
}

void TRILGridView::GridMenuClick(QAction *Item)
{
    if (!decimalSeparatorSupported()) {
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Only comma(,) and dot(.) decimal floating-point value "
                                      "deliminators are supported. Edit actions are unavailable "
                                      "for your system region."));
        return;
    }
    // A mnemonic mark in the caption, as in "&Copy", would defeat the comparisons below, so it is
    // removed first. The captions must match those given in the constructor.
    QString caption = Item->text();
    if (const qsizetype amp = caption.indexOf(u'&'); amp >= 0)
        caption.remove(amp, 1);
    if (caption == u"Copy")
        CopyFrame();
    else if (caption == u"Copy selection")
        CopySelection();
    else if (caption == u"Paste")
        PasteFrame();
}

std::optional<FrameMembers> TRILGridView::FrameToCopy() const
{
    const QString name = FrameBox->currentText();
    std::optional<FrameMembers> frame = LookUpDataFrame(ResolveEnginePath(name));
    if (!frame)
        ShowMessageBox(QStringLiteral("INFORMATION"),
                       QStringLiteral("Current data frame(%1) is empty, nothing to copy.").arg(name));
    return frame;
}

void TRILGridView::CopyFrame()
{
    // No record range is passed on here, unlike in CopySelection.
    if (const std::optional<FrameMembers> frame = FrameToCopy())
        Hooks().writeClipboard(FrameClipboardText(*frame));
}

void TRILGridView::CopySelection()
{
    const std::optional<FrameMembers> frame = FrameToCopy();
    const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
    if (!frame || ranges.isEmpty())
        return;
    // Both selection modes set by ToggleEdit allow at most one block, so the first range is the
    // whole selection. Its rows become records by adding the page's start: rows 3 to 5 from record
    // 2000 are 2003 to 2005.
    const QTableWidgetSelectionRange &block = ranges.first();
    const int first = FirstRecordEdit->value();
    Hooks().writeClipboard(SelectionClipboardText(*frame, block.leftColumn(), block.rightColumn(),
                                                  first + block.topRow(), first + block.bottomRow()));
}

void TRILGridView::PasteFrame()
{
    // A successful paste is shown like a newly chosen frame, with its ranges taken from the new
    // record count; otherwise the grid stays as it is.
    if (PasteClipboardFrame(FrameBox->currentText(), Hooks().readClipboard()))
        FillGrid(FrameBox);
}

void TRILGridView::GridResize()
{
    Grid->setGeometry(0, FBarHeight, width(), height() - FBarHeight);
}

void TRILGridView::resizeEvent(QResizeEvent *Event)
{
    TRILView::resizeEvent(Event);
    // The view's width decides which groups wrap and thus the bar's height, so the whole bar is
    // laid out again, not just the grid resized.
    LayOutBar();
}

void TRILGridView::changeEvent(QEvent *Event)
{
    TRILView::changeEvent(Event);
    // A new font writes every text of the bar wider or narrower.
    if (Event->type() == QEvent::FontChange)
        LayOutBar();
}
