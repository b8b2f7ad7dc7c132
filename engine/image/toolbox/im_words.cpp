// The basic im words: their handlers (rows of the toolbox's word table).
#include "image/toolbox/im_words.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/core/im_image.h"
#include "image/core/im_results.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "kernel/images/image.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/messages.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// A one-item or longer field at `path` holding the values.
int insert_int_values(root_handle root, const char *path, const int32_t *values, int count)
{
    // The vector is filled before it is handed to insert_field, so the field never appears with
    // unset values. The count must match the number of values the caller passes, since the loop
    // reads that many.
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_INT, count, &data);
    if (rc != 0)
        return rc;
    for (int k = 0; k < count; k++)
        static_cast<int32_t *>(data)[k] = values[k];
    return insert_field(root, nullptr, path, TYPE_INT, USAGE_FIELD, count, data);
}

// The float counterpart of insert_int_values, for a single value.
int insert_float_value(root_handle root, const char *path, float value)
{
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_FLOAT, 1, &data);
    if (rc != 0)
        return rc;
    static_cast<float *>(data)[0] = value;
    return insert_field(root, nullptr, path, TYPE_FLOAT, USAGE_FIELD, 1, data);
}

// Returns a pointer into the image itself, so the same choice serves both reading and writing an
// attribute. Any code other than im_colour or im_layer selects the time index.
int32_t *attribute_of(im_image *im, int attribute)
{
    switch (attribute) {
    case im_colour:
        return &im->colour_index;
    case im_layer:
        return &im->layer_index;
    default:
        return &im->time_index;
    }
}

// A leading floating-point number as strtod reads it in the "C" locale.
bool read_leading_double(const char *text, double *out)
{
    const char *end = nullptr;
    const double v = read_double(text, &end);
    // An end pointer that has not moved means no number was read, and *out keeps its old value.
    // Text after the number is ignored, so "3.5abc" reads as 3.5.
    if (end == text)
        return false;
    *out = v;
    return true;
}

// Converts a packed 32-bit working copy back to the source's type and depth,
// with the source's indexes, and enters it at `dest`.
int register_converted(root_handle root, const im_image *source, const im_image *work, const char *dest)
{
    im_image *result = nullptr;
    int rc = im_convert(work, source->pixel_type, source->depth, &result);
    if (rc != 0)
        return rc;
    // The indexes come from the source rather than from the working copy, so a handler need not
    // carry them through its own steps.
    result->time_index = source->time_index;
    result->colour_index = source->colour_index;
    result->layer_index = source->layer_index;
    return im_register(root, dest, result);
}

// Scaled word x of row y of a type-2, depth-32 working copy, and its store.
uint32_t scaled_word(const im_image *im, int32_t y, int32_t x)
{
    // Goes straight to the row's bytes, four to a pixel, without the mirroring of im_get_pixel.
    // Both x and y must lie inside the image, and the image must really be 32 bits deep.
    return im_load_word(im->rows[y] + 4 * static_cast<size_t>(x));
}

void set_scaled_word(im_image *im, int32_t y, int32_t x, uint32_t value)
{
    im_store_word(im->rows[y] + 4 * static_cast<size_t>(x), value);
}

// Every pixel of the real plane all ones, a row at a time. Pixel x of a row
// holds the bits x * depth to (x + 1) * depth - 1 counted from bit 0 of the
// row's first byte, at every depth; the bytes after the last pixel stay 0.
void set_all_ones(im_image *im)
{
    const size_t bits = static_cast<size_t>(im->width) * static_cast<size_t>(im->depth);
    for (int32_t y = 0; y < im->height; y++) {
        unsigned char *row = im->rows[y];
        memset(row, 0xFF, bits / 8);
        // A width of 10 at depth 1 is 10 bits: one byte of 0xFF, then 0x03 for the last two
        // pixels. When the bits end on a byte boundary there is no partial byte, and writing one
        // would touch memory past the pixels.
        if (bits % 8 != 0)
            row[bits / 8] = static_cast<unsigned char>((1u << (bits % 8)) - 1u);
    }
}

// Runs one nested line with this command's reply and without its echo.
int run_nested(const module_call &call, const std::string &line)
{
    return run_command(call.root, line.c_str(), call.reply, nullptr, 0, 0);
}

// Fetches a channel of im2image as bytes (type 2, depth 8).
int fetch_bytes(root_handle root, const char *name, working_image &out)
{
    im_image *im = nullptr;
    const int rc = im_fetch(root, name, IM_PACKED, 8, &im);
    // The holder takes the pointer before the caller looks at the code, so no exit path has to
    // free the image by hand.
    out.reset(im);
    return rc;
}

// A 32-bit packed working copy of an image the word changes or cuts.
int packed_copy(im_image *source, working_image &out)
{
    im_image *im = nullptr;
    const int rc = im_convert(source, IM_PACKED, 32, &im);
    // Ownership passes to the holder whatever the code, as in fetch_bytes. The caller gets a
    // separate image to change, so the one in the namespace keeps its pixels until a result is
    // registered.
    out.reset(im);
    return rc;
}

}  // namespace

// A leading decimal integer as "%d" reads it: blanks, a sign, digits. The
// value is clamped to the 32-bit range; false (and *out untouched) when there
// is no text or no digit follows the blanks and sign.
int cmd_imcreate(const module_call &call, const command_args &a)
{
    const int32_t type = a.integer("-t"), depth = a.integer("-d");
    const int32_t width = a.integer("-w"), height = a.integer("-h");
    // The signs are tested before the type is cast to unsigned. Negative values therefore answer
    // with the memory error, not the parameter error that an out-of-range type gets below.
    if (type < 0 || depth < 0 || width < 0 || height < 0)
        return ERR_NO_MEMORY;
    // Another type would make an image without pixels of any size.
    const uint32_t t = static_cast<uint32_t>(type);
    if (t < IM_BINARY || t > IM_COMPLEX)
        return ERR_BAD_PARAMETERS;
    // The depth is checked for the two packed types alone; for float and complex images it goes to
    // im_create as given.
    if ((t == IM_BINARY || t == IM_PACKED) && !im_packed_depth(depth))
        return ERR_BAD_PARAMETERS;
    im_image *im = im_create(type, depth, width, height, a.integer("-ti"), a.integer("-ci"), a.integer("-li"));
    if (!im)
        return ERR_NO_MEMORY;
    // The pixels are filled before registration, so the image is entered under its name complete.
    set_all_ones(im);
    return im_register(call.root, a.text("-n"), im);
}

int cmd_imgetattribute(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-n"), &im);
    if (rc != 0)
        return rc;
    // The operation code of the word picks the attribute, which lets one handler serve the
    // different index words. The value is entered as a one-item integer field.
    return insert_int_values(call.root, a.text("-v"), attribute_of(im, a.operation()), 1);
}

int cmd_imputattribute(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-n"), &im);
    if (rc != 0)
        return rc;
    int32_t value = 0;
    // A value without a leading integer leaves the attribute as it was, and the word still answers
    // 0. The write goes directly into the looked-up image, so nothing needs registering
    // afterwards.
    if (read_leading_int(a.text("-v"), &value))
        *attribute_of(im, a.operation()) = value;
    return 0;
}

int cmd_imgetpixel(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-n"), &im);
    if (rc != 0)
        return rc;
    const int64_t x = a.integer("-x"), y = a.integer("-y");
    const bool packed = im->pixel_type == IM_BINARY || im->pixel_type == IM_PACKED;
    // An image of another type ends the word quietly: it returns 0 and makes no field at -v, so a
    // script cannot rely on the field being there.
    if (!packed && im->pixel_type != IM_FLOAT && im->pixel_type != IM_COMPLEX)
        return 0;
    float value = 0.0f;
    if (a.operation() == im_imaginary_part)
        value = im_float_of(im_get_imag(im, x, y));
    else if (packed)
        value = static_cast<float>(im_get_pixel(im, x, y));
    else
        value = im_float_of(im_get_pixel(im, x, y));
    return insert_float_value(call.root, a.text("-v"), value);
}

int cmd_imputpixel(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-n"), &im);
    if (rc != 0)
        return rc;
    double number = 0.0;
    // Text that does not start with a number changes nothing and still answers 0, as with
    // imputattribute.
    if (!read_leading_double(a.text("-v"), &number))
        return 0;
    const int64_t x = a.integer("-x"), y = a.integer("-y");
    const uint32_t as_float = im_bits_of(static_cast<float>(number));
    if (a.operation() == im_imaginary_part)
        im_put_imag(im, x, y, as_float);
    else if (im->pixel_type == IM_BINARY || im->pixel_type == IM_PACKED)
        im_put_pixel(im, x, y, static_cast<uint32_t>(static_cast<uint64_t>(integer_part(number))));
    else
        im_put_pixel(im, x, y, as_float);
    return 0;
}

int cmd_imconvert(const module_call &call, const command_args &a)
{
    const int32_t type = a.integer("-t"), depth = a.integer("-d");
    // Negative numbers are refused before the source is looked up, but the type range and packed
    // depth are checked after it. With a missing source and a type that is too high, the look-up
    // error is the one returned.
    if (type < 0 || depth < 0)
        return ERR_NO_MEMORY;
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    const uint32_t t = static_cast<uint32_t>(type);
    if (t < IM_BINARY || t > IM_COMPLEX)
        return ERR_BAD_PARAMETERS;
    if ((t == IM_BINARY || t == IM_PACKED) && !im_packed_depth(depth))
        return ERR_BAD_PARAMETERS;
    im_image *result = nullptr;
    if ((rc = im_convert(source, t, depth, &result)) != 0)
        return rc;
    // The source is read and not altered; the conversion is a new image, entered at the
    // destination with whatever indexes im_convert gave it.
    return im_register(call.root, a.text("-dest"), result);
}

int cmd_imsize(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-n"), &im);
    if (rc != 0)
        return rc;
    // Without -fout the word does no more than test that the image exists.
    if (!a.text("-fout"))
        return 0;
    // Width comes first, then height, the reverse of the order that matrix dimensions use in
    // matrix2im.
    const int32_t size[2] = {im->width, im->height};
    return insert_int_values(call.root, a.text("-fout"), size, 2);
}

int cmd_imcopy(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    // The copy gets the type, depth, sides and indexes of the source, so the rectangle below
    // covers the whole image and needs no conversion.
    im_image *copy = im_create(static_cast<int32_t>(source->pixel_type), source->depth, source->width,
                               source->height, source->time_index, source->colour_index, source->layer_index);
    if (!copy)
        return ERR_NO_MEMORY;
    im_copy_rect(source, copy, 0, 0, 0, 0, source->width, source->height);
    return im_register(call.root, a.text("-dest"), copy);
}

int cmd_imcopylist(const module_call &call, const command_args &a)
{
    const char *src = a.text("-src");
    data_frame frame;
    int rc = read_frame_members(call.root, src, 0, frame);
    if (rc != 0)
        return rc;
    // Names first: making the target frame may move what the look-up gave.
    std::vector<std::string> paths;
    // A source "a" with members b and c gives "a.b" and "a.c". A member with a null name counts as
    // an empty one, because building a string from a null pointer is undefined.
    for (int k = 0; k < frame.count(); k++)
        paths.push_back(std::string(src) + "." + (frame.fields[k]->name ? frame.fields[k]->name : ""));
    if ((rc = create_frame_path(call.root, a.text("-dest"), 0)) != 0)
        return rc;
    // The result of each link is dropped, so one failing member neither stops the rest nor changes
    // the answer of 0.
    for (const std::string &path : paths)
        link_into_frame(call.root, a.text("-dest"), 0, 0, path.c_str());  // a member that will not link is left out
    return 0;
}

int cmd_imload(const module_call &call, const command_args &a)
{
    const std::string name = a.text("-n"), file = a.text("-f");
    // The picture is loaded under the name with "_tmp" added, converted to an im image under the
    // real name, and the temporary entry is then removed. The order matters, as each line uses
    // what the one before it made.
    const std::string lines[] = {"@loadimg " + file + " " + name + "_tmp",
                                 "@image2im -src " + name + "_tmp -dest " + name, "@rm " + name + "_tmp"};
    for (const std::string &line : lines) {
        const int rc = run_nested(call, line);
        // Just negative codes stop the sequence; a positive one lets the next line run.
        if (rc < 0)
            return rc;
    }
    im_image *im = nullptr;
    int rc = im_lookup(call.root, name.c_str(), &im);
    if (rc != 0)
        return rc;
    // The indexes are set on the entered image because image2im creates it with all three at 0.
    im->time_index = a.integer("-ti");
    im->colour_index = a.integer("-ci");
    im->layer_index = a.integer("-li");
    return 0;
}

int cmd_imsave(const module_call &call, const command_args &a)
{
    const std::string name = a.text("-n"), file = a.text("-f");
    echo_flag = 1;
    // The im image becomes a grey picture in "_tmp", cnvimg turns that into "_tmp2", and "_tmp2"
    // is what gets saved. Both temporaries are removed last, since the earlier lines still read
    // them.
    const std::string lines[] = {"@im2image -gray " + name + " -dest " + name + "_tmp",
                                 "@cnvimg -in " + name + "_tmp -out " + name + "_tmp2 -indc",
                                 "@saveimg " + name + "_tmp2 " + file, "@rm " + name + "_tmp",
                                 "@rm " + name + "_tmp2"};
    int step = 1;
    for (const std::string &line : lines) {
        msg_printf_long("%d) name=%s;", step++, name.c_str());
        const int rc = run_nested(call, line);
        if (rc < 0)
            return rc;
    }
    // After five lines the counter stands at 6, so this message marks the end of the sequence; the
    // ones in the loop are printed before their line runs.
    msg_printf_long("%d) name=%s;", step, name.c_str());
    return 0;
}

int cmd_image2im(const module_call &call, const command_args &a)
{
    image_record *image = nullptr;
    int rc = fetch_image(call.root, a.text("-src"), &image);
    if (rc != 0)
        return rc;
    // An index needs at least one byte; of a wider one the low byte is kept.
    if (image->kind != IMAGE_INDEXED || image->bytes_per_pixel < 1)
        return ERR_BAD_PARAMETERS;
    im_image *im = im_create(static_cast<int32_t>(IM_PACKED), 8, image->width, image->height, 0, 0, 0);
    if (!im)
        return ERR_NO_MEMORY;
    const size_t step = static_cast<size_t>(image->bytes_per_pixel);
    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *bytes = image->rows[y];
        // Takes the last byte of each pixel: with two bytes per pixel, x = 3 reads byte 3 * 2 + 1
        // = 7. The target is 8 bits deep, so x is also its byte offset.
        for (int32_t x = 0; x < image->width; x++)
            im->rows[y][x] = bytes[static_cast<size_t>(x) * step + step - 1];
    }
    return im_register(call.root, a.text("-dest"), im);
}

int cmd_im2image(const module_call &call, const command_args &a)
{
    const char *dest = a.text("-dest");
    image_record *image = nullptr;
    // A -gray image takes precedence: when it is given, the three colour options are not looked
    // at.
    if (const char *gray = a.text("-gray")) {
        working_image grey;
        int rc = fetch_bytes(call.root, gray, grey);
        if (rc != 0)
            return rc;
        if ((rc = create_image_record(dest, grey->width, grey->height, IMAGE_GREY, &image)) != 0)
            return rc;
        for (int32_t y = 0; y < grey->height; y++)
            memcpy(image->rows[y], grey->rows[y], static_cast<size_t>(grey->width));
        return enter_image(call.root, dest, image);
    }
    const char *names[3] = {a.text("-red"), a.text("-green"), a.text("-blue")};
    // With any channel not named, the word answers 0 and creates no image.
    if (!names[0] || !names[1] || !names[2])
        return 0;
    working_image channels[3];
    for (int c = 0; c < 3; c++) {
        int rc = fetch_bytes(call.root, names[c], channels[c]);
        if (rc != 0)
            return rc;
    }
    const int32_t width = channels[0]->width, height = channels[0]->height;
    // The loops below run over the first channel's sides for all three images, so a smaller
    // channel would be read past its end. The check comes before the record is created, leaving
    // nothing to undo on a mismatch.
    for (const working_image &c : channels)
        if (c->width != width || c->height != height)
            return ERR_BAD_PARAMETERS;
    int rc = create_image_record(dest, width, height, IMAGE_TRUE_COLOUR, &image);
    if (rc != 0)
        return rc;
    // Red, green, blue: the byte order every reader of true-colour images expects.
    for (int32_t y = 0; y < height; y++) {
        unsigned char *out = image->rows[y];
        for (int32_t x = 0; x < width; x++)
            for (int c = 0; c < 3; c++)
                *out++ = channels[c]->rows[y][x];
    }
    return enter_image(call.root, dest, image);
}

int cmd_matrix2im(const module_call &call, const command_args &a)
{
    int usage = USAGE_MATRIX;
    void *record = nullptr;
    int rc = get_struct_data(call.root, a.text("-src"), &usage, &record);
    if (rc != 0)
        return rc;
    const matrix_record *m = static_cast<const matrix_record *>(record);
    // The elements are copied out as floats with exactly two indexes, so other value types and
    // other numbers of dimensions have to be refused first.
    if (m->value_type != MATRIX_FLOAT || m->ndims != 2)
        return ERR_BAD_PARAMETERS;
    // The first dimension counts rows: a 2 x 3 matrix becomes an image 3 wide and 2 high.
    const int32_t height = m->dims[0], width = m->dims[1];
    im_image *im = im_create(static_cast<int32_t>(IM_FLOAT), 32, width, height, 0, 0, 0);
    if (!im)
        return ERR_NO_MEMORY;
    for (int32_t i = 0; i < height; i++) {
        for (int32_t j = 0; j < width; j++) {
            const int32_t index[2] = {i, j};
            float v = 0.0f;
            memcpy(&v, matrix_element(m, index), sizeof v);
            // Matrix indexes run row then column, while im_put_pixel takes x then y, hence the
            // exchange of i and j. The float is stored by its bit pattern, not converted to an
            // integer.
            im_put_pixel(im, j, i, im_bits_of(v));
        }
    }
    return im_register(call.root, a.text("-dest"), im);
}

int cmd_im2matrix(const module_call &call, const command_args &a)
{
    im_image *fetched = nullptr;
    int rc = im_fetch(call.root, a.text("-src"), IM_FLOAT, 32, &fetched);
    // The holder is set up before the code is tested, so the fetched image is released on every
    // return below.
    working_image im(fetched);
    if (rc != 0)
        return rc;
    // The dimensions live on the heap because they are handed to create_matrix_entry together with
    // the values; this function frees them on its failure paths alone.
    int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    if (!dims)
        return ERR_NO_MEMORY;
    dims[0] = im->height;
    dims[1] = im->width;
    void *values = nullptr;
    if ((rc = alloc_matrix_values(MATRIX_FLOAT, dims, 2, &values)) != 0) {
        free(dims);
        return rc;
    }
    float **rows = static_cast<float **>(values);
    // The inverse of matrix2im: image row i and column j become element [i][j].
    for (int32_t i = 0; i < im->height; i++)
        for (int32_t j = 0; j < im->width; j++)
            rows[i][j] = im_float_of(im_get_pixel(im.get(), j, i));
    rc = create_matrix_entry(call.root, a.text("-dest"), values, dims, 2, MATRIX_FLOAT);
    if (rc != 0) {
        // The values must go before the dimensions, since free_matrix_values still reads the
        // dimensions.
        free_matrix_values(values, dims, 2);
        free(dims);
    }
    return rc;
}

// Accepts its word and succeeds without doing anything.
int cmd_im_nothing(const module_call &, const command_args &)
{
    return 0;
}

int cmd_imhistogram(const module_call &call, const command_args &a)
{
    const int32_t bits = a.integer("-bits");
    // Beyond 24 bits the table outgrows any image's use; 0 or 32 make the shift meaningless.
    if (bits < 1 || bits > 24)
        return ERR_BAD_PARAMETERS;
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &im);
    if (rc != 0)
        return rc;
    if (im->pixel_type < IM_BINARY || im->pixel_type > IM_COMPLEX)
        return ERR_BAD_PARAMETERS;  // as the working copy's conversion would answer
    // There is one bin for each value of the top bits: 8 bits give 256 bins. The limit of 24 keeps
    // the power well inside a 32-bit integer.
    const int32_t bins = int_power(2, bits);
    void *data = nullptr;
    if ((rc = alloc_typed_vector(TYPE_INT, bins, &data)) != 0)
        return rc;
    int32_t *counts = static_cast<int32_t *>(data);
    // Each pixel as a type-2, depth-32 copy would hold it, without making the copy.
    const unsigned shift = static_cast<unsigned>(32 - bits);
    for (int32_t y = 0; y < im->height; y++)
        for (int32_t x = 0; x < im->width; x++)
            counts[im_scaled_value(im, x, y) >> shift]++;
    return insert_field(call.root, nullptr, a.text("-fout"), TYPE_INT, USAGE_FIELD, bins, data);
}

int cmd_imconstraint(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work;
    if ((rc = packed_copy(source, work)) != 0)
        return rc;
    const auto scaled = [&](const char *option) {
        // Bounds and values are given on a 24-bit scale and moved to the top of the 32-bit word,
        // so 1 becomes 0x100. The mask drops higher bits, which makes -1 the largest value,
        // 0xffffff00.
        return (static_cast<uint32_t>(a.integer(option)) & 0xffffffu) << 8;
    };
    const uint32_t lower = scaled("-lb"), lower_value = scaled("-lv");
    const uint32_t upper = scaled("-ub"), upper_value = scaled("-uv");
    const int32_t rule = a.integer("-t");
    // Rule 1 applies the lower bound, 2 the upper and 3 both; any other rule leaves the pixels as
    // they are.
    const bool low = rule == 1 || rule == 3, high = rule == 2 || rule == 3;
    for (int32_t y = 0; y < work->height; y++) {
        for (int32_t x = 0; x < work->width; x++) {
            uint32_t v = scaled_word(work.get(), y, x);
            if (low && v <= lower)
                v = lower_value;
            // The upper test sees the value the lower test may just have replaced. Under rule 3
            // with -lb 10 -lv 200 -ub 100 -uv 0, a pixel of 5 first becomes 200 and then 0. Both
            // bounds are inclusive.
            if (high && v >= upper)
                v = upper_value;
            set_scaled_word(work.get(), y, x, v);
        }
    }
    return register_converted(call.root, source, work.get(), a.text("-dest"));
}

int cmd_imcrop(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    // An image without pixels has no column or row to clamp to.
    if (source->width <= 0 || source->height <= 0)
        return ERR_BAD_PARAMETERS;
    int64_t x1 = a.integer("-x1"), y1 = a.integer("-y1");
    // The second corner is raised to the first before clamping, and clamping keeps that order, so
    // the part is at least one pixel each way. In a width of 100, columns -5 to 200 become 0 to
    // 99, and 120 to 150 become column 99 alone.
    int64_t x2 = std::max(x1, static_cast<int64_t>(a.integer("-x2")));
    int64_t y2 = std::max(y1, static_cast<int64_t>(a.integer("-y2")));
    const auto clamp = [](int64_t v, int32_t n) { return std::min<int64_t>(std::max<int64_t>(v, 0), n - 1); };
    x1 = clamp(x1, source->width);
    x2 = clamp(x2, source->width);
    y1 = clamp(y1, source->height);
    y2 = clamp(y2, source->height);

    working_image whole;
    // Cutting at 32 bits per pixel puts each column on a byte boundary, which a source of 1 bit
    // per pixel would not offer.
    if ((rc = packed_copy(source, whole)) != 0)
        return rc;
    // Both corners belong to the part, hence the + 1 in each side.
    working_image part(im_create(static_cast<int32_t>(IM_PACKED), 32, static_cast<int32_t>(x2 - x1 + 1),
                                 static_cast<int32_t>(y2 - y1 + 1), source->time_index, source->colour_index,
                                 source->layer_index));
    if (!part)
        return ERR_NO_MEMORY;
    for (int32_t i = 0; i < part->height; i++)
        memcpy(part->rows[i], whole->rows[y1 + i] + 4 * x1, 4 * static_cast<size_t>(part->width));
    return register_converted(call.root, source, part.get(), a.text("-dest"));
}

int cmd_imnegate(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work;
    if ((rc = packed_copy(source, work)) != 0)
        return rc;
    for (int32_t y = 0; y < work->height; y++)
        for (int32_t x = 0; x < work->width; x++)
            set_scaled_word(work.get(), y, x, ~scaled_word(work.get(), y, x));
    return register_converted(call.root, source, work.get(), a.text("-dest"));
}

}  // namespace ril
