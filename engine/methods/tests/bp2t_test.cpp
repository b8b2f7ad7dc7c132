// Grid network training: the grid's placement, the update rules, and bp2t's
// course, texts and the frames it writes.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "numeric/grid_network.h"
#include "perceptron_words_fixture.h"

namespace ril {
namespace {

// Checks grid network training at two levels. The GridNetwork tests build a net straight from
// small record sets and compare its weights with values worked out by hand, first as placed and
// then after single updates. The GridWords tests run whole bp2t lines against the frames stored by
// SetUp and look at the answer, the printed text and the frames left behind. Runs within one test
// share the name space, so a "dou2" written by one run is still there for the next.
class GridWords : public PerceptronWordsHost {
protected:
    void SetUp() override
    {
        PerceptronWordsHost::SetUp();
        float_rows x(2), y(1), xt(2), yt(1);
        // Field 0 cycles through 0 .. 3 and field 1 climbs from 0 to 2.75. Records 0, 3, 6 and 9
        // have target 0, which leaves eight wanted records; these still span 0 to 3 on field 0.
        for (int i = 0; i < 12; i++) {
            x[0].push_back(static_cast<float>(i % 4));
            x[1].push_back(static_cast<float>(i) / 4.0f);
            y[0].push_back(i % 3 == 0 ? 0.0f : 1.0f);
        }
        for (int i = 0; i < 4; i++) {
            xt[0].push_back(0.5f + static_cast<float>(i));
            xt[1].push_back(1.0f);
            yt[0].push_back(1.0f);
        }
        put_frame("gx", x);
        put_frame("gy", y);
        put_frame("tx", xt);
        put_frame("ty", yt);
        // Frames for the refusals: gy2 has one target field too many, short has 3 records where gx
        // has 12 and tx has 4, and zeros wants no record at all.
        put_frame("gy2", {y[0], y[0]});
        put_frame("short", {{1, 0, 1}});
        put_frame("zeros", {std::vector<float>(12, 0.0f)});
    }
};

TEST(GridNetwork, StepsSpreadOverTheRangeOfTheWantedRecords)
{
    // Axis 0 runs from 0 to 3 over the records with target 1; the record at
    // 9 has target 0 and places nothing.
    const records set({{0, 5}, {1, 6}, {2, 7}, {3, 5}, {9, 100}}, {{1}, {1}, {1}, {1}, {0}});
    grid_network net;
    std::string reason;
    ASSERT_EQ(0, build_grid_network(net, set.set(), 2, 3, reason));
    ASSERT_EQ(6, net.hidden_count);
    const float ln9 = logf(9.0f);
    // The range 3 in three steps gives f = 1, and w = -ln 9 / f. So ln 9 / w is -1, and dividing
    // by g - f = -0.5, 0.5 and 1.5 gives 2, -2 and -2/3. Had the record at 9 counted, f would be
    // 3.
    const float expected_bias[3] = {2.0f, -2.0f, -2.0f / 3.0f};  // ln 9 / w / (g - f), g = 0.5, 1.5, 2.5
    for (int j = 0; j < 3; j++) {
        const float *w = net.hidden_row(j);
        EXPECT_NEAR(-ln9, w[0], 1e-6) << j;
        EXPECT_NEAR(-2.197f, w[0], 1e-3) << j;
        // A hidden neuron looks at one axis, so its weight for the other is exactly 0. Rows 0 .. 2
        // belong to axis 0 and rows 3 .. 5 to axis 1.
        EXPECT_EQ(0.0f, w[1]) << j;
        EXPECT_NEAR(expected_bias[j], w[2], 1e-6) << j;
        // Axis 1 runs from 5 to 7: f = 2/3.
        const float *v = net.hidden_row(3 + j);
        EXPECT_EQ(0.0f, v[0]);
        EXPECT_NEAR(-ln9 * 1.5f, v[1], 1e-5);
    }
    // One weight per hidden neuron with alternating sign, then a seventh value that starts at 0.
    EXPECT_EQ((std::vector<float>{1, -1, 1, -1, 1, -1, 0}), net.output_weights);
}

TEST(GridNetwork, GridsThatCannotBePlacedAreRefused)
{
    // In the first case a target of 0.9 is not above the limit. In the second the record at 5 has
    // target 0, so the axis is left with 2 and 2, a range of 0. In the third f = 3 / 3 = 1 and the
    // first centre is 0.5 + 0.5 = 1, so the bias would divide by 0.
    const struct {
        records set;
        const char *why;
    } cases[] = {
        {records({{0}, {1}}, {{0.9f}, {0.5f}}), "no record above 0.9"},
        {records({{2}, {2}, {5}}, {{1}, {1}, {0}}), "one value on the axis"},
        // lo 0.5, hi 3.5, three steps: the first centre less f is 0.
        {records({{0.5f}, {3.5f}}, {{1}, {1}}), "a bias that is not finite"},
    };
    for (const auto &c : cases) {
        grid_network net;
        std::string reason;
        EXPECT_EQ(ERR_BAD_PARAMETERS, build_grid_network(net, c.set.set(), 1, 3, reason)) << c.why;
        EXPECT_FALSE(reason.empty()) << c.why;
    }
}

TEST(GridNetwork, UpdateRules)
{
    const records set({{0}, {3}}, {{1}, {1}});
    grid_network net;
    std::string reason;
    ASSERT_EQ(0, build_grid_network(net, set.set(), 1, 2, reason));
    // Copied before the first update, which changes the weights in place.
    const std::vector<float> start = net.hidden_weights;

    // A zero gradient counts as negative: every weight grows by its step.
    start_sign_rule(net, 0.5f);
    std::fill(net.hidden_gradient.begin(), net.hidden_gradient.end(), 0.0f);
    std::fill(net.output_gradient.begin(), net.output_gradient.end(), 0.0f);
    // This call also leaves 0 as the remembered gradient of each weight, which the next block
    // counts on when it expects its first step to be kept.
    grid_sign_update(net, sign_rule{}, 0.0f);
    for (size_t i = 0; i < start.size(); i++)
        EXPECT_FLOAT_EQ(start[i] + 0.5f, net.hidden_weights[i]);

    // Same sign twice: the step grows by mup; then a flip shrinks it by mdn.
    std::fill(net.output_gradient.begin(), net.output_gradient.end(), 1.0f);
    const sign_rule rule{2.0f, 0.25f, 0.1f, 10.0f};
    // Taken after the update above, so the sums below start from the weight as it stands now.
    const float v0 = net.output_weights[0];
    grid_sign_update(net, rule, 0.0f);  // previous 0: step kept
    grid_sign_update(net, rule, 0.0f);  // previous 1: step 1
    EXPECT_FLOAT_EQ(v0 - 0.5f - 1.0f, net.output_weights[0]);
    std::fill(net.output_gradient.begin(), net.output_gradient.end(), -1.0f);
    grid_sign_update(net, rule, 0.0f);  // flip: step 0.25
    // The steps are 0.5, then 0.5 * 2 = 1, then 1 * 0.25 = 0.25. The last one is added because the
    // gradient is now negative, which ends at v0 - 1.25.
    EXPECT_FLOAT_EQ(v0 - 0.5f - 1.0f + 0.25f, net.output_weights[0]);

    // Plain: w <- w - bs * (penalty * w + g).
    net.output_weights[1] = 2.0f;
    net.output_gradient[1] = 0.5f;
    grid_plain_update(net, 0.1f, 0.25f);
    // In numbers: 2 - 0.1 * (0.5 + 0.5) = 1.9.
    EXPECT_FLOAT_EQ(2.0f - 0.1f * (0.25f * 2.0f + 0.5f), net.output_weights[1]);
}

TEST_F(GridWords, TrainsPrintsAndWritesTheTestOutputs)
{
    // No "-neurons" and no "-rp", so the line falls back to 3 neurons per axis and the plain rule.
    // 2500 epochs are enough to show that the epoch line comes once per thousand.
    line_run r = run("bp2t -di gx -do gy -em 2500 -ef E");
    ASSERT_EQ(0, r.result);
    EXPECT_TRUE(said(r, "Assuming 3 neurons / axis"));
    EXPECT_TRUE(said(r, "Training in process..."));
    EXPECT_FALSE(said(r, "Using RPROP..."));
    std::vector<std::string> epochs;
    for (const std::string &line : r.printed) {
        if (line.rfind("Epoch", 0) == 0)
            epochs.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"Epoch 0", "Epoch 1000", "Epoch 2000"}), epochs);
    // Without a test set "dou2" has its one field and no records.
    EXPECT_EQ((std::vector<std::string>{"0"}), members("dou2"));
    EXPECT_TRUE(field("dou2.0").empty());
    // The curve: half-sums over the records, not divided by their count.
    const std::vector<float> curve = field("E.TrainError");
    ASSERT_EQ(2500u, curve.size());
    grid_network net;
    std::string reason;
    records train;
    {
        int rows = 0, cols = 0;
        train.inputs = frame_to_matrix(sys(), "gx", &rows, &cols);
        train.targets = frame_to_matrix(sys(), "gy", &rows, &cols);
        train.count = rows;
    }
    // Placement draws nothing at random, so the same records, 2 axes and 3 steps give the net the
    // run started from. Its error must equal curve[0], which shows that the curve's first value is
    // taken before any weight moves.
    ASSERT_EQ(0, build_grid_network(net, train.set(), 2, 3, reason));
    EXPECT_FLOAT_EQ(grid_error_sum(net, train.set()), curve[0]);
    EXPECT_LT(curve.back(), curve[0]);
    EXPECT_EQ((std::vector<std::string>{"TrainError"}), members("E"));

    // An existing "dou2" stays as it is, and the answer is 0.
    r = run("bp2t -di gx -do gy -ti tx -to ty -em 10 -neurons 2 -rp");
    EXPECT_EQ(0, r.result);
    EXPECT_FALSE(said(r, "Assuming"));
    EXPECT_TRUE(said(r, "Using RPROP..."));
    // The run has a test set of four records, so an empty field here proves that the "dou2" of the
    // first run was not rewritten.
    EXPECT_TRUE(field("dou2.0").empty());

    // With the old frame removed, the next run can write its own "dou2", one output for each of
    // the 4 records of tx.
    ASSERT_EQ(0, KernelHost::run("rm dou2").result);
    ASSERT_EQ(0, run("bp2t -di gx -do gy -ti tx -to ty -vi gx -vo gy -em 10 -ef E2").result);
    EXPECT_EQ(4u, field("dou2.0").size());
    EXPECT_EQ((std::vector<std::string>{"TrainError", "TestError", "ValidError"}), members("E2"));
    EXPECT_EQ(10u, field("E2.ValidError").size());
}

TEST_F(GridWords, RefusedBeforeAnythingIsTrained)
{
    // Every row breaks one thing in an otherwise usable line. Using gy as both input and target
    // passes the record count check, 12 against 12, and then fails because it has one input field
    // where gx has two.
    const struct {
        const char *line;
        int code;
        const char *text;
    } cases[] = {
        {"bp2t -di gx -do gy -vi nope -vo gy", ERR_NOT_FOUND, "Can't find input validation frame 'nope'."},
        {"bp2t -di gx -do gy -vi gx", ERR_BAD_PARAMETERS, "Missing output valid frame name."},
        {"bp2t -di gx -do gy -vi gx -vo nope", ERR_NOT_FOUND, "Can't find output valid frame 'nope'."},
        {"bp2t -do gy", ERR_BAD_PARAMETERS, "Missing input training frame name."},
        {"bp2t -di nope -do gy", ERR_NOT_FOUND, "Can't find input training frame."},
        {"bp2t -di gx", ERR_BAD_PARAMETERS, "Missing output training frame name."},
        {"bp2t -di gx -do nope", ERR_NOT_FOUND, "Can't find output training frame."},
        {"bp2t -di gx -do short", ERR_BAD_PARAMETERS, "Training data: Input/Output mismatch in sets."},
        {"bp2t -di gx -do gy2", ERR_BAD_PARAMETERS, "The training target frame must have one field."},
        {"bp2t -di gx -do gy -ti nope -to ty", ERR_NOT_FOUND, " Can't find input test frame 'nope'. "},
        {"bp2t -di gx -do gy -ti tx", ERR_BAD_PARAMETERS, " Missing output test frame name. "},
        {"bp2t -di gx -do gy -ti tx -to nope", ERR_NOT_FOUND, " Can't find output test frame 'nope'. "},
        {"bp2t -di gx -do gy -ti tx -to short", ERR_BAD_PARAMETERS, " Test data: Input/Output mismatch in sets. "},
        {"bp2t -di gx -do gy -ti gy -to gy", ERR_BAD_PARAMETERS,
         " Training and testing data sets are in different dimension. "},
        {"bp2t -di gx -do gy -vi gx -vo short", ERR_BAD_PARAMETERS,
         " Validation data: Input/Output mismatch in sets. "},
        {"bp2t -di gx -do gy -vi gy -vo gy", ERR_BAD_PARAMETERS,
         " Training and validation data sets have different dimension. "},
        {"bp2t -di gx -do zeros", ERR_BAD_PARAMETERS, "No training record has a target above 0.9."},
    };
    for (const auto &c : cases) {
        const line_run r = run(std::string(c.line) + " -em 3 -ef E");
        EXPECT_EQ(c.code, r.result) << c.line;
        EXPECT_TRUE(said(r, c.text)) << c.line;
        // Neither frame may appear, even for the last row, where all sets are readable and the
        // refusal comes from placing the grid.
        EXPECT_FALSE(exists("dou2")) << c.line;
        EXPECT_FALSE(exists("E")) << c.line;
    }
}

}  // namespace
}  // namespace ril
