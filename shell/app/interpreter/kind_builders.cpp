#include "interpreter/kind_builders.h"

#include "forms/main_form.h"
#include "interpreter/script_form.h"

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
    case TComponentKind::TOPENDIALOG:
    case TComponentKind::TSAVEDIALOG:
    case TComponentKind::THELPDIALOG:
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

int AppendComponent(const KindBuild &Build, QObject *Component, int Tag)
{
    return Build.Main.FScriptComponents.Append(Component, Build.Kind, Tag, Build.ParentIndex);
}

QWidget *ClientArea(QObject *Component)
{
    if (auto *form = qobject_cast<TScriptForm *>(Component))
        return form->centralWidget();
    return qobject_cast<QWidget *>(Component);
}

bool CanHold(TComponentKind ParentKind, TComponentKind Kind)
{
    if (IsNonVisualKind(Kind))
        return true;
    if (IsNonVisualKind(ParentKind) || isPlainControl(ParentKind))
        return false;
    return (Kind == TComponentKind::TTABSHEET) == (ParentKind == TComponentKind::TPAGECONTROL);
}
