// The graphic view's mouse gestures and the click macro: a click is a point,
// a drag a rectangle, Shift-presses collect the corners of a polygon.
#include "graphic/ril_graphic_view.h"

#include "core/engine_binding.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QPainter>

namespace {

// Both spans of a drag below this many pixels make a point.
const int pointSpan = 2;

int keyStateOf(Qt::KeyboardModifiers Shift)
{
    // Shift counts 1 and Ctrl 2, so both together give 3.
    return (Shift & Qt::ShiftModifier ? 1 : 0) | (Shift & Qt::ControlModifier ? 2 : 0);
}

}  // namespace

// A plain press starts a drag, a Shift-press a polygon. Once polygon mode is on, each left press
// goes to AddPolygonCorner, with or without Shift, so no drag can start until EndPolygon has run.
void TRILGraphicView::GraphicMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       QPoint Position)
{
    if (Button != Qt::LeftButton)
        return;
    if (FPolygonMode) {
        AddPolygonCorner(Position);
    } else if (Shift & Qt::ShiftModifier) {
        FPolygonMode = true;
        FCorners = {Position};
    } else {
        FDragging = true;
        FStart = FEnd = Position;
    }
    PaintBox->update();
}

void TRILGraphicView::GraphicMouseMove(Qt::KeyboardModifiers, QPoint Position)
{
    if (!FDragging)
        return;
    FEnd = Position;
    PaintBox->update();
}

void TRILGraphicView::GraphicMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                     QPoint Position)
{
    // Set before either End method runs, because those fire the click and its handler reads Click.
    Click.keyState = keyStateOf(Shift);
    if (Button != Qt::LeftButton)
        return;
    // Letting go of Shift alone ends nothing; the next left release without it does. A press
    // without Shift therefore offers the last corner, and its release closes the polygon.
    if (FDragging)
        EndRubberBand(Position);
    else if (FPolygonMode && !(Shift & Qt::ShiftModifier))
        EndPolygon();
}

// A corner the click line could not carry whole is not taken.
void TRILGraphicView::AddPolygonCorner(QPoint Position)
{
    if (FCorners.size() >= MaxClickPoints)
        return;
    // A trial record with the new corner included. Its key state of 0 takes one digit, as do all
    // the values of keyStateOf, so the real line comes out no longer for it.
    const ClickRecord polygon{0, ClickEventFlags(), 2, ClickPoints(FCorners + QList<QPoint>{Position})};
    QString folder, name;
    SplitEnginePath(FFullPath, folder, name);
    if (!ClickMacroFits(folder, name, polygon))
        return;
    FCorners.append(Position);
}

void TRILGraphicView::EndRubberBand(QPoint Position)
{
    FDragging = false;
    PaintBox->update();
    FEnd = Position;
    const QPoint first(std::min(FStart.x(), FEnd.x()), std::min(FStart.y(), FEnd.y()));
    const QPoint last(std::max(FStart.x(), FEnd.x()), std::max(FStart.y(), FEnd.y()));
    // From (10, 10) to (11, 11) both spans are 1, a point; from (10, 10) to (12, 10) one span is
    // 2, which makes a rectangle.
    if (last.x() - first.x() < pointSpan && last.y() - first.y() < pointSpan) {
        Click.areaType = 0;
        Click.points = ClickPoints({first});
    } else {
        Click.areaType = 1;
        // Corners run clockwise on screen from the top left: a drag between (10, 10) and (30, 20)
        // gives (10, 10), (30, 10), (30, 20), (10, 20).
        Click.points = ClickPoints({first, QPoint(last.x(), first.y()), last, QPoint(first.x(), last.y())});
    }
    FireClick();
}

void TRILGraphicView::EndPolygon()
{
    Click.areaType = 2;
    // Click gets its own list, so it outlives the clearing of FCorners below. A single Shift-click
    // sends a polygon of one corner.
    Click.points = ClickPoints(FCorners);
    FireClick();
    FPolygonMode = false;
    FCorners.clear();
    PaintBox->update();
}

QList<ClickPoint> TRILGraphicView::ClickPoints(const QList<QPoint> &Pixels) const
{
    QList<ClickPoint> points;
    for (const QPoint &pixel : Pixels)
        points.append(MakeClickPoint(pixel, PaintBox->width(), PaintBox->height()));
    return points;
}

void TRILGraphicView::FireClick()
{
    // Read as the click fires, so the handler sees the check marks as they stand then.
    Click.eventFlags = ClickEventFlags();
    if (OnMouseClickEvent)
        OnMouseClickEvent(this);
}

int TRILGraphicView::ClickEventFlags() const
{
    if (!ToolBar)
        return FMouseEventFlags & 7;
    return (ToolBar->MESystemItem->isChecked() ? 1 : 0) |
           (ToolBar->MEUserSystemItem->isChecked() ? 2 : 0) |
           (ToolBar->MEWindowSpecificItem->isChecked() ? 4 : 0);
}

void TRILGraphicView::DrawPolygonOutline(QPainter &Canvas) const
{
    // The outline needs two corners to show a line and stays open, with no edge back to the first.
    if (FPolygonMode && !FDragging && FCorners.size() >= 2)
        Canvas.drawPolyline(FCorners.constData(), int(FCorners.size()));
}

void TRILGraphicView::GraphicClick()
{
    if (FFullPath.isEmpty())
        return;
    QString folder, name;
    SplitEnginePath(FFullPath, folder, name);
    const EngineReply reply =
        RunClickMacro(folder, name, Click, EchoClickMacros ? LineRun::Echoed : LineRun::Captured);
    // Only a captured run has its error reports printed here.
    if (!EchoClickMacros)
        PrintLines(ErrorReports(reply));
}
