// The readers of form-description lines over one table of lines, keys and
// defaults, and the item lists, enumeration words and paths beside it.
#include "descriptions/form_readers.h"

#include <QStringList>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Checks how one '#' line of form description is turned into strings, booleans, integers and
// enumeration values, and how item lists and paths are cut up. Nearly every case takes the same
// path: a UTF-8 literal goes through this helper into a normalised DescLine, and a reader then
// gets that line with a key and a default. The typed readers differ mainly in when the default
// counts, so the tables pair each odd value with a default that tells a fallback from a real
// reading. Item lists and paths work on plain strings and need no DescLine.
DescLine Line(const char *written)
{
    return NormaliseDescLine(QString::fromUtf8(written));
}

TEST(FormReadersTest, LinesAreRecognisedAndNormalised)
{
    // The '#' has to be the very first character: one blank before it, or an empty string, makes
    // the text no description line.
    EXPECT_TRUE(IsDescLine(u"#NAME=x;"));
    EXPECT_FALSE(IsDescLine(u" #NAME=x;"));
    EXPECT_FALSE(IsDescLine(u""));
    // Normalising drops the '#', the blanks and tab after it and the line end, then appends a ';'
    // without looking whether one is there. Hence the double ";;" here, and a lone "#" still
    // becomes ";".
    const DescLine line = Line("#\t COMPONENT=TLabel; Caption=Save As;\r\n");
    EXPECT_EQ(line.Text, QStringLiteral("COMPONENT=TLabel; Caption=Save As;;"));
    EXPECT_EQ(line.Folded, QStringLiteral("COMPONENT=TLABEL; CAPTION=SAVE AS;;"));
    EXPECT_EQ(Line("#").Text, QStringLiteral(";"));
}

// One lookup: the raw line, the key sought, the default handed over and the text that must come
// back.
struct ValueCase {
    const char *line;
    const char *key;
    const char *def;
    const char *value;
};

// The search is for the key's text, not for a whole field name. In "APPNAME=kov;NAME=Form1;" the
// key NAME is first met inside APPNAME, so the answer is "kov"; the order of the fields in a line
// therefore decides the result. The value runs to the next ';', so "a=1|b=2" keeps its '=', and
// leading blanks stay. The default is used when the key is absent: "LEFT=;" gives an empty string,
// not 640.
TEST(FormReadersTest, ValuesAreFoundByTheFirstKeyTextAnywhereInTheLine)
{
    const ValueCase cases[] = {
        {"#COMPONENT=TLABEL;NAME=x", "NAME", "d", ""},  // a last field without ";"
        {"#COMPONENT=TLABEL;NAME=x;", "NAME", "d", "x"},
        {"#CHECKED=False", "CHECKED", "True", ""},
        {"#APPNAME=kov;NAME=Form1;", "NAME", "d", "kov"},
        {"#FILENAME=a.txt;NAME=v;", "NAME", "d", "a.txt"},
        {"#NAME=v;FILENAME=a.txt;", "NAME", "d", "v"},
        {"#DEFAULTWIDTH=80;WIDTH=200;", "WIDTH", "d", "80"},
        {"#WIDTH=200;DEFAULTWIDTH=80;", "WIDTH", "d", "200"},
        {"#BEVELWIDTH=2;WIDTH=50;", "WIDTH", "d", "2"},
        {"#DEFAULTHEIGHT=20;HEIGHT=90;", "HEIGHT", "d", "20"},
        {"#SPECIALTEXT=a;TEXT=b;", "TEXT", "d", "a"},
        {"#RESIZESTYLE=rsLine;STYLE=bsRaised;", "STYLE", "d", "rsLine"},
        {"#TICKSTYLE=tsNone;STYLE=tsTabs;", "STYLE", "d", "tsNone"},
        {"#Width=120;", "WIDTH", "d", "120"},
        {"#width=120;", "Width", "d", "120"},
        {"#CAPTION=Save As;", "CAPTION", "d", "Save As"},
        {"#CAPTION= Save;", "CAPTION", "d", " Save"},
        {"#ITEMS=a=1|b=2;", "ITEMS", "d", "a=1|b=2"},
        {"#TOP=5;", "LEFT", "640", "640"},
        {"#LEFT=;TOP=5;", "LEFT", "640", ""},
        {"#Caption=Straße;", "CAPTION", "d", "Straße"},
    };
    // All cases share this one expectation, so the line and key are printed to tell which one
    // failed. The ß case guards the cut: upper-casing ß to SS would make the folded text one
    // character longer than the original, and an end found in one but applied to the other would
    // take in the ';'.
    for (const ValueCase &c : cases)
        EXPECT_EQ(GetDescValue(Line(c.line), QString::fromUtf8(c.key), QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.value))
            << c.line << " " << c.key;
}

// "true" in any case and "1" are true, "false" and "0" are false, and anything else leaves the
// decision to the default. The value isn't trimmed, so " 1" is no "1" and follows the default.
TEST(FormReadersTest, BooleansFallBackToTheDefaultsTruth)
{
    struct Case {
        const char *line;
        const char *def;
        bool expected;
    };
    // "yes" and " 1" each appear with both defaults, which shows that the result comes from the
    // default and not from the word. As a default, "yes" counts as false.
    const Case cases[] = {
        {"#V=yes;", "True", true},  {"#V=yes;", "False", false}, {"#V=true;", "False", true},
        {"#V=1;", "False", true},   {"#V= 1;", "True", true},    {"#V= 1;", "False", false},
        {"#V=FALSE;", "1", false},  {"#V=0;", "TRUE", false},    {"#X=1;", "tRuE", true},
        {"#X=1;", "yes", false},    {"#V=False", "False", false}, {"#V=False", "True", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetDescBool(Line(c.line), QStringLiteral("V"), QString::fromUtf8(c.def)), c.expected)
            << c.line << " " << c.def;
}

// The whole value must be a number, or the default is parsed by the same rules; if that fails too,
// the result is 0, as with an empty value and "abc". Leading blanks are accepted, trailing ones
// are not.
TEST(FormReadersTest, IntegersAreDecimalOrHexadecimalWithin32Bits)
{
    struct Case {
        const char *line;
        const char *def;
        int32_t expected;
    };
    // Hexadecimal is marked by '$', 'x' or '0x' after an optional sign: "x1f" is 1*16+15 = 31 and
    // "-$10" is -16. Values past 32 bits are refused, not wrapped, so "$FFFFFFFF" gives the
    // default 9 and not -1.
    const Case cases[] = {
        {"#V=12px;", "640", 640},
        {"#V=-5;", "0", -5},
        {"#V= 120;", "0", 120},
        {"#V=120 ;", "7", 7},
        {"#V=$10;", "0", 16},
        {"#V=x1f;", "0", 31},
        {"#V=0XfF;", "0", 255},
        {"#V=-$10;", "0", -16},
        {"#V=$;", "3", 3},
        {"#V=;", "abc", 0},
        {"#X=1;", "$20", 32},
        {"#V=2147483647;", "0", 2147483647},
        {"#V=-2147483648;", "0", INT32_MIN},
        {"#V=2147483648;", "9", 9},
        {"#V=$FFFFFFFF;", "9", 9},
        {"#V=99999999999999999999;", "1", 1},
        {"#V=+8;", "0", 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetDescInt(Line(c.line), QStringLiteral("V"), QString::fromUtf8(c.def)), c.expected)
            << c.line << " " << c.def;
}

// The caller's default stands in for a missing key. A word that is present but unknown gives the
// reader's own fixed fallback instead, which differs from type to type.
TEST(FormReadersTest, EnumerationWordsCompareWithoutCaseAndFallBackPerReader)
{
    const auto v = [](const char *written) { return Line(written); };
    const QString K = QStringLiteral("V");
    EXPECT_EQ(GetDescAlign(v("#V=alclient;"), K, "alNone"), TAlign::alClient);
    EXPECT_EQ(GetDescAlign(v("#V=alNone;"), K, "alTop"), TAlign::alNone);
    EXPECT_EQ(GetDescAlign(v("#X=1;"), K, "alTop"), TAlign::alTop);
    // "middle" is no position word, so poDefault comes back although the caller asked for
    // poDesigned; the next line, without the key, does get poDesigned.
    EXPECT_EQ(GetDescPosition(v("#V=middle;"), K, "poDesigned"), TPosition::poDefault);
    EXPECT_EQ(GetDescPosition(v("#X=1;"), K, "poDesigned"), TPosition::poDesigned);
    EXPECT_EQ(GetDescPosition(v("#V=PODEFAULTPOSONLY;"), K, "poDesigned"),
              TPosition::poDefaultPosOnly);
    EXPECT_EQ(GetDescWindowState(v("#V=wsmaximized;"), K, "wsNormal"), TWindowState::wsMaximized);
    EXPECT_EQ(GetDescWindowState(v("#V=big;"), K, "wsMinimized"), TWindowState::wsNormal);
    EXPECT_EQ(GetDescAlignment(v("#V=taCenter;"), K, ""), TAlignment::taCenter);
    EXPECT_EQ(GetDescAlignment(v("#V=center;"), K, ""), TAlignment::taLeftJustify);
    EXPECT_EQ(GetDescTextLayout(v("#V=tlBottom;"), K, ""), TTextLayout::tlBottom);
    EXPECT_EQ(GetDescBevelCut(v("#V=bvRaised;"), K, ""), TBevelCut::bvRaised);
    EXPECT_EQ(GetDescBitBtnKind(v("#V=BKok;"), K, ""), TBitBtnKind::bkOK);
    // The prefix is part of the word: "ok" isn't taken for bkOK, nor "center" for taCenter above.
    EXPECT_EQ(GetDescBitBtnKind(v("#V=ok;"), K, ""), TBitBtnKind::bkCustom);
    EXPECT_EQ(GetDescButtonLayout(v("#V=left;"), K, "blGlyphLeft"), TButtonLayout::blGlyphTop);
    EXPECT_EQ(GetDescButtonLayout(v("#V=blGlyphRight;"), K, ""), TButtonLayout::blGlyphRight);
    EXPECT_EQ(GetDescBevelShape(v("#V=bsSpacer;"), K, ""), TBevelShape::bsSpacer);
    EXPECT_EQ(GetDescBevelStyle(v("#V=bsRaised;"), K, ""), TBevelStyle::bsRaised);
    // An empty value counts as an unknown word, not as a missing key, so the default bsRaised is
    // passed over.
    EXPECT_EQ(GetDescBevelStyle(v("#V=;"), K, "bsRaised"), TBevelStyle::bsLowered);
    EXPECT_EQ(GetDescResizeStyle(v("#V=pattern;"), K, "rsPattern"), TResizeStyle::rsUpdate);
    EXPECT_EQ(GetDescResizeStyle(v("#V=rsNone;"), K, ""), TResizeStyle::rsNone);
    EXPECT_EQ(GetDescTabStyle(v("#V=tsNoTabs;"), K, ""), TTabStyle::tsNoTabs);
    EXPECT_EQ(GetDescOrientation(v("#V=trVertical;"), K, ""), TTrackBarOrientation::trVertical);
    EXPECT_EQ(GetDescTickMarks(v("#V=tmBoth;"), K, ""), TTickMark::tmBoth);
    EXPECT_EQ(GetDescTickStyle(v("#V=none;"), K, "tsNone"), TTickStyle::tsAuto);
    EXPECT_EQ(GetDescTickStyle(v("#V=TSNONE;"), K, ""), TTickStyle::tsNone);
}

// Each call to SplitItemList takes the first item off the string it is given and returns it. The
// loop ends only because every call shortens the rest.
QStringList Items(const char *list)
{
    QString rest = QString::fromUtf8(list);
    QStringList items;
    while (!rest.isEmpty())
        items.append(SplitItemList(rest));
    return items;
}

TEST(FormReadersTest, ItemListsSplitAtBars)
{
    EXPECT_THAT(Items("a|b|c"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(Items("a||b"), ElementsAre("a", "", "b"));
    // After "b" the rest is empty and the loop stops, so a closing bar adds no empty item, while a
    // leading or doubled bar does.
    EXPECT_THAT(Items("a|b|"), ElementsAre("a", "b"));
    EXPECT_THAT(Items("|*=ALL"), ElementsAre("", "*=ALL"));
    EXPECT_THAT(Items(" a | b "), ElementsAre("a", "b"));
    EXPECT_THAT(Items(""), ElementsAre());
    // Items never calls the splitter for an empty list, so that case is tried directly. QString's
    // == treats null and empty alike, so either would pass.
    QString empty;
    EXPECT_EQ(SplitItemList(empty), QString());
}

TEST(FormReadersTest, SlashPathTurnsOnlyBackslashes)
{
    // The drive letter and the closing separator survive; only the direction of the slashes
    // changes.
    EXPECT_EQ(SlashPath(QStringLiteral("C:\\data\\app\\")), QStringLiteral("C:/data/app/"));
    EXPECT_EQ(SlashPath(QStringLiteral("a/b c")), QStringLiteral("a/b c"));
}

}  // namespace
