#include "graphic_host.h"

#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "som/map/som_record.h"
#include "testing/field_fixtures.h"

namespace ril {

graphic_structure *GraphicHost::make(const char *path)
{
    EXPECT_EQ(0, create_graphic_structure(sys(), path));
    return structure(path);
}

graphic_structure *GraphicHost::structure(const char *path)
{
    graphic_structure *g = nullptr;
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
    ASSERT_EQ(0, insert_struct(sys(), path, USAGE_SOM, map, free_som_record));
}

void GraphicHost::make_frame(const char *path, const std::vector<std::vector<float>> &columns)
{
    ASSERT_EQ(0, create_data_frame(sys(), path));
    const char *names[] = {"x", "y", "z", "w", "v"};
    for (size_t c = 0; c < columns.size() && c < 5; c++)
        ASSERT_EQ(0, put_float_field(sys(), std::string(path) + "." + names[c], columns[c]));
}

void GraphicHost::make_image(const char *path, int width, int height)
{
    image_record *image = nullptr;
    ASSERT_EQ(0, create_image_record(path, width, height, IMAGE_GREY, &image));
    ASSERT_EQ(0, insert_struct(sys(), path, USAGE_IMAGE, image, free_image_record));
}

}  // namespace ril
