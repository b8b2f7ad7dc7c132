/*
 * Turns a mouse drag into a new size for the neighbouring control. The press looks up that
 * neighbour in the parent's AlignLayout and records the start position and size; a move computes
 * FSize from them and, depending on ResizeStyle, resizes at once or moves a line; the release
 * applies FSize. FNeighbour is null while no drag is running, which move and release test.
 */
#include "interpreter/script_splitter.h"

#include "interpreter/align_layout.h"
#include "interpreter/bevel_painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

void TScriptSplitter::SetAlign(TAlign Align)
{
    FAlign = Align;
    setCursor(Horizontal() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

// Left and right splitters move sideways; all others up and down.
bool TScriptSplitter::Horizontal() const
{
    return FAlign == TAlign::alLeft || FAlign == TAlign::alRight;
}

void TScriptSplitter::paintEvent(QPaintEvent *)
{
    if (!Beveled)
        return;
    QPainter painter(this);
    PaintBevelBox(painter, palette(), rect(), true);
}

void TScriptSplitter::mousePressEvent(QMouseEvent *Event)
{
    FNeighbour = nullptr;
    auto *layout = qobject_cast<AlignLayout *>(parentWidget() ? parentWidget()->layout() : nullptr);
    if (Event->button() != Qt::LeftButton || !layout)
        return;
    FNeighbour = layout->NeighbourBefore(this);
    if (!FNeighbour)
        return;
    // Taken in global coordinates, since the splitter itself may move under the mouse during the
    // drag.
    const QPoint at = Event->globalPosition().toPoint();
    FPressAt = Horizontal() ? at.x() : at.y();
    FStartSize = Horizontal() ? FNeighbour->width() : FNeighbour->height();
    FSize = FStartSize;
}

void TScriptSplitter::mouseMoveEvent(QMouseEvent *Event)
{
    if (!FNeighbour)
        return;
    const QPoint at = Event->globalPosition().toPoint();
    FSize = DraggedSize((Horizontal() ? at.x() : at.y()) - FPressAt);
    if (ResizeStyle == TResizeStyle::rsUpdate)
        Resize(FSize);
    else if (ResizeStyle != TResizeStyle::rsNone)
        ShowLine(FSize);
}

void TScriptSplitter::mouseReleaseEvent(QMouseEvent *)
{
    if (FLine)
        FLine->hide();
    if (FNeighbour)
        Resize(FSize);
    FNeighbour = nullptr;
}

int TScriptSplitter::DraggedSize(int Delta) const
{
    // A control on the far side grows as the splitter moves towards the
    // middle, that is against the mouse.
    const bool farSide = FAlign == TAlign::alRight || FAlign == TAlign::alBottom;
    // On a right-aligned splitter, a start size of 200 and a drag of 30 to the left give -30 as
    // Delta and 230 as size.
    const int size = FStartSize + (farSide ? -Delta : Delta);
    if (size >= MinSize)
        return size;
    // With MinSize 30, a computed size of 20 becomes 0 under AutoSnap and 30 without it.
    return AutoSnap ? 0 : MinSize;
}

void TScriptSplitter::Resize(int Size)
{
    if (Horizontal())
        FNeighbour->resize(Size, FNeighbour->height());
    else
        FNeighbour->resize(FNeighbour->width(), Size);
    // Laid out at once, so the new size takes effect within the drag.
    parentWidget()->layout()->invalidate();
    parentWidget()->layout()->activate();
}

// The line stands where the splitter would go.
void TScriptSplitter::ShowLine(int Size)
{
    if (!FLine)
        FLine = new QRubberBand(QRubberBand::Line, parentWidget());
    // The neighbour keeps its old size while the line is shown, so the difference is how far the
    // splitter would travel.
    const int shift = Size - (Horizontal() ? FNeighbour->width() : FNeighbour->height());
    QRect line = geometry();
    const bool farSide = FAlign == TAlign::alRight || FAlign == TAlign::alBottom;
    if (Horizontal())
        line.translate(farSide ? -shift : shift, 0);
    else
        line.translate(0, farSide ? -shift : shift);
    FLine->setGeometry(line);
    FLine->show();
}
