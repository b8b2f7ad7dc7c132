// The containers and decorations: group box, scroll box, bevel, splitter,
// page control and its pages, panel and handle panel. None but the pages
// has a handler; a handle panel tells the engine where it stands.
#include "interpreter/kind_builders.h"
#include "interpreter/script_bevel.h"
#include "interpreter/script_page.h"
#include "interpreter/script_panel.h"
#include "interpreter/script_scroll_box.h"
#include "interpreter/script_splitter.h"
#include "protocol/entry_writes.h"
#include "protocol/name_space.h"

#include <QGroupBox>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The panels' keys after their fixed Tag: they read no EVENT.
TScriptPanel *newPanel(const KindBuild &build)
{
    auto *panel = NewControl<TScriptPanel>(build);
    const TAlign align = GetDescAlign(build.Line, QStringLiteral("ALIGN"), QStringLiteral("alNone"));
    panel->setGeometry(DescInt(build, "LEFT", "0"), DescInt(build, "TOP", "0"), DescInt(build, "WIDTH", "0"),
                       DescInt(build, "HEIGHT", "0"));
    panel->SetCaption(DescText(build, "CAPTION"));
    panel->setToolTip(DescText(build, "HINT"));
    panel->SetAlignment(DescHorizontal(build, "taCenter"));
    panel->SetBevels(GetDescBevelCut(build.Line, QStringLiteral("BEVELINNER"), QStringLiteral("bvNone")),
                     GetDescBevelCut(build.Line, QStringLiteral("BEVELOUTER"), QStringLiteral("bvNone")),
                     DescInt(build, "BEVELWIDTH", "1"));
    AlignControl(panel, align);
    panel->show();
    return panel;
}

// One field of a handle panel's frame; numbers go out unsigned.
void frameField(const QString &name, const char *field, quint32 value)
{
    MakeIntField(QStringLiteral("/ui/%1.%2").arg(name, QLatin1String(field)), 1, value);
}

}  // namespace

void BuildGroupBox(KindBuild &Build)
{
    auto *group = NewControl<QGroupBox>(Build);
    const ControlHead head = ReadControlHead(Build, group);
    group->setTitle(DescText(Build, "CAPTION"));
    group->setToolTip(DescText(Build, "HINT"));
    FinishControl(Build, group, head);
}

void BuildScrollBox(KindBuild &Build)
{
    auto *box = NewControl<TScriptScrollBox>(Build);
    const ControlHead head = ReadControlHead(Build, box);
    box->setToolTip(DescText(Build, "HINT"));
    FinishControl(Build, box, head);
}

void BuildBevel(KindBuild &Build)
{
    auto *bevel = NewControl<TScriptBevel>(Build);
    const ControlHead head = ReadControlHead(Build, bevel);
    bevel->setToolTip(DescText(Build, "HINT"));
    bevel->Shape = GetDescBevelShape(Build.Line, QStringLiteral("SHAPE"), QStringLiteral("bsBox"));
    bevel->Style = GetDescBevelStyle(Build.Line, QStringLiteral("STYLE"), QStringLiteral("bsLowered"));
    FinishControl(Build, bevel, head);
}

void BuildSplitter(KindBuild &Build)
{
    auto *splitter = NewControl<TScriptSplitter>(Build);
    const ControlHead head = ReadControlHead(Build, splitter, "5");
    splitter->SetAlign(head.Align);
    splitter->setToolTip(DescText(Build, "HINT"));
    splitter->AutoSnap = DescBool(Build, "AUTOSNAP", "True");
    splitter->Beveled = DescBool(Build, "BEVELED", "False");
    splitter->MinSize = DescInt(Build, "MINSIZE", "30");
    splitter->ResizeStyle =
        GetDescResizeStyle(Build.Line, QStringLiteral("RESIZESTYLE"), QStringLiteral("rsPattern"));
    FinishControl(Build, splitter, head);
}

void BuildPageControl(KindBuild &Build)
{
    auto *pages = NewControl<QTabWidget>(Build);
    const ControlHead head = ReadControlHead(Build, pages);
    pages->setToolTip(DescText(Build, "HINT"));
    // Without pages yet this selects nothing.
    pages->setCurrentIndex(DescInt(Build, "ACTIVEPAGEINDEX", "0"));
    const TTabStyle style = GetDescTabStyle(Build.Line, QStringLiteral("STYLE"), QStringLiteral("tsTabs"));
    SetTabStyle(pages->tabBar(), style);
    pages->tabBar()->setHidden(style == TTabStyle::tsNoTabs);
    FinishControl(Build, pages, head);
}

void BuildTabSheet(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *sheet = new TScriptPage();
    sheet->setObjectName(Build.Name);
    const int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    const QString caption = DescText(Build, "CAPTION");
    sheet->setToolTip(DescText(Build, "HINT"));
    QObject::connect(sheet, &TScriptPage::FormShow, host.EventReceiver(), [&host, sheet] { host.ScriptFormShow(sheet); });
    QObject::connect(sheet, &TScriptPage::FormHide, host.EventReceiver(), [&host, sheet] { host.ScriptFormHide(sheet); });
    // Listed first, so the show handler finds it when the page control
    // shows it as its current page.
    AppendComponent(Build, sheet, tag);
    static_cast<QTabWidget *>(Build.Parent)->addTab(sheet, caption);
}

void BuildPanel(KindBuild &Build)
{
    TScriptPanel *panel = newPanel(Build);
    AppendComponent(Build, panel, 0);
}

void BuildHandlePanel(KindBuild &Build)
{
    TScriptPanel *panel = newPanel(Build);
    // The frame holds the place after the alignment has placed the panel.
    if (auto *layout = panel->parentWidget()->layout())
        layout->activate();
    const QString &name = Build.Name;
    RemoveIfExists(QStringLiteral("/ui/") + name, LineRun::Echoed);
    // The low 32 bits of the native handle; asking for it makes the panel a
    // native window.
    frameField(name, "handle", quint32(panel->winId()));
    frameField(name, "left", panel->x());
    frameField(name, "top", panel->y());
    frameField(name, "width", panel->width());
    frameField(name, "height", panel->height());
    AppendComponent(Build, panel, 1);
}
