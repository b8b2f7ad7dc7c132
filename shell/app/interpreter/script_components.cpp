/*
 * Translates between kind words and enum values, and keeps the list of built components with three
 * hash lookups into it. The hashes store list indexes, by exact name, by address and by owner plus
 * folded name. Entries are not removed one by one, so an index stays valid until clear(). A
 * deleted component leaves its entry behind with a null pointer, which the lookups test before
 * they answer.
 */
#include "interpreter/script_components.h"

#include "descriptions/form_readers.h"

namespace {

// Indexed by the enum's value, so the words must stand in the enum's order; the assertion below
// compares only the count.
const char *const kindWords[] = {
    "",
    "TFORM",
    "TTABBEDFORM",
    "TFRAMEDFORM",
    "TMAINMENU",
    "TPOPUPMENU",
    "TMENUITEM",
    "TSHOWMENUITEM",
    "TLABEL",
    "TEDIT",
    "TSPINEDIT",
    "TMEMO",
    "TBUTTON",
    "TCHECKBOX",
    "TRADIOBUTTON",
    "TLISTBOX",
    "TCOMBOBOX",
    "TSCROLLBAR",
    "TGROUPBOX",
    "TRADIOGROUP",
    "TPANEL",
    "THANDLEPANEL",
    "TBITBTN",
    "TSTRINGGRID",
    "TIMAGE",
    "TBEVEL",
    "TSCROLLBOX",
    "TCHECKLISTBOX",
    "TSPLITTER",
    "TTIMER",
    "TTABCONTROL",
    "TPAGECONTROL",
    "TTABSHEET",
    "TTRACKBAR",
    "TANIMATE",
    "TTEXTVIEWER",
    "TTEXTBROWSER",
    "TSHOWFORMBUTTON",
    "THIDEFORMBUTTON",
    "TFLIPFORMBUTTON",
    "TSHOWFORMMENUITEM",
    "THIDEFORMMENUITEM",
    "TFLIPFORMMENUITEM",
    "TCOPYBUTTON",
    "TPASTEBUTTON",
    "TOPENDIALOG",
    "TSAVEDIALOG",
    "THELPDIALOG",
    "TRILCOMMANDVIEW",
    "TRILGRAPHICVIEW",
    "TRILGRIDVIEW",
};
static_assert(std::size(kindWords) == size_t(TComponentKind::TRILGRIDVIEW) + 1);

// Owner 3 with "Ok" gives "3/OK". A number holds no slash, so the first one ends the owner and two
// different pairs cannot share a key.
QString foldedKey(int owner, const QString &name)
{
    return QString::number(owner) + u'/' + FoldAscii(name);
}

}  // namespace

TComponentKind FindComponentKind(const QString &Folded)
{
    for (size_t i = 1; i < std::size(kindWords); i++)
        if (Folded == QLatin1String(kindWords[i]))
            return TComponentKind(i);
    return TComponentKind::None;
}

QString ComponentKindWord(TComponentKind Kind)
{
    return QLatin1String(kindWords[size_t(Kind)]);
}

bool IsWindowKind(TComponentKind Kind)
{
    return Kind == TComponentKind::TFORM || Kind == TComponentKind::TTABBEDFORM ||
           Kind == TComponentKind::TFRAMEDFORM;
}

bool NeedsFormTarget(TComponentKind Kind)
{
    switch (Kind) {
    case TComponentKind::TSHOWMENUITEM:
    case TComponentKind::TSHOWFORMBUTTON:
    case TComponentKind::THIDEFORMBUTTON:
    case TComponentKind::TFLIPFORMBUTTON:
    case TComponentKind::TSHOWFORMMENUITEM:
    case TComponentKind::THIDEFORMMENUITEM:
    case TComponentKind::TFLIPFORMMENUITEM:
        return true;
    default:
        return false;
    }
}

// Component must not be null and must already carry its object name: a later rename does not reach
// the hashes. A repeated name overwrites the earlier index.
int TScriptComponents::Append(QObject *Component, TComponentKind Kind, int Tag, int Owner)
{
    const int index = int(FItems.size());
    FItems.append({Component, Kind, Tag, Owner});
    FByName.insert(Component->objectName(), index);
    FByComponent.insert(Component, index);
    FByFoldedName.insert(foldedKey(Owner, Component->objectName()), index);
    return index;
}

int TScriptComponents::Find(const QString &Name) const
{
    const int index = FByName.value(Name, -1);
    return index >= 0 && FItems[index].Component ? index : -1;
}

int TScriptComponents::IndexOf(const QObject *Component) const
{
    const int index = FByComponent.value(Component, -1);
    // The hash key is a bare address, which a new object may reuse after the old one is deleted;
    // comparing with the guarded pointer rejects such a stale match.
    return index >= 0 && FItems[index].Component == Component ? index : -1;
}

bool TScriptComponents::NameTaken(int Owner, const QString &Name) const
{
    const int index = FByFoldedName.value(foldedKey(Owner, Name), -1);
    // A deleted component no longer holds its name.
    return index >= 0 && FItems[index].Component;
}

QObject *TScriptComponents::At(qsizetype Index) const
{
    // An Owner of -1 can be passed as it is and gives null.
    return Index >= 0 && Index < FItems.size() ? FItems[Index].Component.data() : nullptr;
}

void TScriptComponents::clear()
{
    // All four go together: an index left in a hash would point past the emptied list.
    FItems.clear();
    FByName.clear();
    FByComponent.clear();
    FByFoldedName.clear();
}
