// One engine graphic (a graphic structure or a graphic frame) in a view:
// its display list is drawn into a back buffer that the paint box copies to
// the screen. Mouse gestures on the paint box make a click record that runs
// the click macro. With the core's Tools flag the view has a tool bar and a
// side bar, both hidden until chosen in its popup menu.
#pragma once

#include "core/ril_view.h"
#include "protocol/click_macro.h"
#include "ril_graphics.h"

#include <QImage>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QPainter;
class TRILSideBarControl;
class TRILToolBarControl;

class TRILGraphicView : public TRILView {
    Q_OBJECT
    Q_PROPERTY(QString FullPath READ GetFullPath WRITE SetFullPath)
    Q_PROPERTY(int Tools READ GetTools WRITE SetTools)
    Q_PROPERTY(int MouseEventFlags READ GetMouseEventFlags WRITE SetMouseEventFlags)

public:
    explicit TRILGraphicView(QWidget *Owner = nullptr);

    // Renames the bars and loads their state.
    void SetRILName(const QString &Value) override;
    QString GetFullPath() const { return FFullPath; }
    // An empty path is ignored; otherwise the bars' GraphicPath follows.
    void SetFullPath(const QString &Value);
    int GetTools() const { return FTools; }
    // 0 takes the popup menu off the paint box, anything else puts it on.
    void SetTools(int Value);
    int GetMouseEventFlags() const { return FMouseEventFlags & 7; }
    // With a tool bar, bits 1, 2 and 4 set its three click-event check marks.
    void SetMouseEventFlags(int Value);

    void RefreshView() override;
    // Draws the graphic of FullPath again as the engine holds it now, or
    // shows white when it is gone: an application's event may have made,
    // changed or removed it without drawing.
    void ShowCurrentGraphic();

    // Fetches the display list of Path and draws it: 0, -2 without a path,
    // else the engine's code (the picture stays as it was).
    int LoadGraphicImage(const QString &Path, bool IsFrame);
    // Sizes the back buffer to the client panel and asks the engine to draw
    // the graphic again.
    void ClientResize();
    void RenderImageToBitmap(int XOffset, int YBase, const ImageItem *Items, int H, int W);
    // The display list as an SVG file of Width x Height: 0, -2 without a
    // path, -1 when the file cannot be written (after a box saying so), else
    // the engine's code (no file).
    int ExportMetafile(const QString &Path, const QString &FileName, bool IsFrame, int Width,
                       int Height);
    // The shown graphic at the paint box's size, structure or frame.
    void ExportToFile(const QString &FileName);

    // Gestures (left button only; the key state is taken at the release).
    void GraphicMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Position);
    void GraphicMouseMove(Qt::KeyboardModifiers Shift, QPoint Position);
    void GraphicMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Position);
    // The event flags a click sends: the tool bar's check marks, else the
    // MouseEventFlags value.
    int ClickEventFlags() const;
    // "Toolbar" and "Sidebar" show or hide their bar.
    void PopupMenuClick(QAction *Item);
    // Runs the click macro for the last gesture, captured.
    void GraphicClick();

    // Fired with the view when a gesture ends; GraphicClick at first.
    std::function<void(TRILGraphicView *Sender)> OnMouseClickEvent;

    TRILToolBarControl *ToolBar = nullptr;
    TRILSideBarControl *SideBar = nullptr;
    QMenu *PopupMenu = nullptr;
    QWidget *ClientPanel = nullptr;
    QWidget *PaintBox = nullptr;
    QImage BackBuffer;
    // The last gesture, kept until the next one.
    ClickRecord Click;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void PaintBackBuffer();
    void DrawPolygonOutline(QPainter &Canvas) const;
    void ResizeForRequest(const QString &SizeField);
    void SetBarsGraphicPath(const QString &Path);
    void ShowPopupMenu(QWidget *Source, QPoint Position);
    void AddPolygonCorner(QPoint Position);
    void EndRubberBand(QPoint Position);
    void EndPolygon();
    // The pixels with their fractions of the paint box.
    QList<ClickPoint> ClickPoints(const QList<QPoint> &Pixels) const;
    void FireClick();

    QString FFullPath;
    int FTools = 0;
    int FMouseEventFlags = 0;
    QSize FLastClientSize{0, 0};
    // The gesture in progress.
    bool FDragging = false;
    QPoint FStart, FEnd;
    bool FPolygonMode = false;
    QList<QPoint> FCorners;
};
