/*
 * Answers, from constant tables, which keys a component kind reads from its description line and
 * how each value is to be read: as an integer, as a word of a fixed set, or as free text. Each
 * kind has one row with two key lists, and the queries search those lists; for word keys a second
 * table then names the set of words, which may depend on the kind. A third table bounds some
 * integer values. The tables must agree with what the builders really read, because nothing here
 * checks one against the other.
 */
#include "interpreter/kind_keys.h"

#include <cstring>

namespace {

using K = TComponentKind;

// The key row of one kind. Keys that do not depend on such a row, such as NAME or PARENT, are left
// out and handled in KindReadsKey.
struct KindKeyList {
    TComponentKind kind;
    // Keys read as a text, a truth or a word, and keys read as integers,
    // each list separated by blanks.
    const char *words;
    // A key belongs in one of the two lists for a given kind, but may change sides between kinds:
    // POSITION is a word for TFORM and a number for TSCROLLBAR.
    const char *numbers;
};

// One row for each kind, since listOf stops at the first match and a second row would go unread. A
// key added to a builder has to be added here too, or KindReadsKey denies it.
const KindKeyList kindKeyLists[] = {
    // A TFORM becomes either window, so it takes the keys of both.
    {K::TFORM, "EVENT WINDOWSTATE POSITION CAPTION HINT SAVESETTINGS VISIBLE TOOLMENU", "LEFT TOP WIDTH HEIGHT"},
    {K::TTABBEDFORM, "EVENT CAPTION HINT VISIBLE TOOLMENU", "LEFT TOP WIDTH HEIGHT"},
    {K::TFRAMEDFORM, "EVENT WINDOWSTATE POSITION CAPTION HINT SAVESETTINGS VISIBLE TOOLMENU",
     "LEFT TOP WIDTH HEIGHT"},
    {K::TMAINMENU, "", ""},
    {K::TPOPUPMENU, "", ""},
    {K::TMENUITEM, "CAPTION EVENT HINT", ""},
    {K::TSHOWMENUITEM, "CAPTION EVENT HINT", ""},
    {K::TLABEL, "EVENT ALIGN CAPTION HINT ALIGNMENT LAYOUT TRANSPARENT", "LEFT TOP WIDTH HEIGHT"},
    {K::TEDIT, "EVENT ALIGN TEXT HINT ALIGNMENT READONLY", "LEFT TOP WIDTH HEIGHT"},
    {K::TSPINEDIT, "EVENT ALIGN PREFIX SPECIALTEXT SUFFIX WRAP HINT",
     "LEFT TOP WIDTH HEIGHT INCREMENT MIN MAX VALUE"},
    {K::TMEMO, "EVENT ALIGN LINES HINT ALIGNMENT READONLY", "LEFT TOP WIDTH HEIGHT"},
    {K::TBUTTON, "EVENT ALIGN CAPTION HINT DEFAULT", "LEFT TOP WIDTH HEIGHT"},
    {K::TCHECKBOX, "EVENT ALIGN CAPTION HINT CHECKED", "LEFT TOP WIDTH HEIGHT"},
    {K::TRADIOBUTTON, "EVENT ALIGN CAPTION HINT CHECKED", "LEFT TOP WIDTH HEIGHT"},
    {K::TLISTBOX, "EVENT ALIGN ITEMS HINT EXTENDEDSELECT MULTISELECT SORTED", "LEFT TOP WIDTH HEIGHT"},
    {K::TCOMBOBOX, "EVENT ALIGN ITEMS HINT AUTOCOMPLETE DROPPEDDOWN SORTED STYLE",
     "LEFT TOP WIDTH HEIGHT DROPDOWNCOUNT"},
    {K::TSCROLLBAR, "EVENT ALIGN HINT TRACK", "LEFT TOP WIDTH HEIGHT MIN MAX POSITION SMALLCHANGE LARGECHANGE"},
    {K::TGROUPBOX, "EVENT ALIGN CAPTION HINT", "LEFT TOP WIDTH HEIGHT"},
    {K::TRADIOGROUP, "EVENT ALIGN CAPTION ITEMS HINT", "LEFT TOP WIDTH HEIGHT"},
    // The panels' Tag is fixed: they read no EVENT.
    {K::TPANEL, "ALIGN CAPTION HINT ALIGNMENT BEVELINNER BEVELOUTER", "LEFT TOP WIDTH HEIGHT BEVELWIDTH"},
    {K::THANDLEPANEL, "ALIGN CAPTION HINT ALIGNMENT BEVELINNER BEVELOUTER", "LEFT TOP WIDTH HEIGHT BEVELWIDTH"},
    {K::TBITBTN, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::TSTRINGGRID, "EVENT ALIGN HINT", "LEFT TOP WIDTH HEIGHT DEFAULTWIDTH DEFAULTHEIGHT"},
    {K::TIMAGE, "EVENT ALIGN FILE HINT CENTER STRETCH TRANSPARENT", "LEFT TOP WIDTH HEIGHT"},
    {K::TBEVEL, "EVENT ALIGN HINT SHAPE STYLE", "LEFT TOP WIDTH HEIGHT"},
    {K::TSCROLLBOX, "EVENT ALIGN HINT", "LEFT TOP WIDTH HEIGHT"},
    {K::TCHECKLISTBOX, "EVENT ALIGN ITEMS HINT FLAT", "LEFT TOP WIDTH HEIGHT"},
    {K::TSPLITTER, "EVENT ALIGN HINT AUTOSNAP BEVELED RESIZESTYLE", "LEFT TOP WIDTH HEIGHT MINSIZE"},
    {K::TTIMER, "EVENT ENABLED", "INTERVAL"},
    {K::TTABCONTROL, "EVENT ALIGN ITEMS HINT STYLE", "LEFT TOP WIDTH HEIGHT TABINDEX"},
    {K::TPAGECONTROL, "EVENT ALIGN HINT STYLE", "LEFT TOP WIDTH HEIGHT ACTIVEPAGEINDEX"},
    {K::TTABSHEET, "EVENT ALIGN CAPTION HINT", "LEFT TOP WIDTH HEIGHT"},
    {K::TTRACKBAR, "EVENT ALIGN HINT ORIENTATION TICKMARKS TICKSTYLE",
     "LEFT TOP WIDTH HEIGHT FREQUENCY LINESIZE MAX MIN PAGESIZE POSITION"},
    {K::TANIMATE, "EVENT ALIGN FILE HINT CENTER STRETCH",
     "LEFT TOP WIDTH HEIGHT REPETITIONS SPEED STARFRAME STOPFRAME"},
    {K::TTEXTVIEWER, "EVENT ALIGN FILENAME HINT", "LEFT TOP WIDTH HEIGHT"},
    {K::TTEXTBROWSER, "EVENT ALIGN FILENAME HINT", "LEFT TOP WIDTH HEIGHT"},
    // The show, hide and flip kinds' Tag is their FORM: they read no EVENT.
    {K::TSHOWFORMBUTTON, "ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::THIDEFORMBUTTON, "ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::TFLIPFORMBUTTON, "ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::TSHOWFORMMENUITEM, "CAPTION HINT", ""},
    {K::THIDEFORMMENUITEM, "CAPTION HINT", ""},
    {K::TFLIPFORMMENUITEM, "CAPTION HINT", ""},
    {K::TCOPYBUTTON, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::TPASTEBUTTON, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION", "LEFT TOP WIDTH HEIGHT"},
    {K::TOPENDIALOG, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION DEFAULTEXT FILTER INITIALDIR",
     "LEFT TOP WIDTH HEIGHT FILTERINDEX"},
    {K::TSAVEDIALOG, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION DEFAULTEXT FILTER INITIALDIR",
     "LEFT TOP WIDTH HEIGHT FILTERINDEX"},
    {K::THELPDIALOG, "EVENT ALIGN HINT KIND LAYOUT DEFAULT CAPTION FILENAME", "LEFT TOP WIDTH HEIGHT"},
    {K::TRILCOMMANDVIEW, "EVENT ALIGN HINT", "LEFT TOP WIDTH HEIGHT"},
    {K::TRILGRAPHICVIEW, "EVENT ALIGN HINT TOOLS", "LEFT TOP WIDTH HEIGHT FLAGS"},
    {K::TRILGRIDVIEW, "EVENT ALIGN HINT FOLDER", "LEFT TOP WIDTH HEIGHT"},
};

// Ties a key to the set of words its value is taken from. Keys of free text, such as CAPTION or
// HINT, have no row.
struct WordKeyRow {
    const char *key;
    // The kind that reads the key so; None: every other kind that reads it.
    TComponentKind kind;
    // The set of words, handed back by KindReadsWord.
    DescWords words;
};

// A key of two rows is read as the first row's words by its kind, as the
// second's by the others.
const WordKeyRow wordKeys[] = {
    {"EVENT", K::None, DescWords::Truth},
    {"VISIBLE", K::None, DescWords::Truth},
    {"SAVESETTINGS", K::None, DescWords::Truth},
    {"TOOLMENU", K::None, DescWords::Truth},
    {"TRANSPARENT", K::None, DescWords::Truth},
    {"READONLY", K::None, DescWords::Truth},
    {"WRAP", K::None, DescWords::Truth},
    {"DEFAULT", K::None, DescWords::Truth},
    {"CHECKED", K::None, DescWords::Truth},
    {"MULTISELECT", K::None, DescWords::Truth},
    {"EXTENDEDSELECT", K::None, DescWords::Truth},
    {"SORTED", K::None, DescWords::Truth},
    {"AUTOCOMPLETE", K::None, DescWords::Truth},
    {"DROPPEDDOWN", K::None, DescWords::Truth},
    {"TRACK", K::None, DescWords::Truth},
    {"CENTER", K::None, DescWords::Truth},
    {"STRETCH", K::None, DescWords::Truth},
    {"FLAT", K::None, DescWords::Truth},
    {"AUTOSNAP", K::None, DescWords::Truth},
    {"BEVELED", K::None, DescWords::Truth},
    {"ENABLED", K::None, DescWords::Truth},
    {"TOOLS", K::None, DescWords::Truth},
    {"ALIGN", K::None, DescWords::Align},
    {"ALIGNMENT", K::None, DescWords::Alignment},
    {"LAYOUT", K::TLABEL, DescWords::TextLayout},
    {"LAYOUT", K::None, DescWords::ButtonLayout},
    {"KIND", K::None, DescWords::BitBtnKind},
    {"BEVELINNER", K::None, DescWords::BevelCut},
    {"BEVELOUTER", K::None, DescWords::BevelCut},
    {"SHAPE", K::None, DescWords::BevelShape},
    {"STYLE", K::TCOMBOBOX, DescWords::ComboStyle},
    {"STYLE", K::TBEVEL, DescWords::BevelStyle},
    {"STYLE", K::None, DescWords::TabStyle},
    {"RESIZESTYLE", K::None, DescWords::ResizeStyle},
    {"ORIENTATION", K::None, DescWords::Orientation},
    {"TICKMARKS", K::None, DescWords::TickMarks},
    {"TICKSTYLE", K::None, DescWords::TickStyle},
    {"WINDOWSTATE", K::None, DescWords::WindowState},
    // A scroll or track bar reads its POSITION as a number.
    {"POSITION", K::None, DescWords::Position},
};

// Bounds for the integer value of a key. They hold for the key in whatever kind it appears, as the
// row names no kind.
struct KeyRangeRow {
    const char *key;
    int lowest;
    int highest;
};

// More rows than any screen shows make no sense.
const KeyRangeRow keyRanges[] = {
    {"DROPDOWNCOUNT", 1, 1000},
};

// Whether the blank-separated list holds the word whole.
bool listHolds(const char *list, QStringView word)
{
    // Walks the list in place, one word at a time, without allocating. Looking for "TOP" in "LEFT
    // TOP WIDTH", it measures 4 letters, skips them and the blank, then measures 3 and matches.
    const char *at = list;
    while (*at != '\0') {
        const size_t length = std::strcspn(at, " ");
        // Comparing the lengths first keeps a prefix from matching: MIN is not found in a list
        // that has only MINSIZE. The comparison is case-sensitive, so keys must come in upper
        // case.
        if (qsizetype(length) == word.size() && word == QLatin1String(at, qsizetype(length)))
            return true;
        at += length;
        while (*at == ' ')
            at++;
    }
    return false;
}

// Null for a kind without a row, TComponentKind::None among them; each caller tests for it before
// using the lists.
const KindKeyList *listOf(TComponentKind kind)
{
    for (const KindKeyList &list : kindKeyLists)
        if (list.kind == kind)
            return &list;
    return nullptr;
}

// Appends the words not yet present, so a key shared by many kinds is kept once, at the place
// where it first turned up.
void addWords(QStringList &keys, const char *list)
{
    for (const QString &word : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
        if (!keys.contains(word))
            keys.append(word);
}

}  // namespace

bool KindReadsKey(TComponentKind Kind, QStringView Key)
{
    // Accepted for every kind, even one without a row in the table.
    if (Key == u"COMPONENT" || Key == u"NAME" || Key == u"APPNAME")
        return true;
    // Windows stand on their own and take no PARENT; the other kinds do.
    if (Key == u"PARENT")
        return !IsWindowKind(Kind);
    if (Key == u"FORM")
        return NeedsFormTarget(Kind);
    // TMAINMENU has a row with two empty lists, so it gets this far and reads nothing beyond the
    // keys handled above.
    const KindKeyList *list = listOf(Kind);
    return list && (listHolds(list->words, Key) || listHolds(list->numbers, Key));
}

// Knows only the number lists, so the general keys such as NAME give false here although
// KindReadsKey accepts them.
bool KindReadsInteger(TComponentKind Kind, QStringView Key)
{
    const KindKeyList *list = listOf(Kind);
    return list && listHolds(list->numbers, Key);
}

// An empty result has two meanings: the kind does not read the key as text at all, or it reads it
// as free text. A caller that must tell them apart has to ask KindReadsKey and KindReadsInteger as
// well.
std::optional<DescWords> KindReadsWord(TComponentKind Kind, QStringView Key)
{
    const KindKeyList *list = listOf(Kind);
    // This test also settles keys that change type between kinds: POSITION of a TSCROLLBAR is in
    // its number list, so it leaves here and never reaches the window position row.
    if (!list || !listHolds(list->words, Key))
        return std::nullopt;
    // The first fitting row wins, so rows for a particular kind must stand before the None row of
    // the same key. STYLE of a TBEVEL passes the TCOMBOBOX row and stops at BevelStyle; STYLE of a
    // TTABCONTROL passes both and ends at TabStyle. With the None row first, all of them would get
    // TabStyle.
    for (const WordKeyRow &row : wordKeys)
        if (Key == QLatin1String(row.key) && (row.kind == Kind || row.kind == K::None))
            return row.words;
    return std::nullopt;
}

const QStringList &AllDescKeys()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QStringList keys = [] {
        QStringList all{QStringLiteral("COMPONENT"), QStringLiteral("NAME"), QStringLiteral("APPNAME"),
                        QStringLiteral("PARENT"), QStringLiteral("FORM")};
        // After the five general keys the order follows the table: EVENT comes next, from the
        // TFORM row, and later rows add only what is new.
        for (const KindKeyList &list : kindKeyLists) {
            addWords(all, list.words);
            addWords(all, list.numbers);
        }
        return all;
    }();
    return keys;
}

// Gives the bounds of a key that has them: DROPDOWNCOUNT sets Lowest to 1 and Highest to 1000.
bool KeyRange(QStringView Key, int &Lowest, int &Highest)
{
    for (const KeyRangeRow &row : keyRanges)
        if (Key == QLatin1String(row.key)) {
            Lowest = row.lowest;
            Highest = row.highest;
            return true;
        }
    // Both outputs are left as the caller had them, so they may be used only after a true answer.
    return false;
}
