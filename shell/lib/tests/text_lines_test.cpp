// Comma texts: the split follows the comma-text rules, and splitting what
// CommaText joined gives the lines back.
#include "core/text_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

QStringList Split(const char16_t *text)
{
    // fromUtf16 without a length stops at the first NUL, so the NUL case below builds its QString
    // with an explicit length.
    return SplitCommaText(QString::fromUtf16(text));
}

TEST(TextLinesTest, CommaTextsSplitAtCommasAndBlanksOutsideQuotes)
{
    EXPECT_THAT(Split(u"a.cmd,b.cmd"), ElementsAre("a.cmd", "b.cmd"));
    EXPECT_THAT(Split(u"  a.cmd ,  b.cmd c.cmd"), ElementsAre("a.cmd", "b.cmd", "c.cmd"));
    EXPECT_THAT(Split(u"a.cmd,,b.cmd"), ElementsAre("a.cmd", "", "b.cmd"));
    // A comma at the end opens one more, empty line, while blanks around a comma add none.
    EXPECT_THAT(Split(u"a.cmd,"), ElementsAre("a.cmd", ""));
    EXPECT_THAT(Split(u",a"), ElementsAre("", "a"));
    // Inside quotes, commas and blanks are kept and a doubled quote stands for one.
    EXPECT_THAT(Split(u"\"x y.cmd\",\"say \"\"hi\"\", now\""), ElementsAre("x y.cmd", "say \"hi\", now"));
    EXPECT_THAT(Split(u"\"open"), ElementsAre("open"));
    // A NUL character ends the text.
    EXPECT_THAT(SplitCommaText(QString(reinterpret_cast<const QChar *>(u"a\0b,c"), 5)), ElementsAre("a"));
    // No text gives no lines, not one empty line.
    EXPECT_THAT(Split(u""), ElementsAre());
    EXPECT_THAT(Split(u"   "), ElementsAre());
}

TEST(TextLinesTest, SplittingACommaTextGivesItsLinesBack)
{
    // A blank, a comma, a quote and an empty line in the middle each have to survive the joining.
    const QStringList lines = {QStringLiteral("RIL> echo hi"), QStringLiteral("a,b"), QString(),
                               QStringLiteral("say \"x\""), QStringLiteral("plain")};
    EXPECT_EQ(SplitCommaText(CommaText(lines)), lines);
}

}  // namespace
