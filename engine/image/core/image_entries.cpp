// Fetching, deriving and entering images.
#include "image/core/image_entries.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Builds new image records shaped like a source and enters them in the namespace.
// make_derived_image does the building, with make_rows for layouts the kernel does not size and
// copy_palette for the colours; enter_image then hands the record over, and enter_derived_image
// and enter_level_image chain the two. Until a record is entered its maker must free it, and
// enter_image frees it when the insertion fails, so callers must not free it again.
bool is_known_kind(int32_t kind)
{
    return kind >= IMAGE_GREY && kind <= IMAGE_TRUE_COLOUR;
}

// Replaces the rows of a record that has none yet (height 0) by `height`
// zeroed rows of `row_bytes` bytes. 0 or -2 (the rows made so far stay with
// the record, which frees them).
int make_rows(image_record *image, int32_t height, size_t row_bytes)
{
    free(image->rows);
    image->rows = static_cast<unsigned char **>(calloc(height > 0 ? static_cast<size_t>(height) : 1, sizeof(unsigned char *)));
    if (!image->rows)
        return ERR_NO_MEMORY;
    // The height grows with each row made, so a record whose allocation fails halfway counts only
    // the rows that exist. A width of 0 still gets one byte per row, which keeps a null pointer a
    // sign of failure.
    for (int32_t y = 0; y < height; y++) {
        image->rows[y] = static_cast<unsigned char *>(calloc(row_bytes > 0 ? row_bytes : 1, 1));
        if (!image->rows[y])
            return ERR_NO_MEMORY;
        image->height = y + 1;
    }
    return 0;
}

int copy_palette(const image_palette *from, image_palette **to)
{
    *to = nullptr;
    if (!from)
        return 0;
    // A negative count is taken as 0, which gives an empty palette rather than none.
    const int32_t count = from->count > 0 ? from->count : 0;
    int rc = create_image_palette(count, to);
    if (rc != 0)
        return rc;
    // If the source lacks one of its three tables, none is copied and the entries stay as
    // create_image_palette left them.
    if (count > 0 && from->red && from->green && from->blue) {
        memcpy((*to)->red, from->red, static_cast<size_t>(count));
        memcpy((*to)->green, from->green, static_cast<size_t>(count));
        memcpy((*to)->blue, from->blue, static_cast<size_t>(count));
    }
    return 0;
}

}  // namespace

int fetch_image(root_handle root, const char *name, image_record **out)
{
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    *out = nullptr;
    int rc = get_struct_data(root, name, &usage, &record);
    if (rc != 0)
        return rc;
    if (!record)
        return ERR_NOT_FOUND;
    *out = static_cast<image_record *>(record);
    return 0;
}

int make_derived_image(const image_record *source, const char *name, int32_t width, int32_t height,
                       image_record **out)
{
    *out = nullptr;
    if (width < 0 || height < 0)
        return ERR_BAD_PARAMETERS;
    // An unknown kind is created as grey just to get a record; the source's own kind is put back
    // after the creation.
    const int32_t kind = is_known_kind(source->kind) ? source->kind : IMAGE_GREY;
    const int32_t bytes_per_pixel = source->bytes_per_pixel > 0 ? source->bytes_per_pixel : 0;
    image_record *image;
    // The kernel sizes rows for its own kinds; other layouts get rows of their own size.
    const bool own_rows = !is_known_kind(source->kind) || bytes_per_pixel != (kind == IMAGE_TRUE_COLOUR ? 3 : 1);
    // Height 0 is asked for when make_rows is to supply the rows. A grey source of 2 bytes per
    // pixel and width 100 takes that path and gets rows of 200 bytes.
    int rc = create_image_record(name, width, own_rows ? 0 : height, kind, &image);
    if (rc != 0)
        return rc;
    image->kind = source->kind;
    image->bits_per_pixel = source->bits_per_pixel;
    image->bytes_per_pixel = source->bytes_per_pixel;
    if (own_rows && (rc = make_rows(image, height, static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel))) != 0) {
        free_image_record(image);
        return rc;
    }
    if ((rc = copy_palette(source->palette, &image->palette)) != 0) {
        free_image_record(image);
        return rc;
    }
    *out = image;
    return 0;
}

int enter_image(root_handle root, const char *name, image_record *image)
{
    // free_image_record goes in with the record as the way to release it, so from a successful
    // insertion on the entry owns the image.
    int rc = insert_struct(root, name, USAGE_IMAGE, image, free_image_record);
    if (rc != 0)
        free_image_record(image);
    return rc;
}

int enter_derived_image(root_handle root, const image_record *source, const char *name, image_record **out)
{
    *out = nullptr;
    image_record *image;
    int rc = make_derived_image(source, name, source->width, source->height, &image);
    if (rc != 0)
        return rc;
    // enter_image has already freed the record when it fails, so only the code is passed on and
    // *out stays null.
    if ((rc = enter_image(root, name, image)) != 0)
        return rc;
    *out = image;
    return 0;
}

int enter_level_image(root_handle root, const image_record *source, const char *name, image_record **out)
{
    // A shallow copy that merely describes the shape: it shares the source's rows and must not be
    // freed. Clearing its palette leaves the source's own palette untouched.
    image_record shape = *source;
    shape.palette = nullptr;
    // One byte per pixel gives 8 bits and three give 24; a count of 0 or less is treated as one
    // byte.
    shape.bits_per_pixel = 8 * (source->bytes_per_pixel > 0 ? source->bytes_per_pixel : 1);
    return enter_derived_image(root, &shape, name, out);
}

int refuse_image(int code, const char *name, const image_record *image, const char *wanted)
{
    // The code comes back unchanged, so a word can note the detail and return in a single
    // statement.
    const char *kind = image->kind == IMAGE_GREY      ? "a grey image"
                       : image->kind == IMAGE_INDEXED ? "an indexed image"
                       : image->kind == IMAGE_TRUE_COLOUR ? "a true-colour image"
                                                      : "an image of unknown kind";
    const int bytes = image->bytes_per_pixel;
    note_error_detail(code, std::string(name ? name : "") + " is " + kind + " of " + std::to_string(bytes) +
                                (bytes == 1 ? " byte" : " bytes") + " per pixel: this word takes " + wanted +
                                "; cnvimg -gray makes one");
    return code;
}

int32_t grey_levels(const image_record *image)
{
    // 12 bits are cut to 8 and give 256 levels, while -1 is raised to 0 and gives 1. The clamp
    // also keeps the shift below in range.
    const int32_t bits = image->bits_per_pixel < 0 ? 0 : image->bits_per_pixel > 8 ? 8 : image->bits_per_pixel;
    return int32_t{1} << bits;
}

}  // namespace ril
