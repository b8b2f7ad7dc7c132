// Images into frames of one record per pixel (i2f) and such frames painted
// into new 8-bit images (f2i), with the palette that f2i builds for colour
// data.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/images/image.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/transforms/conversion_words.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Kept as a 64-bit value so that pixel counts and image sides can be compared with it before they
// are narrowed to 32 bits.
constexpr int64_t int32_limit = 2147483647;

// Each part is cut to its lowest byte, so (255, 128, 0) becomes 0xff8000 and 300 is stored as 44.
// The top byte of the result stays 0, which colour_palette relies on for its mark of an unused
// slot.
uint32_t pack_colour(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xffu) << 16 | (green & 0xffu) << 8 | (blue & 0xffu);
}
uint32_t red_of(uint32_t colour) { return colour >> 16 & 0xffu; }
uint32_t green_of(uint32_t colour) { return colour >> 8 & 0xffu; }
uint32_t blue_of(uint32_t colour) { return colour & 0xffu; }

// The grey value of a colour as i2f -gray makes it: (30r + 59g + 11b) / 100
// truncated, which is at most 255.
float grey_of(uint32_t red, uint32_t green, uint32_t blue)
{
    // All in whole numbers until the final cast: (200, 100, 50) gives 6000 + 5900 + 550 = 12450,
    // so 124. The weights add up to 100, which keeps white at 255.
    return static_cast<float>((30 * red + 59 * green + 11 * blue) / 100);
}

// ---- i2f ---------------------------------------------------------------------

// A new vector of count 32-bit values on the scratch list, or null.
template <class T>
T *scratch_vector(int64_t count)
{
    // The vector hangs on command_scratch, so callers here do not free it. They must test for null
    // and fill every element themselves.
    return static_cast<T *>(scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(T)));
}

// Only the first count entries of names and values are in use: one for a grey result, three for
// red, green and blue. The names are string literals and the values are scratch vectors with one
// float per pixel.
struct pixel_fields {
    const char *names[3] = {};
    float *values[3] = {};
    int count = 0;
};

// The colour of pixel x of a row of an indexed or true-colour image.
uint32_t pixel_colour(const image_record *image, const palette_table &table, const unsigned char *row, int32_t x)
{
    if (image->kind == IMAGE_TRUE_COLOUR) {
        // True-colour rows hold three bytes per pixel in the order red, green, blue; the palette
        // table is not consulted for them.
        const unsigned char *p = row + static_cast<size_t>(x) * 3;
        return pack_colour(p[0], p[1], p[2]);
    }
    // The step between pixels is bytes_per_pixel, and the first byte of each pixel is its palette
    // index.
    const unsigned char index = row[static_cast<size_t>(x) * static_cast<size_t>(image->bytes_per_pixel)];
    return pack_colour(table.red[index], table.green[index], table.blue[index]);
}

// Fills the value fields of i2f, pixel by pixel in row order.
void fill_pixel_values(const image_record *image, const pixel_fields &fields)
{
    palette_table table;
    load_palette_table(image->palette, table);
    // k counts pixels row by row exactly as the loop over xs and ys in cmd_i2f does, so element k
    // of every field describes the same pixel. Changing one loop order means changing the other.
    size_t k = 0;
    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *row = image->rows[y];
        for (int32_t x = 0; x < image->width; x++, k++) {
            if (image->kind == IMAGE_GREY) {
                const float v = row[static_cast<size_t>(x) * static_cast<size_t>(image->bytes_per_pixel)];
                // A grey image asked for with -rgb has three fields here, and all of them receive
                // the same value.
                for (int f = 0; f < fields.count; f++)
                    fields.values[f][k] = v;
                continue;
            }
            const uint32_t c = pixel_colour(image, table, row, x);
            // A single field for a colour image means -gray was given, so the three parts are
            // folded into one grey value.
            if (fields.count == 1) {
                fields.values[0][k] = grey_of(red_of(c), green_of(c), blue_of(c));
            } else {
                fields.values[0][k] = static_cast<float>(red_of(c));
                fields.values[1][k] = static_cast<float>(green_of(c));
                fields.values[2][k] = static_cast<float>(blue_of(c));
            }
        }
    }
}

// ---- f2i ---------------------------------------------------------------------

// The palette of f2i: distinct colours in the order they were met, at most
// 256, with a small open-addressing table from colour to entry beside the
// list so each look-up is a probe or two instead of a walk of the list.
class colour_palette {
public:
    static constexpr int max_entries = 256;

    // Filling with 0xff bytes makes every key 0xffffffff, the value of empty; another mark that is
    // not one repeated byte would need a loop instead.
    colour_palette() { memset(keys_, 0xff, sizeof keys_); }

    // The entry of a colour, or -1.
    int find(uint32_t colour) const
    {
        // Linear probing that wraps round by the mask, which works because slots is a power of
        // two. The loop is sure to end: at most 256 of the 512 slots are ever filled, so an empty
        // one is always reached.
        for (uint32_t slot = hash(colour);; slot = (slot + 1) & (slots - 1)) {
            if (keys_[slot] == empty)
                return -1;
            if (keys_[slot] == colour)
                return entries_[slot];
        }
    }
    // Appends a colour not yet listed; false when the list is full.
    bool add(uint32_t colour)
    {
        // The look-up comes before the size test, so a colour already listed still succeeds when
        // the list is full. False therefore means that a new colour found no room.
        if (find(colour) >= 0)
            return true;
        if (size() >= max_entries)
            return false;
        uint32_t slot = hash(colour);
        // This walks the same slots in the same order as find. As no colour is ever removed, the
        // first empty slot is where find will later stop for this colour.
        while (keys_[slot] != empty)
            slot = (slot + 1) & (slots - 1);
        keys_[slot] = colour;
        // The entry number is the list size before the append, so entries run from 0 to 255 and
        // fit the one-byte pixels of the painted image.
        entries_[slot] = static_cast<int16_t>(colours_.size());
        colours_.push_back(colour);
        return true;
    }
    int size() const { return static_cast<int>(colours_.size()); }
    // The entry must lie between 0 and size() - 1; there is no range check.
    uint32_t colour(int entry) const { return colours_[static_cast<size_t>(entry)]; }

private:
    static constexpr uint32_t slots = 512;          // twice the entries: short probes
    static constexpr uint32_t empty = 0xffffffffu;  // no packed colour has its top byte set
    // The product wraps modulo 2^32 and the shift keeps its top 9 bits, a slot from 0 to 511:
    // colour 0 goes to slot 0, colour 1 to slot 316. The shift is tied to slots, so a table of
    // another size needs another shift.
    static uint32_t hash(uint32_t colour) { return (colour * 2654435761u) >> 23; }

    std::vector<uint32_t> colours_;
    uint32_t keys_[slots];
    int16_t entries_[slots] = {};
};

// The colour of pixel (x, y) of a background image.
uint32_t background_pixel(const image_record *image, const palette_table &table, int32_t x, int32_t y)
{
    // x and y must lie inside the image. A grey value is widened to three equal parts so that it
    // can be looked up in the palette like any other colour.
    const unsigned char *row = image->rows[y];
    if (image->kind == IMAGE_GREY) {
        const unsigned char v = row[static_cast<size_t>(x) * static_cast<size_t>(image->bytes_per_pixel)];
        return pack_colour(v, v, v);
    }
    return pixel_colour(image, table, row, x);
}

// Background colour first, then the records' colours in record order, then
// the background image's colours (an indexed image's palette, else its
// pixels row by row), until 256 entries are listed.
void quantise_colours(const std::vector<uint32_t> &colours, uint32_t background, const image_record *image,
                      bool verbose, colour_palette &palette)
{
    if (verbose) {
        msg_fprintf(nullptr, "- Doing colormap.");
        msg_fprintf(nullptr, "  ");
    }
    // The palette is still empty, so the background colour always gets entry 0. paint_indexed
    // falls back on that entry for background-image colours that found no room.
    palette.add(background);
    bool full = false;
    // Records go before the background image so that their colours win when there are more than
    // 256. The first refusal ends the search, since a full list can take no further new colour.
    for (uint32_t c : colours) {
        if (!palette.add(c)) {
            full = true;
            break;
        }
    }
    if (!full && image) {
        // For an indexed image the palette entries are added without looking at the pixels, so
        // colours that no pixel uses take up room too.
        if (image->kind == IMAGE_INDEXED && image->palette) {
            const image_palette *p = image->palette;
            for (int32_t i = 0; i < p->count && !full; i++)
                full = !palette.add(pack_colour(p->red[i], p->green[i], p->blue[i]));
        } else {
            palette_table table;
            load_palette_table(image->palette, table);
            for (int32_t y = 0; y < image->height && !full; y++) {
                for (int32_t x = 0; x < image->width && !full; x++)
                    full = !palette.add(background_pixel(image, table, x, y));
            }
        }
    }
    // full is set only by a refused colour: exactly 256 distinct colours give no warning, the
    // 257th does.
    if (full)
        msg_fprintf(nullptr, "Warning: too much colors. Some colors will be wrong.");
    if (verbose)
        msg_fprintf(nullptr, "- Got %ld colors", static_cast<long>(palette.size()));
}

// -bgcol r [g b]: digits only, each stored as its lowest byte; g and b are r
// unless both follow as numbers. false when the option is absent or its red
// value is no number.
bool read_background_colour(const char *line, uint32_t &colour)
{
    const char *at = strstr(line, "-bgcol");
    if (!at)
        return false;
    // The option word itself and up to three values. Blank skipping stops at a line end, so words
    // that are not there stay empty.
    std::string words[4];
    const char *p = at;
    for (std::string &word : words) {
        while (*p == ' ' || *p == '\t')
            p++;
        const char *start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            p++;
        word.assign(start, static_cast<size_t>(p - start));
    }
    auto number = [](const std::string &word, uint32_t &value) {
        // Ten characters are enough for 2147483647 and few enough that strtoll cannot overflow;
        // the limit is then tested on the 64-bit value.
        if (check_digits(word) != 0 || word.size() > 10)
            return false;
        const long long v = strtoll(word.c_str(), nullptr, 10);
        if (v > int32_limit)
            return false;
        value = static_cast<uint32_t>(v);
        return true;
    };
    uint32_t red = 0, green = 0, blue = 0;
    // The length test turns down a longer word that merely starts with -bgcol. The colour is not
    // touched on any false return, so the caller's default stands.
    if (words[0].size() != strlen("-bgcol") || !number(words[1], red))
        return false;
    // Green and blue count only as a pair: "-bgcol 10 20" gives (10, 10, 10), the 20 being
    // overwritten.
    if (!number(words[2], green) || !number(words[3], blue))
        green = blue = red;
    colour = pack_colour(red, green, blue);
    return true;
}

// A value of an image field as f2i paints it: an int's lowest byte, a float
// converted as float2int converts it, then its lowest byte.
uint32_t value_byte(const name_entry *field, size_t i)
{
    // The cast to unsigned wraps, so -1 paints as 255 and 256 as 0; values are not clamped to the
    // range 0 to 255.
    if (field->type == TYPE_INT)
        return static_cast<uint32_t>(static_cast<const int32_t *>(field->data)[i]) & 0xffu;
    return static_cast<uint32_t>(float_to_int32(static_cast<const float *>(field->data)[i])) & 0xffu;
}

// A record's coordinate: the truncated value, or -1 for one that is
// negative, not finite or 2^31 or more (such records are left out).
int64_t coordinate(const name_entry *field, size_t i)
{
    if (field->type == TYPE_INT) {
        const int32_t v = static_cast<const int32_t *>(field->data)[i];
        // The result is 64 bits wide so that a caller can add 1 to the largest coordinate,
        // 2147483647, without overflow.
        return v < 0 ? -1 : v;
    }
    const float v = static_cast<const float *>(field->data)[i];
    // The tests are written as negated comparisons because every comparison with NaN is false. 0.9
    // passes and truncates to 0, while -0.5 is left out rather than rounded to 0.
    if (!(v >= 0.0f) || !(v < 2147483648.0f))  // NaN fails both
        return -1;
    return static_cast<int64_t>(v);
}

// Keeps a null pointer from reaching a %s in the messages.
const char *name_of(const name_entry *e) { return e->name ? e->name : ""; }

// The fields of f2i's input frame, checked in the order the messages go.
int check_pixel_frame(root_handle root, const char *path, name_entry **&fields, int &count)
{
    // On success fields points straight at the frame's own array, so the caller must not free it.
    // Fields are recognised by position, not by name: x, y, then one value or red, green and blue.
    name_entry *frame = nullptr;
    int code = find_entry(root, path, &frame);
    if (code != 0)
        return code;
    if (frame->type != TYPE_FRAME || frame->usage != USAGE_DATA) {
        msg_fprintf(nullptr, "Input is not a frame.\n");
        return ERR_PARENT_NOT_FRAME;
    }
    fields = static_cast<name_entry **>(frame->data);
    count = frame->count;
    if (count != 3 && count != 5) {
        msg_fprintf(nullptr, "Input frame must have three(grayscale) or");
        msg_fprintf(nullptr, "five(indexed) fields.");
        return ERR_FIELD_COUNT;
    }
    // The two coordinates are tested separately and may differ in type, one integer and one float.
    for (int k = 0; k < 2; k++) {
        if (!is_number_kind(fields[k]->type)) {
            msg_fprintf(nullptr, "Field %s must be integer or float.", name_of(fields[k]));
            return ERR_UNKNOWN_TYPE;
        }
    }
    if (!is_number_kind(fields[2]->type)) {
        msg_fprintf(nullptr, "Field %s has wrong type. Must be INT or FLOAT.", name_of(fields[2]));
        return ERR_UNKNOWN_FILE_TYPE;
    }
    // Comparing with field 2, already known to be a number, also proves the type of the remaining
    // image fields, as value_byte needs.
    for (int k = 3; k < count; k++) {
        if (fields[k]->type != fields[2]->type) {
            msg_fprintf(nullptr, "Fields containing image data must have same types.");
            return ERR_UNKNOWN_FILE_TYPE;
        }
    }
    // Equal lengths are what allows collect_records to take the record count from field 0 and
    // index all the others with it.
    for (int k = 1; k < count; k++) {
        if (fields[k]->count != fields[0]->count) {
            msg_fprintf(nullptr, "Field lengths do not match within frame.");
            return ERR_LENGTH_MISMATCH;
        }
    }
    return 0;
}

// The records f2i paints: those with usable coordinates, with their pixel
// position and colour.
struct pixel_records {
    // The three vectors run in parallel. Records that were left out make no gap, so an index here
    // is not the record's number in the input frame.
    std::vector<int32_t> x, y;
    std::vector<uint32_t> colours;
    // Starting at 1 gives an image of 1 x 1 when no record is usable, rather than one without
    // pixels.
    int64_t width = 1, height = 1;  // largest coordinates plus one, at least 1
};

void collect_records(name_entry *const *fields, int count, pixel_records &out)
{
    const size_t records = fields[0]->count > 0 ? static_cast<size_t>(fields[0]->count) : 0;
    out.x.reserve(records);
    out.y.reserve(records);
    out.colours.reserve(records);
    for (size_t i = 0; i < records; i++) {
        const int64_t x = coordinate(fields[0], i), y = coordinate(fields[1], i);
        if (x < 0 || y < 0)
            continue;
        const uint32_t v = value_byte(fields[2], i);
        // With three fields the value is stored in all three parts, so paint_grey can get it back
        // from the red part alone.
        const uint32_t c = count == 5 ? pack_colour(v, value_byte(fields[3], i), value_byte(fields[4], i))
                                      : pack_colour(v, v, v);
        // Both casts fit, since coordinate gives nothing above 2147483647.
        out.x.push_back(static_cast<int32_t>(x));
        out.y.push_back(static_cast<int32_t>(y));
        out.colours.push_back(c);
        // Coordinates start at 0, so a largest x of 9 makes the width 10.
        if (x + 1 > out.width)
            out.width = x + 1;
        if (y + 1 > out.height)
            out.height = y + 1;
    }
}

// Paints in three layers, each over the one before: the background grey, the background image, the
// records. If several records share a pixel, the last one in the frame shows.
void paint_grey(image_record *image, const pixel_records &records, uint32_t background, const image_record *bg)
{
    for (int32_t y = 0; y < image->height; y++) {
        unsigned char *row = image->rows[y];
        memset(row, static_cast<int>(red_of(background)), static_cast<size_t>(image->width));
        if (bg && y < bg->height) {
            // Only the overlap is copied. The background image is wider than the result when
            // -xsize is smaller, and narrower when a record lies beyond it.
            const int32_t w = bg->width < image->width ? bg->width : image->width;
            for (int32_t x = 0; x < w; x++)
                row[x] = bg->rows[y][static_cast<size_t>(x) * static_cast<size_t>(bg->bytes_per_pixel)];
        }
    }
    for (size_t i = 0; i < records.colours.size(); i++) {
        // A typed size can cut records off on the right or at the bottom. Negative coordinates
        // need no test because collect_records dropped them.
        if (records.x[i] < image->width && records.y[i] < image->height)
            image->rows[records.y[i]][records.x[i]] = static_cast<unsigned char>(red_of(records.colours[i]));
    }
}

// The palette must be the one that make_palette wrote into the image, because the bytes stored
// here are entry numbers in it. Pixels that neither the background image nor a record covers are
// left as create_image_record made them.
void paint_indexed(image_record *image, const pixel_records &records, const colour_palette &palette,
                   const image_record *bg)
{
    if (bg) {
        palette_table table;
        load_palette_table(bg->palette, table);
        const int32_t h = bg->height < image->height ? bg->height : image->height;
        const int32_t w = bg->width < image->width ? bg->width : image->width;
        for (int32_t y = 0; y < h; y++) {
            for (int32_t x = 0; x < w; x++) {
                const int entry = palette.find(background_pixel(bg, table, x, y));
                // A colour that was refused by the full palette is painted as entry 0, the
                // background colour.
                image->rows[y][x] = static_cast<unsigned char>(entry < 0 ? 0 : entry);
            }
        }
    }
    for (size_t i = 0; i < records.colours.size(); i++) {
        if (records.x[i] >= image->width || records.y[i] >= image->height)
            continue;
        const int entry = palette.find(records.colours[i]);
        // A record whose colour is not listed is skipped, so whatever was painted beneath it stays
        // visible.
        if (entry >= 0)
            image->rows[records.y[i]][records.x[i]] = static_cast<unsigned char>(entry);
    }
}

// Entry i of the new palette is colour i of the list, the numbering paint_indexed uses. The image
// gets the palette only once it is filled; on failure it is left as it was and the caller frees
// it.
int make_palette(const colour_palette &palette, image_record *image)
{
    image_palette *p = nullptr;
    int code = create_image_palette(palette.size(), &p);
    if (code != 0)
        return code;
    for (int i = 0; i < palette.size(); i++) {
        const uint32_t c = palette.colour(i);
        p->red[i] = static_cast<unsigned char>(red_of(c));
        p->green[i] = static_cast<unsigned char>(green_of(c));
        p->blue[i] = static_cast<unsigned char>(blue_of(c));
    }
    image->palette = p;
    return 0;
}

// A size option of f2i: 0 with the value when given, 1 when absent, -3 for
// a size of 0 (an image without pixels).
int read_size_option(const char *line, const char *option, int64_t &size)
{
    int32_t value = 0;
    // When the option is absent, size keeps the value the caller worked out, so it must be set
    // beforehand. The positive 1 lets the caller single out errors with a test for less than 0.
    if (get_long_option(line, option, &value) != 0)
        return 1;
    if (value == 0)
        return ERR_BAD_PARAMETERS;
    size = value;
    return 0;
}

}  // namespace

int cmd_i2f(const method_call &call)
{
    std::string input, output;
    if (get_string_option(call.line, "-i", input) != 0) {
        msg_fprintf(nullptr, "Missing imagedata for input. (%s)", "-i");
        return ERR_BAD_PARAMETERS;
    }
    if (get_string_option(call.line, "-dout", output) != 0) {
        msg_fprintf(nullptr, "Missing outputdata frame. (%s)", "-dout");
        return ERR_BAD_PARAMETERS;
    }
    // has_flag returns 0 when the flag is present, hence the comparison.
    const bool gray = has_flag(call.line, "-gray") == 0;
    bool rgb = has_flag(call.line, "-rgb") == 0;
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    int code = get_struct_data(call.root, input.c_str(), &usage, &record);
    if (code != 0)
        return code;
    const image_record *image = static_cast<const image_record *>(record);
    if (gray && rgb) {
        msg_fprintf(nullptr, "Can't make both grayscale and indexed(RGB).");
        msg_fprintf(nullptr, "Making grayscale image");
        rgb = false;
    }
    // The product is taken in 64 bits: 65536 x 65536 is 4294967296, which 32 bits cannot hold. The
    // test stands before create_data_frame, so an image that is too large leaves no output frame.
    const int64_t pixels = static_cast<int64_t>(image->width) * image->height;
    if (pixels > int32_limit || image->width < 0 || image->height < 0)
        return ERR_NO_MEMORY;  // no field holds that many records
    if ((code = create_data_frame(call.root, output.c_str())) != 0)
        return code;
    int32_t *xs = scratch_vector<int32_t>(pixels);
    int32_t *ys = scratch_vector<int32_t>(pixels);
    if (!xs || !ys)
        return ERR_NO_MEMORY;
    for (int32_t y = 0, k = 0; y < image->height; y++) {
        for (int32_t x = 0; x < image->width; x++, k++) {
            xs[k] = x;
            ys[k] = y;
        }
    }
    pixel_fields fields;
    // A grey image gives one field unless -rgb asks for three; a colour image gives three unless
    // -gray asks for one. With both flags rgb has been cleared above, so either kind gives one.
    const bool one_grey_field = image->kind == IMAGE_GREY ? !rgb : gray;
    if (image->kind == IMAGE_GREY)
        msg_fprintf(nullptr, "Image was grayscale");
    else if (image->kind == IMAGE_INDEXED)
        msg_fprintf(nullptr, "Image was indexed");
    else
        msg_fprintf(nullptr, "Image was true color");
    if (one_grey_field) {
        fields.names[0] = "img";
        fields.count = 1;
    } else {
        fields.names[0] = "red";
        fields.names[1] = "green";
        fields.names[2] = "blue";
        fields.count = 3;
    }
    for (int f = 0; f < fields.count; f++) {
        if (!(fields.values[f] = scratch_vector<float>(pixels)))
            return ERR_NO_MEMORY;
    }
    fill_pixel_values(image, fields);
    const int n = static_cast<int>(pixels);
    // x and y go in first and the values after them, which makes 3 or 5 fields in the order
    // check_pixel_frame expects; the result can be handed to f2i as it is.
    if ((code = insert_field(call.root, output.c_str(), "x", TYPE_INT, USAGE_FIELD, n, xs)) != 0)
        return code;
    if ((code = insert_field(call.root, output.c_str(), "y", TYPE_INT, USAGE_FIELD, n, ys)) != 0)
        return code;
    for (int f = 0; f < fields.count; f++) {
        code = insert_field(call.root, output.c_str(), fields.names[f], TYPE_FLOAT, USAGE_FIELD, n, fields.values[f]);
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_f2i(const method_call &call)
{
    std::string input, output, background_name;
    if (get_string_option(call.line, "-d", input) != 0) {
        msg_fprintf(nullptr, "Missing input data frame. (%s)", "-d");
        return ERR_BAD_PARAMETERS;
    }
    if (get_string_option(call.line, "-iout", output) != 0) {
        msg_fprintf(nullptr, "Missing image output. (%s)", "-iout");
        return ERR_BAD_PARAMETERS;
    }
    const bool verbose = has_flag(call.line, "-verbose") == 0;
    // Black stays in place when the option is missing or unusable, which is why the return value
    // is not looked at.
    uint32_t background = 0;
    read_background_colour(call.line, background);
    const image_record *bg = nullptr;
    if (get_string_option(call.line, "-bgimg", background_name) == 0) {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        int code = get_struct_data(call.root, background_name.c_str(), &usage, &record);
        if (code != 0)
            return code;
        bg = static_cast<const image_record *>(record);
    }
    name_entry **fields = nullptr;
    int count = 0;
    int code = check_pixel_frame(call.root, input.c_str(), fields, count);
    if (code != 0)
        return code;
    pixel_records records;
    collect_records(fields, count, records);
    int64_t width = records.width, height = records.height;
    // The result is made large enough for both: records reaching 100 x 50 over a background image
    // of 80 x 60 give 100 x 60.
    if (bg) {
        width = width > bg->width ? width : bg->width;
        height = height > bg->height ? height : bg->height;
    }
    // Typed sizes replace the computed ones, so these calls must follow the enlargement for the
    // background image.
    if ((code = read_size_option(call.line, "-xsize", width)) < 0 ||
        (code = read_size_option(call.line, "-ysize", height)) < 0)
        return code;
    // An integer coordinate of 2147483647 makes a side of 2147483648, which is turned down here,
    // before the casts to int32_t below.
    if (width > int32_limit || height > int32_limit)
        return ERR_NO_MEMORY;
    const bool grey_background =
        bg ? bg->kind == IMAGE_GREY
           : red_of(background) == green_of(background) && green_of(background) == blue_of(background);
    // Grey output needs single-valued records and a grey background. When a background image is
    // given, its kind alone decides the latter and the background colour is not examined.
    const bool grey = count == 3 && grey_background;
    image_record *image = nullptr;
    const std::string file_name = output + ".gif";
    if (create_image_record(file_name.c_str(), static_cast<int32_t>(width), static_cast<int32_t>(height),
                            grey ? IMAGE_GREY : IMAGE_INDEXED, &image) != 0)
        return ERR_NO_MEMORY;
    if (grey) {
        msg_fprintf(nullptr, "Doing grayscale");
        paint_grey(image, records, background, bg);
    } else {
        msg_fprintf(nullptr, "Making indexed image.");
        colour_palette palette;
        // The palette has to be complete before make_palette copies it and paint_indexed looks
        // colours up in it.
        quantise_colours(records.colours, background, bg, verbose, palette);
        if (verbose)
            msg_fprintf(nullptr, "- Inserting colormap.");
        if (make_palette(palette, image) != 0) {
            // The image has not been entered in the namespace yet, so it must be released here.
            free_image_record(image);
            return ERR_NO_MEMORY;
        }
        if (verbose) {
            msg_fprintf(nullptr, "- Making image.");
            msg_fprintf(nullptr, "  ");
        }
        paint_indexed(image, records, palette, bg);
    }
    // Once inserted, the image belongs to the entry, with free_image_record as its release
    // function; after a failed insert it is still owned here and is freed at once.
    code = insert_struct(call.root, output.c_str(), USAGE_IMAGE, image, free_image_record);
    if (code != 0)
        free_image_record(image);
    // This line is printed after a failed insert as well, so it uses the local sizes and not the
    // image, which may already be freed.
    msg_fprintf(nullptr, "Image is %d x %d.", static_cast<int>(width), static_cast<int>(height));
    return code;
}

}  // namespace ril
