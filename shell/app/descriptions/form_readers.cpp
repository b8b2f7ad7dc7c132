/*
 * Reads typed values out of form description lines such as "#NAME=Ok; LEFT=8;". A raw line is
 * first normalised into a DescLine, the text as written beside an upper-case copy of the same
 * length. GetDescValue finds a key in the copy and cuts its value out of the written text. The
 * typed getters build on it: words are looked up in the tables below, numbers go through
 * ReadDescInteger, and each getter ends in a fallback instead of an error. DescWordNames and
 * IsDescWord answer from the same tables.
 */
#include "descriptions/form_readers.h"

#include <limits>

namespace {

// Only a to z change and one character gives one, so folding never moves a position; an "é" stays
// as it is.
char16_t foldChar(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Whether the folded text is the member name without regard to case.
bool isWord(QStringView folded, const char *name)
{
    qsizetype i = 0;
    for (; name[i] != '\0'; i++)
        if (i >= folded.size() || folded[i].unicode() != foldChar(char16_t(name[i])))
            return false;
    // The text must end where the name does: "alLeft2" agrees with alLeft for six characters and
    // is still refused.
    return i == folded.size();
}

// A row ties its word to its member outright, so rows may stand in any order; the first matching
// row wins.
template <typename E>
struct Word {
    const char *name;
    E member;
};

// Leaves member untouched when no word matches, which lets readWord put its fallback there
// beforehand. The text is compared whole and untrimmed, so " alTop" with a leading blank is not
// found.
template <typename E, size_t N>
bool findWord(const QString &text, const Word<E> (&words)[N], E &member)
{
    const QString folded = FoldAscii(text);
    for (const Word<E> &word : words)
        if (isWord(folded, word.name)) {
            member = word.member;
            return true;
        }
    return false;
}

// The default def stands in only for a missing key. A key with an unknown word gets the fallback
// instead: ALIGN=alFoo read with the default "alClient" gives alNone.
template <typename E, size_t N>
E readWord(const DescLine &line, const QString &key, const QString &def, const Word<E> (&words)[N],
           E fallback)
{
    E member = fallback;
    findWord(GetDescValue(line, key, def), words, member);
    return member;
}

const Word<TAlign> alignWords[] = {
    {"alNone", TAlign::alNone},     {"alTop", TAlign::alTop},       {"alBottom", TAlign::alBottom}, {"alLeft", TAlign::alLeft},
    {"alRight", TAlign::alRight},   {"alClient", TAlign::alClient}, {"alCustom", TAlign::alCustom},
};
// The order of the rows does not matter to reading, but it is the order in which DescWordNames
// lists the words.
const Word<TPosition> positionWords[] = {
    {"poDefault", TPosition::poDefault},
    {"poDefaultPosOnly", TPosition::poDefaultPosOnly},
    {"poDefaultSizeOnly", TPosition::poDefaultSizeOnly},
    {"poDesigned", TPosition::poDesigned},
    {"poDesktopCenter", TPosition::poDesktopCenter},
    {"poMainFormCenter", TPosition::poMainFormCenter},
    {"poOwnerFormCenter", TPosition::poOwnerFormCenter},
    {"poScreenCenter", TPosition::poScreenCenter},
};
const Word<TWindowState> windowStateWords[] = {
    {"wsMaximized", TWindowState::wsMaximized},
    {"wsMinimized", TWindowState::wsMinimized},
    {"wsNormal", TWindowState::wsNormal},
};
const Word<TAlignment> alignmentWords[] = {
    {"taLeftJustify", TAlignment::taLeftJustify},
    {"taCenter", TAlignment::taCenter},
    {"taRightJustify", TAlignment::taRightJustify},
};
const Word<TTextLayout> textLayoutWords[] = {
    {"tlTop", TTextLayout::tlTop}, {"tlCenter", TTextLayout::tlCenter}, {"tlBottom", TTextLayout::tlBottom},
};
const Word<TBevelCut> bevelCutWords[] = {
    {"bvNone", TBevelCut::bvNone}, {"bvLowered", TBevelCut::bvLowered}, {"bvRaised", TBevelCut::bvRaised},
};
const Word<TBitBtnKind> bitBtnKindWords[] = {
    {"bkCustom", TBitBtnKind::bkCustom}, {"bkOK", TBitBtnKind::bkOK},
    {"bkCancel", TBitBtnKind::bkCancel}, {"bkHelp", TBitBtnKind::bkHelp},
    {"bkYes", TBitBtnKind::bkYes},       {"bkNo", TBitBtnKind::bkNo},
    {"bkClose", TBitBtnKind::bkClose},   {"bkAbort", TBitBtnKind::bkAbort},
    {"bkRetry", TBitBtnKind::bkRetry},   {"bkIgnore", TBitBtnKind::bkIgnore},
    {"bkAll", TBitBtnKind::bkAll},
};
const Word<TButtonLayout> buttonLayoutWords[] = {
    {"blGlyphLeft", TButtonLayout::blGlyphLeft},
    {"blGlyphRight", TButtonLayout::blGlyphRight},
    {"blGlyphTop", TButtonLayout::blGlyphTop},
    {"blGlyphBottom", TButtonLayout::blGlyphBottom},
};
const Word<TBevelShape> bevelShapeWords[] = {
    {"bsBox", TBevelShape::bsBox},           {"bsFrame", TBevelShape::bsFrame},
    {"bsTopLine", TBevelShape::bsTopLine},   {"bsBottomLine", TBevelShape::bsBottomLine},
    {"bsLeftLine", TBevelShape::bsLeftLine}, {"bsRightLine", TBevelShape::bsRightLine},
    {"bsSpacer", TBevelShape::bsSpacer},
};
const Word<TBevelStyle> bevelStyleWords[] = {
    {"bsLowered", TBevelStyle::bsLowered}, {"bsRaised", TBevelStyle::bsRaised},
};
const Word<TResizeStyle> resizeStyleWords[] = {
    {"rsNone", TResizeStyle::rsNone},     {"rsLine", TResizeStyle::rsLine},
    {"rsUpdate", TResizeStyle::rsUpdate}, {"rsPattern", TResizeStyle::rsPattern},
};
const Word<TTabStyle> tabStyleWords[] = {
    {"tsTabs", TTabStyle::tsTabs},               {"tsButtons", TTabStyle::tsButtons},
    {"tsFlatButtons", TTabStyle::tsFlatButtons}, {"tsNoTabs", TTabStyle::tsNoTabs},
};
const Word<TTrackBarOrientation> orientationWords[] = {
    {"trHorizontal", TTrackBarOrientation::trHorizontal},
    {"trVertical", TTrackBarOrientation::trVertical},
};
const Word<TTickMark> tickMarkWords[] = {
    {"tmBottomRight", TTickMark::tmBottomRight}, {"tmTopLeft", TTickMark::tmTopLeft},
    {"tmBoth", TTickMark::tmBoth},
};
const Word<TTickStyle> tickStyleWords[] = {
    {"tsNone", TTickStyle::tsNone}, {"tsAuto", TTickStyle::tsAuto},
};
// The combo box reads csDropDownList (choose only) and takes every other
// style for one that may be typed in.
const char *const comboStyleWords[] = {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                       "csOwnerDrawVariable"};
// GetDescBool compares with these words in its own code, so a change here has to be made there as
// well.
const char *const truthWords[] = {"True", "False", "1", "0"};

// For the tables with members; the overload below serves the plain word lists.
template <typename E, size_t N>
QStringList namesOf(const Word<E> (&words)[N])
{
    QStringList names;
    for (const Word<E> &word : words)
        names.append(QLatin1String(word.name));
    return names;
}

template <size_t N>
QStringList namesOf(const char *const (&words)[N])
{
    QStringList names;
    for (const char *word : words)
        names.append(QLatin1String(word));
    return names;
}

// Counts the blank and every code below it, such as tab and line end, but not the no-break space.
bool isControl(QChar c)
{
    return c.unicode() <= u' ';
}

// Gives -1 for anything but a hexadecimal digit. It does not know the base, so the caller must
// refuse digits that are too high: "A" gives 10 even in a decimal number.
int hexDigit(QChar c)
{
    const char16_t u = foldChar(c.unicode());
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

}  // namespace

// The result starts uninitialised and the loop fills every place. Its length must stay that of
// Text, because GetDescValue uses positions in the folded text for the written one.
QString FoldAscii(QStringView Text)
{
    QString folded(Text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < Text.size(); i++)
        out[i] = foldChar(Text[i].unicode());
    return folded;
}

// Both ends move inwards until they meet a visible character; a text of blanks alone ends with
// first equal to last and gives an empty string.
QString TrimControls(QStringView Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && isControl(Text[first]))
        first++;
    while (last > first && isControl(Text[last - 1]))
        last--;
    return Text.sliced(first, last - first).toString();
}

// The mark counts only as the very first character; a blank before it makes the line an ordinary
// one.
bool IsDescLine(QStringView Line)
{
    return !Line.isEmpty() && Line.front() == u'#';
}

// Takes off the mark, trims, then appends one ";" that belongs to no field: "# LEFT=8; " becomes
// "LEFT=8;;". GetDescValue leaves that last character out of its search and WrittenText removes
// it.
DescLine NormaliseDescLine(QStringView Line)
{
    return FoldDescLine(TrimControls(Line.sliced(IsDescLine(Line) ? 1 : 0)) + u';');
}

// Normalised must already end in the appended ";", since nothing here adds it.
DescLine FoldDescLine(const QString &Normalised)
{
    return {Normalised, FoldAscii(Normalised)};
}

// Removes one ";" only, so one that was written at the end of the line stays: "LEFT=8;;" gives
// "LEFT=8;".
QString WrittenText(const DescLine &Line)
{
    return Line.Text.endsWith(u';') ? Line.Text.chopped(1) : Line.Text;
}

// Default is the answer only when the key is missing. A key that is there with nothing after its
// "=" gives an empty string, and blanks within a value are kept.
QString GetDescValue(const DescLine &Line, const QString &Key, const QString &Default)
{
    // The sign is part of the search, so "LEFT =8" with a blank before it counts as missing.
    const QString field = FoldAscii(Key) + u'=';
    // The first match is taken: of two LEFT fields the earlier one counts.
    const qsizetype at = Line.Folded.indexOf(field);
    if (at < 0)
        return Default;
    // Found in the folded text but valid in the written one, as both have the same length.
    const qsizetype start = at + field.size();
    // The line's own last character is the ";" the normalising appended.
    const QStringView rest =
        QStringView(Line.Text).sliced(start, qMax<qsizetype>(0, Line.Text.size() - 1 - start));
    const qsizetype end = rest.indexOf(u';');
    return end < 0 ? QString() : rest.first(end).toString();
}

// Default is itself read as a truth word, false if unknown, and the result stands in for an
// unknown value: VISIBLE=maybe with the default "1" gives true.
bool GetDescBool(const DescLine &Line, const QString &Key, const QString &Default)
{
    const auto truth = [](const QString &text, bool otherwise) {
        const QString folded = FoldAscii(text);
        if (folded == u"TRUE" || folded == u"1")
            return true;
        if (folded == u"FALSE" || folded == u"0")
            return false;
        return otherwise;
    };
    return truth(GetDescValue(Line, Key, Default), truth(Default, false));
}

// Accepts leading blanks, one sign, a hexadecimal mark ("$", "0x" or "x") and then digits up to
// the very end. "-$1F" gives -31, while "12 " fails on its trailing blank. On failure Value keeps
// what it held.
bool ReadDescInteger(QStringView Text, int32_t &Value)
{
    qsizetype i = 0;
    while (i < Text.size() && Text[i] == u' ')
        i++;
    bool negative = false;
    // The index steps over either sign, but only a minus sets negative.
    if (i < Text.size() && (Text[i] == u'-' || Text[i] == u'+'))
        negative = Text[i++] == u'-';
    // The "0x" test needs a second character, so a lone "0" remains a decimal zero.
    int base = 10;
    if (i < Text.size() && Text[i] == u'$') {
        base = 16;
        i++;
    } else if (i + 1 < Text.size() && Text[i] == u'0' && foldChar(Text[i + 1].unicode()) == u'X') {
        base = 16;
        i += 2;
    } else if (i < Text.size() && foldChar(Text[i].unicode()) == u'X') {
        base = 16;
        i++;
    }
    // Nothing is left to read: the text was empty, or only a sign or a mark such as "$".
    if (i == Text.size())
        return false;
    // The negative side reaches one further: -2147483648 is read and 2147483648 is refused.
    // Hexadecimal has the same limit, so $FFFFFFFF fails and does not become -1.
    const int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    int64_t magnitude = 0;
    for (; i < Text.size(); i++) {
        const int digit = hexDigit(Text[i]);
        if (digit < 0 || digit >= base)
            return false;
        magnitude = magnitude * base + digit;
        // Tested after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return false;
    }
    // Negated in 64 bits before narrowing, because 2147483648 does not fit an int32_t.
    Value = int32_t(negative ? -magnitude : magnitude);
    return true;
}

int32_t GetDescInt(const DescLine &Line, const QString &Key, const QString &Default)
{
    int32_t value = 0;
    // Default gets a second try when the key is there but holds no number: LEFT=abc with the
    // default "10" gives 10. If neither can be read, the answer is 0.
    if (ReadDescInteger(GetDescValue(Line, Key, Default), value) || ReadDescInteger(Default, value))
        return value;
    return 0;
}

// This reader and those down to GetDescTickStyle differ only in their table and in the member
// given when the word is unknown.
TAlign GetDescAlign(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, alignWords, TAlign::alNone);
}

TPosition GetDescPosition(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, positionWords, TPosition::poDefault);
}

TWindowState GetDescWindowState(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, windowStateWords, TWindowState::wsNormal);
}

TAlignment GetDescAlignment(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, alignmentWords, TAlignment::taLeftJustify);
}

TTextLayout GetDescTextLayout(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, textLayoutWords, TTextLayout::tlTop);
}

TBevelCut GetDescBevelCut(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, bevelCutWords, TBevelCut::bvNone);
}

TBitBtnKind GetDescBitBtnKind(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, bitBtnKindWords, TBitBtnKind::bkCustom);
}

TButtonLayout GetDescButtonLayout(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, buttonLayoutWords, TButtonLayout::blGlyphTop);
}

TBevelShape GetDescBevelShape(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, bevelShapeWords, TBevelShape::bsBox);
}

TBevelStyle GetDescBevelStyle(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, bevelStyleWords, TBevelStyle::bsLowered);
}

TResizeStyle GetDescResizeStyle(const DescLine &Line, const QString &Key, const QString &Default)
{
    // The fallback is rsUpdate, not the first member rsNone.
    return readWord(Line, Key, Default, resizeStyleWords, TResizeStyle::rsUpdate);
}

TTabStyle GetDescTabStyle(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, tabStyleWords, TTabStyle::tsTabs);
}

TTrackBarOrientation GetDescOrientation(const DescLine &Line, const QString &Key,
                                        const QString &Default)
{
    return readWord(Line, Key, Default, orientationWords, TTrackBarOrientation::trHorizontal);
}

TTickMark GetDescTickMarks(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, tickMarkWords, TTickMark::tmBottomRight);
}

TTickStyle GetDescTickStyle(const DescLine &Line, const QString &Key, const QString &Default)
{
    return readWord(Line, Key, Default, tickStyleWords, TTickStyle::tsAuto);
}

// Unlike GetDescPosition, this tells the caller that a word is unknown and then leaves Value as it
// was.
bool ReadPositionWord(const QString &Word, TPosition &Value)
{
    return findWord(Word, positionWords, Value);
}

bool ReadWindowStateWord(const QString &Word, TWindowState &Value)
{
    return findWord(Word, windowStateWords, Value);
}

// The way back from ReadPositionWord, in the table's spelling: "POSCREENCENTER" once read comes
// back as "poScreenCenter".
QString PositionWord(TPosition Value)
{
    for (const auto &word : positionWords)
        if (word.member == Value)
            return QLatin1String(word.name);
    return {};
}

QString WindowStateWord(TWindowState Value)
{
    for (const auto &word : windowStateWords)
        if (word.member == Value)
            return QLatin1String(word.name);
    // Reached only by a value that has no row in the table.
    return {};
}

// Takes the first item off List and returns it trimmed: "a| b" gives "a" and leaves " b". A loop
// over the items must test List and not the result, since "a||b" has an empty item in the middle.
// A bar at the end adds no item: after "a|" gives "a", List is empty.
QString SplitItemList(QString &List)
{
    const qsizetype bar = List.indexOf(u'|');
    QString item;
    if (bar >= 0) {
        item = List.first(bar);
        // The bar goes along with the item, or the next call would find it first and give an empty
        // item.
        List.remove(0, bar + 1);
    } else {
        item = List;
        List.clear();
    }
    return TrimControls(item);
}

// Replaces one character by one, so a doubled backslash becomes two slashes.
QString SlashPath(const QString &Text)
{
    QString path = Text;
    path.replace(u'\\', u'/');
    return path;
}

QStringList DescWordNames(DescWords Words)
{
    // Without a default label, a compiler can warn when a new DescWords member has no case here.
    switch (Words) {
    case DescWords::Truth:
        return namesOf(truthWords);
    case DescWords::Align:
        return namesOf(alignWords);
    case DescWords::Alignment:
        return namesOf(alignmentWords);
    case DescWords::TextLayout:
        return namesOf(textLayoutWords);
    case DescWords::ButtonLayout:
        return namesOf(buttonLayoutWords);
    case DescWords::BitBtnKind:
        return namesOf(bitBtnKindWords);
    case DescWords::BevelCut:
        return namesOf(bevelCutWords);
    case DescWords::BevelShape:
        return namesOf(bevelShapeWords);
    case DescWords::BevelStyle:
        return namesOf(bevelStyleWords);
    case DescWords::ResizeStyle:
        return namesOf(resizeStyleWords);
    case DescWords::TabStyle:
        return namesOf(tabStyleWords);
    case DescWords::ComboStyle:
        return namesOf(comboStyleWords);
    case DescWords::Orientation:
        return namesOf(orientationWords);
    case DescWords::TickMarks:
        return namesOf(tickMarkWords);
    case DescWords::TickStyle:
        return namesOf(tickStyleWords);
    case DescWords::WindowState:
        return namesOf(windowStateWords);
    case DescWords::Position:
        return namesOf(positionWords);
    }
    return {};
}

// Ignores case but not blanks, as findWord does. Each call builds the list of names anew.
bool IsDescWord(DescWords Words, const QString &Text)
{
    const QString folded = FoldAscii(Text);
    for (const QString &name : DescWordNames(Words))
        if (folded == FoldAscii(name))
            return true;
    return false;
}
