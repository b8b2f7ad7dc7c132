// Sizes typed on a command line that would take more memory than a request
// may: each line answers -2 at once (or the code of the entry it lacks,
// before any tree is built) and leaves the name space as it was.
#include <chrono>
#include <string>
#include <vector>

#include "kernel/platform/memory_limit.h"
#include "som/tests/som_commands_fixture.h"

namespace ril {
namespace {

class TypedSizes : public SomCommands {
protected:
    void SetUp() override
    {
        SomCommands::SetUp();
        // The machine's limit is an eighth of its memory; a fixed one keeps
        // the test the same on every machine (as on one of 16 GB).
        set_request_limit(2.0 * (1u << 30));
        add_field("survey", "age", {23, 25, 31, 35, 41, 44, 52, 55, 61, 63, 70, 72}, true);
        add_field("survey", "income", {1200, 1300, 2100, 2500, 3000, 3100, 3900, 4200, 4000, -999, 2000, 1900});
        add_field("survey", "score", {0.1f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 0.85f, 0.3f, -999});
        add_field("d", "x", {1, 2, 3});
    }
    void TearDown() override
    {
        set_request_limit(0);
        SomCommands::TearDown();
    }
    std::vector<std::string> listing() { return said("ls"); }
};

TEST_F(TypedSizes, HugeCountsAnswerAtOnceAndMakeNothing)
{
    struct size_case {
        const char *line;
        int code;
    };
    const size_case cases[] = {
        {"som -d survey -l 13 -sout big", ERR_NO_MEMORY},
        {"som -d survey -l 14 -sout big", ERR_NO_MEMORY},
        {"som -d survey -l 15 -sout big", ERR_NO_MEMORY},
        {"som build -l 13 -sout big", ERR_NO_MEMORY},  // a tree alone, no data
        {"som -d nosuch -D 11 -sout x", ERR_NOT_FOUND},
        {"mdsomtr -d nosuch -D 11 -sout x", ERR_NOT_FOUND},
        {"mdsomtr -d survey -l 13 -sout x", ERR_NO_MEMORY},
        {"setdata -f a.b -vals 1=b; -len 2147483647 -t string", ERR_NO_MEMORY},
        {"setdata -f a.b -vals 1=b; -len 4294967297 -t int", ERR_NO_MEMORY},  // once wrapped to 1
        {"gen -U 0 10 -dout u -s 900000000 -dim 2", ERR_NO_MEMORY},
        {"gen -N 0 1 -dout u -s 2147483647 -dim 2147483647", ERR_NO_MEMORY},
        {"fldhisto -dout h -f d.x -max 2000000000", ERR_NO_MEMORY},
    };
    const std::vector<std::string> before = listing();
    for (const size_case &c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.line;
        EXPECT_EQ(before, listing()) << c.line;
    }
}

TEST_F(TypedSizes, CountsWithinTheLimitStillWork)
{
    EXPECT_EQ(0, code("setdata -f a.b -vals 1=b; -len 3 -t string"));
    EXPECT_EQ(0, code("gen -U 0 10 -dout u -s 1000 -dim 2"));
    EXPECT_EQ(0, code("fldhisto -dout h -f d.x -max 1000"));
    EXPECT_EQ(0, code("som -d survey -l 3 -sout small"));
    EXPECT_TRUE(exists("a.b"));
    EXPECT_TRUE(exists("u.F1"));
    EXPECT_TRUE(exists("h.N"));
    EXPECT_TRUE(exists("small"));
}

}  // namespace
}  // namespace ril
