/*
 * Builds the entries that graphics tests work on and puts them into the test's name space. The
 * smaller helpers make one entry each; data_graph and vector_graph combine them with settings into
 * a bound and updated structure "g". Their order matters: the source and the structure exist
 * before they are bound, and the update comes last. Failures are reported through gtest, but an
 * ASSERT in a helper leaves only that helper, so the calling test goes on. Returned structures are
 * borrowed from the name space.
 */
#include "graphic_host.h"

#include <algorithm>

#include "graphics/structures/graphic_settings.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "testing/field_fixtures.h"

namespace ril {

graphic_structure *GraphicHost::make(const char *path)
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // a pointer.
    EXPECT_EQ(0, create_graphic_structure(sys(), path));
    return structure(path);
}

graphic_structure *GraphicHost::structure(const char *path)
{
    graphic_structure *g = nullptr;
    // The result code is dropped; callers see a failed lookup as null.
    find_graphic_structure(sys(), path, &g);
    return g;
}

void GraphicHost::make_map(const char *path, const std::vector<int32_t> &numbers,
                           const std::vector<int32_t> &layers)
{
    som_record *map = new_som_record();
    ASSERT_NE(nullptr, map);
    map->neuron_index = numbers;
    map->neuron_layer = layers;
    map->neuron_count = static_cast<int32_t>(numbers.size());
    map->map_dim = 2;
    // The record is handed over with its freeing function, so the test does not free it.
    ASSERT_EQ(0, insert_struct(sys(), path, USAGE_SOM, map, free_som_record));
}

void GraphicHost::make_lattice_map(const char *path, int dim, int layers)
{
    std::vector<int32_t> numbers, in_layer;
    for (int layer = 0; layer < layers; layer++)
        for (int32_t k = 0; k < som_layer_size(dim, layer); k++) {
            // Numbers run on across layers: if layer 0 has n neurons, the first neuron of layer 1
            // gets number n.
            numbers.push_back(static_cast<int32_t>(numbers.size()));
            in_layer.push_back(layer);
        }
    make_map(path, numbers, in_layer);
    som_record *map = nullptr;
    // Looked up again because make_map returns nothing; this also stops here if the map was not
    // made.
    ASSERT_EQ(0, get_som_record(sys(), path, &map));
    // Replaces the dimension 2 that make_map sets.
    map->map_dim = dim;
    map->layer_count = layers;
}

void GraphicHost::make_classes(const char *path, const std::vector<std::vector<int32_t>> &members)
{
    ASSERT_EQ(0, create_cldata(sys(), path));
    for (size_t c = 0; c < members.size(); c++) {
        // Stays null for an empty class, which is inserted with length 0.
        int32_t *items = nullptr;
        if (!members[c].empty()) {
            items = static_cast<int32_t *>(
                scratch_alloc(&command_scratch, nullptr, members[c].size() * sizeof(int32_t)));
            ASSERT_NE(nullptr, items);
            std::copy(members[c].begin(), members[c].end(), items);
        }
        // Classes are named by their position, so the third entry of members becomes neuron_2.
        ASSERT_EQ(0, insert_class(sys(), path, ("neuron_" + std::to_string(c)).c_str(),
                                  static_cast<int>(members[c].size()), items));
    }
}

void GraphicHost::make_frame(const char *path, const std::vector<std::vector<float>> &columns)
{
    ASSERT_EQ(0, create_data_frame(sys(), path));
    const char *names[] = {"x", "y", "z", "w", "v"};
    // Five names are available; columns past the fifth are ignored.
    for (size_t c = 0; c < columns.size() && c < 5; c++)
        ASSERT_EQ(0, put_float_field(sys(), std::string(path) + "." + names[c], columns[c]));
}

void GraphicHost::make_image(const char *path, int width, int height)
{
    image_record *image = nullptr;
    ASSERT_EQ(0, create_image_record(path, width, height, IMAGE_GREY, &image));
    ASSERT_EQ(0, insert_struct(sys(), path, USAGE_IMAGE, image, free_image_record));
}

graphic_structure *GraphicHost::data_graph(const std::vector<float> &xs, const std::vector<float> &ys)
{
    // Columns xs and ys become d.x and d.y, the fields the placement below refers to.
    make_frame("d", {xs, ys});
    graphic_structure *g = make("g");
    EXPECT_EQ(0, init_data_graphic(sys(), "g", "d"));
    for (const char *axis : {"x", "y"}) {
        // With absolute scaling over 0 .. 1 a field value of 0.25 is also the position 0.25.
        EXPECT_EQ(0, set_axis_spec(sys(), "g", axis, SCALING_ABS, nullptr, "0", "1", 3));
        EXPECT_EQ(0, set_nplc_spec(sys(), "g", axis, (std::string("d.") + axis).c_str()));
    }
    // Updated here so that callers find the subgraphs made and placed.
    EXPECT_EQ(0, update_graphic(sys(), "g"));
    return g;
}

graphic_structure *GraphicHost::vector_graph(int subgraphs)
{
    graphic_structure *g = make("g");
    EXPECT_EQ(0, init_vector_graphic(sys(), "g", nullptr));
    for (int i = 0; i < subgraphs; i++) {
        // Receives the new subgraph's index, which is not needed here.
        int index = 0;
        EXPECT_EQ(0, add_subgraph(sys(), "g", &index));
    }
    EXPECT_EQ(0, update_graphic(sys(), "g"));
    return g;
}

}  // namespace ril
