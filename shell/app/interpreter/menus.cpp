// The menu kinds: a window's menu bar, a control's popup menu and the menu
// entries that fire an event macro or show, hide or flip a window.
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// A menu is owned by its PARENT but drawn inside nothing: a widget parent
// keeps it hidden, any other owner deletes it with itself.
void ownMenuWidget(QWidget *menu, QObject *owner)
{
    if (auto *widget = qobject_cast<QWidget *>(owner)) {
        menu->setParent(widget, menu->windowFlags());
        menu->hide();
    } else {
        QObject::connect(owner, &QObject::destroyed, menu, [menu] { delete menu; });
    }
}

// The controls that take a popup menu.
bool takesPopupMenu(TComponentKind kind)
{
    switch (kind) {
    case TComponentKind::TLABEL:
    case TComponentKind::TSPINEDIT:
    case TComponentKind::TBEVEL:
    case TComponentKind::TSCROLLBOX:
    case TComponentKind::TSPLITTER:
    case TComponentKind::TANIMATE:
        return false;
    default:
        return !IsNonVisualKind(kind);
    }
}

bool isMenuEntry(TComponentKind kind)
{
    return kind == TComponentKind::TMENUITEM || kind == TComponentKind::TSHOWMENUITEM ||
           kind == TComponentKind::TSHOWFORMMENUITEM || kind == TComponentKind::THIDEFORMMENUITEM ||
           kind == TComponentKind::TFLIPFORMMENUITEM;
}

// The menu's top level, or the parent entry's sub-entries (the entry gets a
// sub-menu with its first one); any other parent shows the entry nowhere.
void attachEntry(const KindBuild &build, QAction *entry)
{
    const TComponentKind parentKind = build.Host.Components()[build.ParentIndex].Kind;
    if (parentKind == TComponentKind::TMAINMENU || parentKind == TComponentKind::TPOPUPMENU) {
        static_cast<QWidget *>(build.Parent)->addAction(entry);
    } else if (isMenuEntry(parentKind)) {
        auto *parentEntry = static_cast<QAction *>(build.Parent);
        QMenu *subMenu = parentEntry->menu();
        if (!subMenu) {
            subMenu = new QMenu();
            ownMenuWidget(subMenu, parentEntry);
            parentEntry->setMenu(subMenu);
        }
        subMenu->addAction(entry);
    }
}

QAction *newEntry(const KindBuild &build)
{
    auto *entry = new QAction(build.Parent);
    entry->setObjectName(build.Name);
    const QString caption = DescText(build, "CAPTION");
    // "-" makes a separator, which keeps no caption: some styles draw the
    // text of one.
    entry->setSeparator(caption == u"-");
    if (!entry->isSeparator())
        entry->setText(caption);
    return entry;
}

void setHint(QAction *entry, const QString &hint)
{
    entry->setToolTip(hint);
    entry->setStatusTip(hint);
}

}  // namespace

void BuildMainMenu(KindBuild &Build)
{
    auto *bar = new QMenuBar();
    bar->setObjectName(Build.Name);
    ownMenuWidget(bar, Build.Parent);
    AppendComponent(Build, bar, 0);
    // A window keeps its bar in tabbed mode too, where it is a page.
    const TComponentKind parentKind = Build.Host.Components()[Build.ParentIndex].Kind;
    if (parentKind == TComponentKind::TFRAMEDFORM)
        static_cast<TScriptForm *>(Build.Parent)->SetMenu(bar);
    else if (parentKind == TComponentKind::TTABBEDFORM)
        static_cast<TScriptPage *>(Build.Parent)->SetMenu(bar);
}

void BuildPopupMenu(KindBuild &Build)
{
    auto *popup = new QMenu();
    popup->setObjectName(Build.Name);
    ownMenuWidget(popup, Build.Parent);
    AppendComponent(Build, popup, 0);
    auto *control = qobject_cast<QWidget *>(Build.Parent);
    if (!control || !takesPopupMenu(Build.Host.Components()[Build.ParentIndex].Kind))
        return;
    // A later popup menu of the control replaces the earlier one.
    QObject::disconnect(control, &QWidget::customContextMenuRequested, nullptr, nullptr);
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, popup,
                     [control, popup](const QPoint &at) { popup->popup(control->mapToGlobal(at)); });
}

void BuildMenuItem(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    QAction *entry = newEntry(Build);
    int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    setHint(entry, DescText(Build, "HINT"));
    if (Build.Kind == TComponentKind::TSHOWMENUITEM) {
        tag = Build.FormIndex;
        QObject::connect(entry, &QAction::triggered, host.EventReceiver(),
                         [&host, entry] { host.ShowFormButtonClick(entry); });
    } else {
        QObject::connect(entry, &QAction::triggered, host.EventReceiver(),
                         [&host, entry] { host.ScriptMenuItemClick(entry); });
    }
    AppendComponent(Build, entry, tag);
    attachEntry(Build, entry);
}

void BuildFormMenuItem(KindBuild &Build)
{
    using Handler = ComponentHandler;
    ScriptHost &host = Build.Host;
    QAction *entry = newEntry(Build);
    setHint(entry, DescText(Build, "HINT"));
    const Handler handler =
        Build.Kind == TComponentKind::TSHOWFORMMENUITEM   ? &ScriptHost::ShowFormMenuItemClick
        : Build.Kind == TComponentKind::THIDEFORMMENUITEM ? &ScriptHost::HideFormMenuItemClick
                                                          : &ScriptHost::FlipFormMenuItemClick;
    QObject::connect(entry, &QAction::triggered, host.EventReceiver(), [&host, entry, handler] { (host.*handler)(entry); });
    AppendComponent(Build, entry, Build.FormIndex);
    attachEntry(Build, entry);
}
