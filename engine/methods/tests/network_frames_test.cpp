// Network frames (store, load and the refusal of malformed ones), error
// frames, and the network shape option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "methods/networks/network_frames.h"
#include "perceptron_fixtures.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Checks the stored form of networks and error curves by writing frames through the host and
// reading the raw entries back, so the layout is tested apart from the loader. A network goes from
// build to store to named members, and from there through the loader to a second network that must
// match it bit for bit. The frame tests share the fixture's namespace, so each stored path must be
// new unless the clash is what is being tested. They also share the global random state, which is
// set before a build or a load wherever its draws matter. The option test parses plain command
// lines and needs no host.
class NetworkFrames : public KernelHost {
protected:
    // Members of a frame in order: name, type, values as floats.
    struct member {
        std::string name;
        // The entry's own type code, kept because the values lose the difference between int and
        // float once converted.
        int type;
        std::vector<float> values;
    };
    // Reads the entries directly, without the loader. Only int and float members are supported:
    // whatever is not TYPE_INT is read as float.
    std::vector<member> members_of(const char *path)
    {
        std::vector<member> out;
        name_entry *frame = find(path);
        if (!frame) {
            // ADD_FAILURE rather than an ASSERT, which cannot be used in a function that returns a
            // value. The test is marked failed and the caller gets an empty list.
            ADD_FAILURE() << "no frame " << path;
            return out;
        }
        // A frame's data is an array of pointers to its members, and its count is the number of
        // members, not of records.
        name_entry **items = static_cast<name_entry **>(frame->data);
        for (int i = 0; i < frame->count; i++) {
            member m{items[i]->name, items[i]->type, {}};
            for (int k = 0; k < items[i]->count; k++) {
                if (items[i]->type == TYPE_INT)
                    m.values.push_back(static_cast<float>(static_cast<int32_t *>(items[i]->data)[k]));
                else
                    m.values.push_back(static_cast<float *>(items[i]->data)[k]);
            }
            out.push_back(m);
        }
        return out;
    }
};

TEST_F(NetworkFrames, StoreWritesTheMembersInOrder)
{
    random_state = 40;
    const mlp_network net = network_of({3, 1}, {activation_tanh, activation_linear}, 2);
    ASSERT_EQ(0, store_network(host(), net, "nn"));
    EXPECT_EQ(USAGE_VDATA, find("nn")->usage);
    const std::vector<member> m = members_of("nn");
    ASSERT_EQ(5u, m.size());
    EXPECT_EQ("Neurons", m[0].name);
    // Neurons holds the number of layers, the input dimension, the output dimension, then one
    // count per layer: 2 layers, 2 inputs, 1 output, layers of 3 and 1.
    EXPECT_EQ((std::vector<float>{2, 2, 1, 3, 1}), m[0].values);
    EXPECT_EQ("Types", m[1].name);
    EXPECT_EQ((std::vector<float>{2, 1}), m[1].values);
    EXPECT_EQ("Connections", m[2].name);
    EXPECT_EQ((std::vector<float>{1, 1}), m[2].values);
    EXPECT_EQ("Weights0", m[3].name);
    EXPECT_EQ(TYPE_FLOAT, m[3].type);
    // Each neuron has one weight per input and one more: 3 * (2 + 1) = 9 here, and 1 * (3 + 1) = 4
    // for the second layer.
    EXPECT_EQ(std::vector<float>(net[0].weights.get(), net[0].weights.get() + 9), m[3].values);
    EXPECT_EQ("Weights1", m[4].name);
    EXPECT_EQ(std::vector<float>(net[1].weights.get(), net[1].weights.get() + 4), m[4].values);

    // The final 0 makes the first layer one-to-one, which needs as many neurons as inputs, here 2.
    // It is stored as a 0 in Connections.
    const mlp_network one = network_of({2, 1}, {0, 0}, 2, 0);
    ASSERT_EQ(0, store_network(host(), one, "one"));
    EXPECT_EQ((std::vector<float>{0, 1}), members_of("one")[2].values);
}

TEST_F(NetworkFrames, StoreFailuresKeepWhatWasInserted)
{
    random_state = 41;
    const mlp_network net = network_of({3, 1}, {0, 0}, 2);
    ASSERT_EQ(0, store_network(host(), net, "nn"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, store_network(host(), net, "nn"));
    // The refused second store must leave the first frame whole.
    EXPECT_EQ(5u, members_of("nn").size());

    // "Neurons" and "Types" fit under the 50-character name, "Connections" not.
    const std::string path(50 - 1 - 11, 'p');
    // The path has 38 characters: with the dot, "Neurons" makes 46 and "Types" 44, but
    // "Connections" makes exactly 50 and is refused. There is no rollback, so the two members
    // written before it stay.
    EXPECT_EQ(ERR_BAD_FIELD_NAME, store_network(host(), net, path.c_str()));
    const std::vector<member> m = members_of(path.c_str());
    ASSERT_EQ(2u, m.size());
    EXPECT_EQ("Types", m[1].name);
}

TEST_F(NetworkFrames, LoadRebuildsTheStoredNetwork)
{
    const records data = records_from_frames(host(), "di", "do", {{0.1f, 0.9f, -0.4f}, {0.5f, -0.3f, 0.2f}},
                                             {{0.0f, 1.0f, 0.5f}});
    random_state = 42;
    mlp_network net = network_of({3, 1}, {activation_tanh, activation_sigmoid}, 2);
    ASSERT_EQ(0, store_network(host(), net, "nn"));

    // The build inside the load draws as many values as a build would.
    const int32_t before = random_state;
    mlp_network loaded;
    ASSERT_EQ(0, load_network(host(), loaded, "nn"));
    // A draw is the state divided by 32768, so multiplying the last draw by 32768 gives the state
    // back exactly. The 13 draws are the 9 + 4 weights.
    EXPECT_EQ(static_cast<int32_t>(uniform_draws(before, 13)[12] * 32768.0f), random_state);

    ASSERT_EQ(2u, loaded.size());
    EXPECT_EQ(activation_tanh, loaded[0].type);
    EXPECT_EQ(weights_of(net), weights_of(loaded));
    for (int r = 0; r < data.count; r++) {
        // Different start values, so that an output left unwritten by either pass cannot compare
        // equal.
        float a = 0.0f, b = 1.0f;
        forward_network(net, data.inputs[r], &a);
        forward_network(loaded, data.inputs[r], &b);
        EXPECT_EQ(a, b);
    }

    // A one-to-one first layer comes back one-to-one.
    mlp_network one = network_of({2, 1}, {0, 0}, 2, 0);
    ASSERT_EQ(0, store_network(host(), one, "one"));
    ASSERT_EQ(0, load_network(host(), loaded, "one"));
    EXPECT_EQ(0, loaded[0].full);
    EXPECT_EQ(1, loaded[1].full);

    EXPECT_EQ(ERR_NOT_FOUND, load_network(host(), loaded, "missing"));
    // The network loaded just before is dropped: a failed load leaves an empty network, not the
    // old one.
    EXPECT_TRUE(loaded.empty());
}

// Frames that are not well-formed network frames load nothing, draw
// nothing and crash nothing.
TEST_F(NetworkFrames, LoadRefusesMalformedFrames)
{
    struct fields {
        std::vector<int32_t> neurons;
        std::vector<int32_t> types;
        std::vector<int32_t> connections;
        std::vector<size_t> weights;  // lengths
    };
    // The valid base of the cases below: 9 = 3 * (2 + 1) and 4 = 1 * (3 + 1) weights follow from
    // its Neurons.
    const fields good{{2, 2, 1, 3, 1}, {0, 0}, {1, 1}, {9, 4}};
    const struct {
        const char *what;
        fields f;
    } cases[] = {
        {"short Neurons", {{2, 2, 1, 3}, {0, 0}, {1, 1}, {9, 4}}},
        {"input dimension -1", {{2, -1, 1, 3, 1}, {0, 0}, {1, 1}, {9, 4}}},
        {"no layers", {{0, 2, 1}, {0}, {1}, {}}},
        {"51 layers", {{51, 2, 1}, {0}, {1}, {}}},
        {"a zero count", {{2, 2, 1, 0, 1}, {0, 0}, {1, 1}, {1, 2}}},
        {"output dimension off", {{2, 2, 2, 3, 1}, {0, 0}, {1, 1}, {9, 4}}},
        {"short Types", {{2, 2, 1, 3, 1}, {0}, {1, 1}, {9, 4}}},
        {"type 5", {{2, 2, 1, 3, 1}, {0, 5}, {1, 1}, {9, 4}}},
        {"short Connections", {{2, 2, 1, 3, 1}, {0, 0}, {1}, {9, 4}}},
        {"one-to-one over 2 inputs with 3 neurons", {{2, 2, 1, 3, 1}, {0, 0}, {0, 1}, {9, 4}}},
        {"wrong Weights1 length", {{2, 2, 1, 3, 1}, {0, 0}, {1, 1}, {9, 3}}},
        {"no Weights1", {{2, 2, 1, 3, 1}, {0, 0}, {1, 1}, {9}}},
    };
    // Numbers the paths bad0, bad1 and so on, since storing under an existing name is refused; the
    // same fields can then be made twice.
    int made = 0;
    auto make = [&](const fields &f) {
        const std::string path = "bad" + std::to_string(made++);
        EXPECT_EQ(0, create_frame_path(host(), path.c_str(), USAGE_VDATA));
        EXPECT_EQ(0, put_int_field(host(), path + ".Neurons", f.neurons));
        EXPECT_EQ(0, put_int_field(host(), path + ".Types", f.types));
        EXPECT_EQ(0, put_int_field(host(), path + ".Connections", f.connections));
        for (size_t i = 0; i < f.weights.size(); i++)
            EXPECT_EQ(0, put_float_field(host(), path + ".Weights" + std::to_string(i),
                                         std::vector<float>(f.weights[i], 0.25f)));
        return path;
    };
    mlp_network loaded;
    // Shows that frames built by make do load, so the refusals below come from the altered fields
    // and not from the way the frames are made.
    ASSERT_EQ(0, load_network(host(), loaded, make(good).c_str()));
    EXPECT_EQ(0.25f, loaded[1].weights[3]);
    for (const auto &c : cases) {
        // Set anew for each case. If it is still 500 after the load, the frame was refused before
        // any weight was drawn.
        random_state = 500;
        EXPECT_EQ(ERR_TYPE_OR_USAGE, load_network(host(), loaded, make(c.f).c_str())) << c.what;
        EXPECT_TRUE(loaded.empty()) << c.what;
        EXPECT_EQ(500, random_state) << c.what;
    }

    // Other kinds of entry: a data frame holding the same fields, a field, a
    // frame of too few members.
    const std::string copy = make(good);
    ASSERT_EQ(0, create_data_frame(host(), "df"));
    ASSERT_EQ(0, put_float_field(host(), "df.a", {1, 2}));
    ASSERT_EQ(0, put_float_field(host(), "lone", {1, 2}));
    ASSERT_EQ(0, create_frame_path(host(), "two", USAGE_VDATA));
    // One layer, 1 input, 1 output and 1 neuron agree with each other, so what is wrong is the
    // absence of Connections and Weights0.
    ASSERT_EQ(0, put_int_field(host(), "two.Neurons", {1, 1, 1, 1}));
    ASSERT_EQ(0, put_int_field(host(), "two.Types", {0}));
    for (const char *path : {"df", "lone", "two"})
        EXPECT_EQ(ERR_TYPE_OR_USAGE, load_network(host(), loaded, path)) << path;
}

TEST_F(NetworkFrames, ErrorFrameHoldsTheGivenCurvesInOrder)
{
    const float train[3] = {0.5f, 0.4f, 0.3f};
    const float test[3] = {0.6f, 0.5f, 0.45f};
    const float bias[3] = {1.0f, 1.5f, 2.0f};
    // A null curve is left out, giving no empty member.
    ASSERT_EQ(0, store_error_frame(host(), "ef", train, 3, nullptr, nullptr, nullptr));
    EXPECT_EQ(USAGE_DATA, find("ef")->usage);
    std::vector<member> m = members_of("ef");
    ASSERT_EQ(1u, m.size());
    EXPECT_EQ("TrainError", m[0].name);
    EXPECT_EQ((std::vector<float>{0.5f, 0.4f, 0.3f}), m[0].values);

    // The training curve stands in for the validation curve; only the names and their order are
    // checked for it.
    ASSERT_EQ(0, store_error_frame(host(), "ef2", train, 3, test, train, bias));
    m = members_of("ef2");
    ASSERT_EQ(4u, m.size());
    const char *names[4] = {"TrainError", "TestError", "ValidError", "dBias"};
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(names[i], m[i].name);
    EXPECT_EQ(2.0f, m[3].values[2]);

    EXPECT_EQ(ERR_ENTRY_EXISTS, store_error_frame(host(), "ef", train, 3, nullptr, nullptr, nullptr));
    // A path whose ".TrainError" reaches 50 characters: the store fails.
    const std::string path(50 - 11, 'e');
    EXPECT_EQ(ERR_BAD_FIELD_NAME, store_error_frame(host(), path.c_str(), train, 3, test, nullptr, nullptr));
    // The frame itself must exist, as members_of reports a failure for a missing one: it is made
    // before its first member is refused.
    EXPECT_TRUE(members_of(path.c_str()).empty());
}

TEST(NetworkOption, ReadsLayersAndTypes)
{
    // "-net" as word 45: 12 counts end at word 58, the last of the 59 read.
    std::string filler = "bp";
    for (int i = 0; i < 44; i++)
        filler += " w";
    // Counting "bp" as word 0, the number 12 is word 46 and its counts are words 47 to 58. With 13
    // the last count would be word 59, past those read.
    const std::string twelve = filler + " -net 12 1 1 1 1 1 1 1 1 1 1 1 1";
    const std::string thirteen = filler + " -net 13 1 1 1 1 1 1 1 1 1 1 1 1 1";
    std::string fifty = "bp -net 50";
    for (int i = 0; i < 50; i++)
        fifty += " 2";
    // The counts end at word 53, well within the words read, so this line is refused for its 51
    // layers and not for its length.
    std::string fifty_one = "bp -net 51";
    for (int i = 0; i < 51; i++)
        fifty_one += " 2";

    // The answer is 0 for a network read, 1 when there is no -net and -3 when its values are
    // malformed. Among the types, t gives 2, l or Lin gives 1 and X gives 0, which is also the
    // value used without -types. -TYPES is accepted in capitals, -NET is not.
    const struct {
        std::string line;
        int answer;
        std::vector<int32_t> neurons;
        std::vector<int32_t> types;
    } cases[] = {
        {"bp -di a -net 2 5 1 -types t l", 0, {5, 1}, {2, 1}},
        {"bp -net 2 5 1", 0, {5, 1}, {0, 0}},
        {"bp -net 3 4 2 1 -TYPES Lin X t", 0, {4, 2, 1}, {1, 0, 2}},
        {"bp -net 2 5 1 -t l l", 0, {5, 1}, {0, 0}},         // only a beginning of -types
        {"bp  -net   2 5\t 1", 0, {5, 1}, {0, 0}},           // white space after blanks
        {"bp -NET 2 5 1", 1, {}, {}},
        {"bp -di a -do b", 1, {}, {}},
        {"bp -n 2 5 1", 1, {}, {}},                          // only a beginning of -net
        {"bp -net 3 5 1", -3, {}, {}},                       // too few counts
        {"bp -net 0", -3, {}, {}},
        {"bp -net", -3, {}, {}},
        {"bp -net 2 5 x", -3, {}, {}},
        {"bp -net 2 5 0", -3, {}, {}},
        {"bp -net 2 5 -1", -3, {}, {}},
        {"bp -net 2x 5 1", -3, {}, {}},
        {"bp -net 2 5 1 -types t", -3, {}, {}},
        {fifty_one, -3, {}, {}},
        {fifty, 0, std::vector<int32_t>(50, 2), std::vector<int32_t>(50, 0)},
        {twelve, 0, std::vector<int32_t>(12, 1), std::vector<int32_t>(12, 0)},
        {thirteen, -3, {}, {}},
    };
    for (const auto &c : cases) {
        // No line can yield -7, so finding it afterwards proves that a nonzero answer left layers
        // untouched. The two vectors are not checked in that case.
        int layers = -7;
        std::vector<int32_t> neurons, types;
        EXPECT_EQ(c.answer, parse_network_option(c.line.c_str(), &layers, neurons, types)) << c.line;
        if (c.answer != 0) {
            EXPECT_EQ(-7, layers) << c.line;
            continue;
        }
        EXPECT_EQ(static_cast<int>(c.neurons.size()), layers) << c.line;
        EXPECT_EQ(c.neurons, neurons) << c.line;
        EXPECT_EQ(c.types, types) << c.line;
    }
}

}  // namespace
}  // namespace ril
