// "cldoc2www": the page of chosen sentences, its marks, its escaping, and the
// checks that run before any file is written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/platform/file_status.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"
#include "text/result_pages.h"
#include "text/text_module.h"

namespace ril {
namespace {

const char *const neuron_head =
    "<HTML>\n<HEAD>\n<TITLE>Results for chosen neuron</TITLE>\n</HEAD>\n<BODY>\n"
    "<H2>Results for chosen neuron</H2>\n";
const char *const tail = "</BODY>\n</HTML>\n";
const char *const grey = "<FONT COLOR=\"#A0A0A0\">";

class ResultPages : public FieldHost {
protected:
    ResultPages() : FieldHost(text_commands, 0) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        dir_.enter();
    }

    // Six words in three sentences (0-2, 3-4, 5); the key fields doc, title
    // and score have namesakes in the word table. Entry e of the coding is
    // field "e<e>"; word k has entry k + 1.
    void make_document()
    {
        add_strings("t", "word", {"The", "neural", "map", "<b>", "AT&T", std::nullopt});
        add_strings("t", "punct", {" ", " ", ". ", " ", "\"", "<&>"});
        add_ints("t", "doc", {0, 0, 0, 1, 1, 2});
        add_strings("t", "title", {"", "", "", "", "", ""});
        add_floats("t", "score", {0, 0, 0, 0, 0, 0});
        add_ints("k", "doc", {0, 1, 2});
        add_strings("k", "title", {"a<b", "x", std::nullopt});
        add_floats("k", "score", {0.5f, 1.25f, -2});
        add_ints("", "wind", {1, 2, 3, 4, 5, 6});
        add_ints("", "sbind", {0, 3, 5});
        const std::vector<std::vector<int32_t>> coding = {
            {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}};
        for (size_t e = 0; e < coding.size(); e++)
            add_ints("s", ("e" + std::to_string(e + 1)).c_str(), coding[e]);
    }

    std::string page(const char *file = "page.html")
    {
        std::string text;
        EXPECT_TRUE(read_file_bytes(file, text)) << file;
        return text;
    }

    ScratchDir dir_;
};

const std::string base = "cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -o page.html";

TEST_F(ResultPages, NeuronPageWithKeysAndEscapedText)
{
    make_document();
    add_class("ch", "one", {1});
    ASSERT_EQ(0, run((base + " -cl ch.one").c_str()));
    // M = 1: a counted word is bold, the others grey; words, gaps and
    // string keys are escaped, the marks are tags; a float key is the
    // shortest text that reads back as the same float.
    EXPECT_EQ(std::string(neuron_head) + "(doc=1, title=x, score=1.25):\n" + "<B>&lt;b&gt;</B> " + grey +
                  "AT&amp;T</FONT>&quot;<BR>\n" + tail,
              page());

    // Two sentences in the order chosen; the last runs to the end of the
    // word table, its null word read as empty. M = 2: N, O, P = 1, 1, 2, so
    // a count of 1 is green and 0 unmarked.
    add_class("ch", "two", {2, 0});
    ASSERT_EQ(0, run((base + " -cl ch.two -color").c_str()));
    EXPECT_EQ(std::string(neuron_head) + "(doc=2, title=, score=-2.0):\n" +
                  "<FONT COLOR=\"#00A000\"></FONT>&lt;&amp;&gt;<BR>\n" +
                  "(doc=0, title=a&lt;b, score=0.5):\n" +
                  "<FONT COLOR=\"#00A000\">The</FONT> <FONT COLOR=\"#00A000\">neural</FONT> map. <BR>\n" + tail,
              page());
}

TEST_F(ResultPages, QueryPageHeads)
{
    make_document();
    add_class("ch", "one", {0});
    add_strings("q", "word", {"neural", "m<a>p"});
    add_ints("", "qind", {2, 3});
    ASSERT_EQ(0, run((base + " -cl ch.one -qd q -qind qind").c_str()));
    const std::string body = std::string("(doc=0, title=a&lt;b, score=0.5):\n") + grey +
                             "The</FONT> <B>neural</B> <B>map</B>. <BR>\n" + tail;
    // Without a "punct" field the query's words stand a blank apart.
    EXPECT_EQ("<HTML>\n<HEAD>\n<TITLE>Results for query: neural m&lt;a&gt;p</TITLE>\n</HEAD>\n<BODY>\n"
              "<H2>Results for query: neural m&lt;a&gt;p</H2>\n" + body,
              page());

    // The title is the user's own text: written as given, markup included.
    ASSERT_EQ(0, run((base + " -cl ch.one -qd q -qind qind -text A&B <I>x</I>;").c_str()));
    EXPECT_EQ("<HTML>\n<HEAD>\n<TITLE>A&B <I>x</I>: neural m&lt;a&gt;p</TITLE>\n</HEAD>\n<BODY>\n"
              "<H2>A&B <I>x</I>: neural m&lt;a&gt;p</H2>\n" + body,
              page());

    // A query that is a word table keeps its gaps, escaped; the last gap
    // is no part of the query.
    add_strings("wq", "word", {"big", "red", "map"});
    add_strings("wq", "punct", {" & ", ", ", "."});
    add_ints("", "wqind", {1, 2, 3});
    ASSERT_EQ(0, run((base + " -cl ch.one -qd wq -qind wqind -text Suche;").c_str()));
    EXPECT_EQ(0u, page().find("<HTML>\n<HEAD>\n<TITLE>Suche: big &amp; red, map</TITLE>\n</HEAD>\n<BODY>\n"
                              "<H2>Suche: big &amp; red, map</H2>\n"));
    // An entity too (on a command line its ";" would end -text).
    result_page_request request;
    request.words = "t";
    request.coding = "s";
    request.keys = "k";
    request.entries = "wind";
    request.begins = "sbind";
    request.chosen = "ch.one";
    request.title = "A&amp;B";
    request.file = "page.html";
    ASSERT_EQ(0, write_result_page(sys(), request));
    EXPECT_EQ(0u, page().find("<HTML>\n<HEAD>\n<TITLE>A&amp;B</TITLE>\n</HEAD>\n<BODY>\n<H2>A&amp;B</H2>\n"));
}

TEST_F(ResultPages, MarksFollowTheShareOfChosenSentences)
{
    // Eight one-word sentences, all chosen: N, O, P = 2, 4, 6. Entry 1 is in
    // 5 sentences, entry 2 in 2, entry 3 in all, entry 4 in 1.
    add_strings("t", "word", {"a", "b", "c", "d", "e", "f", "g", "h"});
    add_strings("t", "punct", {" ", " ", " ", " ", " ", " ", " ", " "});
    add_ints("t", "n", {0, 1, 2, 3, 4, 5, 6, 7});
    add_ints("k", "n", {0, 1, 2, 3, 4, 5, 6, 7});
    add_ints("", "wind", {1, 2, 3, 4, 1, 2, 3, 4});
    add_ints("", "sbind", {0, 1, 2, 3, 4, 5, 6, 7});
    add_floats("s", "e1", {1, 1, 1, 1, 1, 0, 0, 0});
    add_floats("s", "e2", {0, 0.5f, 0, 0, 0, 0, 0, 2});
    add_ints("s", "e3", {1, 1, 1, 1, 1, 1, 1, 1});
    add_ints("s", "e4", {0, 0, 0, 0, 0, 0, 3, -1});
    add_class("ch", "all", {0, 1, 2, 3, 4, 5, 6, 7});
    const struct {
        const char *flag;
        const char *first_four;
    } cases[] = {
        {"", "(n=0):\n<I>a</I> <BR>\n(n=1):\nb <BR>\n(n=2):\n<B>c</B> <BR>\n(n=3):\n<FONT COLOR=\"#A0A0A0\">d</FONT> "},
        {" -color", "(n=0):\n<FONT COLOR=\"#00A000\">a</FONT> <BR>\n(n=1):\n<FONT COLOR=\"#0000A0\">b</FONT> "
                    "<BR>\n(n=2):\n<FONT COLOR=\"#A00000\">c</FONT> <BR>\n(n=3):\nd "},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run((base + " -cl ch.all" + c.flag).c_str()));
        const std::string text = page();
        EXPECT_EQ(std::string(neuron_head).size(), text.find(c.first_four)) << c.flag << "\n" << text;
    }

    const struct {
        int m, n, o, p;
    } limits[] = {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 2, 3}, {4, 1, 2, 3}, {8, 2, 4, 6}, {10, 2, 5, 7}};
    for (const auto &l : limits) {
        const mark_limits got = mark_limits_for(l.m);
        EXPECT_EQ(l.n, got.n) << l.m;
        EXPECT_EQ(l.o, got.o) << l.m;
        EXPECT_EQ(l.p, got.p) << l.m;
    }
}

TEST_F(ResultPages, EveryRefusalComesBeforeTheFile)
{
    make_document();
    add_class("ch", "one", {1});
    add_class("ch", "far", {3});
    add_class("ch", "below", {-1});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    add_strings("nopunct", "word", {"a"});
    add_ints("intword", "word", {1});
    add_strings("intword", "punct", {"a"});
    add_ints("k1", "doc", {0, 1});
    add_ints("kx", "nosuch", {0, 1, 2});
    add_floats("kt", "doc", {0, 1, 2});
    add_ints("", "wind5", {1, 2, 3, 4, 5});
    add_ints("", "wind0", {1, 2, 0, 4, 5, 6});
    add_ints("", "sb2", {0, 3});
    add_ints("", "sbhigh", {0, 3, 7});
    add_ints("", "sbneg", {0, -1, 5});
    add_strings("q", "word", {"x", "y"});
    add_strings("qp", "other", {"x", "y"});
    add_ints("", "qind1", {2});
    add_ints("", "qind0", {2, 0});
    add_ints("", "qindv", {2, 7});  // V is 6
    add_strings("ss", "e1", {"a", "b", "c"});
    const std::string td = "cldoc2www -sd s -skey k -wind wind -sbind sbind -cl ch.one -o page.html -td ";
    const std::string any = "cldoc2www -td t -sd s -skey k -cl ch.one -o page.html ";
    const struct {
        std::string line;
        int code;
    } cases[] = {
        {td + "none", ERR_NO_FIELDS},
        {td + "nopunct", ERR_BAD_SAVE_FRAME},
        {td + "intword", ERR_DATA_TYPES},
        {td + "nosuch", ERR_NOT_FOUND},
        {"cldoc2www -td t -sd none -skey k -wind wind -sbind sbind -cl ch.one -o page.html", ERR_NO_FIELDS},
        {"cldoc2www -td t -sd s -skey none -wind wind -sbind sbind -cl ch.one -o page.html", ERR_LENGTH_MISMATCH},
        {"cldoc2www -td t -sd s -skey k1 -wind wind -sbind sbind -cl ch.one -o page.html", ERR_LENGTH_MISMATCH},
        {"cldoc2www -td t -sd s -skey kx -wind wind -sbind sbind -cl ch.one -o page.html", ERR_BAD_SAVE_FRAME},
        {"cldoc2www -td t -sd s -skey kt -wind wind -sbind sbind -cl ch.one -o page.html", ERR_BAD_SAVE_FRAME},
        {any + "-wind wind5 -sbind sbind", ERR_LENGTH_MISMATCH},
        {any + "-wind wind0 -sbind sbind", ERR_BAD_FIELD_VALUE},
        {any + "-wind wind -sbind sb2", ERR_LENGTH_MISMATCH},
        {any + "-wind wind -sbind sbhigh", ERR_BAD_FIELD_VALUE},
        {any + "-wind wind -sbind sbneg", ERR_BAD_FIELD_VALUE},
        {any + "-wind wind -sbind sbind -qd q", ERR_BAD_PARAMETERS},
        {any + "-wind wind -sbind sbind -qd q -qind qind1", ERR_LENGTH_MISMATCH},
        {any + "-wind wind -sbind sbind -qd qp -qind qind0", ERR_BAD_SAVE_FRAME},
        {any + "-wind wind -sbind sbind -qd q -qind qind0", ERR_BAD_FIELD_VALUE},
        {any + "-wind wind -sbind sbind -qd q -qind qindv", ERR_BAD_FIELD_VALUE},
        {"cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -cl ch.far -o page.html", ERR_BAD_FIELD_VALUE},
        {"cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -cl ch.below -o page.html", ERR_BAD_FIELD_VALUE},
        {"cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -cl nosuch -o page.html", ERR_NOT_FOUND},
        {"cldoc2www -td t -sd ss -skey k -wind wind -sbind sbind -cl ch.one -o page.html", ERR_DATA_TYPES},
        {"cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -cl ch.one -o nodir/page.html", ERR_FILE_OPEN},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line.c_str())) << c.line;
        EXPECT_TRUE(is_absent("page.html")) << c.line;
    }
    // In query mode the coding's field types are not read.
    add_ints("", "qind2", {2, 3});
    EXPECT_EQ(0, run("cldoc2www -td t -sd ss -skey k -wind wind -sbind sbind -cl ch.one -o page.html -qd q "
                     "-qind qind2"));
}

TEST_F(ResultPages, AWriteErrorAnswersFileOpenFailed)
{
    if (is_absent("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    make_document();
    add_class("ch", "one", {1});
    EXPECT_EQ(ERR_FILE_OPEN, run("cldoc2www -td t -sd s -skey k -wind wind -sbind sbind -cl ch.one -o /dev/full"));
    EXPECT_FALSE(is_absent("/dev/full"));  // only a regular file is removed
}

TEST(HtmlEscaping, EntitiesForMarkupCharactersOnly)
{
    std::string out;
    append_html_escaped(out, "a<b>&\"c' \xe4");
    append_html_escaped(out, nullptr);
    EXPECT_EQ("a&lt;b&gt;&amp;&quot;c' \xe4", out);
}

}  // namespace
}  // namespace ril
