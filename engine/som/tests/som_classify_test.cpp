// Classification with a map ("somcl", "somtr -cout") and the look-up from
// records to the neurons of one layer.
#include "som/tests/som_commands_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "som/apply/classify.h"
#include "som/map/som_file.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class SomClassify : public SomCommands {
protected:
    // A 3-layer D = 2 map "m" on two fields: neurons 1 and 2 at (0, 0) and
    // (2, 0), the other layer-1 neurons far away, every layer-2 neuron at
    // (5, 5); data "d" of the records (1, 0), (2, 0), (0, 0).
    void make_map()
    {
        floats w0(21, 5.0f), w1(21, 5.0f);
        const float layer1[][2] = {{0, 0}, {0, 0}, {2, 0}, {90, 90}, {90, 90}};
        for (int n = 0; n < 5; n++) {
            w0[static_cast<size_t>(n)] = layer1[n][0];
            w1[static_cast<size_t>(n)] = layer1[n][1];
        }
        hand_made_map("m", 3, 2, "w", {w0, w1});
        add_rows("d", 2, {1, 0, 2, 0, 0, 0});
    }

    // Every record once on each layer 1 .. layers - 1, each class ascending.
    void expect_each_record_once_per_layer(const class_lists &c, int first, int last, int records)
    {
        ints all;
        for (int n = first; n <= last; n++) {
            const ints &members = c[static_cast<size_t>(n)];
            EXPECT_TRUE(std::is_sorted(members.begin(), members.end())) << "neuron " << n;
            all.insert(all.end(), members.begin(), members.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(range(0, records), all);
    }
};

TEST_F(SomClassify, TiesGoToTheEarlierCandidateOnEveryLayer)
{
    make_map();
    ASSERT_EQ(0, code("somcl -s m -w w -d d -cout c"));
    const class_lists c = classes("c");
    ASSERT_EQ(21u, c.size());
    EXPECT_EQ("neuron_0", class_names("c")[0]);
    EXPECT_EQ("neuron_20", class_names("c")[20]);
    class_lists expected(21);
    expected[1] = {0, 2};  // record 0 lies halfway between neurons 1 and 2
    expected[2] = {1};
    expected[5] = {0, 2};  // all layer-2 neurons tie: the first of each search set
    expected[9] = {1};     // neuron 2's search set starts with its own sons
    EXPECT_EQ(expected, c);

    ASSERT_EQ(0, code("somcl -top -cout ct -d d -w w -s m"));
    EXPECT_EQ((ints{0, 1, 2}), classes("ct")[0]);
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("somcl -s m -w w -d d -cout c"));
}

TEST_F(SomClassify, MissingValuesAreLeftOutOfTheDistance)
{
    // Layer 1 of a 2-layer map: neuron 1 at (100, 5), neuron 2 at (0, 6).
    hand_made_map("m", 2, 2, "w", {{0, 100, 0, 50, 50}, {0, 5, 6, 50, 50}});
    add_rows("d", 2, {0, 5, 1e-11f, 5, 0, 0});
    ASSERT_EQ(0, code("somcl -s m -w w -d d -cout plain"));
    EXPECT_EQ((ints{0, 1, 2}), classes("plain")[2]);

    // With code 0 the first field is skipped (the second counts double);
    // a record with nothing to compare stays with the first candidate.
    ASSERT_EQ(0, code("somcl -s m -w w -d d -md 0 -cout skip"));
    EXPECT_EQ((ints{0, 1, 2}), classes("skip")[1]);
    EXPECT_TRUE(classes("skip")[2].empty());

    // A code that is no number is refused, not read as 0.
    EXPECT_EQ(ERR_BAD_PARAMETERS, code("somcl -s m -w w -d d -md zero -cout text"));
    EXPECT_FALSE(exists("text"));
}

TEST_F(SomClassify, OptionsAndShapes)
{
    make_map();
    add_rows("d3", 3, {1, 2, 3});
    add_field("wshort", "a", floats(20, 1.0f));
    add_field("wshort", "b", floats(20, 1.0f));
    add_field("wint", "a", floats(21, 1.0f), true);
    add_field("wint", "b", floats(21, 1.0f), true);
    add_field("dstr", "a", {1, 2});
    add_strings("dstr", "b", {"x", "y"}, USAGE_DATA);
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    add_field("none", "a", {});
    add_field("none", "b", {});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"somcl", ERR_BAD_PARAMETERS},
        {"somcl -s m -w w -d d", ERR_BAD_PARAMETERS},
        {"somcl -s m -w w -cout c", ERR_BAD_PARAMETERS},
        {"somcl -w w -d d -cout c", ERR_BAD_PARAMETERS},
        {"somcl -s m -w w -d d -cout", ERR_BAD_PARAMETERS},
        {"somcl -s m -w w -d d -cout c -all", ERR_BAD_PARAMETERS},
        {"somcl -s m -w w -d d -cout c top", ERR_BAD_PARAMETERS},
        {"somcl -s nomap -w w -d d -cout c", ERR_NOT_FOUND},
        {"somcl -s w -w w -d d -cout c", ERR_TYPE_OR_USAGE},
        {"somcl -s m -w w -d nodata -cout c", ERR_NOT_FOUND},
        {"somcl -s m -d d -cout c", ERR_NOT_FOUND},  // a built map has no weight frame yet
        {"somcl -s m -w w -d d3 -cout c", ERR_KEY_COUNT},
        {"somcl -s m -w w -d nofields -cout c", ERR_KEY_COUNT},
        {"somcl -s m -w wshort -d d -cout c", ERR_LENGTH_MISMATCH},
        {"somcl -s m -w wint -d d -cout c", ERR_LENGTH_MISMATCH},
        {"somcl -s m -w w -d dstr -cout c", ERR_SOM_DATA_TYPE},
        {"somcl -s m -w w -d none -cout c", 0},  // no records: nothing is made
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(c.code, code(c.line));
        EXPECT_FALSE(exists("c"));
    }
}

TEST_F(SomClassify, OneLayerMapAssignsNoLayer)
{
    hand_made_map("one", 1, 2, "w", {{1.0f}, {2.0f}});
    add_rows("d", 2, {1, 2, 3, 4});
    ASSERT_EQ(0, code("somcl -s one -w w -d d -cout c"));
    EXPECT_EQ(class_lists(1), classes("c"));
    ASSERT_EQ(0, code("somcl -s one -w w -d d -cout top -top"));
    EXPECT_EQ(class_lists{range(0, 2)}, classes("top"));
}

TEST_F(SomClassify, TrainedMapsAndMapsReadFromFiles)
{
    add_rows("data", 3, clustered(60, 3));
    ASSERT_EQ(0, code("somtr -d data -sout m -cout c -top"));
    const class_lists c = classes("c");
    ASSERT_EQ(21u, c.size());
    EXPECT_EQ(range(0, 60), c[0]);
    expect_each_record_once_per_layer(c, 1, 4, 60);
    expect_each_record_once_per_layer(c, 5, 20, 60);
    ASSERT_EQ(0, code("somcl -s m -d data -cout again"));
    EXPECT_TRUE(classes("again")[0].empty());
    for (size_t n = 1; n < 21; n++)
        EXPECT_EQ(c[n], classes("again")[n]);

    // A map read back from its file has no training state.
    ScratchDir dir;
    ASSERT_EQ(0, write_som_file(sys(), dir.file("m.som").c_str(), "m"));
    ASSERT_EQ(0, read_som_file(sys(), dir.file("m.som").c_str(), "back"));
    ASSERT_EQ(nullptr, map("back")->training);
    ASSERT_EQ(0, code("somcl -s back -d data -cout fromfile"));
    ASSERT_EQ(0, code("somcl -s m -w back_W -d data -cout same_weights"));
    EXPECT_EQ(classes("same_weights"), classes("fromfile"));

    // "-cout" needs "-sout" and "-d", checked after the training.
    EXPECT_EQ(ERR_BAD_PARAMETERS, code("somtr -d data -cout c2"));
    EXPECT_TRUE(exists("som_result_W"));
    EXPECT_FALSE(exists("c2"));
    EXPECT_EQ(0, code("somtr -d data -sout plain"));
}

TEST_F(SomClassify, SomtrClassifiesWithTheOptionsItTrainedWith)
{
    floats rows = clustered(60, 3);
    for (size_t at : {1u, 11u, 40u, 95u, 130u, 170u})
        rows[at] = -5.0f;
    add_rows("data", 3, rows);

    // "-md" serves the training and the classification alike.
    ASSERT_EQ(0, code("somtr -d data -md -5 -sout m -cout c"));
    ASSERT_EQ(0, code("somcl -s m -d data -md -5 -cout with_code"));
    ASSERT_EQ(0, code("somcl -s m -d data -cout without_code"));
    EXPECT_EQ(classes("with_code"), classes("c"));
    EXPECT_NE(classes("without_code"), classes("c"));

    // "-w" and "-top" reach the classification, not the training.
    ASSERT_EQ(0, code("somtr -d data -sout m2 -w m_W -top -cout via_m"));
    ASSERT_EQ(0, code("somcl -s m2 -w m_W -d data -top -cout expected"));
    EXPECT_EQ(classes("expected"), classes("via_m"));

    // "som" reads the same line and only trains.
    ASSERT_EQ(0, code("som -d data -sout m3 -cout not_made"));
    EXPECT_TRUE(exists("m3_W"));
    EXPECT_FALSE(exists("not_made"));
}

TEST_F(SomClassify, LayerNeuronOfRecords)
{
    make_map();
    ASSERT_EQ(0, code("somcl -s m -w w -d d -cout c"));
    const ints records{2, 0, 1, 0, 7, -1, 1000000000};
    const struct {
        int layer;
        ints expected;
    } cases[] = {
        {0, {-1, -1, -1, -1, -1, -1, -1}},  // the root's class is empty
        {1, {1, 1, 2, 1, -1, -1, -1}},
        {2, {5, 5, 9, 5, -1, -1, -1}},
        {3, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto &c : cases) {
        ints out(records.size(), 99);
        ASSERT_EQ(0, layer_neuron_of_records(sys(), "m", "c", c.layer, records.data(),
                                             static_cast<int32_t>(records.size()), out.data()));
        EXPECT_EQ(c.expected, out) << "layer " << c.layer;
    }
    // A table too sparse for an index over the whole range.
    const ints sparse{2000000000, 1};
    ints out(2);
    ASSERT_EQ(0, layer_neuron_of_records(sys(), "m", "c", 1, sparse.data(), 2, out.data()));
    EXPECT_EQ((ints{-1, 2}), out);

    // The first class of the layer that holds a record decides.
    ASSERT_EQ(0, create_cldata_classes(sys(), "twice", 21, "neuron_", nullptr, nullptr));
    int *first = static_cast<int *>(std::malloc(sizeof(int)));
    int *second = static_cast<int *>(std::malloc(2 * sizeof(int)));
    first[0] = 0;
    second[0] = 1;
    second[1] = 0;
    ASSERT_EQ(0, set_class_indexes(sys(), "twice.neuron_3", 1, first));
    ASSERT_EQ(0, set_class_indexes(sys(), "twice.neuron_2", 2, second));
    out.assign(3, 99);
    ASSERT_EQ(0, layer_neuron_of_records(sys(), "m", "twice", 1, records.data(), 3, out.data()));
    EXPECT_EQ((ints{-1, 2, 2}), out);

    ASSERT_EQ(0, create_cldata_classes(sys(), "short", 20, "neuron_", nullptr, nullptr));
    EXPECT_EQ(-1, layer_neuron_of_records(sys(), "m", "short", 1, records.data(), 1, out.data()));
    EXPECT_EQ(ERR_NOT_FOUND, layer_neuron_of_records(sys(), "m", "none", 1, records.data(), 1, out.data()));
    EXPECT_EQ(ERR_NOT_FOUND, layer_neuron_of_records(sys(), "x", "c", 1, records.data(), 1, out.data()));
}

}  // namespace
}  // namespace ril
