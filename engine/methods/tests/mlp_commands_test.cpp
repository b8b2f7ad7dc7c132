// The perceptron trainers and fbp as a user runs them: the course of checks
// and its texts, the network and curves they store, passes, listing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "methods/family/frame_matrix.h"
#include "methods/networks/mlp_words.h"
#include "numeric/training_epochs.h"
#include "perceptron_words_fixture.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Fixture of small frames that the tests run command lines on. x and t hold ten training records,
// xt and tt six test records, and the other frames each break one rule the commands check. Many
// tests follow one pattern: set random_state, run a line, set the same state again, build the same
// network directly and compare the stored weights with it.
class MlpWords : public PerceptronWordsHost {
protected:
    // The base class is set up first, because the frames below need its running system. A
    // float_rows value holds one inner list per field, so x is two fields of ten records and not
    // ten rows.
    void SetUp() override
    {
        PerceptronWordsHost::SetUp();
        float_rows x(2), t(1), xt(2), tt(1);
        for (int i = 0; i < 10; i++) {
            x[0].push_back(static_cast<float>(i) / 10.0f);
            x[1].push_back(static_cast<float>(i % 3) / 3.0f);
            // The targets stay between 0.2 and about 0.467 (record 8: 0.2 + 0.5 * 0.8 * 0.667),
            // well inside a sigmoid's range, so the ordinary runs give no warning about the output
            // range.
            t[0].push_back(0.2f + 0.5f * x[0].back() * x[1].back());
        }
        // A test set that the training set does not describe well: its error
        // falls first and rises later.
        for (int i = 0; i < 6; i++) {
            xt[0].push_back(0.05f + static_cast<float>(i) / 6.0f);
            xt[1].push_back(static_cast<float>(i % 2));
            // These targets fall from 0.87 to 0.37 as the first input grows, while the training
            // targets rise with it. The two sets pull the network in different directions.
            tt[0].push_back(0.9f - 0.6f * xt[0].back());
        }
        put_frame("x", x);
        put_frame("t", t);
        put_frame("xt", xt);
        put_frame("tt", tt);
        // t5 has five records against the ten of x and serves the record count checks.
        put_frame("t5", {{1, 2, 3, 4, 5}});
        // x1 matches t in its record count but has one field where the network's inputs need two,
        // so it fails on dimension alone.
        put_frame("x1", {x[0]});
        // t2 has the right number of records but two target fields, which makes it a dimension
        // error on the output side.
        put_frame("t2", {t[0], t[0]});
        put_frame("vshort", {{0, 1, 0, 1, 0}});
        // A frame without fields exists by name, yet the trainers report it just as they do a
        // missing one.
        ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    }

    records training() { return sets_of("x", "t"); }
    // Reads an input and a target frame as matrices with one row per record. The count comes from
    // the input frame and is not compared with the target rows, so callers must name frames of
    // equal length.
    records sets_of(const char *in, const char *out)
    {
        records r;
        int rows = 0, cols = 0, out_rows = 0, out_cols = 0;
        r.inputs = frame_to_matrix(sys(), in, &rows, &cols);
        r.targets = frame_to_matrix(sys(), out, &out_rows, &out_cols);
        r.count = rows;
        return r;
    }
};

TEST_F(MlpWords, EveryWordAnyCaseAndBp2tGoesOn)
{
    // The lines lack -di, -do and -nout at once, so the expected text also fixes that the training
    // inputs are asked for first. The mixed spellings show that the command word is matched
    // without case.
    for (const char *word : {"bp", "RPROP", "mbp", "Abp", "mlbp", "sabp", "lmbp"}) {
        const line_run r = run(std::string(word) + " -net 2 3 1");
        EXPECT_EQ(ERR_REPORTED, r.result) << word;
        EXPECT_TRUE(said(r, "-Missing training frame for inputs (-di <data>).")) << word;
    }
    const line_run fbp = run("FBP -nin N");
    EXPECT_EQ(ERR_BAD_PARAMETERS, fbp.result);
    EXPECT_TRUE(said(fbp, " Missing input frame name. "));
    // bp2t is not bp: its own course answers.
    EXPECT_TRUE(said(run("bp2t"), "Missing input training frame name."));
}

TEST_F(MlpWords, RefusedBeforeAnythingIsBuilt)
{
    // The first number after -net is the count of layers and the rest are their sizes: "2 3 1" is
    // a layer of three neurons and an output layer of one. "3 3 1" therefore promises three layers
    // and gives two, and "2 3 2" ends in two neurons where t has one field.
    const struct {
        const char *line;
        int code;
        const char *text;
    } cases[] = {
        {"rprop -do t -net 2 3 1 -nout N", ERR_REPORTED, "-Missing training frame for inputs (-di <data>)."},
        {"rprop -di x -net 2 3 1 -nout N", ERR_REPORTED, "-Missing training frame for outputs (-do <data>)."},
        {"rprop -di nope -do t -net 2 3 1 -nout N", ERR_REPORTED, "-Can't find frame nope."},
        {"rprop -di empty -do t -net 2 3 1 -nout N", ERR_REPORTED, "-Can't find frame empty."},
        {"rprop -di x -do t -vi x -net 2 3 1 -nout N", ERR_REPORTED,
         "-Missing validation frame for outputs (-vo <data>)."},
        {"rprop -di x -do t -vi nope -vo t -net 2 3 1 -nout N", ERR_REPORTED, "-Can't find frame nope."},
        {"rprop -di x -do t5 -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Training data: Input/Output mismatch in sets. "},
        {"rprop -di x -do t -ti xt -net 2 3 1 -nout N", ERR_BAD_PARAMETERS, " Missing output test frame name. "},
        {"rprop -di x -do t -ti xt -to nope -net 2 3 1 -nout N", ERR_REPORTED, "-Can't find frame nope."},
        {"rprop -di x -do t -ti xt -to t -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Test data: Input/Output mismatch in sets. "},
        {"rprop -di x -do t -ti x1 -to t -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Training and testing data sets have different dimension. "},
        // A validation set is read in every epoch: it must fit.
        {"rprop -di x -do t -vi x -vo vshort -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Validation data: Input/Output mismatch in sets. "},
        {"rprop -di x -do t -vi x1 -vo t -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Training and validation data sets have different dimension. "},
        {"rprop -di x -do t -vi x -vo t2 -net 2 3 1 -nout N", ERR_BAD_PARAMETERS,
         " Training and validation data sets have different dimension. "},
        {"rprop -di x -do t -nout N", ERR_BAD_PARAMETERS, " Network configuration '-net' option not found. "},
        {"rprop -di x -do t -net 3 3 1 -nout N", ERR_BAD_PARAMETERS, " Invalid network configuration '-net'. "},
        {"rprop -di x -do t -net 2 3 1", ERR_BAD_PARAMETERS, " No weigth output frame defined. "},
        {"rprop -di x -do t -net 2 3 2 -nout N", ERR_BAD_PARAMETERS,
         "ERROR: Number of output layers neurons different from number of outputs."},
    };
    for (const auto &c : cases) {
        const line_run r = run(c.line);
        EXPECT_EQ(c.code, r.result) << c.line;
        EXPECT_TRUE(said(r, c.text)) << c.line;
        // A refused line must leave no network behind. This also keeps the rows independent, since
        // they share the name N.
        EXPECT_FALSE(exists("N")) << c.line;
    }
    // bp's mismatch text stands without line feeds.
    const line_run bp = run("bp -di x -do t5 -net 2 3 1 -nout N");
    EXPECT_EQ(ERR_BAD_PARAMETERS, bp.result);
    EXPECT_TRUE(said(bp, "Training data: Input/Output mismatch in sets."));
    // The check above would also pass with a blank in front of the text, as said looks for a part
    // of the output. This one rules the blank out.
    EXPECT_FALSE(said(bp, " Training data"));
}

TEST_F(MlpWords, BpStoresTheNetworkItTrainedFor200Epochs)
{
    // The start weights are drawn from random_state, so the same value is set again before the
    // reference network is built. Another draw in between would shift the sequence and the weights
    // would differ from the first epoch on.
    random_state = 7;
    const line_run r = run("bp -di x -do t -net 2 3 1 -nout N");
    ASSERT_EQ(0, r.result);
    EXPECT_TRUE(said(r, "Network init -0.5 ... 0.5 random"));
    // The last two values are the layer sizes 3 and 1 from "-net 2 3 1".
    EXPECT_EQ((std::vector<float>{2, 2, 1, 3, 1}), field("N.Neurons"));
    EXPECT_EQ((std::vector<std::string>{"Neurons", "Types", "Connections", "Weights0", "Weights1"}), members("N"));

    random_state = 7;
    mlp_network net = network_of({3, 1}, {activation_sigmoid, activation_sigmoid}, 2);
    const records train = training();
    // The sets stand in the order training, test, validation. Without a test set there is no best
    // epoch to pick, so the weights after the last epoch are the ones stored.
    const epoch_sets sets{train.set(), {}, {}};
    epoch_errors errors;
    for (int e = 0; e < 200; e++)
        epoch_bp(net, sets, 0.01f, 0.0f, errors);
    // The comparison is exact, without a tolerance: the command must do the same arithmetic in the
    // same order as these 200 calls, with 0.01 and 0 as its values when the line gives none.
    EXPECT_EQ(weights_of(net), stored_weights("N"));
}

// The best test epoch is kept from the first epoch on, whatever the size
// of its error: test targets 1000 off the training's (an error near 5e5,
// beyond the start values the trainers had) keep it too.
TEST_F(MlpWords, TheStoredNetworkIsTheBestTestEpochs)
{
    float_rows far(1);
    for (float target : field("tt.c0"))
        far[0].push_back(target - 1000.0f);
    put_frame("far", far);
    for (const char *targets : {"tt", "far"}) {
        SCOPED_TRACE(targets);
        const std::string test = std::string(" -ti xt -to ") + targets;
        // The state is set before each of the two runs and again before the reference, so all
        // three start from the same weights. The runs differ only in -ef, which must not change
        // what is stored.
        random_state = 11;
        ASSERT_EQ(0, run("rprop -di x -do t" + test + " -net 2 4 1 -nout N -em 60").result);
        random_state = 11;
        ASSERT_EQ(0, run("rprop -di x -do t" + test + " -net 2 4 1 -nout Nef -em 60 -ef E").result);

        random_state = 11;
        mlp_network net = network_of({4, 1}, {activation_sigmoid, activation_sigmoid}, 2);
        // The step sizes must be set before the first epoch, because epoch_rprop adapts the steps
        // it finds, here between 0.000001 and 10.
        set_step_sizes(net, 0.01f);
        const records train = training(), tests = sets_of("xt", targets);
        const epoch_sets sets{train.set(), tests.set(), {}};
        epoch_errors errors;
        float best = 0.0f;
        std::vector<float> best_weights, test_curve;
        for (int e = 0; e < 60; e++) {
            // An epoch's test error is measured on the weights before its update.
            const std::vector<float> before = weights_of(net);
            epoch_rprop(net, sets, 1.1f, 0.8f, 0.000001f, 10.0f, 0.0f, errors);
            test_curve.push_back(errors.test);
            // The first epoch is taken without a comparison, so no start value for best can be too
            // small for the far targets. The strict comparison keeps the earlier of two equal
            // epochs.
            if (e == 0 || errors.test < best) {
                best = errors.test;
                best_weights = before;
            }
        }
        // Guards the test itself: if the final weights were also the best, a trainer that just
        // stored its last epoch would pass.
        ASSERT_NE(weights_of(net), best_weights) << "the data must make the last epoch worse than the best";
        EXPECT_EQ(best_weights, stored_weights("N"));
        EXPECT_EQ(best_weights, stored_weights("Nef"));
        EXPECT_EQ((std::vector<std::string>{"TrainError", "TestError"}), members("E"));
        EXPECT_EQ(test_curve, field("E.TestError"));
        // Both rounds use the same names, and saving to an existing entry is refused, so the
        // frames go before the next targets.
        for (const char *entry : {"N", "Nef", "E"})
            ASSERT_EQ(0, remove_path(sys(), entry));
    }
}

// What a user checks: the stored network, run over the test set by fbp, has
// the lowest test error the -ef trace recorded.
TEST_F(MlpWords, EveryTrainerStoresTheNetworkOfTheLowestRecordedTestError)
{
    const char *const trainers[] = {"bp -bs 0.3", "rprop", "mbp -bs 0.3", "abp -bs 0.3 -ac 1.5",
                                    "mlbp -ac 1.5", "sabp", "lmbp"};
    const records test = sets_of("xt", "tt");
    for (const char *trainer : trainers) {
        SCOPED_TRACE(trainer);
        random_state = 3;
        ASSERT_EQ(0, run(std::string(trainer) + " -di x -do t -ti xt -to tt -net 2 6 1 -nout N -ef E -em 80").result);
        // The curve can be shorter than 80 values, since some trainers record only the steps they
        // keep. Its length is not checked, only that there is a minimum to compare with.
        const std::vector<float> trace = field("E.TestError");
        ASSERT_FALSE(trace.empty());
        ASSERT_EQ(0, run("fbp -d xt -dout P -nin N").result);
        const std::vector<float> outputs = field("P.0");
        ASSERT_EQ(static_cast<size_t>(test.count), outputs.size());
        // The error is computed here as the trace has it: half the squared difference per record,
        // averaged over the records. A record that is off by 0.2 adds 0.02 to the sum.
        float sum = 0.0f;
        for (int i = 0; i < test.count; i++) {
            const float d = outputs[static_cast<size_t>(i)] - test.targets[i][0];
            sum += d * d / 2.0f;
        }
        // If a trainer stored the weights after the update of its best epoch, the error found here
        // would belong to the next epoch and miss the minimum. The comparison allows for rounding
        // only.
        EXPECT_FLOAT_EQ(*std::min_element(trace.begin(), trace.end()), sum / static_cast<float>(test.count));
        for (const char *entry : {"N", "E", "P"})
            ASSERT_EQ(0, remove_path(sys(), entry));
    }
}

TEST_F(MlpWords, PassesGrowWhileTheTestErrorImprovesToTheEnd)
{
    // The test set is the training set, whose error falls in every early epoch.
    ASSERT_EQ(0, run("rprop -di x -do t -ti x -to t -net 2 3 1 -nout R -em 3 -continue 3 -ef ER").result);
    // The total fits an epoch limit that doubles from 3 to 6 to 12 while rprop goes on counting:
    // the passes add 3, 3 and 6 epochs.
    EXPECT_EQ(12u, field("ER.TrainError").size());  // 3, 3, then 6 epochs
    ASSERT_EQ(0, run("rprop -di x -do t -ti x -to t -net 2 3 1 -nout R1 -em 3 -ef ER1").result);
    // Without -continue there is one pass, even though the test error is still falling at its end.
    EXPECT_EQ(3u, field("ER1.TrainError").size());

    // mlbp counts each pass from epoch 0: 3, then 6 epochs; every step kept.
    ScratchDir dir;
    // The listing files are written to the current directory, so the test moves to a scratch
    // directory before the run.
    dir.enter();
    ASSERT_EQ(0,
              run("mlbp -di x -do t -ti x -to t -net 2 3 1 -nout M -em 3 -continue 2 -ac 1000 -ef EM -animation a")
                  .result);
    EXPECT_EQ(9u, field("EM.TrainError").size());
    // Nine kept steps give the files a.0 to a.8. The file number runs on over both passes although
    // mlbp restarts its epoch count.
    EXPECT_TRUE(std::ifstream(dir.file("a.8")).good());
    EXPECT_FALSE(std::ifstream(dir.file("a.9")).good());

    // -continue 0: the initialised network, untrained.
    random_state = 5;
    ASSERT_EQ(0, run("sabp -di x -do t -net 2 3 1 -nout Z -continue 0 -ef EZ").result);
    random_state = 5;
    const mlp_network net = network_of({3, 1}, {activation_sigmoid, activation_sigmoid}, 2);
    // No pass runs, so the stored weights must be the drawn ones. The error frame is still made,
    // with an empty curve.
    EXPECT_EQ(weights_of(net), stored_weights("Z"));
    EXPECT_TRUE(field("EZ.TrainError").empty());
}

TEST_F(MlpWords, CurvesPerKeptEpochAndTheBiasSum)
{
    // No step is kept with an acceptance ratio of 0: nothing is recorded.
    ASSERT_EQ(0, run("abp -di x -do t -net 2 3 1 -nout A -em 5 -ac 0 -ef EA -bias").result);
    // There is no TestError field because the line names no test set; dBias comes from -bias.
    EXPECT_EQ((std::vector<std::string>{"TrainError", "dBias"}), members("EA"));
    EXPECT_TRUE(field("EA.TrainError").empty());
    // Every step kept: one value per epoch; the last bias sum is the stored network's.
    ASSERT_EQ(0, run("abp -di x -do t -net 2 3 1 -nout B -em 5 -ac 1000 -ef EB -bias").result);
    const std::vector<float> bias = field("EB.dBias");
    ASSERT_EQ(5u, bias.size());
    const std::vector<float> w0 = field("B.Weights0"), w1 = field("B.Weights1");
    // Each neuron stores its input weights followed by its bias. The first layer has three neurons
    // of 2 + 1 values, so its biases are at 2, 5 and 8; the output neuron has 3 + 1 values with
    // its bias at 3.
    EXPECT_FLOAT_EQ(w0[2] + w0[5] + w0[8] + w1[3], bias.back());
    // bp without -ef leaves no error frame; with it, one value per epoch.
    ASSERT_EQ(0, run("bp -di x -do t -net 2 3 1 -nout P -ef EP").result);
    EXPECT_EQ((std::vector<std::string>{"TrainError"}), members("EP"));
    // Without -em, bp runs 200 epochs.
    EXPECT_EQ(200u, field("EP.TrainError").size());
}

TEST_F(MlpWords, ExistingFramesAreReportedAfterTraining)
{
    // An entry that already has the name is neither overwritten nor detected up front: the line
    // trains first and fails when it saves.
    ASSERT_EQ(0, create_data_frame(sys(), "taken"));
    line_run r = run("mbp -di x -do t -net 2 3 1 -nout taken -em 3");
    EXPECT_EQ(ERR_ENTRY_EXISTS, r.result);
    EXPECT_TRUE(said(r, " Error in saving weights. "));
    EXPECT_TRUE(said(r, "Network init"));  // the message comes after the build

    r = run("mbp -di x -do t -net 2 3 1 -nout N -em 3 -ef taken");
    EXPECT_EQ(ERR_ENTRY_EXISTS, r.result);
    EXPECT_TRUE(said(r, " Could not save error values. "));
    // The name N was free, but a failed save of the curves must not leave a network without them.
    EXPECT_FALSE(exists("N"));
}

TEST_F(MlpWords, InitialisationAndOneToOneOptions)
{
    // The order of the options does not matter: -russo wins over -nw, and -mr over both. Each row
    // stores under its own name, as a name used twice would be refused.
    const struct {
        const char *options;
        const char *text;
    } cases[] = {
        {"-nout N0", "Network init -0.5 ... 0.5 random"},
        {"-nout N1 -nw", "Network init method Nguyen-Widrow"},
        {"-nout N2 -russo -nw", "Network init method Russo"},
        {"-nout N3 -nw -russo -mr", "Network init method MR"},
        // The text counts wherever it stands, a frame name included.
        {"-nout my-nw-net", "Network init method Nguyen-Widrow"},
    };
    for (const auto &c : cases) {
        const std::string line = std::string("rprop -di x -do t -net 2 3 1 -em 2 ") + c.options;
        const line_run r = run(line);
        EXPECT_EQ(0, r.result) << line;
        EXPECT_TRUE(said(r, c.text)) << line;
    }

    // The line asks for five neurons in the first layer. With -one each neuron there takes one
    // input, so the layer is cut to the two fields of x.
    const line_run one = run("rprop -di x -do t -net 2 5 1 -one -em 2 -nout O");
    ASSERT_EQ(0, one.result);
    for (const char *text : {"-If using a partially connected network (-one)",
                             "-Input dimension must match with number of", "-neurons in first layer",
                             "Using 2 neurons in first layer."})
        EXPECT_TRUE(said(one, text)) << text;
    EXPECT_EQ((std::vector<float>{2, 2, 1, 2, 1}), field("O.Neurons"));
    // One value per layer: the one-to-one first layer has 0, the fully connected output layer 1.
    EXPECT_EQ((std::vector<float>{0, 1}), field("O.Connections"));
}

TEST_F(MlpWords, LevenbergMarquardtEndsOnASmallGradientAndStores)
{
    // Damping this large ends the training before an epoch is recorded. That is a normal end with
    // result 0, and the network is stored with its start weights, which the same random state
    // reproduces below.
    random_state = 3;
    const line_run r = run("lmbp -di x -do t -net 2 3 1 -nout L -lamda 100000000000 -ef EL");
    ASSERT_EQ(0, r.result);
    EXPECT_TRUE(said(r, "Gradient too small"));
    EXPECT_TRUE(field("EL.TrainError").empty());
    random_state = 3;
    const mlp_network net = network_of({3, 1}, {activation_sigmoid, activation_sigmoid}, 2);
    EXPECT_EQ(weights_of(net), stored_weights("L"));
    // With its default damping it trains and stores.
    ASSERT_EQ(0, run("lmbp -di x -do t -ti xt -to tt -net 2 3 1 -nout L2 -em 20").result);
    // The output neuron has three input weights and a bias.
    EXPECT_EQ(4u, field("L2.Weights1").size());
}

TEST_F(MlpWords, AnimationFilesListTheTrainingRecords)
{
    ScratchDir dir;
    dir.enter();
    ASSERT_EQ(0, run("bp -di x -do t -net 2 3 1 -nout N -em 2 -animation anim").result);
    // Files are numbered from 0, so anim.1 belongs to the second and last of the two epochs.
    std::ifstream file(dir.file("anim.1"));
    ASSERT_TRUE(file.good());
    std::string line;
    int lines = 0;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        float x0 = 0, x1 = 0, y = 0;
        ASSERT_TRUE(in >> x0 >> x1 >> y) << line;
        // The first input of record k is k / 10, so this check also proves that the records are
        // listed in frame order.
        EXPECT_FLOAT_EQ(static_cast<float>(lines) / 10.0f, x0);
        // The third column is the network's output, which a sigmoid keeps above zero.
        EXPECT_GT(y, 0.0f);
        EXPECT_EQ(' ', line.back());
        lines++;
    }
    EXPECT_EQ(10, lines);
    EXPECT_FALSE(std::ifstream(dir.file("anim.2")).good());
    // abp lists only with -ef as well.
    ASSERT_EQ(0, run("abp -di x -do t -net 2 3 1 -nout A -em 2 -ac 1000 -animation ab").result);
    EXPECT_FALSE(std::ifstream(dir.file("ab.0")).good());
    ASSERT_EQ(0, run("abp -di x -do t -net 2 3 1 -nout A2 -em 2 -ac 1000 -animation ab -ef EA").result);
    // With -ac 1000 both steps are kept, so the second epoch has a file too.
    EXPECT_TRUE(std::ifstream(dir.file("ab.1")).good());
}

TEST_F(MlpWords, FbpWritesTheChosenLayer)
{
    // Three layers of 5, 2 and 1 neurons, numbered 0 to 2 for -layer. The inputs come from the two
    // fields of x and are not part of -net.
    ASSERT_EQ(0, run("rprop -di x -do t -net 3 5 2 1 -nout N -em 5").result);
    ASSERT_EQ(0, run("fbp -d x -dout first -nin N -layer 0").result);
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4"}), members("first"));
    EXPECT_EQ(10u, field("first.4").size());

    // The output layer by default; -layer -1 is no layer the family reads.
    ASSERT_EQ(0, run("fbp -d x -dout out -nin N").result);
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fbp -d x -dout out2 -nin N -layer -1").result);
    // This also shows that the refused line above left no out2 behind, or the name would be taken.
    ASSERT_EQ(0, run("fbp -d x -dout out2 -nin N -layer 2").result);
    mlp_network net;
    ASSERT_EQ(0, load_network(sys(), net, "N"));
    const records train = training();
    std::vector<float> expected;
    for (int i = 0; i < 10; i++) {
        float y = 0;
        // One float is enough for the result because the last layer has a single neuron. Running
        // the loaded network directly must give exactly what fbp stored, with -layer 2 and without
        // -layer.
        forward_network(net, train.inputs[i], &y);
        expected.push_back(y);
    }
    EXPECT_EQ(expected, field("out.0"));
    EXPECT_EQ(expected, field("out2.0"));

    const line_run beyond = run("fbp -d x -dout bad -nin N -layer 5");
    EXPECT_EQ(ERR_BAD_PARAMETERS, beyond.result);
    EXPECT_TRUE(said(beyond, "Cannot output layer 5. Not that much layers (0,...,2)."));
    const line_run missing = run("fbp -d x -dout bad -nin nothing");
    EXPECT_EQ(ERR_NOT_FOUND, missing.result);
    EXPECT_TRUE(said(missing, "Network not found."));
    // x exists but is a data frame, which gives a different code from a network name that is not
    // found.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("fbp -d x -dout bad -nin x").result);
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("fbp -d x -dout first -nin N").result);
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fbp -d x1 -dout bad -nin N").result);  // fewer fields than inputs
    EXPECT_FALSE(exists("bad"));

    // The search for "-d" stops at its first occurrence in the line. In the first row that is the
    // start of "-dout", so the option counts as given but has no name, and the message shows an
    // empty one. The second row has no such text and gets the missing-name message.
    const struct {
        const char *line;
        int code;
        const char *text;
    } refused[] = {
        {"fbp -dout y -nin N", ERR_REPORTED, "-Can't find frame ."},  // "-d" found inside "-dout"
        {"fbp -nin N", ERR_BAD_PARAMETERS, " Missing input frame name. "},
        {"fbp -d nope -dout y -nin N", ERR_REPORTED, "-Can't find frame nope."},
        {"fbp -d x -nin N", ERR_BAD_PARAMETERS, " Missing output frame name. "},
        {"fbp -d x -dout y", ERR_BAD_PARAMETERS, " No weigth input frame defined. "},
    };
    for (const auto &c : refused) {
        const line_run r = run(c.line);
        EXPECT_EQ(c.code, r.result) << c.line;
        EXPECT_TRUE(said(r, c.text)) << c.line;
    }
}

// An output layer whose range the targets leave pins its outputs at its
// ends: a line says so and names -types, and training goes on.
TEST_F(MlpWords, TargetsBeyondTheOutputRangeAreNamed)
{
    // Both frames have ten records like x, so the lines pass the count checks and only the size of
    // the targets matters. The warning names the value furthest outside: 2500 above the sigmoid's
    // 1, and -2 below the tanh's -1.
    put_frame("big", {{0, 2500, 10, 20, 30, 40, 50, 60, 70, 80}});
    put_frame("neg", {{0, -2, 0, 0, 0, 0, 0, 0, 0, 0}});
    const struct {
        const char *line;
        const char *warning;  // none when null
    } cases[] = {
        {"mbp -di x -do big -net 2 3 1 -nout A -em 3",
         "Warning: the targets reach 2500.0, beyond the range 0 .. 1 of the last layer's sigmoid, whose outputs stay "
         "at its ends: -types with l (linear) for the last layer, or targets scaled into that range (equ), fit "
         "them"},
        {"bp -di x -do neg -net 2 3 1 -nout B -em 3 -types s t",
         "Warning: the targets reach -2.0, beyond the range -1 .. 1 of the last layer's tanh, whose outputs stay at "
         "its ends: -types with l (linear) for the last layer, or targets scaled into that range (equ), fit them"},
        {"mbp -di x -do big -net 2 3 1 -nout C -em 3 -types s l", nullptr},
        {"mbp -di x -do t -net 2 3 1 -nout D -em 3", nullptr},
    };
    // The warning never stops a run, so each row must succeed. The third row trains on the same
    // big targets with a linear last layer, which has no range to leave, and the fourth stays
    // inside the sigmoid's range.
    for (const auto &c : cases) {
        const line_run r = run(c.line);
        EXPECT_EQ(0, r.result) << c.line;
        bool warned = false;
        for (const std::string &text : r.printed)
            warned |= text.find("Warning: the targets reach") != std::string::npos;
        // Searching for the start of the text catches a warning with other numbers too, so the
        // rows without one really prove its absence.
        EXPECT_EQ(c.warning != nullptr, warned) << c.line;
        if (c.warning) {
            EXPECT_TRUE(said(r, c.warning)) << c.line;
        }
    }
}

TEST_F(MlpWords, LayersBelowZeroAreRefused)
{
    // The second argument is the index of the last layer, not the number of layers, so both 0 and
    // 2 are accepted. The function is called directly because the option reader takes no signed
    // numbers and would not hand it a -1.
    EXPECT_EQ(0, check_output_layer(0, 2));
    EXPECT_EQ(0, check_output_layer(2, 2));
    clear_printed();
    EXPECT_EQ(ERR_BAD_PARAMETERS, check_output_layer(-1, 2));
    EXPECT_NE(std::string::npos, printed_text().find("Cannot output layer -1  (0,..,2)."));
}

}  // namespace
}  // namespace ril
