/*
 * Turns specs, subgraphs, drawables and link sets into single lines of text that tests compare as
 * strings. The functions for whole lists call the ones for single items, so an element reads the
 * same either way, and every float goes through float_text. The structures are only read and no
 * state is kept between calls. Expected strings in the tests spell these lines out, so a change of
 * wording, order or spacing here has to be made there too.
 */
#include "graphic_dump.h"

#include <charconv>

namespace ril {
namespace {

// The quotes keep an empty text visible in a line and show where a text with blanks ends.
std::string quoted(const std::string &text) { return "\"" + text + "\""; }

std::string point_text(float x, float y, float z)
{
    return "(" + float_text(x) + "," + float_text(y) + "," + float_text(z) + ")";
}

}  // namespace

std::string float_text(float value)
{
    char buffer[64];
    // Without a format, to_chars writes the shortest digits that give the same float back: 0.1f
    // becomes 0.1, not 0.100000001. It also ignores the locale.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string dump_spec(const primitive_spec &spec)
{
    std::string line = "type " + std::to_string(spec.type) + " name " + quoted(spec.name) +
                       " index " + std::to_string(spec.index) + " field " + quoted(spec.field) +
                       " min_text " + quoted(spec.min_text) + " max_text " + quoted(spec.max_text) +
                       " min " + float_text(spec.min) + " max " + float_text(spec.max) + " number " +
                       std::to_string(spec.number) + " scaling " + std::to_string(spec.scaling) +
                       " text " + quoted(spec.text) + " fg " + std::to_string(spec.fg) + " bg " +
                       std::to_string(spec.bg) + " option " + std::to_string(spec.option) +
                       " flags " + std::to_string(spec.flags) + " scales [";
    // scale_count decides how many pairs are shown, not the size of scales; a count of 0 leaves
    // the brackets empty.
    for (int s = 0; s < spec.scale_count; s++) {
        const scale_pair &pair = spec.scales[static_cast<size_t>(s)];
        line += (s ? " (" : "(") + float_text(pair.min) + "," + float_text(pair.max) + ")";
    }
    return line + "]";
}

std::vector<std::string> dump_specs(const graphic_structure &g)
{
    std::vector<std::string> lines;
    for (const auto &spec : g.specs)
        lines.push_back(dump_spec(*spec));
    return lines;
}

std::vector<std::string> spec_keys(const graphic_structure &g)
{
    std::vector<std::string> keys;
    // Names stand unquoted here, so a key reads like "0 x -1 1".
    for (const auto &spec : g.specs)
        keys.push_back(std::to_string(spec->type) + " " + spec->name + " " + std::to_string(spec->index) +
                       " " + std::to_string(spec->flags));
    return keys;
}

std::string dump_subgraph(const subgraph &s)
{
    std::string line = "id " + std::to_string(s.id) + " index " + std::to_string(s.index) + " layer " +
                       std::to_string(s.layer) + " visible " + std::to_string(s.visible) + " at " +
                       point_text(s.x, s.y, s.z) + " size " + float_text(s.size) + " diameter " +
                       float_text(s.diameter) + " shape " + std::to_string(s.node_shape) + " corners [";
    for (size_t c = 0; c < s.corners.size(); c++)
        line += (c ? " " : "") + point_text(s.corners[c].x, s.corners[c].y, s.corners[c].z);
    line += "] fill " + std::to_string(s.fill_colour) + " ramp " + std::to_string(s.fill_ramp) + " line " +
            std::to_string(s.line_colour);
    // Left out when there is no shape data, so the line simply ends with the line colour.
    if (!s.shape_data.empty()) {
        line += " shape_data [";
        for (size_t k = 0; k < s.shape_data.size(); k++)
            line += (k ? " " : "") + float_text(s.shape_data[k]);
        line += "]";
    }
    return line;
}

std::string dump_drawable(const drawable &d)
{
    std::string line = quoted(d.name) + " colour " + std::to_string(d.colour) + " rows [";
    // The rows come from values itself and not from d.rows, so a test that cares about that count
    // checks it separately. Rows may differ in length.
    for (size_t r = 0; r < d.values.size(); r++) {
        line += r ? " (" : "(";
        for (size_t c = 0; c < d.values[r].size(); c++)
            line += (c ? "," : "") + float_text(d.values[r][c]);
        line += ")";
    }
    line += "]";
    if (!d.labels.empty()) {
        line += " labels [";
        // A row without a label prints a bare dash, which differs from an empty label, printed as
        // two quotes.
        for (size_t r = 0; r < d.labels.size(); r++)
            line += (r ? " " : "") + (d.labels[r] ? quoted(*d.labels[r]) : std::string("-"));
        line += "]";
    }
    return line;
}

std::string dump_drawable(const drawable_list &list, const char *name)
{
    // The first match in list order wins if a name occurs twice.
    for (const auto &d : list)
        if (d->name == name)
            return dump_drawable(*d);
    // Cannot be mistaken for a drawable, since those lines begin with a quote.
    return "none";
}

std::string dump_links(const std::optional<link_set> &links)
{
    if (!links)
        return "none";
    std::string line = quoted(links->name) + " [";
    // pairs is a flat list of ends: 0, 1, 0, 2 prints as 0-1 0-2. The test on k + 1 keeps the
    // second read inside the list, and a single number left at the end is not printed.
    for (size_t k = 0; k + 1 < links->pairs.size(); k += 2)
        line += (k ? " " : "") + std::to_string(links->pairs[k]) + "-" + std::to_string(links->pairs[k + 1]);
    return line + "]";
}

std::vector<std::string> dump_subgraphs(const graphic_structure &g)
{
    std::vector<std::string> lines;
    for (const subgraph &s : g.subgraphs)
        lines.push_back(dump_subgraph(s));
    return lines;
}

}  // namespace ril
