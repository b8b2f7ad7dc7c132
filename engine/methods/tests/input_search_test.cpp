// Input search: the records it writes, the search's acceptance of moves, and
// what it refuses before creating anything.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/numbers/random.h"
#include "methods/networks/input_search.h"
#include "perceptron_words_fixture.h"

namespace ril {
namespace {

class InputSearch : public PerceptronWordsHost {
protected:
    InputSearch() : PerceptronWordsHost(matrix_commands) {}

    void SetUp() override
    {
        PerceptronWordsHost::SetUp();
        random_state = 21;
        const mlp_network net = network_of({3, 1}, {activation_sigmoid, activation_sigmoid}, 2);
        ASSERT_EQ(0, store_network(sys(), net, "net"));
        put_frame("want", {{0.6f, 0.1f}});
    }
};

TEST_F(InputSearch, WritesOneRecordPerSearchWithinTheUnitCube)
{
    ASSERT_EQ(0, run("inputsearch -n net -d want -dout found -p 3 -it 50").result);
    EXPECT_EQ((std::vector<std::string>{"input1", "input2", "output1"}), members("found"));
    const std::vector<float> x1 = field("found.input1"), x2 = field("found.input2"), y = field("found.output1");
    ASSERT_EQ(3u, x1.size());
    ASSERT_EQ(3u, y.size());
    mlp_network net;
    ASSERT_EQ(0, load_network(sys(), net, "net"));
    for (size_t s = 0; s < 3; s++) {
        EXPECT_GE(x1[s], 0.0f);
        EXPECT_LE(x1[s], 1.0f);
        EXPECT_GE(x2[s], 0.0f);
        EXPECT_LE(x2[s], 1.0f);
        // Each record is an input and the network's output for it.
        const float x[2] = {x1[s], x2[s]};
        float out = 0.0f;
        forward_network(net, x, &out);
        EXPECT_EQ(out, y[s]);
    }
}

TEST_F(InputSearch, TheBestRecordOnlyImprovesAndIsKeptOnTies)
{
    // A network whose output is 0.5 everywhere reaches the wanted 0.5 at its
    // first input: no later move improves on E = 0, so the first draws stay.
    mlp_network flat = network_of({1}, {activation_linear}, 2);
    set_weights(flat, {0.0f, 0.0f, 0.5f});
    const float wanted = 0.5f;
    random_state = 9;
    const std::vector<float> first = uniform_draws(9, 2);
    std::vector<float> best;
    search_inputs(flat, &wanted, 20, 0.7f, best);
    EXPECT_EQ((std::vector<float>{first[0], first[1], 0.5f}), best);

    // A longer search keeps a record at least as close as a shorter one from
    // the same start.
    mlp_network line = network_of({1}, {activation_linear}, 1);
    set_weights(line, {1.0f, 0.0f});
    const float target = 0.25f;
    std::vector<float> shorter, longer;
    random_state = 4;
    search_inputs(line, &target, 1, 0.7f, shorter);
    random_state = 4;
    search_inputs(line, &target, 200, 0.7f, longer);
    EXPECT_LE(std::fabs(longer[1] - target), std::fabs(shorter[1] - target));
    EXPECT_EQ(longer[0], longer[1]);  // the output of the input kept
}

TEST_F(InputSearch, RefusedBeforeAnythingIsCreated)
{
    ASSERT_EQ(0, create_data_frame(sys(), "taken"));
    ASSERT_EQ(0, put_float_field(sys(), "plain", {0.5f}));
    ASSERT_EQ(0, KernelHost::run("matrix m [0.5]").result);
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    ASSERT_EQ(0, create_data_frame(sys(), "words"));
    ASSERT_EQ(0, put_string_field(sys(), "words.w", {"a"}));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"inputsearch -n net -d want -dout taken", ERR_ENTRY_EXISTS},
        {"inputsearch -n net -d nope -dout o", ERR_NOT_FOUND},
        {"inputsearch -n net -d m -dout o", ERR_TYPE_OR_USAGE},
        {"inputsearch -n net -d plain -dout o", ERR_TYPE_OR_USAGE},
        {"inputsearch -n nope -d want -dout o", ERR_NOT_FOUND},
        {"inputsearch -n want -d want -dout o", ERR_TYPE_OR_USAGE},  // not a network frame
        {"inputsearch -n net -d empty -dout o", ERR_LENGTH_MISMATCH},
        {"inputsearch -n net -d words -dout o", ERR_DATA_TYPES},
    };
    for (const auto &c : cases) {
        const line_run r = run(c.line);
        EXPECT_EQ(c.code, r.result) << c.line;
        EXPECT_FALSE(exists("o")) << c.line;
    }
    EXPECT_TRUE(members("taken").empty());
    const line_run missing = run("inputsearch -n nope -d want -dout o");
    EXPECT_TRUE(said(missing, "Network not found."));
}

}  // namespace
}  // namespace ril
