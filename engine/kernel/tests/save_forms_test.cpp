// Every form save writes a data frame in, with and without a line of
// names, loaded back: awkward texts at the first, a middle and the last
// record come back as they were, or the save refuses them with a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/text_copy.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class SaveForms : public KernelHost {
protected:
    // A frame d of three records: the string field s holds `text` at
    // record `at` and "x" elsewhere; beside it (unless alone) the int
    // field n holds 1, 2, 3.
    void make_frame(const std::string &text, int at, bool alone)
    {
        remove_path(sys(), "d");
        ASSERT_EQ(0, run("setdata -f d.s -vals 0=x 1=x 2=x; -len 3 -t string", 0).result);
        if (!alone) {
            ASSERT_EQ(0, run("setdata -f d.n -vals 0=1 1=2 2=3; -len 3 -t int", 0).result);
        }
        name_entry *field = nullptr;
        ASSERT_EQ(0, find_entry(sys(), "d.s", &field));
        char **items = static_cast<char **>(field->data);
        std::free(items[at]);
        items[at] = copy_text(text.data(), text.size());
    }

    // Whether a refused line printed a detail: two blanks, then what.
    static bool has_detail(const line_run &r)
    {
        for (const std::string &text : r.printed)
            if (text.rfind("  ", 0) == 0 && text.size() > 2)
                return true;
        return false;
    }

    ScratchDir dir_;
};

// Texts a tab file, a numpy or CSV reader, or the engine's own readers
// might take for something else: comment marks, blanks where separators
// stand, quotes, nothing, missing-value words, numbers in other forms,
// separators and line breaks, a format's first word and a byte-order mark.
TEST_F(SaveForms, AwkwardTextsComeBackFromEveryForm)
{
    struct text_case {
        std::string text;
        bool ril_refuses;  // a tab or line break, which ends a value there
        bool tab_refuses;  // a CR before a line break, which goes with the line end
    };
    const text_case texts[] = {
        {"# a", false, false},      {"#", false, false},         {"# ", false, false},
        {"a  b", false, false},     {" lead", false, false},     {"trail ", false, false},
        {" ", false, false},        {"\"q\"", false, false},     {"say \"hi\"", false, false},
        {"\"", false, false},       {"", false, false},          {"NA", false, false},
        {"null", false, false},     {"-", false, false},         {"007", false, false},
        {"1e3", false, false},      {"x,y", false, false},       {"\\N", false, false},
        {"a\tb", true, false},      {"a\nb", true, false},       {"a\r\nb", true, true},
        {"ril_data", false, false}, {"\xEF\xBB\xBF" "bom", false, false},
    };
    struct save_form {
        const char *options;
        bool header;
        bool tab_text;
    };
    const save_form forms[] = {
        {"-t ril", true, false},       {"-t ril -noheader", false, false}, {"-t tab", true, true},
        {"-t tab -noheader", false, true}, {"-t text", true, true},      {"-t text -noheader", false, true},
    };
    const std::string path = dir_.file("d.txt");
    for (const text_case &c : texts)
        for (const bool alone : {false, true})
            for (const int at : {0, 1, 2})
                for (const save_form &form : forms) {
                    SCOPED_TRACE("\"" + c.text + "\" at record " + std::to_string(at) + (alone ? " alone, " : ", ") +
                                 form.options);
                    make_frame(c.text, at, alone);
                    const line_run saved = run("save d -o " + path + " " + form.options, 0);
                    const bool refused = (form.tab_text && c.tab_refuses) || (!form.tab_text && c.ril_refuses) ||
                                         (!form.tab_text && !form.header);
                    if (refused) {
                        EXPECT_NE(0, saved.result);
                        EXPECT_TRUE(has_detail(saved));
                        continue;
                    }
                    ASSERT_EQ(0, saved.result);
                    remove_path(sys(), "back");
                    ASSERT_EQ(0, run("load " + path + " -n back" + (form.header ? "" : " -noheader"), 0).result);
                    const name_entry *frame = find("back");
                    ASSERT_NE(nullptr, frame);
                    ASSERT_EQ(alone ? 1 : 2, frame->count);
                    const name_entry *s = static_cast<name_entry **>(frame->data)[0];
                    ASSERT_EQ(TYPE_STRING, s->type);
                    ASSERT_EQ(3, s->count);
                    for (int i = 0; i < 3; i++) {
                        const char *got = static_cast<char **>(s->data)[i];
                        EXPECT_EQ(i == at ? c.text : std::string("x"), got ? got : "") << "record " << i;
                    }
                    if (alone)
                        continue;
                    const name_entry *n = static_cast<name_entry **>(frame->data)[1];
                    ASSERT_EQ(TYPE_INT, n->type);
                    ASSERT_EQ(3, n->count);
                    for (int i = 0; i < 3; i++)
                        EXPECT_EQ(i + 1, static_cast<int32_t *>(n->data)[i]);
                }
}

// Records that begin "# " after a first one that does, as numpy writes its
// names line, its further header lines and its footer: saved without a
// line of names, every one comes back; so does a field named so.
TEST_F(SaveForms, RecordsThatBeginAsNumpysCommentsComeBack)
{
    const std::string path = dir_.file("c.txt");
    ASSERT_EQ(0, run("setdata -f c.t -len 5 -t string -vals 0=\"# intro\" 1=x 2=\"# a\" 3=\"# b\" 4=\"# c\";", 0).result);
    ASSERT_EQ(0, run("setdata -f \"named.# x\" -len 3 -t string -vals 0=\"# a\" 1=y 2=\"# b\";", 0).result);
    struct comment_case {
        const char *frame;
        const char *options;
        const char *field;  // as it loads back
    };
    const comment_case cases[] = {
        {"c", "-t text -noheader", "var1"}, {"c", "-t tab -noheader", "var1"},
        {"named", "-t text", "#_x"},        {"named", "-t tab", "#_x"},
    };
    for (const comment_case &c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " " + c.options);
        ASSERT_EQ(0, run(std::string("save ") + c.frame + " -o " + path + " " + c.options, 0).result);
        remove_path(sys(), "back");
        const bool header = std::string(c.options).find("-noheader") == std::string::npos;
        ASSERT_EQ(0, run("load " + path + " -n back" + (header ? "" : " -noheader"), 0).result);
        const name_entry *was = static_cast<name_entry **>(find(c.frame)->data)[0];
        const name_entry *back = find((std::string("back.") + c.field).c_str());
        ASSERT_NE(nullptr, back);
        ASSERT_EQ(was->count, back->count);
        for (int i = 0; i < was->count; i++)
            EXPECT_STREQ(static_cast<char **>(was->data)[i], static_cast<char **>(back->data)[i]) << "record " << i;
    }
}

// A field alone whose texts are numbers and blanks, as a numpy file's
// lines are, saved without a TAB after them: without a names line, or
// under a name that holds a blank, load would split them at their blanks
// (cells as they stand too), unless save quotes them.
TEST_F(SaveForms, TextsOfNumbersAndBlanksStayOneField)
{
    const std::string path = dir_.file("n.txt");
    ASSERT_EQ(0, run("setdata -f \"n.a b\" -len 3 -t string -vals 0=\"1.5 -2\" 1=\"3 4e-07\" 2=\"5 6\";", 0).result);
    for (const char *options : {"-t text -noheader", "-t text", "-t text -noheader -raw", "-t tab -noheader"}) {
        SCOPED_TRACE(options);
        ASSERT_EQ(0, run(std::string("save n -o ") + path + " " + options, 0).result);
        const bool header = std::string(options).find("-noheader") == std::string::npos;
        const bool raw = std::string(options).find("-raw") != std::string::npos;
        remove_path(sys(), "back");
        ASSERT_EQ(0, run("load " + path + " -n back" + (header ? "" : " -noheader") + (raw ? " -raw" : ""), 0).result);
        ASSERT_EQ(1, find("back")->count);
        const name_entry *back = static_cast<name_entry **>(find("back")->data)[0];
        ASSERT_EQ(3, back->count);
        EXPECT_STREQ(raw ? "\"1.5 -2\"" : "1.5 -2", static_cast<char **>(back->data)[0]);
    }
}

}  // namespace
}  // namespace ril
