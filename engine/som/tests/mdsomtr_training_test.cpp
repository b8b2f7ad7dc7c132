// "mdsomtr": options and help, the map it builds, the imputation methods,
// the table of weight changes and the outputs.
#include "som/tests/som_commands_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "som/apply/classify.h"
#include "som/training/som_workers.h"

namespace ril {
namespace {

constexpr float code_value = -1.0f;  // the missing-data code of most tests ("-md -1")

class MdTraining : public SomCommands {
protected:
    // `records` rows of `fields` values around two far centres (5 and 50)
    // spread over `spread` x 0 .. 14; every fifth record misses field r mod
    // fields, every tenth one more.
    static floats two_clusters(int records, int fields, float spread = 0.1f)
    {
        floats rows = clustered(records, fields, 11);
        for (int r = 0; r < records; r++) {
            float *row = rows.data() + static_cast<size_t>(r) * fields;
            for (int j = 0; j < fields; j++)
                row[j] = (r % 2 == 0 ? 5.0f : 50.0f) + row[j] * spread;
            if (r % 5 == 0)
                row[r % fields] = code_value;
            if (r % 10 == 0)
                row[(r / 10 + 1) % fields] = code_value;
        }
        return rows;
    }

    // Runs a training and answers every field of "-dout" and the weights.
    std::vector<floats> outputs(const std::string &options, const std::string &map, int fields)
    {
        std::vector<floats> out;
        EXPECT_EQ(0, code("mdsomtr -d data -sout " + map + " -dout " + map + "_d " + options)) << options;
        for (int j = 0; j < fields; j++) {
            out.push_back(float_values(map + "_d.f" + std::to_string(j)));
            out.push_back(float_values(map + "_W.f" + std::to_string(j) + "_w"));
        }
        return out;
    }

    std::vector<std::string> epoch_lines() const
    {
        std::vector<std::string> out;
        for (const std::string &text : last_.printed)
            if (text.rfind("    (", 0) == 0)
                out.push_back(text);
        return out;
    }
};

TEST_F(MdTraining, HelpAnswersSevenPaddedLinesAndMakesNothing)
{
    ASSERT_EQ(0, code("mdsomtr -d nothing -h -l x -bogus"));
    const std::vector<std::string> &lines = last_.reply;
    ASSERT_EQ(7u, lines.size());
    for (const std::string &line : lines)
        EXPECT_EQ(69u, line.size()) << line;
    EXPECT_EQ("USAGE: mdsomtr" + std::string(55, ' '), lines[0]);
    EXPECT_EQ(0u, lines[3].rfind("             -estep int        % imputation method          (0)", 0));
    EXPECT_EQ(0u, lines[6].rfind("             -eout string      % training errors            (NULL)", 0));
    EXPECT_FALSE(exists("som_result"));
}

TEST_F(MdTraining, OptionErrorsComeBeforeTheMapEntry)
{
    add_rows("data", 2, clustered(20, 2));
    const std::string name80(80, 'm');
    const struct {
        const char *options;
        int code;
    } cases[] = {
        {"-bogus", ERR_SOM_PARSER},
        {"train", ERR_SOM_PARSER},
        {"build train", ERR_SOM_PARSER},
        {"-F", ERR_SOM_PARSER},  // a word of "somtr" only
        {"-l", ERR_BAD_PARAMETERS},
        {"-l 2x", ERR_BAD_PARAMETERS},
        {"-estep 1.5", ERR_BAD_PARAMETERS},
        {"-md +1", ERR_BAD_PARAMETERS},
        {"-mmin .5e", ERR_BAD_PARAMETERS},
        {"-l 0", ERR_BAD_PARAMETERS},
        {"-D 0", ERR_BAD_PARAMETERS},
        {"-D 31", ERR_BAD_PARAMETERS},
        {"-t 3", ERR_BAD_PARAMETERS},
        {"-D 1 -l 32", ERR_BAD_PARAMETERS},
        {"-D 2 -l 17", ERR_BAD_PARAMETERS},
        {"-m -1", ERR_BAD_PARAMETERS},
        {"-D 1 -l 3 -m 1000000000", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(std::string("mdsomtr -d data ") + c.options)) << c.options;
        EXPECT_FALSE(exists("som_result")) << c.options;
    }
    EXPECT_EQ(ERR_SOM_PARSER, code("mdsomtr build -sout " + name80));
    EXPECT_FALSE(exists(name80));
}

TEST_F(MdTraining, BuildKeepsTheTreeAndMakesNoWeights)
{
    ASSERT_EQ(0, code("mdsomtr build -l 2 -D 1 -t 1 -sout b -L -f 7"));
    som_record *record = map("b");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(3, record->neuron_count);
    EXPECT_EQ(2, record->layer_count);
    EXPECT_EQ(1, record->map_dim);
    EXPECT_EQ(SOM_RING, record->topology);
    ASSERT_NE(nullptr, record->training);
    EXPECT_NE(nullptr, record->training->tree);
    EXPECT_FALSE(exists("b_W"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("mdsomtr build -sout b"));
}

TEST_F(MdTraining, TrainingWritesTheMapTheCompletedDataAndTheTable)
{
    add_rows("data", 3, two_clusters(60, 3));
    ASSERT_EQ(0, code("mdsomtr -d data -md -1 -l 3 -m 5 -sout m -dout done -eout err"));
    som_record *record = map("m");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(21, record->neuron_count);
    EXPECT_EQ(3, record->data_dim);
    EXPECT_EQ(nullptr, record->training);  // nothing of the training is kept
    EXPECT_EQ((std::vector<std::string>{"f0_w", "f1_w", "f2_w"}), field_names("m_W"));
    EXPECT_EQ(21u, float_values("m_W.f0_w").size());

    // Present values unchanged, missing ones imputed near their cluster.
    const floats rows = two_clusters(60, 3);
    for (int j = 0; j < 3; j++) {
        const floats column = float_values("done.f" + std::to_string(j));
        ASSERT_EQ(60u, column.size());
        for (int r = 0; r < 60; r++) {
            const float given = rows[static_cast<size_t>(r) * 3 + j];
            if (given != code_value)
                EXPECT_EQ(given, column[r]) << r << " " << j;
            else
                EXPECT_NEAR(r % 2 == 0 ? 5.0f : 50.0f, column[r], 25.0f) << r << " " << j;
        }
    }

    // The table: 3 layers x 5 epochs, slot 0 cleared; the printed lines match it.
    const floats mean = float_values("err.mean");
    const floats max = float_values("err.max");
    ASSERT_EQ(15u, mean.size());
    ASSERT_EQ(15u, max.size());
    EXPECT_EQ(0.0f, mean[0]);
    EXPECT_EQ(0.0f, max[0]);
    EXPECT_GT(max[5], 0.0f);
    EXPECT_EQ(3, count_printed(" Trained layer "));
    EXPECT_EQ(1, count_printed(" Training time: "));
    const std::vector<std::string> lines = epoch_lines();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(0u, lines[0].rfind("    (0) mean: ", 0)) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find("   max: ")) << lines[0];
}

TEST_F(MdTraining, EpochsRunFromThreeToMaxPlusTwoAndTheTableKeepsMax)
{
    add_rows("data", 2, clustered(30, 2));
    // -c 0 never stops early: every layer runs m + 2 epochs; the table and
    // the printed lines of the last layer end at its slots.
    ASSERT_EQ(0, code("mdsomtr -d data -l 2 -m 3 -c 0 -eout err"));
    EXPECT_EQ(1, count_printed(" Trained layer 0 - epochs 5"));
    EXPECT_EQ(1, count_printed(" Trained layer 1 - epochs 5"));
    EXPECT_EQ(5u + 3u, epoch_lines().size());
    EXPECT_EQ(6u, float_values("err.mean").size());

    ASSERT_EQ(0, code("mdsomtr -d data -l 2 -m 0 -sout zero -eout zerr"));
    EXPECT_EQ(1, count_printed(" Trained layer 1 - epochs 3"));
    EXPECT_EQ(0u, epoch_lines().size());
    EXPECT_TRUE(exists("zerr.mean"));
    EXPECT_EQ(floats{}, float_values("zerr.mean"));
}

TEST_F(MdTraining, EveryMethodRepeatsAfterTheSameSeedOnAnyNumberOfThreads)
{
    add_rows("data", 4, two_clusters(400, 4));
    for (const char *method : {"-estep 0", "-estep 1", "-estep 2", "-estep 3", "-estep 4", "-estep 5",
                               "-estep 7", "-donor", "-estep 4 -mmin 0"}) {
        SCOPED_TRACE(method);
        const std::string options = std::string("-md -1 -m 4 ") + method;
        set_som_thread_count(1);
        ASSERT_EQ(0, code("srand 5"));
        const std::vector<floats> one = outputs(options, "a", 4);
        set_som_thread_count(4);
        set_som_min_records_per_thread(16);
        ASSERT_EQ(0, code("srand 5"));
        const std::vector<floats> four = outputs(options, "b", 4);
        EXPECT_EQ(one, four);
        for (const char *path : {"a", "a_W", "a_d", "b", "b_W", "b_d"})
            remove_path(sys(), path);
    }
}

TEST_F(MdTraining, TheMethodIsTheLowByteOfEstep)
{
    add_rows("data", 3, two_clusters(50, 3));
    ASSERT_EQ(0, code("srand 3"));
    const std::vector<floats> own = outputs("-md -1 -estep 1", "a", 3);
    ASSERT_EQ(0, code("srand 3"));
    EXPECT_EQ(own, outputs("-md -1 -estep 257", "b", 3));
    ASSERT_EQ(0, code("srand 3"));
    const std::vector<floats> none = outputs("-md -1 -estep -1", "c", 3);
    EXPECT_NE(own, none);
    // Without any imputation after the first fill the missing values keep the field means.
    const floats rows = two_clusters(50, 3);
    double sum = 0.0;
    int count = 0;
    for (int r = 0; r < 50; r++)
        if (rows[static_cast<size_t>(r) * 3] != code_value) {
            sum += rows[static_cast<size_t>(r) * 3];
            count++;
        }
    EXPECT_FLOAT_EQ(static_cast<float>(sum / count), float_values("c_d.f0")[0]);
}

TEST_F(MdTraining, SampledNeuronsComeFromTheRecordsClusterWithManyFields)
{
    // Variances near 16 over 40 fields: the product of the per-field
    // densities lies below 1e-45 for every neuron, the record's own
    // included; the draw must still take the record's own cluster. Without
    // smoothing the two neurons sit at the cluster means, near 12 and 57.
    add_rows("data", 40, two_clusters(200, 40, 1.0f));
    const floats rows = two_clusters(200, 40, 1.0f);
    ASSERT_EQ(0, code("srand 9"));
    ASSERT_EQ(0, code("mdsomtr -d data -md -1 -l 2 -D 1 -wght 0 -estep 4 -dout s_d"));
    int imputed = 0;
    int wrong = 0;
    for (int j = 0; j < 40; j++) {
        const floats column = float_values("s_d.f" + std::to_string(j));
        for (int r = 0; r < 200; r++) {
            if (rows[static_cast<size_t>(r) * 40 + j] != code_value)
                continue;
            imputed++;
            wrong += std::fabs(column[r] - (r % 2 == 0 ? 12.0f : 57.0f)) > 15.0f;
        }
    }
    EXPECT_GT(imputed, 50);
    EXPECT_EQ(0, wrong);
}

TEST_F(MdTraining, DonorsAreTheNearestMembersOfTheSameNeuron)
{
    // Two clusters on a 2-neuron layer: each incomplete record takes y from
    // its nearest neighbour in x within its cluster.
    add_field("data", "x", {1.0f, 1.2f, 1.05f, 9.0f, 9.3f, 9.1f});
    add_field("data", "y", {10.0f, 10.2f, -1.0f, 50.0f, 51.0f, -1.0f});
    ASSERT_EQ(0, code("mdsomtr -d data -md -1 -l 2 -D 1 -donor -dout out"));
    EXPECT_EQ((floats{10.0f, 10.2f, 10.0f, 50.0f, 51.0f, 50.0f}), float_values("out.y"));

    // A neuron with one member keeps that member's first fill (the mean).
    add_field("lone", "x", {1.0f, 1.2f, 1.05f, 9.0f});
    add_field("lone", "y", {10.0f, 10.2f, -1.0f, -1.0f});
    ASSERT_EQ(0, code("mdsomtr -d lone -md -1 -l 2 -D 1 -donor -sout l -dout lout"));
    EXPECT_EQ((floats{10.0f, 10.2f, 10.0f, 10.1f}), float_values("lout.y"));
}

TEST_F(MdTraining, MissingValuesAndMasks)
{
    // Record 2 has no present value: it keeps the global means for good.
    add_field("data", "x", {1, 3, 0, 5, 7});
    add_field("data", "y", {2, 0, 0, 6, 4});
    for (const char *method : {"1", "3", "4"}) {
        ASSERT_EQ(0, code(std::string("mdsomtr -d data -l 2 -dout all -sout m -estep ") + method));
        EXPECT_EQ(4.0f, float_values("all.x")[2]) << method;
        EXPECT_EQ(4.0f, float_values("all.y")[2]) << method;
        EXPECT_EQ(3.0f, float_values("all.x")[1]) << method;
        for (const char *path : {"m", "m_W", "all"})
            remove_path(sys(), path);
    }
    // With a code the zeros are values.
    ASSERT_EQ(0, code("mdsomtr -d data -l 2 -md -9 -dout kept -sout k"));
    EXPECT_EQ((floats{1, 3, 0, 5, 7}), float_values("kept.x"));
    // "-mmin 1": no value counts as present for imputation, so all become 0.
    ASSERT_EQ(0, code("mdsomtr -d data -l 2 -mmin 1 -dout zero -sout z"));
    EXPECT_EQ(floats(5, 0.0f), float_values("zero.x"));
    EXPECT_EQ(floats(5, 0.0f), float_values("zero.y"));
}

TEST_F(MdTraining, FailuresLeaveTheMapEntryWithoutTrainingState)
{
    add_rows("data", 2, clustered(20, 2));
    add_strings("text", "s", {"a"}, USAGE_DATA);
    ASSERT_EQ(0, create_frame_path(sys(), "empty", USAGE_DATA));
    // Frames of any usage are taken; fields of another length are refused.
    add_field("ragged", "a", {1, 2, 3}, false, USAGE_VDATA);
    add_field("ragged", "b", {1, 2}, false, USAGE_VDATA);
    const struct {
        const char *line;
        const char *map;
        int code;
    } cases[] = {
        {"mdsomtr -d empty -sout b", "b", ERR_LENGTH_MISMATCH},
        {"mdsomtr -d text -sout c", "c", ERR_SOM_DATA_TYPE},
        {"mdsomtr -d data -r 2 -sout d", "d", ERR_SOM_TRAINING},
        {"mdsomtr -d ragged -sout e", "e", ERR_LENGTH_MISMATCH},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        som_record *record = map(c.map);
        ASSERT_NE(nullptr, record) << c.line;
        EXPECT_EQ(nullptr, record->training) << c.line;
        EXPECT_EQ(21, record->neuron_count) << c.line;
    }
    // A missing data frame is found before the map entry is made.
    EXPECT_EQ(ERR_NOT_FOUND, code("mdsomtr -d nothing -sout a"));
    EXPECT_EQ(nullptr, map("a"));
    ASSERT_EQ(0, code("mdsomtr -d data -sout a"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("mdsomtr -d data -sout a"));
    ASSERT_EQ(0, code("mdsomtr -d data -sout ok -dout out"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("mdsomtr -d data -sout ok2 -dout out"));
    EXPECT_TRUE(exists("ok2_W"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("mdsomtr -d data -sout ok3 -eout out"));
}

}  // namespace
}  // namespace ril
