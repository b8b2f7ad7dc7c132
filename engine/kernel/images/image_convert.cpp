// Converting images between grey levels, indexed colours and true colour.
#include <string.h>

#include "kernel/images/image.h"

namespace ril {
namespace {

// Turns an image of one kind into a newly made record of another, leaving the source untouched.
// convert_image_record first refuses bad requests, then allocates the whole target, and only then
// picks one of five pixel loops by the pair of kinds. The loops check nothing and cannot fail:
// they rely on both records having the same sides, on rows of the expected pixel width and, for an
// indexed target, on a palette of 256 entries.
int expected_bytes_per_pixel(int kind)
{
    return kind == IMAGE_TRUE_COLOUR ? 3 : 1;
}

bool is_kind(int kind)
{
    return kind >= IMAGE_GREY && kind <= IMAGE_TRUE_COLOUR;
}

// Keeps the bytes and makes palette entry i the grey (i, i, i), so each index still shows its old
// level.
void grey_to_indexed(const image_record *from, image_record *to)
{
    const size_t width = static_cast<size_t>(from->width);
    for (int32_t y = 0; y < from->height; y++)
        memcpy(to->rows[y], from->rows[y], width);
    for (int i = 0; i < 256; i++)
        to->palette->red[i] = to->palette->green[i] = to->palette->blue[i] = static_cast<unsigned char>(i);
}

void indexed_to_grey(const image_record *from, image_record *to)
{
    palette_table colours;
    load_palette_table(from->palette, colours);
    // The mean is worked out once per index instead of once per pixel. Division drops the
    // fraction: (255, 128, 0) sums to 383 and gives 127. Without a source palette, index i maps to
    // itself.
    unsigned char grey[256];
    for (int i = 0; i < 256; i++)
        grey[i] = static_cast<unsigned char>((colours.red[i] + colours.green[i] + colours.blue[i]) / 3);
    for (int32_t y = 0; y < from->height; y++) {
        const unsigned char *in = from->rows[y];
        unsigned char *out = to->rows[y];
        for (int32_t x = 0; x < from->width; x++)
            out[x] = grey[in[x]];
    }
}

void true_colour_to_grey(const image_record *from, image_record *to)
{
    for (int32_t y = 0; y < from->height; y++) {
        const unsigned char *in = from->rows[y];
        unsigned char *out = to->rows[y];
        // The three bytes are added as int, so white reaches 765 without wrapping and 765 / 3
        // gives 255.
        for (int32_t x = 0; x < from->width; x++, in += 3)
            out[x] = static_cast<unsigned char>((in[0] + in[1] + in[2]) / 3);
    }
}

void indexed_to_true_colour(const image_record *from, image_record *to)
{
    palette_table colours;
    load_palette_table(from->palette, colours);
    for (int32_t y = 0; y < from->height; y++) {
        const unsigned char *in = from->rows[y];
        unsigned char *out = to->rows[y];
        for (int32_t x = 0; x < from->width; x++, out += 3) {
            const unsigned char index = in[x];
            out[0] = colours.red[index];
            out[1] = colours.green[index];
            out[2] = colours.blue[index];
        }
    }
}

void grey_to_true_colour(const image_record *from, image_record *to)
{
    for (int32_t y = 0; y < from->height; y++) {
        const unsigned char *in = from->rows[y];
        unsigned char *out = to->rows[y];
        for (int32_t x = 0; x < from->width; x++, out += 3)
            out[0] = out[1] = out[2] = in[x];
    }
}

}  // namespace

int convert_image_record(const image_record *source, int kind, const char *name,
                         image_record **out)
{
    *out = nullptr;
    if (!is_kind(kind) || !is_kind(source->kind) || kind == source->kind)
        return ERR_CONVERT_ITEM;
    if (source->kind == IMAGE_TRUE_COLOUR && kind == IMAGE_INDEXED)
        return ERR_CONVERT_ITEM;  // no colour reduction
    // An image with no rows may have a null row array; with a height above 0 it is refused before
    // anything is allocated.
    if (source->bytes_per_pixel != expected_bytes_per_pixel(source->kind) || source->width < 0 ||
        source->height < 0 || (source->height > 0 && !source->rows))
        return ERR_CONVERT_ITEM;

    image_record *target;
    int rc = create_image_record(name, source->width, source->height, kind, &target);
    if (rc != 0)
        return rc;
    // create_image_record leaves the palette null, so an indexed target gets its own here, before
    // grey_to_indexed fills it.
    if (kind == IMAGE_INDEXED && (rc = create_image_palette(256, &target->palette)) != 0) {
        free_image_record(target);
        return rc;
    }

    // The refusals above make the short tests enough: true colour can only go to grey, an indexed
    // source reaching the fourth test can only go to true colour, and what remains is grey to true
    // colour.
    if (source->kind == IMAGE_GREY && kind == IMAGE_INDEXED)
        grey_to_indexed(source, target);
    else if (source->kind == IMAGE_INDEXED && kind == IMAGE_GREY)
        indexed_to_grey(source, target);
    else if (source->kind == IMAGE_TRUE_COLOUR)
        true_colour_to_grey(source, target);
    else if (source->kind == IMAGE_INDEXED)
        indexed_to_true_colour(source, target);
    else
        grey_to_true_colour(source, target);
    *out = target;
    return 0;
}

}  // namespace ril
