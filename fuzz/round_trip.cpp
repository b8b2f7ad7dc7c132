#include "round_trip.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "image/core/image_entries.h"
#include "kernel/interpreter/messages.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "som/map/som_record.h"

namespace ril::fuzz {
namespace {

// What a format keeps of a data frame's members.
struct format_keeps {
    const char *save_options;  // after "save ENTRY -o FILE"
    const char *name;          // of the file and the entry that comes back
    bool usages;               // the members' usages come back
    bool floats;               // every member comes back a float field
    bool tab_names;            // names come back as tab text makes them
    bool no_names = false;     // saved without a line of names: they come back var1, var2 ...
};

// A name as tab text's load makes it: blanks, dots, slashes, backslashes
// and commas become "_", as load's help says.
std::string tab_name(const char *name)
{
    std::string made = name ? name : "";
    for (char &c : made)
        if (c == ' ' || c == '.' || c == '/' || c == '\\' || c == ',')
            c = '_';
    return made;
}

int print_to_stderr(const char *text)
{
    std::fprintf(stderr, "%s\n", text ? text : "");
    return 0;
}

// Says what broke and aborts; the line that failed runs again with its
// messages shown, so the report names the engine's own reason.
[[noreturn]] void report(engine_session &engine, const std::string &what, const std::string &line = {})
{
    std::fprintf(stderr, "round trip: %s\n", what.c_str());
    if (!line.empty()) {
        print_function = print_to_stderr;
        engine.run(line);
    }
    std::abort();
}

name_entry *entry_at(engine_session &engine, const std::string &path)
{
    name_entry *e = nullptr;
    return find_entry(engine.host(), path.c_str(), &e) == 0 ? e : nullptr;
}

bool same_float(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

const char *text_or_empty(const char *text) { return text ? text : ""; }

// Whether a float that came back holds item i of a member: a float to its
// bits, an int (which the old format makes a float) exactly.
bool float_holds(const name_entry *was, int i, float back)
{
    if (was->type == TYPE_INT)
        return static_cast<double>(static_cast<const int32_t *>(was->data)[i]) == static_cast<double>(back);
    return same_float(static_cast<const float *>(was->data)[i], back);
}

// What differs between member m and the one that came back, or "".
std::string member_difference(const name_entry *was, int m, const name_entry *back, const format_keeps &keeps)
{
    const std::string name = keeps.no_names    ? "var" + std::to_string(m + 1)
                             : keeps.tab_names ? tab_name(was->name)
                                               : text_or_empty(was->name);
    if (name != text_or_empty(back->name))
        return "member " + name + " came back named " + text_or_empty(back->name);
    const int type = keeps.floats && was->type != TYPE_STRING ? TYPE_FLOAT : was->type;
    if (back->type != type)
        return "member " + name + " came back of type " + std::to_string(back->type);
    if (keeps.usages && back->usage != was->usage)
        return "member " + name + " came back of usage " + std::to_string(back->usage);
    if (back->count != was->count)
        return "member " + name + " came back with " + std::to_string(back->count) + " items";
    for (int i = 0; i < was->count; i++) {
        bool same = true;
        if (type == TYPE_FLOAT)
            same = float_holds(was, i, static_cast<const float *>(back->data)[i]);
        else if (type == TYPE_INT)
            same = static_cast<const int32_t *>(was->data)[i] == static_cast<const int32_t *>(back->data)[i];
        else if (type == TYPE_STRING)
            same = std::strcmp(text_or_empty(static_cast<char *const *>(was->data)[i]),
                               text_or_empty(static_cast<char *const *>(back->data)[i])) == 0;
        if (!same)
            return "member " + name + ", item " + std::to_string(i) + " came back another value";
    }
    return "";
}

std::string frame_difference(const name_entry *was, const name_entry *back, const format_keeps &keeps)
{
    if (!back || back->type != TYPE_FRAME)
        return "no frame came back";
    if (back->count != was->count)
        return std::to_string(back->count) + " members came back of " + std::to_string(was->count);
    name_entry *const *a = static_cast<name_entry *const *>(was->data);
    name_entry *const *b = static_cast<name_entry *const *>(back->data);
    for (int m = 0; m < was->count; m++) {
        std::string difference = member_difference(a[m], m, b[m], keeps);
        if (!difference.empty())
            return difference;
    }
    return "";
}

// A top-level name as long as `entry` and other than it, for what comes
// back: a longer one would push a field name that fits beside the entry's
// past the limit of a field's full name, which is no fault of the file.
std::string name_beside(const std::string &entry)
{
    std::string back(entry.size(), 'r');
    if (back == entry)
        back[0] = 'q';
    return back;
}

void remove_if_there(engine_session &engine, const std::string &path)
{
    if (entry_at(engine, path))
        remove_entry_with_references(engine.host(), path.c_str());
}

// Saves the entry with the format's options; when the save takes it, loads
// the file back beside it and compares, then removes what came back.
void check_format(engine_session &engine, const std::string &entry, const format_keeps &keeps)
{
    const std::string back = name_beside(entry);
    const std::string file = "rt_" + entry + "_" + keeps.name + ".dat";
    const std::string save = "save " + entry + " -o " + file + " " + keeps.save_options;
    if (engine.run(save) != 0)
        return;
    const std::string load = "load " + file + " -n " + back + (keeps.no_names ? " -noheader" : "");
    if (engine.run(load) != 0)
        report(engine, "\"" + save + "\" wrote a file that does not load", load);
    const std::string difference = frame_difference(entry_at(engine, entry), entry_at(engine, back), keeps);
    if (!difference.empty())
        report(engine, "\"" + save + "\": " + difference);
    remove_if_there(engine, back);
    remove_if_there(engine, back + "_labels");
}

}  // namespace

void check_data_round_trip(engine_session &engine, const std::string &entry)
{
    const name_entry *e = entry_at(engine, entry);
    if (!e || e->type != TYPE_FRAME)
        return;
    if (e->usage != USAGE_DATA) {
        check_format(engine, entry, {"", "own", true, false, false});
        return;
    }
    const format_keeps formats[] = {
        {"-t ril", "ril", true, false, false},  {"-t tab", "tab", false, false, true},
        {"-t text", "text", false, false, true}, {"-t old", "old", false, true, false},
        {"-t row", "row", true, false, false},
        {"-t tab -noheader", "tab_nh", false, false, true, true},
        {"-t text -noheader", "text_nh", false, false, true, true},
    };
    // Without names the reader reads a wide frame's cells as it does with
    // them: those forms take frames of up to this many fields, so that an
    // input of thousands stays within the fuzzer's time for one.
    constexpr int most_fields_without_names = 1000;
    for (const format_keeps &keeps : formats)
        if (!keeps.no_names || e->count <= most_fields_without_names)
            check_format(engine, entry, keeps);
}

void check_map_round_trip(engine_session &engine, const std::string &map)
{
    som_record *was = nullptr;
    if (get_som_record(engine.host(), map.c_str(), &was) != 0)
        return;
    const std::string save = "save " + map + " -o rt.som";
    if (engine.run(save) != 0)
        return;
    const std::string back_name = name_beside(map);
    const std::string load = "load rt.som -n " + back_name;
    if (engine.run(load) != 0)
        report(engine, "\"" + save + "\" wrote a file that does not load", load);
    som_record *back = nullptr;
    if (get_som_record(engine.host(), back_name.c_str(), &back) != 0 || !back)
        report(engine, "no map came back");
    if (back->neuron_count != was->neuron_count || back->layer_count != was->layer_count ||
        back->data_dim != was->data_dim || back->map_dim != was->map_dim ||
        back->neuron_index != was->neuron_index || back->neuron_layer != was->neuron_layer)
        report(engine, "the map came back with other counts, numbers or layers");
    const std::string difference = frame_difference(entry_at(engine, map + "_W"), entry_at(engine, back_name + "_W"),
                                                    {"", "", true, false, false});
    if (!difference.empty())
        report(engine, "the map's weights: " + difference);
}

void check_matrix_round_trip(engine_session &engine, const std::string &matrix)
{
    const name_entry *e = entry_at(engine, matrix);
    if (!e || e->usage != USAGE_MATRIX || !e->data)
        return;
    const std::string save = "savem -in " + matrix + " -out rt.mat";
    if (engine.run(save) != 0)
        return;
    if (engine.run("loadm -in rt.mat -out rt_back") != 0)
        report(engine, "\"" + save + "\" wrote a file that does not load", "loadm -in rt.mat -out rt_back");
    const name_entry *b = entry_at(engine, "rt_back");
    const matrix_record *was = static_cast<const matrix_record *>(e->data);
    const matrix_record *back = b ? static_cast<const matrix_record *>(b->data) : nullptr;
    if (!back || back->value_type != was->value_type || back->ndims != was->ndims ||
        std::memcmp(back->dims, was->dims, sizeof(int32_t) * static_cast<size_t>(was->ndims)) != 0)
        report(engine, "the matrix came back of another type or shape");
    if (matrix_value_count(was) == 0)
        return;
    std::vector<int32_t> index(static_cast<size_t>(was->ndims), 0);
    do {
        const void *a = matrix_element(was, index.data());
        const void *c = matrix_element(back, index.data());
        const bool same = was->value_type == MATRIX_FLOAT
                              ? same_float(*static_cast<const float *>(a), *static_cast<const float *>(c))
                              : *static_cast<const int32_t *>(a) == *static_cast<const int32_t *>(c);
        if (!same)
            report(engine, "the matrix came back with another value");
    } while (next_matrix_index(index.data(), was->dims, was->ndims));
}

void check_image_round_trip(engine_session &engine, const std::string &image)
{
    image_record *was = nullptr;
    if (fetch_image(engine.host(), image.c_str(), &was) != 0 || !was)
        return;
    const std::string save = "saveimg " + image + " rt.gif";
    if (engine.run(save) != 0)
        return;
    if (engine.run("loadimg rt.gif rt_back") != 0)
        report(engine, "\"" + save + "\" wrote a file that does not load", "loadimg rt.gif rt_back");
    image_record *back = nullptr;
    if (fetch_image(engine.host(), "rt_back", &back) != 0 || !back || back->width != was->width || back->height != was->height || back->kind != was->kind ||
        back->bytes_per_pixel != was->bytes_per_pixel)
        report(engine, "the image came back of another size or kind");
    const size_t row_bytes = static_cast<size_t>(was->width) * static_cast<size_t>(was->bytes_per_pixel);
    for (int32_t y = 0; y < was->height; y++)
        if (std::memcmp(was->rows[y], back->rows[y], row_bytes) != 0)
            report(engine, "the image came back with other pixels in row " + std::to_string(y));
    const image_palette *a = was->palette, *c = back->palette;
    if (!a)
        return;
    if (!c || c->count < a->count)
        report(engine, "the image came back with a smaller colour table");
    for (int32_t i = 0; i < a->count; i++)
        if (a->red[i] != c->red[i] || a->green[i] != c->green[i] || a->blue[i] != c->blue[i])
            report(engine, "the image came back with another colour " + std::to_string(i));
}

}  // namespace ril::fuzz
