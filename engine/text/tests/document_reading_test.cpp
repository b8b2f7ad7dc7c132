// "instext" and "loadtext": text into word tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/field_host.h"
#include "testing/scratch_dir.h"
#include "text/text_module.h"

namespace ril {
namespace {

using strings = std::vector<std::string>;
using ints = std::vector<int32_t>;

class DocumentReading : public FieldHost {
protected:
    DocumentReading() : FieldHost(text_commands, USAGE_FIELD) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        dir_.enter();
    }

    // Writes docs.txt and loads it with the given options after the file name.
    int load(const std::string &contents, const std::string &options)
    {
        dir_.write("docs.txt", contents);
        return run(("loadtext docs.txt " + options).c_str());
    }

    ScratchDir dir_;
};

TEST_F(DocumentReading, InstextRecordsEveryCut)
{
    ASSERT_EQ(0, run("instext -dout w -text . Hello;"));
    EXPECT_EQ((strings{"doc", "sen", "word", "punct"}), members_of("w"));
    EXPECT_EQ((ints{0, 0}), ints_at("w.doc"));
    EXPECT_EQ((ints{0, 1}), ints_at("w.sen"));
    EXPECT_EQ((strings{"", "Hello"}), strings_at("w.word"));
    EXPECT_EQ((strings{". ", " "}), strings_at("w.punct"));

    ASSERT_EQ(0, run("instext -dout a -text a, b \"c\";"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("a.sen"));
    EXPECT_EQ((strings{", ", " `'", "`'"}), strings_at("a.punct"));
    ASSERT_EQ(0, run("instext -dout b -text a, b; -sen"));
    EXPECT_EQ((ints{0, 0}), ints_at("b.sen"));

    ASSERT_EQ(0, run("instext -dout e -text ;"));
    EXPECT_EQ((strings{""}), strings_at("e.word"));
    EXPECT_EQ((strings{" "}), strings_at("e.punct"));

    EXPECT_EQ(ERR_ENTRY_EXISTS, run("instext -dout w -text more;"));
}

TEST_F(DocumentReading, WordsAttributesAndTotals)
{
    ASSERT_EQ(0, load("id;title;text\n7;A title;Hello world.\n;;. Hi. You\n",
                      "-dout w -aout a -asis 10 -astxt 2 -sep 59"));
    EXPECT_EQ((strings{"doc", "sen", "word", "punct"}), members_of("w"));
    EXPECT_EQ((ints{0, 0, 1, 1}), ints_at("w.doc"));
    // The empty first cut is not recorded; a word's sentence is the counter
    // after the previous recorded word's gap.
    EXPECT_EQ((ints{0, 0, 0, 2}), ints_at("w.sen"));
    EXPECT_EQ((strings{"Hello", "world", "Hi", "You"}), strings_at("w.word"));
    EXPECT_EQ((strings{" ", ".", ". ", " "}), strings_at("w.punct"));
    EXPECT_EQ((strings{"doc", "title", "id"}), members_of("a"));
    EXPECT_EQ((ints{0, 1}), ints_at("a.doc"));
    EXPECT_EQ((strings{"A title", "N/A"}), strings_at("a.title"));
    EXPECT_EQ((strings{"7", "N/A"}), strings_at("a.id"));
    EXPECT_EQ(" Total of 2 documents containing 4 words read", printed_text());
}

TEST_F(DocumentReading, DocumentsOverSeveralLines)
{
    ASSERT_EQ(0, load("text;id\n"
                      "  A docu-\n"
                      "ment about\t\n"
                      "  version 2-\n"
                      "3 and -\n"
                      "\n"
                      "  more;1\n"
                      "Left open",
                      "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_EQ((strings{"A", "document", "about", "version", "2", "3", "and", "more"}), strings_at("w.word"));
    EXPECT_EQ((strings{" ", " ", " ", " ", "- ", " ", " ", " "}), strings_at("w.punct"));
    EXPECT_EQ((strings{"1"}), strings_at("a.id"));  // the incomplete last document is dropped
}

TEST_F(DocumentReading, LineEndsAndLongLines)
{
    // The CR of a CR LF line end becomes a blank; a last line without a line
    // end keeps its last character.
    ASSERT_EQ(0, load("text;id\r\nHello;7\r\nWorld;8", "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_EQ((strings{"7 ", "8"}), strings_at("a.id"));
    EXPECT_EQ((strings{"Hello", "World"}), strings_at("w.word"));

    std::string text;
    for (int k = 0; k < 5000; k++)
        text += "abcd ";
    ASSERT_EQ(0, load("id;text\n1;" + text + "tail\n", "-dout long -astxt 1 -sep 59"));
    strings words = strings_at("long.word");
    ASSERT_EQ(5001u, words.size());
    EXPECT_EQ(5000, std::count(words.begin(), words.end(), "abcd"));
    EXPECT_EQ("tail", words.back());
}

TEST_F(DocumentReading, TabSeparatorsSurviveLineJoins)
{
    ASSERT_EQ(0, load("id\ttext\n\tHello there\n2\tSecond\n", "-dout w -aout a -asis 0 -astxt 1 -sep 9"));
    EXPECT_EQ((strings{"N/A", "2"}), strings_at("a.id"));
    EXPECT_EQ((strings{"Hello", "there", "Second"}), strings_at("w.word"));
    // Without the tab as separator, a tab is a blank.
    ASSERT_EQ(0, load("id;text\n1;a\tb\n", "-dout v -astxt 1 -sep 59"));
    EXPECT_EQ((strings{"a", "b"}), strings_at("v.word"));
}

TEST_F(DocumentReading, Refusals)
{
    const std::string good = "id;text\n1;Hello\n";
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -aout a -asis 1x -astxt 1 -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 12 -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt x -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 1 -sep 256"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 1 -sep 0"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 2 -sep 59"));  // no column 2
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -aout a -asis 02 -astxt 1 -sep 59"));
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("loadtext missing.txt -dout w -astxt 1 -sep 59"));
    EXPECT_EQ(" Input file 'missing.txt' cannot be opened for reading", printed_text());
    EXPECT_EQ(ERR_FILE_READ, load("", "-dout w -astxt 0 -sep 59"));
    EXPECT_EQ(ERR_FILE_READ, load("\r\n1;2\n", "-dout w -astxt 0 -sep 59"));
    clear_printed();
    EXPECT_EQ(ERR_FILE_READ, load("id;text\n1;ok\n2;too;many\n", "-dout w -astxt 1 -sep 59"));
    EXPECT_EQ(" Illegal document in input file", printed_text());
    EXPECT_FALSE(exists("w"));

    add_ints("", "taken", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, load(good, "-dout taken -astxt 1 -sep 59"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, load(good, "-dout w -aout taken -asis 0 -astxt 1 -sep 59"));
    EXPECT_FALSE(exists("w"));
}

TEST_F(DocumentReading, EntriesMadeBeforeAFailureStay)
{
    // The attribute field's name is too long for a field: the attribute
    // frame and its "doc" stay, the word table is not made.
    const std::string name(60, 'n');
    EXPECT_EQ(ERR_BAD_FIELD_NAME, load("id;" + name + "\n1;2\n", "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_EQ((strings{"doc"}), members_of("a"));
    EXPECT_FALSE(exists("w"));
}

TEST_F(DocumentReading, HeaderOnly)
{
    ASSERT_EQ(0, load("id;text\n", "-dout w -aout a -asis 0 -astxt 1 -sep 59"));
    EXPECT_TRUE(strings_at("w.word").empty());
    EXPECT_TRUE(ints_at("a.doc").empty());
    EXPECT_EQ(" Total of 0 documents containing 0 words read", printed_text());
}

}  // namespace
}  // namespace ril
