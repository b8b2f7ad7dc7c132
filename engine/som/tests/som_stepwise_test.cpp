// The stepwise words "somstep" and "somcont", and what the words that need a
// map in training answer on maps that have no training, no data or no more
// work.
#include "som/tests/som_commands_fixture.h"

#include "som/map/som_file.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Every test starts from the same 80-record frame "data", in which nine values carry the marker
// -999. The tests run command lines through code() and then look at the result code, the printed
// text and the frames left in the name space.
class SomStepwise : public SomCommands {
protected:
    void SetUp() override
    {
        SomCommands::SetUp();
        floats rows = clustered(80, 3);
        // Rows 0, 9, ..., 72 get the marker, nine in all. Each of these numbers is also a multiple
        // of 3, so r % 3 is 0 and the marker lands in f0 each time. The generated values lie
        // between 0 and 14, so -999 cannot turn up by itself.
        for (int r = 0; r < 80; r += 9)
            rows[static_cast<size_t>(r) * 3 + static_cast<size_t>(r % 3)] = -999.0f;
        add_rows("data", 3, rows);
    }

    // Each field is read both as float and as int, because the readers return an empty vector for
    // a field of another type. For a float or int field one comparison checks the values and the
    // other compares two empty vectors. A failing ASSERT leaves only this helper, not the calling
    // test.
    void expect_same_frame(const std::string &a, const std::string &b)
    {
        const std::vector<std::string> names = field_names(a);
        ASSERT_EQ(names, field_names(b));
        ASSERT_FALSE(names.empty());
        for (const std::string &f : names) {
            EXPECT_EQ(float_values(a + "." + f), float_values(b + "." + f)) << f;
            EXPECT_EQ(int_values(a + "." + f), int_values(b + "." + f)) << f;
        }
    }
};

TEST_F(SomStepwise, StepsFinishedBySomcontEqualOneRun)
{
    // The suffix keeps the output frames of the two runs apart while the training options stay
    // equal.
    auto outputs = [](const std::string &n) {
        return " -md -999 -varq 3 -class -edout ed" + n + " -eiout ei" + n + " -icout ic" + n + " -vout sp" + n;
    };
    ASSERT_EQ(0, code("srand 5"));
    ASSERT_EQ(0, code("som -d data -sout whole" + outputs("1")));

    // Seeding again puts the generator back where the first run found it; without that the two
    // maps could not be expected to match value for value.
    ASSERT_EQ(0, code("srand 5"));
    ASSERT_EQ(0, code("som -d data -sout step -stop 1" + outputs("2")));
    EXPECT_FALSE(exists("step_W"));
    ASSERT_EQ(0, code("somstep -s step"));
    // Layers are counted from 0: "-stop 1" trained layer 0, this step trains layer 1 and somcont
    // below trains layer 2. count_printed() sees only the latest line, so it has to come before
    // the next code().
    EXPECT_EQ(1, count_printed(" Trained layer 1 - epochs "));
    EXPECT_FALSE(exists("ed2"));
    ASSERT_EQ(0, code("somcont -s step -stop 9 -wV -wI -wE"));  // the flags have no effect
    EXPECT_EQ(1, count_printed(" Trained layer 2 - epochs "));
    // Empty fields would also compare equal, so the sizes are checked before the frames are
    // compared.
    EXPECT_LT(0u, float_values("ed1.f0").size());
    EXPECT_EQ(9u, int_values("ic1.node_id").size());  // every ninth record misses a value
    expect_same_frame("whole_W", "step_W");
    expect_same_frame("ed1", "ed2");
    expect_same_frame("ei1", "ei2");
    expect_same_frame("ic1", "ic2");
    expect_same_frame("sp1", "sp2");

    // Finished: like a map trained in one run.
    EXPECT_EQ(0, code("somstep -s step"));
    // The word still answers 0 here, so the printed text is what shows that no further layer was
    // trained.
    EXPECT_EQ(0, count_printed(" Trained layer"));
    EXPECT_EQ(0, code("somcont -s step"));
    EXPECT_EQ(ERR_SOM_NO_RECORD, code("edit -s step -edout e -eiout x"));
    EXPECT_EQ(ERR_SOM_NO_RECORD, code("impute -s step -icout i"));
    EXPECT_EQ(ERR_SOM_NO_RECORD, code("edit -s whole -edout e -eiout x"));
    EXPECT_EQ(ERR_SOM_NO_RECORD, code("impute -s whole -icout i"));
}

TEST_F(SomStepwise, WordsThatHaveNothingToDoAnswerZero)
{
    ASSERT_EQ(0, code("som -d data -sout plain"));
    EXPECT_EQ(0, code("somstep -s plain"));
    EXPECT_EQ(0, code("somcont -s plain"));
    EXPECT_EQ(0, code("impute -s plain -icout i"));  // trained without "-wI" or "-icout"
    EXPECT_EQ(0, code("edit -s plain -edout e"));     // trained without "-wE" or "-edout"
    // A result of 0 is not enough for impute and edit: they must also leave no output frame
    // behind.
    EXPECT_FALSE(exists("i"));
    EXPECT_FALSE(exists("e"));

    // All layers trained at once: nothing left to step through.
    ASSERT_EQ(0, code("som -d data -sout all -stop 3"));
    EXPECT_EQ(0, code("somstep -s all"));
    EXPECT_EQ(0, count_printed(" Trained layer"));
    // No layer is left to train, yet somcont must still succeed and all_W must exist afterwards.
    ASSERT_EQ(0, code("somcont -s all"));
    EXPECT_TRUE(exists("all_W"));

    // A built map that was never meant to step.
    ASSERT_EQ(0, code("som build -sout built"));
    EXPECT_EQ(0, code("somstep -s built"));
    EXPECT_EQ(0, code("somcont -s built"));
}

TEST_F(SomStepwise, MapsWithoutTrainingDataAnswer909)
{
    ASSERT_EQ(0, code("som -d data -sout trained"));
    ScratchDir dir;
    ASSERT_EQ(0, write_som_file(sys(), dir.file("t.som").c_str(), "trained"));
    ASSERT_EQ(0, read_som_file(sys(), dir.file("t.som").c_str(), "fromfile"));
    // The "-stop 2" sets this map apart from "built" in the test above: somstep and somcont answer
    // 0 there and an error here.
    ASSERT_EQ(0, code("som build -sout steps -stop 2 -wI -wE -edout e -icout i -md -999"));
    ASSERT_EQ(0, code("som build -sout once -wI -wE -edout e -icout i -md -999"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somstep -s fromfile", ERR_SOM_NO_RECORD},
        {"somcont -s fromfile", ERR_SOM_NO_RECORD},
        {"impute -s fromfile", ERR_SOM_NO_RECORD},
        {"edit -s fromfile", ERR_SOM_NO_RECORD},
        {"somstep -s steps", ERR_SOM_NO_RECORD},
        {"somcont -s steps", ERR_SOM_NO_RECORD},
        {"impute -s steps -icout i", ERR_SOM_NO_RECORD},
        {"edit -s steps -edout e", ERR_SOM_NO_RECORD},
        {"impute -s once -icout i", ERR_SOM_NO_RECORD},
        {"edit -s once -edout e", ERR_SOM_NO_RECORD},
        {"somstep -s nomap", ERR_NOT_FOUND},
        {"somstep -s data", ERR_TYPE_OR_USAGE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        // Checked after every row, so an output frame left behind by a refused word shows up at
        // once.
        EXPECT_FALSE(exists("i"));
        EXPECT_FALSE(exists("e"));
    }
}

TEST_F(SomStepwise, OptionsOfTheStepwiseWords)
{
    ASSERT_EQ(0, code("som -d data -sout m -stop 1"));
    // Each word has its own option list: edit takes -wE while impute refuses it. Case matters, as
    // -wv is not taken for -wV. The value of -stop must be a number to its last character, so 2x
    // fails; a leading plus fails too, though -5 is accepted below.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somstep", ERR_BAD_PARAMETERS},
        {"somstep -s", ERR_BAD_PARAMETERS},
        {"somstep -stop 2", ERR_BAD_PARAMETERS},
        {"somstep -s m -stop", ERR_BAD_PARAMETERS},
        {"somstep -s m -stop 2x", ERR_BAD_PARAMETERS},
        {"somstep -s m -stop +2", ERR_BAD_PARAMETERS},
        {"somstep -s m -wv", ERR_BAD_PARAMETERS},
        {"somcont -s m -cout c", ERR_BAD_PARAMETERS},
        {"impute -s m -wE", ERR_BAD_PARAMETERS},
        {"impute -s m -edout e", ERR_BAD_PARAMETERS},
        {"impute", ERR_BAD_PARAMETERS},
        {"edit -s m -icout i", ERR_BAD_PARAMETERS},
        {"edit -eiout e", ERR_BAD_PARAMETERS},
        {"edit -s m -wV -wI -wE", 0},
        {"impute -s m -wV -clonly -class", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
    // Neither the refused lines nor the edit and impute lines that answer 0 may train a layer, so
    // the count is still the 1 from "-stop 1".
    EXPECT_EQ(1, map("m")->training->options->layers_done);

    // "-stop" is read but has no effect: one layer per step.
    ASSERT_EQ(0, code("somstep -s m -stop -5"));
    EXPECT_EQ(2, map("m")->training->options->layers_done);
}

TEST_F(SomStepwise, ContinuingLooksUpTheDataFrameAgain)
{
    ASSERT_EQ(0, code("som -d data -sout m -stop 2"));
    ASSERT_EQ(0, code("ren data gone"));
    // A failed somcont must leave no finished map and must keep the training usable, because the
    // same map is continued again below.
    EXPECT_EQ(ERR_NOT_FOUND, code("somcont -s m"));
    EXPECT_FALSE(exists("m_W"));
    ASSERT_EQ(0, code("somstep -s m"));  // the training trains from its own copy
    ASSERT_EQ(0, create_frame_path(sys(), "data", USAGE_ANY));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, code("somcont -s m"));  // a frame without fields
    // The empty frame has to go first so that the rename can give the name back to the real data.
    ASSERT_EQ(0, remove_path(sys(), "data"));
    ASSERT_EQ(0, code("ren gone data"));
    ASSERT_EQ(0, code("somcont -s m"));
    EXPECT_TRUE(exists("m_W"));
}

}  // namespace
}  // namespace ril
