/*
 * Answers the engine's requests for pictures: a name is looked up, its display list is built in
 * the engine, then the views that show it reload. Show requests go through showGraphic, which
 * opens a window for each one it accepts; updates go through RefreshGraphicViews, which opens one
 * only when no view shows the name. Both work on the shared ViewList, and OpeningGraphicWindow
 * keeps a second window from opening while one is being made. The list has to be built before a
 * view loads it.
 */
#include "host/host_callbacks.h"

#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/graphic_lookup.h"
#include "core/invariants.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/engine_host.h"
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "sidebar/ril_side_bar_control.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>

namespace {

void showBuildError(const char *what, const QString &name, int code)
{
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("%1 %2 has an error %3.").arg(QLatin1String(what), name).arg(code));
}

// Asks the engine to build the display list of Name: a frame as a frame, a
// structure in net view when it is over a map or a data frame, else in vec
// view. A failed build is reported and the last list stays.
GraphicKind BuildDisplayList(root_handle Root, const QString &Name)
{
    const graphic_header *header = nullptr;
    const GraphicKind kind = FindGraphic(Root, Name, &header);
    const QByteArray name = Name.toUtf8();
    if (kind == GraphicKind::Frame) {
        if (const int rc = Engine().RIL_set_grpfrm_lowlevelimg(Root, name.constData()); rc != 0)
            showBuildError("Frame", Name, rc);
    } else if (kind == GraphicKind::Structure) {
        // A missing header counts as vec; only a header in net mode asks for net.
        const bool vec = !header || header->view_mode != GRAPHIC_VIEW_NET;
        if (const int rc = Engine().RIL_set_graphic_lowlevelimg(Root, name.constData(), vec ? "vec" : "net");
            rc != 0)
            showBuildError(vec ? "Vecgraph" : "Netgraph", Name, rc);
    }
    // The kind goes back even after a failed build, so callers still open or reload.
    return kind;
}

// The graphic views among the first Count entries of ViewList; a view freed
// while others reload drops out.
QList<QPointer<TRILGraphicView>> graphicViews(qsizetype Count)
{
    // Guarded copies, since ViewList may change during reloads; Count may exceed the list and is
    // cut at its end.
    QList<QPointer<TRILGraphicView>> views;
    for (qsizetype i = 0; i < Count && i < ViewList.size(); i++)
        if (ViewList[i]->ViewKind() == TRILView::GraphicView)
            views.append(static_cast<TRILGraphicView *>(ViewList[i]));
    return views;
}

bool showsByName(const TRILGraphicView &View, const QString &Name)
{
    // A view named a.grp answers to a.grp and to /ui/a.grp.
    return Name == View.GetRILName() || Name == QStringLiteral("/ui/") + View.GetRILName();
}

void reloadView(TRILGraphicView &View, const QString &Name, GraphicKind Kind)
{
    // Only a graphic the engine has is painted: callers looked it up first.
    SHELL_ASSERT(Kind != GraphicKind::None);
    View.LoadGraphicImage(Name, Kind == GraphicKind::Frame);
    View.SetFullPath(Name);
    if (View.SideBar)
        View.SideBar->RefreshLists();
}

void centreOnScreen(QWidget &Window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect place(QPoint(0, 0), Window.size());
    // A 580 x 540 window on a free area of 1920 x 1040 at the origin lands near (670, 250).
    place.moveCenter(screen->availableGeometry().center());
    Window.move(place.topLeft());
}

TRILGraphicView *openGraphicWindow(const QString &Path)
{
    auto *form = new TRILForm();
    form->Tag = -1;
    if (CoreInstance)
        CoreInstance->OwnGraphicWindow(form);
    form->resize(580, 540);
    // Centring reads the window's size, so the resize comes first.
    centreOnScreen(*form);
    auto *view = new TRILGraphicView(form);
    form->layout()->addWidget(view);
    view->SetRILName(Path);
    view->SetFullPath(Path);
    if (view->ToolBar)
        view->ToolBar->LoadGraphicState(Path);
    if (view->SideBar)
        view->SideBar->LoadNodeAxes();
    form->setWindowTitle(Path);
    form->show();
    return view;
}

int showGraphic(root_handle Root, const QString &Path, int Hidden)
{
    // Making the window can run commands that ask for a picture again; such a request is dropped
    // and answered with 0.
    if (OpeningGraphicWindow)
        return 0;
    const GraphicKind kind = BuildDisplayList(Root, Path);
    if (kind == GraphicKind::None)
        return -1;
    // Counted before the window opens, so n + 1 below covers the older entries and one more: with
    // 2 views before, entries 0 to 2.
    const qsizetype n = ViewList.size();
    OpeningGraphicWindow = true;
    QPointer<TRILGraphicView> view = openGraphicWindow(Path);
    OpeningGraphicWindow = false;
    // PreventContextMenu also sends right clicks to the paint box as plain mouse events.
    if (view && Hidden != 0)
        view->PaintBox->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const QPointer<TRILGraphicView> &shown : graphicViews(n + 1))
        if (shown && showsByName(*shown, Path))
            reloadView(*shown, Path, kind);
    return 0;
}

}  // namespace

int ShowGraphicCallback(root_handle Root, const char *Path, int, int, int, int, const char *,
                        const char *, int Hidden)
{
    if (!Path)
        return 0;
    // A copy first: the engine's text goes with the commands the window runs.
    return showGraphic(Root, QString::fromUtf8(Path), Hidden);
}

int ShowFuzzyGraphicCallback(root_handle Root, const char *Name)
{
    if (!Name)
        return 0;
    // /a/b becomes a/b.grp, while x.grp stays as it is; the test accepts .grp anywhere in the
    // name.
    QString name = QString::fromUtf8(Name);
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    if (!name.contains(QStringLiteral(".grp")))
        name += QStringLiteral(".grp");
    // The result is dropped, so an unknown name still answers 0.
    showGraphic(Root, name, 0);
    return 0;
}

int UpdateGraphicCallback(root_handle Root, const char *Name)
{
    RefreshGraphicViews(Root, Name, 0, 0, 0, 0, nullptr, nullptr, 0);
    return 0;
}

void MacroCallback() {}

int RefreshGraphicViews(root_handle Root, const char *Name, int, int, int, int, const char *,
                        const char *, int)
{
    if (!Name)
        return 0;
    // "draw" passes a name as typed; the views hold absolute ones.
    const QString name = ResolveEnginePath(QString::fromUtf8(Name));
    const GraphicKind kind = BuildDisplayList(Root, name);
    if (kind == GraphicKind::None)
        return -1;
    const QList<QPointer<TRILGraphicView>> views = graphicViews(ViewList.size());
    // Besides the name, the full path stored by the last reload counts as a match.
    const auto shows = [&name](const TRILGraphicView &view) {
        return showsByName(view, name) || name == view.GetFullPath();
    };
    if (std::none_of(views.begin(), views.end(),
                     [&](const QPointer<TRILGraphicView> &view) { return view && shows(*view); })) {
        // showGraphic builds the list a second time and does its own reloading.
        showGraphic(Root, name, 0);
        return 0;
    }
    for (const QPointer<TRILGraphicView> &view : views)
        if (view && shows(*view))
            reloadView(*view, name, kind);
    return 0;
}
