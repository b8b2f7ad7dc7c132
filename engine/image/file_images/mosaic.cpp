// The mosaic: one tile per neuron of a map layer, each showing the GIF file
// of the first record that the neuron's class holds.
#include <stdlib.h>

#include <memory>

#include "data/frames/data_frame.h"
#include "image/file_images/image_batches.h"
#include "image/core/image_entries.h"
#include "image/file_images/pixels.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// Layers up to 15: 4^15 neurons still fit in 32 bits.
constexpr int32_t deepest_layer = 15;

int check_sizes(const mosaic_request &r)
{
    if (r.width < 1 || r.height < 1 || r.layer < 0 || r.layer > deepest_layer || r.border < 0)
        return ERR_BAD_PARAMETERS;
    // Sampling the whole image steps by size / (w / (side - 1)): that step
    // must not divide by 0.
    const int32_t side_less_one = (int32_t{1} << r.layer) - 1;
    if (!r.corner && (side_less_one == 0 || r.width < side_less_one || r.height < side_less_one))
        return ERR_BAD_PARAMETERS;
    return 0;
}

struct gif_deleter {
    void operator()(image_record *image) const { free_image_record(image); }
};

// The first record index of class n, or -1 when the class is empty.
int64_t first_record(const name_entry *cls)
{
    if (cls->type != TYPE_INT || cls->count < 1 || !cls->data)
        return -1;
    return static_cast<const int32_t *>(cls->data)[0];
}

// Reads the file into a new record. 0, -1 or -2 (read_gif_image's codes).
int read_tile(const char *file, image_record **out)
{
    *out = nullptr;
    if (!file)
        return ERR_GENERAL;
    image_record *tile = static_cast<image_record *>(calloc(1, sizeof(image_record)));
    if (!tile)
        return ERR_NO_MEMORY;
    int rc = read_gif_image(file, tile);
    if (rc != 0) {
        free(tile);
        return rc;
    }
    *out = tile;
    return 0;
}

}  // namespace

void tile_position(int32_t side, int64_t p, int32_t width, int32_t height, int64_t *x, int64_t *y)
{
    int64_t cx = 0, cy = 0;
    for (int64_t s = side; s > 1; s /= 2) {
        const int64_t g = s * s / 4;
        if (p <= g) {
            cy += s / 2;
        } else if (p <= 2 * g) {
            cx += s / 2;
            cy += s / 2;
            p -= g;
        } else if (p <= 3 * g) {
            p -= 2 * g;
        } else {
            cx += s / 2;
            p -= 3 * g;
        }
    }
    *x = cx * (width / side);
    *y = cy * (height / side);
}

void place_tile(image_record *mosaic, const image_record *tile, int32_t layer, int32_t border, int64_t p,
                bool corner)
{
    const int32_t side = int32_t{1} << layer;
    const int32_t w = mosaic->width, h = mosaic->height;
    const int64_t tw = w / side, th = h / side;
    int64_t x0 = 0, y0 = 0;
    tile_position(side, p, w, h, &x0, &y0);
    int64_t sx = 1, sy = 1;
    if (!corner) {
        // make_mosaic refuses the sizes that leave no sampling step.
        const int64_t across = side > 1 ? w / (side - 1) : 0, down = side > 1 ? h / (side - 1) : 0;
        if (across == 0 || down == 0)
            return;
        sx = tile->width / across;
        sy = tile->height / down;
    }
    for (int64_t i = border; i < th - border; i++)
        for (int64_t j = border; j < tw - border; j++) {
            const int64_t mx = x0 + j, my = y0 + i;
            if (mx < 0 || mx >= w || my < 0 || my >= h)
                continue;
            // The palette colour of the byte; an index beyond the palette reads black.
            const uint32_t colour = get_pixel(j * sx, i * sy, tile);
            if (colour == outside_pixel)
                continue;  // beyond a smaller image: the mosaic stays white there
            const uint32_t grey = ((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF)) / 3;
            mosaic->rows[my][mx] = static_cast<unsigned char>(grey);
        }
}

int make_mosaic(root_handle root, const mosaic_request &r)
{
    int rc = check_sizes(r);
    if (rc != 0)
        return rc;
    const int64_t neurons = int64_t{1} << (2 * r.layer);
    const int64_t first = (neurons - 1) / 3;
    data_frame frame;
    if ((rc = read_frame_members(root, r.classes, USAGE_CLDATA, frame)) != 0)
        return rc;
    int type = 0, file_usage = 0, file_count = 0;
    void *file_data = nullptr;
    if ((rc = get_entry_data(root, r.files, &type, &file_usage, &file_count, &file_data)) != 0)
        return rc;
    if (type != TYPE_STRING || file_usage != USAGE_FIELD)
        return ERR_DATA_TYPES;
    const char *const *files = static_cast<const char *const *>(file_data);

    image_record *made = nullptr;
    if ((rc = create_image_record(r.out, r.width, r.height, IMAGE_GREY, &made)) != 0)
        return rc;
    std::unique_ptr<image_record, gif_deleter> mosaic(made);
    for (int32_t y = 0; y < r.height; y++)
        for (int32_t x = 0; x < r.width; x++)
            mosaic->rows[y][x] = 255;
    // Neurons beyond the last class have no class: their tiles stay white.
    const int64_t end = first + neurons < frame.count() ? first + neurons : frame.count();
    for (int64_t n = first; n < end; n++) {
        const int64_t record = first_record(frame.fields[n]);
        if (record < 0 && frame.fields[n]->count < 1)
            continue;
        if (record < 0 || record >= file_count)
            return ERR_CLASS_INDEX;
        image_record *read = nullptr;
        if ((rc = read_tile(files[record], &read)) != 0)
            return rc;
        std::unique_ptr<image_record, gif_deleter> tile(read);
        place_tile(mosaic.get(), tile.get(), r.layer, r.border, n - first + 1, r.corner);
    }
    return enter_image(root, r.out, mosaic.release());
}

}  // namespace ril
