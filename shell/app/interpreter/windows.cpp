// TFORM, TTABBEDFORM and TFRAMEDFORM: a top-level window or a page of the
// main window's page control, and its entry in the main window's menu.
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"
#include "settings/form_settings.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace {

const Qt::WindowStates windowStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};

void addMenuEntry(KindBuild &build)
{
    ScriptHost &host = build.Host;
    QMenu *menu = DescBool(build, "TOOLMENU", "False") ? host.WindowsMenu(true) : host.WindowsMenu(false);
    auto *entry = new QAction(DescText(build, "CAPTION"), menu);
    entry->setObjectName(build.Name);
    entry->setToolTip(DescText(build, "HINT"));
    entry->setStatusTip(entry->toolTip());
    QObject::connect(entry, &QAction::triggered, host.EventReceiver(), [&host, entry] { host.FormsMenuItemClick(entry); });
    menu->addAction(entry);
}

}  // namespace

void BuildFramedForm(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *form = new TScriptForm();
    form->setObjectName(Build.Name);
    const int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    const TWindowState state =
        GetDescWindowState(Build.Line, QStringLiteral("WINDOWSTATE"), QStringLiteral("wsNormal"));
    SetFormPosition(form,
                    GetDescPosition(Build.Line, QStringLiteral("POSITION"), QStringLiteral("poDesigned")));
    // With no menu bar yet the window's size is its client size.
    PlaceForm(form, QRect(DescInt(Build, "LEFT", "0"), DescInt(Build, "TOP", "0"),
                          DescInt(Build, "WIDTH", "640"), DescInt(Build, "HEIGHT", "480")));
    form->setWindowState(windowStates[int(state)]);
    form->setWindowTitle(DescText(Build, "CAPTION"));
    form->setToolTip(DescText(Build, "HINT"));
    if (DescBool(Build, "SAVESETTINGS", "False")) {
        host.LoadFormSettings(Build.Name, form, true);
        host.KeepSettingsOf(form);
    }
    if (host.FontSize() > 0 && form->font().pointSize() != host.FontSize()) {
        QFont sized = form->font();
        sized.setPointSize(host.FontSize());
        form->setFont(sized);
    }
    QObject::connect(form, &TScriptForm::FormShow, host.EventReceiver(), [&host, form] { host.ScriptFormShow(form); });
    QObject::connect(form, &TScriptForm::FormHide, host.EventReceiver(), [&host, form] { host.ScriptFormHide(form); });
    // Listed before it shows, so the show handler finds it.
    AppendComponent(Build, form, tag);
    form->setVisible(DescBool(Build, "VISIBLE", "True"));
    addMenuEntry(Build);
}

void BuildTabbedForm(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *page = new TScriptPage();
    page->setObjectName(Build.Name);
    const int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    page->setGeometry(DescInt(Build, "LEFT", "0"), DescInt(Build, "TOP", "0"), DescInt(Build, "WIDTH", "0"),
                      DescInt(Build, "HEIGHT", "0"));
    const QString caption = DescText(Build, "CAPTION");
    page->setToolTip(DescText(Build, "HINT"));
    QObject::connect(page, &TScriptPage::FormShow, host.EventReceiver(), [&host, page] { host.ScriptFormShow(page); });
    QObject::connect(page, &TScriptPage::FormHide, host.EventReceiver(), [&host, page] { host.ScriptFormHide(page); });
    const bool visible = DescBool(Build, "VISIBLE", "True");
    AppendComponent(Build, page, tag);
    const int index = host.PageControl()->addTab(page, caption);
    host.PageControl()->setTabVisible(index, visible);
    addMenuEntry(Build);
}

void BuildForm(KindBuild &Build)
{
    // Listed as what it became, so a handler tells a page from a window.
    if (Build.Host.Tabbed()) {
        Build.Kind = TComponentKind::TTABBEDFORM;
        BuildTabbedForm(Build);
    } else {
        Build.Kind = TComponentKind::TFRAMEDFORM;
        BuildFramedForm(Build);
    }
}

void ShowScriptWindow(ScriptHost &Host, int Index)
{
    auto *widget = qobject_cast<QWidget *>(Host.Components().At(Index));
    if (!widget)
        return;
    int page = -1;
    if (QTabWidget *pages = PageControlOf(widget, page)) {
        pages->setTabVisible(page, true);
        if (pages == Host.PageControl())
            pages->setCurrentIndex(page);
        return;
    }
    widget->show();
    widget->raise();
    if (widget->isWindow())
        widget->activateWindow();
}

void HideScriptWindow(ScriptHost &Host, int Index)
{
    auto *widget = qobject_cast<QWidget *>(Host.Components().At(Index));
    if (!widget)
        return;
    int page = -1;
    if (QTabWidget *pages = PageControlOf(widget, page))
        pages->setTabVisible(page, false);
    else
        widget->hide();
}
