// Image records: creation and the delete function of image entries.
#include <stdlib.h>
#include <string.h>

#include "kernel/images/image.h"
#include "kernel/platform/memory_limit.h"

namespace ril {

// Creates, copies and frees image records and their palettes, and looks up palette colours. A
// record owns its name, palette, row array and each row as separate malloc blocks, and
// free_image_record also accepts a half-built one. The creating functions depend on that: they
// start from zeroed memory, keep height equal to the rows made so far, and hand any failure to the
// free functions. Their out pointer is set only once the result is complete.
int free_image_record(void *record)
{
    image_record *image = static_cast<image_record *>(record);
    if (!image)
        return 0;
    free_image_palette(image->palette);
    free(image->name);
    if (image->rows) {
        // height must never exceed the length of the row array, as it alone bounds this loop. A
        // null row is harmless to free.
        for (int32_t y = 0; y < image->height; y++)
            free(image->rows[y]);
        free(image->rows);
    }
    free(image);
    return 0;
}

void free_image_palette(image_palette *palette)
{
    if (!palette)
        return;
    free(palette->red);
    free(palette->green);
    free(palette->blue);
    free(palette);
}

void load_palette_table(const image_palette *palette, palette_table &table)
{
    // Every entry starts black, so indexes the palette does not reach need no further work.
    table = palette_table{};
    if (!palette) {
        for (int i = 0; i < 256; i++)
            table.red[i] = table.green[i] = table.blue[i] = static_cast<unsigned char>(i);
        return;
    }
    // A palette lacking one of its arrays reads as all black, unlike a missing palette, which
    // reads as grey levels.
    if (!palette->red || !palette->green || !palette->blue)
        return;
    // Entries past 256 cannot be named by an index byte and are ignored; a count of 0 or less
    // copies nothing.
    const int count = palette->count < 256 ? palette->count : 256;
    for (int i = 0; i < count; i++) {
        table.red[i] = palette->red[i];
        table.green[i] = palette->green[i];
        table.blue[i] = palette->blue[i];
    }
}

uint32_t palette_colour(const image_palette *palette, uint64_t index)
{
    // The multiplication repeats the level in all three bytes: index 0x80 gives 0x808080.
    if (!palette)
        return index < 256 ? static_cast<uint32_t>(index) * 0x010101u : 0;
    // The count is tested for 0 or less before the cast, since a negative one would become a huge
    // unsigned number and let any index through.
    if (palette->count <= 0 || index >= static_cast<uint64_t>(palette->count) || !palette->red ||
        !palette->green || !palette->blue)
        return 0;
    return static_cast<uint32_t>(palette->red[index]) << 16 | static_cast<uint32_t>(palette->green[index]) << 8 |
           palette->blue[index];
}

int create_image_palette(int32_t count, image_palette **out)
{
    *out = nullptr;
    if (count < 0)
        return ERR_BAD_PARAMETERS;
    image_palette *palette = static_cast<image_palette *>(calloc(1, sizeof(image_palette)));
    if (!palette)
        return ERR_NO_MEMORY;
    palette->count = count;
    // calloc may return null for a size of 0, which would look like exhausted memory, so an empty
    // palette still gets one byte per array.
    size_t bytes = count > 0 ? static_cast<size_t>(count) : 1;
    palette->red = static_cast<unsigned char *>(calloc(bytes, 1));
    palette->green = static_cast<unsigned char *>(calloc(bytes, 1));
    palette->blue = static_cast<unsigned char *>(calloc(bytes, 1));
    // One test serves all three arrays: those that failed are null, and free_image_palette
    // releases the rest.
    if (!palette->red || !palette->green || !palette->blue) {
        free_image_palette(palette);
        return ERR_NO_MEMORY;
    }
    *out = palette;
    return 0;
}

int create_image_record(const char *name, int32_t width, int32_t height, int32_t kind,
                        image_record **out)
{
    *out = nullptr;
    if (width < 0 || height < 0 || kind < IMAGE_GREY || kind > IMAGE_TRUE_COLOUR)
        return ERR_BAD_PARAMETERS;
    // Sides come from typed counts (mosaic, f2i) as well as from images.
    const double bytes_per_pixel = kind == IMAGE_TRUE_COLOUR ? 3 : 1;
    // Each row costs its pixels plus its pointer: 100 true-colour pixels take 308 bytes with
    // 8-byte pointers. The sum is made in double because 3 * width can overflow an int32_t.
    if (!request_fits(height, bytes_per_pixel * width + sizeof(unsigned char *)))
        return ERR_NO_MEMORY;
    image_record *image = static_cast<image_record *>(calloc(1, sizeof(image_record)));
    if (!image)
        return ERR_NO_MEMORY;
    // height is left at 0 until rows exist, so a failure before then frees no rows.
    image->width = width;
    image->kind = kind;
    image->bits_per_pixel = kind == IMAGE_TRUE_COLOUR ? 24 : 8;
    image->bytes_per_pixel = kind == IMAGE_TRUE_COLOUR ? 3 : 1;
    if (name && !(image->name = strdup(name))) {
        free_image_record(image);
        return ERR_NO_MEMORY;
    }
    image->rows = static_cast<unsigned char **>(calloc(height > 0 ? height : 1, sizeof(unsigned char *)));
    if (!image->rows) {
        free_image_record(image);
        return ERR_NO_MEMORY;
    }
    size_t row_bytes = static_cast<size_t>(width) * image->bytes_per_pixel;
    for (int32_t y = 0; y < height; y++) {
        image->rows[y] = static_cast<unsigned char *>(calloc(row_bytes > 0 ? row_bytes : 1, 1));
        if (!image->rows[y]) {
            free_image_record(image);
            return ERR_NO_MEMORY;
        }
        image->height = y + 1;  // free_image_record frees the rows made so far
    }
    image->height = height;
    *out = image;
    return 0;
}

int copy_image_record(const image_record *source, image_record **out)
{
    *out = nullptr;
    if (!source)
        return ERR_BAD_PARAMETERS;
    image_record *copy = nullptr;
    int r = create_image_record(source->name, source->width, source->height, source->kind, &copy);
    if (r)
        return r;
    // The copy takes the source's own depth, which may differ from the 8 or 24 bits
    // create_image_record sets.
    copy->bits_per_pixel = source->bits_per_pixel;
    copy->bytes_per_pixel = source->bytes_per_pixel;
    if (source->palette) {
        const image_palette *from = source->palette;
        // A failure leaves the copy's palette null, so freeing the copy stays valid.
        r = create_image_palette(from->count, &copy->palette);
        if (r) {
            free_image_record(copy);
            return r;
        }
        const size_t entries = from->count > 0 ? static_cast<size_t>(from->count) : 0;
        memcpy(copy->palette->red, from->red, entries);
        memcpy(copy->palette->green, from->green, entries);
        memcpy(copy->palette->blue, from->blue, entries);
    }
    // The rows were made for the kind's own pixel width; a record that says
    // otherwise gets rows of its own width.
    const size_t row_bytes = static_cast<size_t>(source->width) * static_cast<size_t>(source->bytes_per_pixel);
    for (int32_t y = 0; y < source->height; y++) {
        // A failed realloc keeps the old block alive, so the result goes into a separate pointer
        // first; copy->rows[y] still holds the old row for free_image_record to release.
        unsigned char *row = static_cast<unsigned char *>(realloc(copy->rows[y], row_bytes > 0 ? row_bytes : 1));
        if (!row) {
            free_image_record(copy);
            return ERR_NO_MEMORY;
        }
        copy->rows[y] = row;
        // Bytes gained by realloc are not zeroed, so the full row is written either way; a missing
        // source row becomes zeros.
        if (source->rows && source->rows[y])
            memcpy(row, source->rows[y], row_bytes);
        else
            memset(row, 0, row_bytes);
    }
    *out = copy;
    return 0;
}

}  // namespace ril
