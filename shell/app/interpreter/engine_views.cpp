// The engine's views in an application window: console, graphic and grid.
// They register with the engine binding as they are made, so engine output
// reaches a console here like the main one; they are never mirrored in /ui.
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "interpreter/kind_builders.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

// TRILCOMMANDVIEW and TRILGRIDVIEW.
void BuildEngineView(KindBuild &Build)
{
    QWidget *area = ClientArea(Build.Parent);
    TRILView *view = Build.Kind == TComponentKind::TRILCOMMANDVIEW
                         ? static_cast<TRILView *>(new TRILCommandView(area))
                         : new TRILGridView(area);
    view->setObjectName(Build.Name);
    const ControlHead head = ReadControlHead(Build, view);
    if (Build.Kind == TComponentKind::TRILGRIDVIEW)
        static_cast<TRILGridView *>(view)->SetFolder(DescText(Build, "FOLDER"));
    view->SetRILName(Build.Name);
    view->setToolTip(DescText(Build, "HINT"));
    FinishControl(Build, view, head);
}

void BuildGraphicView(KindBuild &Build)
{
    // The core's flag decides whether a view gets its tool bar and side
    // bar; graphic windows the engine opens later always get them.
    TRILCore *core = &Build.Host.Core();
    core->SetTools(DescBool(Build, "TOOLS", "False"));
    auto *view = new TRILGraphicView(ClientArea(Build.Parent));
    core->SetTools(true);
    view->setObjectName(Build.Name);
    const ControlHead head{DescBool(Build, "EVENT", "False") ? 1 : 0,
                           GetDescAlign(Build.Line, QStringLiteral("ALIGN"), QStringLiteral("alNone"))};
    view->move(DescInt(Build, "LEFT", "0"), DescInt(Build, "TOP", "0"));
    view->SetRILName(Build.Name);
    view->SetFullPath(QStringLiteral("/ui/") + Build.Name);
    view->resize(DescInt(Build, "WIDTH", "0"), DescInt(Build, "HEIGHT", "0"));
    view->setToolTip(DescText(Build, "HINT"));
    view->SetMouseEventFlags(DescInt(Build, "FLAGS", "7"));
    ScriptHost &host = Build.Host;
    view->OnMouseClickEvent = [&host](TRILGraphicView *Sender) { host.ScriptGraphicViewClick(Sender); };
    FinishControl(Build, view, head);
}
