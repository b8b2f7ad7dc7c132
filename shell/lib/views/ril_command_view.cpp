#include "views/ril_command_view.h"

#include "core/engine_binding.h"
#include "core/shell_hooks.h"
#include "core/text_lines.h"
#include "protocol/name_space.h"
#include "views/console_history.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QtMath>

#include <algorithm>

namespace {

// The engine echoes every line it runs as "RIL> " and the line.
const QString echoMark = QStringLiteral("RIL>");

bool isQuitWord(const QString &text)
{
    return text == u"EXIT" || text == u"exit" || text == u"QUIT" || text == u"quit";
}

int textWidth(const QFont &font, const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        end--;
    return qCeil(QFontMetricsF(font).horizontalAdvance(text.first(end)));
}

}  // namespace

TRILCommandView::TRILCommandView(QWidget *Owner) : TRILView(Owner)
{
    FViewKind = ConsoleView;
    OutputList = new QListWidget(this);
    OutputList->setFocusPolicy(Qt::ClickFocus);
    // One size for every line keeps long outputs quick; each new line
    // carries the widest width so far (see WidenLines).
    OutputList->setUniformItemSizes(true);
    OutputList->installEventFilter(this);
    PromptLabel = new QLabel(QStringLiteral("RIL > "), this);
    PromptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CommandLine = new QLineEdit(this);
    CommandLine->installEventFilter(this);
    StatusLabel = new QLabel(this);
    StatusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusProxy(CommandLine);
    ConsoleResize();
}

void TRILCommandView::PrintLine(const QString &Text)
{
    OutputList->addItem(Text);
    WidenLines(OutputList->item(OutputList->count() - 1));
    if (Text.startsWith(echoMark)) {
        OutputList->clearSelection();
        FEarlierLine = -1;
    }
    if (!FSinceRepaint.isValid() || FSinceRepaint.elapsed() >= 50) {
        ShowLastLine();
    } else if (!FRepaintQueued) {
        FRepaintQueued = true;
        QTimer::singleShot(0, this, &TRILCommandView::ShowLastLine);
    }
}

// The whole window repaints, not the list alone: while a long command
// prints, this is the only time the window is painted at all.
void TRILCommandView::ShowLastLine()
{
    FRepaintQueued = false;
    OutputList->scrollToBottom();
    window()->repaint();
    FSinceRepaint.start();
}

// The list takes one line's size for all of them; a line given the widest
// width printed so far makes every line that wide, so a long one scrolls
// sideways into view instead of ending in an ellipsis. The first line
// measures the height and margins of a line; the others their text alone.
// The list lays a line's text out in fractions of a pixel and cuts it with
// "..." when it does not fit, so a text is measured in fractions and rounded
// up, and its blanks at the end, which the list does not count, are left out.
void TRILCommandView::WidenLines(QListWidgetItem *Line)
{
    const int text = textWidth(OutputList->font(), Line->text());
    if (FLineHeight == 0) {
        const QSize natural = OutputList->sizeHintForIndex(OutputList->model()->index(OutputList->row(Line), 0));
        FLineHeight = natural.height();
        FLineMargins = natural.width() - text;
    }
    FWidestLine = std::max(FWidestLine, text + FLineMargins);
    Line->setSizeHint(QSize(FWidestLine, FLineHeight));
}

void TRILCommandView::ClearOutput()
{
    OutputList->clear();
    FWidestLine = 0;
    FLineHeight = 0;
}

void TRILCommandView::CopyOutput()
{
    QStringList lines;
    lines.reserve(OutputList->count());
    for (int i = 0; i < OutputList->count(); i++)
        lines.append(OutputList->item(i)->text());
    Hooks().writeClipboard(CommaText(lines));
}

void TRILCommandView::PasteCommand()
{
    if (const std::optional<QString> text = Hooks().readClipboard())
        CommandLine->setText(*text);
}

void TRILCommandView::ConsoleEnter()
{
    CommandLine->setFocus();
}

// The prompt line's places hold a small font; a larger one widens the
// prompt to its text and heightens the line to the command line's text,
// with the line's frame round it and its margin above it.
void TRILCommandView::ConsoleResize()
{
    const int w = width();
    const int h = height();
    const int frame = CommandLine->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, CommandLine);
    const int line = std::max(21, CommandLine->fontMetrics().height() + 2 * frame + 1);
    const int prompt = std::max(50, PromptLabel->sizeHint().width());
    OutputList->setGeometry(0, 0, w, h - line - 4);
    PromptLabel->setGeometry(0, h - line, prompt, line);
    CommandLine->setGeometry(prompt + 1, h - line, w - prompt - 100, line);
    StatusLabel->setGeometry(prompt + 1 + CommandLine->width(), h - line, 100, line);
}

void TRILCommandView::changeEvent(QEvent *Event)
{
    TRILView::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        ConsoleResize();
}

void TRILCommandView::resizeEvent(QResizeEvent *Event)
{
    TRILView::resizeEvent(Event);
    ConsoleResize();
}

bool TRILCommandView::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress)
        return ConsoleKeyDown(Watched, static_cast<QKeyEvent *>(Event));
    if (Watched == OutputList && Event->type() == QEvent::FocusIn)
        ConsoleEnter();
    return TRILView::eventFilter(Watched, Event);
}

bool TRILCommandView::ConsoleKeyDown(QObject *, QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:  // the keypad's Enter is Qt::Key_Enter
        RunCommandLine();
        return true;
    case Qt::Key_F1:
        ShowHelp();
        return true;
    case Qt::Key_Up:
        RecallCommand(-1);
        return true;
    case Qt::Key_Down:
        RecallCommand(1);
        return true;
    case Qt::Key_D:
        // As at the runner's console: the end of input on an empty line.
        if (Event->modifiers() != Qt::ControlModifier || !CommandLine->text().isEmpty())
            return false;
        Hooks().terminate();
        return true;
    default:
        return false;
    }
}

void TRILCommandView::SetHistory(ConsoleHistory *History)
{
    FHistory = History;
    FEarlierLine = -1;
}

QString TRILCommandView::ElapsedText(qint64 Seconds)
{
    if (Seconds < 60)
        return QStringLiteral("Time: %1s ").arg(Seconds);
    if (Seconds >= 3600)
        return QStringLiteral("Time: %1h %2m %3s")
            .arg(Seconds / 3600)
            .arg(Seconds % 3600 / 60)
            .arg(Seconds % 60);
    return QStringLiteral("Time: %1m %2s ").arg(Seconds / 60).arg(Seconds % 60);
}

void TRILCommandView::RunCommandLine()
{
    const QString text = CommandLine->text();
    if (text.isEmpty())
        return;
    if (isQuitWord(text)) {
        Hooks().terminate();
        return;
    }
    if (FHistory)
        FHistory->Append(text);
    SetBusyCursor();
    StatusLabel->setText(QStringLiteral("Computing... "));
    StatusLabel->repaint();
    // A monotonic clock: the wall clock may jump (midnight, a time change).
    const qint64 start = Hooks().clock();
    RunEngineCommand(text);
    const qint64 seconds = (Hooks().clock() - start) / 1000;
    StatusLabel->setText(ElapsedText(seconds));
    CommandLine->clear();
    SetDefaultCursor();
}

void TRILCommandView::ShowHelp()
{
    QString word = CommandLine->text().trimmed();
    if (const qsizetype blank = word.indexOf(u' '); blank >= 0)
        word.truncate(blank);
    // One line of the box per line of help, indented as help.txt has it: a
    // CR after each LF would break every line twice.
    QStringList lines;
    for (QString line : ReadHelp(word)) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        lines.append(line);
    }
    ShowTextBox(QStringLiteral("Help"), lines.join(u'\n'));
}

int TRILCommandView::SelectedLine() const
{
    const QList<QListWidgetItem *> selected = OutputList->selectedItems();
    return selected.isEmpty() ? -1 : OutputList->row(selected.first());
}

// Step -1 searches upward from the line above the selected one (the last
// line when none is), step 1 downward from the line below it (the first).
void TRILCommandView::RecallCommand(int Step)
{
    if (FEarlierLine >= 0) {
        RecallEarlier(Step);
        return;
    }
    const int count = OutputList->count();
    const int selected = SelectedLine();
    int i = selected >= 0 ? selected + Step : (Step < 0 ? count - 1 : 0);
    for (; i >= 0 && i < count; i += Step) {
        QListWidgetItem *item = OutputList->item(i);
        if (!item->text().startsWith(echoMark))
            continue;
        OutputList->setCurrentItem(item);
        OutputList->scrollToItem(item, QAbstractItemView::PositionAtTop);
        CommandLine->setText(item->text().mid(echoMark.size()).trimmed());
        return;
    }
    // Above the first echoed line come the lines of earlier sessions.
    if (Step < 0 && FHistory && FHistory->EarlierCount() > 0)
        RecallEarlier(Step);
}

// Up and Down among the lines of earlier sessions, from the newest; Down
// past the newest comes back to the first echoed line.
void TRILCommandView::RecallEarlier(int Step)
{
    const qsizetype count = FHistory->EarlierCount();
    const qsizetype line = FEarlierLine < 0 ? count - 1 : FEarlierLine + Step;
    if (line < 0)
        return;
    OutputList->clearSelection();
    if (line >= count) {
        FEarlierLine = -1;
        RecallCommand(1);
        return;
    }
    FEarlierLine = line;
    CommandLine->setText(FHistory->Lines().at(line));
}
