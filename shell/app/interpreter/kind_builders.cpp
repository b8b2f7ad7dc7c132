/*
 * Gives the component builders their common steps: reading typed values from the description line,
 * checking what may sit inside what, and finishing a control. A control is made inside ClientArea
 * of its PARENT, takes its tag, alignment and geometry from ReadControlHead, and goes through
 * FinishControl, which aligns, shows and lists it. The KindBuild passed along carries the line,
 * the parent and the host, so these functions keep no state of their own.
 */
#include "interpreter/kind_builders.h"

#include "interpreter/align_layout.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"
#include "interpreter/script_scroll_box.h"

#include <QFileInfo>

#include <algorithm>

bool IsNonVisualKind(TComponentKind Kind)
{
    switch (Kind) {
    case TComponentKind::TMAINMENU:
    case TComponentKind::TPOPUPMENU:
    case TComponentKind::TMENUITEM:
    case TComponentKind::TSHOWMENUITEM:
    case TComponentKind::TSHOWFORMMENUITEM:
    case TComponentKind::THIDEFORMMENUITEM:
    case TComponentKind::TFLIPFORMMENUITEM:
    case TComponentKind::TTIMER:
        return true;
    default:
        return false;
    }
}

namespace {

// Controls that draw themselves only and hold no other control.
bool isPlainControl(TComponentKind kind)
{
    return kind == TComponentKind::TLABEL || kind == TComponentKind::TIMAGE ||
           kind == TComponentKind::TBEVEL || kind == TComponentKind::TSPLITTER;
}

}  // namespace

QStringList GeometryKeys(TComponentKind Kind)
{
    if (IsNonVisualKind(Kind))
        return {};
    QStringList keys{QStringLiteral("LEFT"), QStringLiteral("TOP"), QStringLiteral("WIDTH"),
                     QStringLiteral("HEIGHT")};
    // These kinds read further sizes in pixels; a size key missing from this list is not reported
    // as geometry, so MaxGeometry cannot be applied to it through this function.
    if (Kind == TComponentKind::TSTRINGGRID)
        keys << QStringLiteral("DEFAULTWIDTH") << QStringLiteral("DEFAULTHEIGHT");
    else if (Kind == TComponentKind::TPANEL || Kind == TComponentKind::THANDLEPANEL)
        keys << QStringLiteral("BEVELWIDTH");
    else if (Kind == TComponentKind::TSPLITTER)
        keys << QStringLiteral("MINSIZE");
    return keys;
}

QString DescText(const KindBuild &Build, const char *Key, const char *Default)
{
    return GetDescValue(Build.Line, QLatin1String(Key), QLatin1String(Default));
}

bool DescBool(const KindBuild &Build, const char *Key, const char *Default)
{
    return GetDescBool(Build.Line, QLatin1String(Key), QLatin1String(Default));
}

int DescInt(const KindBuild &Build, const char *Key, const char *Default)
{
    return GetDescInt(Build.Line, QLatin1String(Key), QLatin1String(Default));
}

QString DescFile(const KindBuild &Build, const char *Key)
{
    const QString value = DescText(Build, Key);
    if (value.isEmpty())
        return {};
    // Folder and value are joined as they stand, so the separator must come from one of them. This
    // test runs first, so a file in the program folder wins over one of the same relative name in
    // the current directory; isFile also turns down directories.
    if (QFileInfo(Build.Host.ProgramFolder() + value).isFile())
        return Build.Host.ProgramFolder() + value;
    return QFileInfo(value).isFile() ? value : QString();
}

QStringList DescItems(const KindBuild &Build, const char *Key)
{
    QStringList items;
    // The loop ends only because SplitItemList shortens the list it is given at each call.
    for (QString list = DescText(Build, Key); !list.isEmpty();)
        items.append(SplitItemList(list));
    return items;
}

Qt::Alignment DescHorizontal(const KindBuild &Build, const char *Default)
{
    switch (GetDescAlignment(Build.Line, QStringLiteral("ALIGNMENT"), QLatin1String(Default))) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

int AppendComponent(const KindBuild &Build, QObject *Component, int Tag)
{
    return Build.Host.Components().Append(Component, Build.Kind, Tag, Build.ParentIndex);
}

QWidget *ClientArea(QObject *Component)
{
    if (auto *form = qobject_cast<TScriptForm *>(Component))
        return form->centralWidget();
    if (auto *page = qobject_cast<TScriptPage *>(Component))
        return page->Client();
    if (auto *box = qobject_cast<TScriptScrollBox *>(Component))
        return box->Client();
    // Any other widget is its own client area, even a label; refusing such parents is up to
    // CanHold. An object that is no widget, or null, gives null.
    return qobject_cast<QWidget *>(Component);
}

bool CanHold(TComponentKind ParentKind, TComponentKind Kind)
{
    // Decided before the parent is looked at, so a menu or timer is accepted even under ParentKind
    // None.
    if (IsNonVisualKind(Kind))
        return true;
    if (ParentKind == TComponentKind::None || IsNonVisualKind(ParentKind) || isPlainControl(ParentKind))
        return false;
    // Tab sheets and page controls go only with each other: TTABSHEET in TPAGECONTROL compares
    // true with true and passes, TBUTTON in TPANEL compares false with false and passes, while
    // TBUTTON in TPAGECONTROL or TTABSHEET in TPANEL differ and fail.
    return (Kind == TComponentKind::TTABSHEET) == (ParentKind == TComponentKind::TPAGECONTROL);
}

ControlHead ReadControlHead(const KindBuild &Build, QWidget *Control, const char *DefaultSize)
{
    const ControlHead head{DescBool(Build, "EVENT", "False") ? 1 : 0,
                           GetDescAlign(Build.Line, QStringLiteral("ALIGN"), QStringLiteral("alNone"))};
    // DefaultSize stands in for both WIDTH and HEIGHT, each on its own, when the key is absent.
    Control->setGeometry(DescInt(Build, "LEFT", "0"), DescInt(Build, "TOP", "0"),
                         DescInt(Build, "WIDTH", DefaultSize), DescInt(Build, "HEIGHT", DefaultSize));
    return head;
}

void AlignControl(QWidget *Control, TAlign Align)
{
    // alNone and alCustom keep the geometry read from the line. For the others the control must
    // already have a parent widget, since the layout is looked up on it.
    if (Align != TAlign::alNone && Align != TAlign::alCustom)
        AlignLayout::Of(Control->parentWidget())->AddAligned(Control, Align);
}

void FinishControl(const KindBuild &Build, QWidget *Control, const ControlHead &Head)
{
    AlignControl(Control, Head.Align);
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it needs
    // an explicit show.
    Control->show();
    AppendComponent(Build, Control, Head.Tag);
}
