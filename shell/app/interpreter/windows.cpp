// TFORM, TTABBEDFORM and TFRAMEDFORM: a top-level window or a page of the
// main window's page control, and its entry in the main window's menu.
#include "forms/main_form.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"
#include "settings/form_settings.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>

namespace {

// Indexed by the integer value of TWindowState, so the order here must match that enum.
const Qt::WindowStates windowStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};

// The entry belongs to its menu and carries the form's name as object name; a click hands the
// entry itself to the main form.
void addMenuEntry(KindBuild &build)
{
    TMainForm &main = build.Main;
    QMenu *menu = DescBool(build, "TOOLMENU", "False") ? main.Tools1 : main.Forms1;
    auto *entry = new QAction(DescText(build, "CAPTION"), menu);
    entry->setObjectName(build.Name);
    entry->setToolTip(DescText(build, "HINT"));
    entry->setStatusTip(entry->toolTip());
    QObject::connect(entry, &QAction::triggered, &main, [&main, entry] { main.FormsMenuItemClick(entry); });
    menu->addAction(entry);
}

}  // namespace

void BuildFramedForm(KindBuild &Build)
{
    TMainForm &main = Build.Main;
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
        // Comes after the described position, size and state, so whatever it loads wins over them.
        main.LoadFormSettings(Build.Name, form, true);
        main.KeepSettingsOf(form);
    }
    // A size of 0 or less leaves the font alone. Only the point size changes; family and style
    // stay as they were.
    if (main.FFontSize > 0 && form->font().pointSize() != main.FFontSize) {
        QFont sized = form->font();
        sized.setPointSize(main.FFontSize);
        form->setFont(sized);
    }
    QObject::connect(form, &TScriptForm::FormShow, &main, [&main, form] { main.ScriptFormShow(form); });
    QObject::connect(form, &TScriptForm::FormHide, &main, [&main, form] { main.ScriptFormHide(form); });
    // Listed before it shows, so the show handler finds it.
    AppendComponent(Build, form, tag);
    // Showing sends the show event at once, so the FormShow handler connected above runs inside
    // this call.
    form->setVisible(DescBool(Build, "VISIBLE", "True"));
    addMenuEntry(Build);
}

void BuildTabbedForm(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *page = new TScriptPage();
    page->setObjectName(Build.Name);
    const int tag = DescBool(Build, "EVENT", "False") ? 1 : 0;
    page->setGeometry(DescInt(Build, "LEFT", "0"), DescInt(Build, "TOP", "0"), DescInt(Build, "WIDTH", "0"),
                      DescInt(Build, "HEIGHT", "0"));
    const QString caption = DescText(Build, "CAPTION");
    page->setToolTip(DescText(Build, "HINT"));
    QObject::connect(page, &TScriptPage::FormShow, &main, [&main, page] { main.ScriptFormShow(page); });
    QObject::connect(page, &TScriptPage::FormHide, &main, [&main, page] { main.ScriptFormHide(page); });
    const bool visible = DescBool(Build, "VISIBLE", "True");
    // Listed before addTab, because the first page added to an empty page control becomes current
    // and may report its show at once.
    AppendComponent(Build, page, tag);
    const int index = main.FPageControl->addTab(page, caption);
    main.FPageControl->setTabVisible(index, visible);
    addMenuEntry(Build);
}

void BuildForm(KindBuild &Build)
{
    // Listed as what it became, so a handler tells a page from a window.
    if (Build.Main.FTabbed) {
        // Set before the builder runs, which passes Build on to AppendComponent.
        Build.Kind = TComponentKind::TTABBEDFORM;
        BuildTabbedForm(Build);
    } else {
        Build.Kind = TComponentKind::TFRAMEDFORM;
        BuildFramedForm(Build);
    }
}

// Walks up from Page, since a QTabWidget holds its pages in an inner stacked widget and is not
// their direct parent. Only the nearest tab widget counts: for a control placed deeper on a page
// indexOf gives -1 and the result is null, so the callers treat it as an ordinary widget.
QTabWidget *PageControlOf(QWidget *Page, int &Index)
{
    for (QWidget *up = Page->parentWidget(); up; up = up->parentWidget())
        if (auto *pages = qobject_cast<QTabWidget *>(up)) {
            Index = pages->indexOf(Page);
            return Index >= 0 ? pages : nullptr;
        }
    return nullptr;
}

void ShowScriptWindow(TMainForm &Main, int Index)
{
    // A component that is no widget, such as a timer, casts to null and is left alone.
    auto *widget = qobject_cast<QWidget *>(Main.FScriptComponents.At(Index));
    if (!widget)
        return;
    int page = -1;
    if (QTabWidget *pages = PageControlOf(widget, page)) {
        pages->setTabVisible(page, true);
        // Only the main window's page control switches to the page; in another one the tab just
        // becomes available.
        if (pages == Main.FPageControl)
            pages->setCurrentIndex(page);
        return;
    }
    widget->show();
    widget->raise();
    // A control inside a window is shown and raised without activating anything.
    if (widget->isWindow())
        widget->activateWindow();
}

void HideScriptWindow(TMainForm &Main, int Index)
{
    auto *widget = qobject_cast<QWidget *>(Main.FScriptComponents.At(Index));
    if (!widget)
        return;
    int page = -1;
    // A page goes by hiding its tab, which keeps its index for ShowScriptWindow; hiding the page
    // widget alone would leave the tab standing.
    if (QTabWidget *pages = PageControlOf(widget, page))
        pages->setTabVisible(page, false);
    else
        widget->hide();
}
