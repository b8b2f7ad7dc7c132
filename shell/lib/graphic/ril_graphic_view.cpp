/*
 * Shows one engine graphic by rendering its display list into an off-screen image, which paint
 * events copy to the paint box. One event filter on the client panel and the paint box drives the
 * rest: a panel resize refits the image and asks for new draws, and mouse events go to the gesture
 * methods. LoadGraphicImage replaces the picture; ExportMetafile fetches a list the same way but
 * writes a file and leaves the image alone. FRILName serves size requests and resizes, FFullPath
 * redraws on demand and exports.
 */
#include "graphic/ril_graphic_view.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/graphic_lookup.h"
#include "graphic/item_renderer.h"
#include "graphic/ril_form.h"
#include "graphic/svg_export.h"
#include "protocol/graphic_state.h"
#include "sidebar/ril_side_bar_control.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The back buffer grows and shrinks in steps of 100 pixels, so small resizes
// keep it: the smallest multiple of 100 above n.
int BackBufferSide(int n)
{
    // 250 gives 300, and so does an exact 200; from 100000 on the side is a fixed 100.
    return n >= 100000 ? 100 : (n / 100 + 1) * 100;
}

QAction *addBarItem(QMenu *menu, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setCheckable(true);
    return item;
}

}  // namespace

TRILGraphicView::TRILGraphicView(QWidget *Owner) : TRILView(Owner)
{
    FViewKind = GraphicView;
    if (GraphicFontSize > 0) {
        QFont viewFont = font();
        viewFont.setPointSize(GraphicFontSize);
        setFont(viewFont);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    if (ToolsFlag) {
        ToolBar = new TRILToolBarControl(this);
        ToolBar->setFixedHeight(32);
        ToolBar->hide();
        ToolBar->OnExportMetafile = [this](const QString &FileName) { ExportToFile(FileName); };
        column->addWidget(ToolBar);
        // The side bar fixes its own width: its panel and a scroll bar.
        SideBar = new TRILSideBarControl(this);
        SideBar->hide();
        row->addWidget(SideBar);
    }
    column->addLayout(row, 1);

    // Both entries are made even when the bars are not; PopupMenuClick copes with a null bar.
    PopupMenu = new QMenu(this);
    addBarItem(PopupMenu, QStringLiteral("Toolbar"));
    addBarItem(PopupMenu, QStringLiteral("Sidebar"));
    PopupMenu->addSeparator();
    connect(PopupMenu, &QMenu::triggered, this, &TRILGraphicView::PopupMenuClick);
    for (TRILControl *bar : {static_cast<TRILControl *>(ToolBar), static_cast<TRILControl *>(SideBar)}) {
        if (!bar)
            continue;
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](QPoint Position) { ShowPopupMenu(bar, Position); });
    }

    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    ClientPanel = panel;
    row->addWidget(ClientPanel, 1);
    auto *panelLayout = new QVBoxLayout(ClientPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox = new QWidget(ClientPanel);
    // The filter reads both widgets: it is installed once they exist (the
    // panel hears of its new child while the paint box is being made).
    ClientPanel->installEventFilter(this);
    PaintBox->installEventFilter(this);
    connect(PaintBox, &QWidget::customContextMenuRequested, this,
            [this](QPoint Position) { ShowPopupMenu(PaintBox, Position); });
    panelLayout->addWidget(PaintBox);
    // SetTools uses PaintBox, so it can run only after the paint box has been made.
    SetTools(ToolsFlag ? 1 : 0);

    // A valid image from the start gives PaintBackBuffer something to copy. No side from
    // BackBufferSide is 1, so the first effective ClientResize replaces it.
    BackBuffer = QImage(1, 1, QImage::Format_RGB32);
    BackBuffer.fill(Qt::white);
    OnMouseClickEvent = [](TRILGraphicView *Sender) { Sender->GraphicClick(); };
}

void TRILGraphicView::SetRILName(const QString &Value)
{
    // ClientResize does nothing until this name is set. Below, both bars get the name before
    // either loads its state.
    FRILName = Value;
    if (ToolBar)
        ToolBar->SetRILName(Value);
    if (SideBar)
        SideBar->SetRILName(Value);
    if (ToolBar)
        ToolBar->LoadGraphicState(Value);
    if (SideBar)
        SideBar->LoadNodeAxes();
}

void TRILGraphicView::SetFullPath(const QString &Value)
{
    if (Value.isEmpty())
        return;
    FFullPath = Value;
    SetBarsGraphicPath(Value);
}

void TRILGraphicView::SetBarsGraphicPath(const QString &Path)
{
    if (ToolBar)
        ToolBar->GraphicPath = Path;
    if (SideBar)
        SideBar->GraphicPath = Path;
}

void TRILGraphicView::SetTools(int Value)
{
    FTools = Value != 0 ? 1 : 0;
    // CustomContextMenu makes the paint box emit the signal that the constructor ties to
    // ShowPopupMenu; PreventContextMenu leaves a right click a plain mouse event.
    PaintBox->setContextMenuPolicy(FTools ? Qt::CustomContextMenu : Qt::PreventContextMenu);
}

void TRILGraphicView::SetMouseEventFlags(int Value)
{
    FMouseEventFlags = Value;
    if (!ToolBar)
        return;
    // A value of 5 checks the first and third marks and clears the second. With a tool bar,
    // ClickEventFlags reads these marks and not the stored value.
    ToolBar->MESystemItem->setChecked(Value & 1);
    ToolBar->MEUserSystemItem->setChecked(Value & 2);
    ToolBar->MEWindowSpecificItem->setChecked(Value & 4);
}

void TRILGraphicView::RefreshView()
{
    PaintBox->update();
}

void TRILGraphicView::ShowCurrentGraphic()
{
    if (FFullPath.isEmpty())
        return;
    // The engine's draw comes back through the update callback, which
    // reloads every view that shows the graphic.
    if (FindGraphic(&EngineRoot, FFullPath) != GraphicKind::None) {
        DrawGraphic(FFullPath);
        return;
    }
    // For a missing graphic no draw is asked for, so the old picture has to be wiped here.
    QPainter(&BackBuffer).fillRect(BackBuffer.rect(), Qt::white);
    RefreshView();
}

void TRILGraphicView::ShowPopupMenu(QWidget *Source, QPoint Position)
{
    // Position is relative to Source, while popup wants screen coordinates. The call returns at
    // once; the choice arrives in PopupMenuClick.
    PopupMenu->popup(Source->mapToGlobal(Position));
}

void TRILGraphicView::PopupMenuClick(QAction *Item)
{
    // An ampersand marks the shortcut letter of a caption. Without it "&Sidebar" and "Side&bar"
    // both compare equal to "Sidebar".
    QString caption = Item->text();
    if (const qsizetype ampersand = caption.indexOf(u'&'); ampersand >= 0)
        caption.remove(ampersand, 1);
    QWidget *bar = nullptr;
    if (caption == QStringLiteral("Toolbar"))
        bar = ToolBar;
    else if (caption == QStringLiteral("Sidebar"))
        bar = SideBar;
    else
        return;
    // isHidden tells whether the bar itself was hidden, whatever the state of its parents, so the
    // toggle also works while the view is not on screen.
    if (bar)
        bar->setHidden(!bar->isHidden());
    // A checkable item flips its own mark when clicked. Setting it from the bar keeps the two in
    // step, and without a bar the mark goes off again.
    Item->setChecked(bar && !bar->isHidden());
}

bool TRILGraphicView::eventFilter(QObject *Watched, QEvent *Event)
{
    // Returning false lets the panel go on to handle its own resize.
    if (Watched == ClientPanel && Event->type() == QEvent::Resize) {
        ClientResize();
        return false;
    }
    if (Watched != PaintBox)
        return false;
    switch (Event->type()) {
    case QEvent::Paint:
        // Qt lets a widget be painted only while its paint event is being delivered, so this is
        // the place to call PaintBackBuffer. Returning true ends the event here.
        PaintBackBuffer();
        return true;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(Event);
        GraphicMouseDown(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(Event);
        GraphicMouseMove(mouse->modifiers(), mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(Event);
        GraphicMouseUp(mouse->button(), mouse->modifiers(), mouse->position().toPoint());
        return true;
    }
    default:
        return false;
    }
}

void TRILGraphicView::PaintBackBuffer()
{
    QPainter canvas(PaintBox);
    canvas.drawImage(QPoint(0, 0), BackBuffer, QRect(QPoint(0, 0), PaintBox->size()));
    // The outline and the rubber band go onto the widget, not into BackBuffer, so a moving drag
    // needs only a repaint and leaves no marks in the picture.
    DrawPolygonOutline(canvas);
    if (FDragging) {
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        // A drag may run up or left; normalized gives the rectangle a positive width and height.
        canvas.drawRect(QRect(FStart, FEnd).normalized());
    }
}

void TRILGraphicView::ClientResize()
{
    // Returning before the size is recorded means that a resize without a name does not count: the
    // next one after naming still does its work, even at the same size.
    if (FRILName.isEmpty() || ClientPanel->size() == FLastClientSize)
        return;
    // Recorded before the redraws are asked for, so a nested call at this size returns at once.
    FLastClientSize = ClientPanel->size();
    const QSize side(BackBufferSide(FLastClientSize.width()), BackBufferSide(FLastClientSize.height()));
    // Going from 220 to 280 pixels wide keeps a 300 pixel buffer. The redraws below run all the
    // same, because the picture scales with the paint box.
    if (side != BackBuffer.size()) {
        QImage resized(side, QImage::Format_RGB32);
        // When the allocation fails the old buffer stays in use.
        if (resized.isNull()) {
            ShowMessageBox(QStringLiteral("WARNING"),
                           QStringLiteral("Backbuffer bitmap allocate error: system has probably run out of memory"));
        } else {
            resized.fill(Qt::white);
            BackBuffer = resized;
        }
    }
    RedrawIfExists(FRILName);
    RedrawIfExists(QStringLiteral("/ui/") + FRILName);
}

void TRILGraphicView::ResizeForRequest(const QString &SizeField)
{
    int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
    void *values = nullptr;
    const QByteArray name = SizeField.toUtf8();
    // A float field of that name is also handed out (with -118): only an
    // integer field of two values or more is a size.
    if (Engine().RIL_get_item(&EngineRoot, name.constData(), &type, &usage, &count, &values) != 0 ||
        count < 2 || !values)
        return;
    const auto *wanted = static_cast<const int32_t *>(values);
    if (wanted[0] <= 0 || wanted[1] <= 0)
        return;
    // The size asked for is the paint box's, so what surrounds it is added back: a view 640 wide
    // around a paint box of 600, asked for 500, becomes 640 - 600 + 500 = 540.
    const QSize outer(width() - PaintBox->width() + wanted[0], height() - PaintBox->height() + wanted[1]);
    auto *form = qobject_cast<TRILForm *>(parentWidget());
    if (form && form->Tag == -1) {
        form->resize(outer);
        return;
    }
    // No longer stretched by its parent: the view keeps the size asked for.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->removeWidget(this);
    resize(outer);
}

int TRILGraphicView::LoadGraphicImage(const QString &Path, bool IsFrame)
{
    // Size requests come before the paint box is measured below, so the picture is drawn for the
    // new size. They are looked up even when Path is empty, and the /ui/ field, read last, wins
    // over the other.
    ResizeForRequest(FRILName + QStringLiteral("_size"));
    ResizeForRequest(QStringLiteral("/ui/") + FRILName + QStringLiteral("_size"));
    if (Path.isEmpty())
        return -2;
    const ImageItem *items = nullptr;
    if (const int rc = FetchDisplayList(Path, IsFrame, &items); rc != 0)
        return rc;
    const int w = PaintBox->width(), h = PaintBox->height();
    // The buffer may be larger than the paint box; only the visible part is cleared. The temporary
    // painter ends with this statement, which RenderImageToBitmap needs: an image takes one active
    // painter at a time.
    QPainter(&BackBuffer).fillRect(0, 0, w, h, Qt::white);
    // A YBase of h puts y = 0 at the bottom: with h = 400, y = 0.25 lands on row 400 - 100 = 300.
    RenderImageToBitmap(0, h, items, h, w);
    RefreshView();
    return 0;
}

void TRILGraphicView::RenderImageToBitmap(int XOffset, int YBase, const ImageItem *Items, int H, int W)
{
    QPainter canvas(&BackBuffer);
    RenderImageToCanvas(canvas, XOffset, YBase, Items, H, W, CanvasKind::BackBuffer);
}

int TRILGraphicView::ExportMetafile(const QString &Path, const QString &FileName, bool IsFrame,
                                    int Width, int Height)
{
    if (Path.isEmpty())
        return -2;
    const ImageItem *items = nullptr;
    if (const int rc = FetchDisplayList(Path, IsFrame, &items); rc != 0)
        return rc;
    if (!WriteSvgMetafile(FileName, items, Width, Height)) {
        ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Cannot write the metafile %1.").arg(FileName));
        return -1;
    }
    return 0;
}

void TRILGraphicView::ExportToFile(const QString &FileName)
{
    // Looked up at each export, since the path alone does not tell the kind; whatever is not a
    // frame is fetched with the flag off.
    const bool isFrame = FindGraphic(&EngineRoot, FFullPath) == GraphicKind::Frame;
    ExportMetafile(FFullPath, FileName, isFrame, PaintBox->width(), PaintBox->height());
}
