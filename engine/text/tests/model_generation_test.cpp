// "prob2str", "3d2str" and "pd2cld": typical strings and code sequences of
// transition models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/decimal_comma.h"
#include "testing/field_host.h"
#include "text/text_module.h"
#include "text/transition_models.h"

namespace ril {
namespace {

using strings = std::vector<std::string>;

// What the process writes on file descriptor 1 while it lives.
class stdout_capture {
public:
    stdout_capture()
    {
        // Anything still buffered belongs to the real stdout, so it is flushed before descriptor 1
        // is redirected; otherwise it would turn up in the captured text.
        std::fflush(stdout);
        std::snprintf(path_, sizeof path_, "/tmp/ril_stdout_XXXXXX");
        file_ = mkstemp(path_);
        // The duplicate is the only way back to the original stdout, so it must be taken before
        // dup2 replaces descriptor 1.
        saved_ = dup(1);
        dup2(file_, 1);
    }
    ~stdout_capture()
    {
        restore();
        close(file_);
        unlink(path_);
    }
    std::string text()
    {
        // Restoring first flushes the stdio buffer into the file; without that, short output could
        // still sit in memory and the read would miss it. Capture ends here, so later output is
        // not collected.
        restore();
        std::string out;
        char buffer[4096];
        // The redirected descriptor 1 shares its offset with file_, which therefore stands at the
        // end of what was written.
        lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

private:
    // Runs once: saved_ becomes -1 after the first call, so the destructor may call it again after
    // text() without touching descriptor 1. The flush has to come before dup2, while descriptor 1
    // still leads to the file.
    void restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }
    char path_[64];
    int file_ = -1;
    int saved_ = -1;
};

// One nonzero entry of a model under test: row picks the field (what came before), column the
// record within it (what comes next). Rows that match no field are ignored, columns must lie
// inside the record count, and of two cells for the same place the later wins.
struct cell {
    int row, column;
    float value;
};

// Tests build a model frame with one of the builders below, run a command line on it and read the
// stored result back by name.
class ModelGeneration : public FieldHost {
protected:
    ModelGeneration() : FieldHost(text_commands, 0) {}

    // A letter model: 32 float fields of 32 records named by the symbols,
    // zero but for the cells given.
    void letter_model(const char *frame, const std::vector<cell> &cells)
    {
        for (int i = 0; i < 32; i++) {
            std::vector<float> row(32, 0.0f);
            for (const cell &c : cells)
                if (c.row == i)
                    row[static_cast<std::size_t>(c.column)] = c.value;
            add_floats(frame, transition_symbol_name(i), row);
        }
    }

    // A code model: K float fields "p0".. of `records` records.
    void code_model(const char *frame, int K, int records, const std::vector<cell> &cells)
    {
        // K and records are separate so that a test can build a model that is not square.
        for (int i = 0; i < K; i++) {
            std::vector<float> row(static_cast<std::size_t>(records), 0.0f);
            for (const cell &c : cells)
                if (c.row == i)
                    row[static_cast<std::size_t>(c.column)] = c.value;
            add_floats(frame, ("p" + std::to_string(i)).c_str(), row);
        }
    }

    // A second-order model: 1024 fields "fIIJJ" of 32 records; a cell's row
    // is i * 32 + j.
    void cube_model(const char *frame, const std::vector<cell> &cells, int fields = 1024)
    {
        char name[16];
        for (int ij = 0; ij < fields; ij++) {
            std::vector<float> row(32, 0.0f);
            for (const cell &c : cells)
                if (c.row == ij)
                    row[static_cast<std::size_t>(c.column)] = c.value;
            // The field index splits into two base-32 digits: 993 gives 31 and 1, hence "f3101",
            // the row for a space followed by b.
            std::snprintf(name, sizeof name, "f%.2d%.2d", ij / 32, ij % 32);
            add_floats(frame, name, row);
        }
    }

    // Runs a line and answers what it wrote on stdout.
    std::string printed_by(const char *line, int expected = 0)
    {
        stdout_capture out;
        const int code = run(line);
        // The text is fetched before the expectation because text() puts stdout back; a failure
        // message from gtest would otherwise go into the capture file.
        const std::string text = out.text();
        EXPECT_EQ(expected, code) << line;
        return text;
    }
};

// The last of the 32 symbols marks both ends of a string: its row holds the start values, and its
// column the probability of ending.
constexpr int space = 31;
constexpr int t_ = 't' - 'a';

TEST_F(ModelGeneration, StartValuesAboveHalfTheLargestMakeTheStrings)
{
    // Half of the largest start value 0.7 is 0.35, so a with 0.3 starts no string and only "t " is
    // made. The string keeps the blank that ended it.
    letter_model("one", {{space, t_, 0.7f}, {space, 0, 0.3f}, {t_, space, 1.0f}, {0, space, 1.0f}});
    const std::string summary = printed_by("prob2str -d one -fout s1");
    EXPECT_EQ((strings{"t "}), strings_at("s1"));
    const std::string zeros = " 0.000 0.000 0.000 0.000 0.000 0.000 0.000\n";
    // The summary is 7 lines of 7 values and a blank line. The first line ends in a to space,
    // 1.000, and the last begins with space to a, 0.300; the cells of t are not among the values
    // shown.
    EXPECT_EQ(" 0.000 0.000 0.000 0.000 0.000 0.000 1.000\n" + zeros + zeros + zeros + zeros + zeros +
                  " 0.300 0.000 0.000 0.000 0.000 0.000 0.000\n\n",
              summary);

    // Here half of the largest is 0.3 and a has 0.4, so a second string follows.
    letter_model("two", {{space, t_, 0.6f}, {space, 0, 0.4f}, {t_, space, 1.0f}, {0, space, 1.0f}});
    const std::string twice = printed_by("prob2str -d two -fout s2");
    EXPECT_EQ((strings{"t ", "a "}), strings_at("s2"));
    // The summary stands before each string, the second after the damping.
    EXPECT_EQ(2 * 8u, static_cast<std::size_t>(std::count(twice.begin(), twice.end(), '\n')));
    EXPECT_NE(std::string::npos, twice.find(" 0.400 0.000 0.000 0.000 0.000 0.000 0.000\n\n"));
}

using ModelGenerationDecimalComma = DecimalCommaHost<ModelGeneration>;

TEST_F(ModelGenerationDecimalComma, TheSummaryWritesAPoint)
{
    letter_model("m", {{space, 0, 0.25f}, {0, space, 1.0f}});
    const std::string summary = printed_by("prob2str -d m -fout s");
    // The value is looked for together with its neighbour, which pins the start row's first
    // column; the next check rules out a comma anywhere in the text.
    EXPECT_NE(std::string::npos, summary.find(" 0.250 0.000")) << summary;
    EXPECT_EQ(std::string::npos, summary.find(',')) << summary;
}

TEST_F(ModelGeneration, DampingCarriesOverBetweenStrings)
{
    // a and b tie at the start (a, the lower, wins first); a -> b and b ->
    // end have probability 1, so they drop to 0 and are never taken again.
    letter_model("m", {{space, 0, 0.5f}, {space, 1, 0.5f}, {0, 1, 1.0f}, {1, space, 1.0f}});
    printed_by("prob2str -d m -fout s");
    // The second string has no trailing blank: b to end was used up by the first one, so b has no
    // successor left and the string just stops.
    EXPECT_EQ((strings{"ab ", "b"}), strings_at("s"));
}

TEST_F(ModelGeneration, AvgHoldsTheEndBack)
{
    // After a, ending (0.9) beats another a (0.1), so without -avg the string ends at once. With
    // -avg 6 the result fits the rule given for codes further down: (6 + 1) / 2 is 3, and the end
    // is taken only past three letters, after the fourth.
    const std::vector<cell> model = {{space, 0, 1.0f}, {0, 0, 0.1f}, {0, space, 0.9f}};
    letter_model("m", model);
    printed_by("prob2str -d m -fout plain");
    EXPECT_EQ((strings{"a "}), strings_at("plain"));
    printed_by("prob2str -d m -fout held -avg 6");
    EXPECT_EQ((strings{"aaaa "}), strings_at("held"));
}

TEST_F(ModelGeneration, StringsStopAtSixtyThreeCharacters)
{
    // A cycle through the symbols 0..30, each step of probability 1/2.
    std::vector<cell> cycle = {{space, 0, 1.0f}};
    // No symbol leads to space, so only the length limit can end the string. The steps are 1/2
    // because a step of probability 1 would drop to 0 under damping, and the cycle has to be
    // walked more than once.
    for (int i = 0; i < 31; i++)
        cycle.push_back({i, (i + 1) % 31, 0.5f});
    letter_model("m", cycle);
    printed_by("prob2str -d m -fout s");
    const strings made = strings_at("s");
    ASSERT_EQ(1u, made.size());
    // These are the 31 symbols before space, in model order, so two rounds and one more a make 62
    // + 1 = 63 characters. The last hex escape ends at '#', which is no hex digit.
    std::string letters = "abcdefghijklmnopqrstuvwxyz\xe5\xe4\xf6#_";
    EXPECT_EQ((letters + letters + "a").substr(0, 63), made[0]);
}

TEST_F(ModelGeneration, ZeroStartRowMakesNothing)
{
    // A can end a string, but nothing can start one. The command still succeeds and stores an
    // empty result.
    letter_model("m", {{0, space, 1.0f}});
    EXPECT_EQ("", printed_by("prob2str -d m -fout out.s"));
    EXPECT_TRUE(strings_at("out.s").empty());
    EXPECT_EQ(USAGE_DATA, find("out")->usage);

    // For codes the last one, K - 1 = 2, plays the part of space; its row is all zero here.
    code_model("k", 3, 3, {{0, 2, 1.0f}});
    ASSERT_EQ(0, run("pd2cld -d k -cout cl"));
    EXPECT_EQ(USAGE_CLDATA, find("cl")->usage);
    EXPECT_TRUE(members_of("cl").empty());
}

TEST_F(ModelGeneration, LetterModelShape)
{
    create_data_frame(sys(), "empty");
    letter_model("good", {{space, 0, 1.0f}});
    for (int i = 0; i < 31; i++)
        add_floats("short", transition_symbol_name(i), std::vector<float>(32, 0.0f));
    // Each of these frames breaks one rule only: "short" lacks a field, "rows31" has all 32 fields
    // but one record too few in each, and "ints" differs just in the type of field 5.
    for (int i = 0; i < 32; i++)
        add_floats("rows31", transition_symbol_name(i), std::vector<float>(31, 0.0f));
    for (int i = 0; i < 32; i++) {
        if (i == 5)
            add_ints("ints", "int5", std::vector<int32_t>(32, 0));
        else
            add_floats("ints", transition_symbol_name(i), std::vector<float>(32, 0.0f));
    }
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"prob2str -d empty -fout s", ERR_NO_FIELDS},
        {"prob2str -d short -fout s", ERR_LENGTH_MISMATCH},
        {"prob2str -d rows31 -fout s", ERR_LENGTH_MISMATCH},
        {"prob2str -d ints -fout s", ERR_DATA_TYPES},
        {"prob2str -d missing -fout s", ERR_NOT_FOUND},
    };
    // The empty text shows that the model is refused before any summary is printed.
    for (const auto &c : cases)
        EXPECT_EQ("", printed_by(c.line, c.code)) << c.line;
    EXPECT_FALSE(exists("s"));
    // The strings are made (and the summary printed) before fout is stored.
    EXPECT_NE("", printed_by("prob2str -d good -fout good", ERR_ENTRY_EXISTS));
}

TEST_F(ModelGeneration, SecondOrderStrings)
{
    // space a -> b, a b -> end: one string "ab", without a trailing blank.
    cube_model("m", {{space * 32 + 0, 1, 1.0f}, {0 * 32 + 1, space, 1.0f}});
    EXPECT_EQ("", printed_by("3d2str -d m -fout s -avg 7"));
    EXPECT_EQ((strings{"ab"}), strings_at("s"));

    // Two start values; the first string damps its way, the second starts
    // from the remaining largest one.
    cube_model("two", {{space * 32 + 0, 1, 0.6f},
                       {space * 32 + 1, 0, 0.4f},
                       {0 * 32 + 1, space, 1.0f},
                       {1 * 32 + 0, space, 1.0f}});
    // The start values are 0.6 for a then b and 0.4 for b then a. The larger goes first, and 0.4
    // is above half of it, so "ba" follows.
    ASSERT_EQ(0, run("3d2str -d two -fout s2"));
    EXPECT_EQ((strings{"ab", "ba"}), strings_at("s2"));
}

TEST_F(ModelGeneration, SecondOrderModelShape)
{
    // One field short of 32 * 32, with all names and lengths right.
    cube_model("few", {}, 1023);
    cube_model("good", {{space * 32, 0, 1.0f}});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"3d2str -d few -fout s", ERR_LENGTH_MISMATCH},
        {"3d2str -d good -fout few", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;

    // Field names: "f" and two two-digit numbers of 0..31.
    const char *bad_names[] = {"g0000", "f3200", "f0032", "f01x2", "f012", "f"};
    for (const char *bad : bad_names) {
        const std::string frame = std::string("bad_") + bad;
        char name[16];
        for (int ij = 0; ij < 1024; ij++) {
            std::snprintf(name, sizeof name, "f%.2d%.2d", ij / 32, ij % 32);
            // Only field 7 gets the bad name, so count, lengths and types stay right and the name
            // alone causes the refusal.
            add_floats(frame.c_str(), ij == 7 ? bad : name, std::vector<float>(32, 0.0f));
        }
        EXPECT_EQ(ERR_DATA_TYPES, run(("3d2str -d " + frame + " -fout s").c_str())) << bad;
    }
    EXPECT_FALSE(exists("s"));
}

TEST_F(ModelGeneration, CodeSequencesFromACondprobModel)
{
    add_ints("", "codes", {0, 2, 2});
    ASSERT_EQ(0, run("condprob -f codes -dout m"));
    ASSERT_EQ(0, run("pd2cld -d m -cout cl"));
    EXPECT_EQ((strings{"0"}), members_of("cl"));
    // Code 2 is written out here, so it is not the end code of this model, unlike in the
    // three-code model below.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 2}), ints_at("cl.0"));

    // The end code is allowed only past (avg + 1) / 2 codes.
    code_model("k", 3, 3, {{2, 0, 1.0f}, {0, 1, 0.1f}, {0, 2, 0.9f}, {1, 2, 1.0f}});
    // With no -avg the end (0.9) wins right after code 0. With -avg 2 the bound is (2 + 1) / 2 =
    // 1, so after one code the end is refused and the 0.1 step to code 1 is taken; after two codes
    // it is allowed.
    ASSERT_EQ(0, run("pd2cld -d k -cout short"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("short.0"));
    ASSERT_EQ(0, run("pd2cld -d k -cout held -avg 2"));
    EXPECT_EQ((std::vector<int32_t>{0, 1}), ints_at("held.0"));
}

TEST_F(ModelGeneration, CodeModelShape)
{
    create_data_frame(sys(), "empty");
    code_model("wide", 3, 4, {});   // first field's records differ from K
    code_model("ok", 3, 3, {{2, 0, 1.0f}});
    add_floats("shortrow", "p0", {0, 0, 0});
    add_floats("shortrow", "p1", {0, 0, 0});
    void *data = nullptr;
    // The third field is inserted directly with 2 records beside two fields of 3. The first field
    // agrees with K = 3, so the mismatch shows only if later fields are checked too.
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 2, &data));
    ASSERT_EQ(0, insert_entry(sys(), "shortrow.p2", TYPE_FLOAT, USAGE_FIELD, 2, data));
    add_floats("ints", "p0", {0, 0});
    add_ints("ints", "p1", {0, 0});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"pd2cld -d empty -cout c", ERR_NO_FIELDS},
        {"pd2cld -d wide -cout c", ERR_LENGTH_MISMATCH},
        {"pd2cld -d shortrow -cout c", ERR_LENGTH_MISMATCH},
        {"pd2cld -d ints -cout c", ERR_DATA_TYPES},
        {"pd2cld -d ok -cout ok", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // None of the refused runs may leave an output entry behind.
    EXPECT_FALSE(exists("c"));
}

}  // namespace
}  // namespace ril
