// Builders of the label texts and group colours of the subgraphs (rlab,
// fval, reclab, gcolor) and of the structure's free texts and polygons.
// Texts are written in the "C" locale.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/frames/data_frame.h"
#include "graphics/builders/builder_tools.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/builders/primitive_builders.h"
#include "graphics/builders/primitive_deleters.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Longest text taken from a string item, and most decimals of a float label.
constexpr size_t label_text_limit = 255;
constexpr int most_decimals = 30;

// Appends value as printf "%*.*f" does (width, decimals 0 .. 30).
void append_decimals(std::string &out, double value, int decimals, size_t width = 0)
{
    decimals = std::clamp(decimals, 0, most_decimals);
    // Room for the largest double's 309 digits, a sign, a point and the decimals.
    char buf[352];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    const size_t length = static_cast<size_t>(r.ptr - buf);
    if (length < width)
        out.append(width - length, ' ');
    out.append(buf, length);
}

// Item i of a string vector, cut to the label limit ("" for a null item).
void append_string_item(std::string &out, const name_entry &field, int i)
{
    const char *text = static_cast<char *const *>(field.data)[i];
    if (text)
        out.append(text, strnlen(text, label_text_limit));
}

bool is_label_type(int type) { return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_STRING; }

// One field value as a label: integers whole, floats with that many decimals
// (at that width), strings as they are.
void append_label_value(std::string &out, const name_entry &field, int i, int decimals, size_t width)
{
    if (field.type == TYPE_INT)
        append_long(out, static_cast<const int32_t *>(field.data)[i]);
    else if (field.type == TYPE_FLOAT)
        append_decimals(out, static_cast<const float *>(field.data)[i], decimals, width);
    else
        append_string_item(out, field, i);
}

// Adds one fval spec's labels to every subgraph whose record the field holds.
int add_value_labels(root_handle root, const primitive_spec &spec, graphic_structure &g)
{
    name_entry *field = nullptr;
    int r = find_entry(root, spec.field.c_str(), &field);
    if (r)
        return r;
    if (!is_label_type(field->type))
        return ERR_DATA_TYPES;
    std::string prefix;
    if (spec.scaling > 0) {
        r = path_member_name(spec.name.c_str(), prefix);
        if (r)
            return r;
        prefix.resize(std::min(prefix.size(), static_cast<size_t>(std::min(spec.scaling, 254))));
        prefix += ':';
    }
    const int decimals = spec.max >= 0 ? static_cast<int>(std::min(spec.max, 30.0f)) : 0;
    const int count = field->data ? field->count : 0;
    std::string text;
    for (subgraph &s : g.subgraphs) {
        if (s.index < 0 || s.index >= count)
            continue;
        text = prefix;
        append_label_value(text, *field, s.index, decimals, 0);
        s.value_labels.push_back(text);
    }
    return 0;
}

// The class data a reclab spec walks: its own, else the structure's bound
// one, else none (classes null).
int record_label_classes(root_handle root, const primitive_spec &spec, const graphic_structure &g,
                         data_frame &classes)
{
    const std::string &name = spec.text.empty() ? g.cldata_name : spec.text;
    if (name.empty())
        return 0;
    return read_frame_members(root, name.c_str(), USAGE_CLDATA, classes);
}

bool labels_this_subgraph(const primitive_spec &spec, size_t k) { return spec.number == -1 || static_cast<size_t>(spec.number) == k; }

// Adds the group of one gcolor spec. 0; the class lookup's code.
int add_group(root_handle root, const primitive_spec &spec, graphic_structure &g)
{
    int type = TYPE_INT, usage = USAGE_CLASS, count = 0;
    void *data = nullptr;
    int r = get_entry_data(root, spec.name.c_str(), &type, &usage, &count, &data);
    if (r)
        return r;
    std::string member;
    r = path_member_name(spec.name.c_str(), member);
    if (r)
        return r;
    const int32_t *ids = static_cast<const int32_t *>(data);
    const std::unordered_set<int32_t> members(ids, ids + (data ? std::max(count, 0) : 0));
    for (subgraph &s : g.subgraphs)
        if (members.count(s.id)) {
            s.group_colours.push_back(spec.fg);
            s.group_names.push_back(member);
        }
    return 0;
}

}  // namespace

int build_rule_labels(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    int r = delete_rule_labels(root, spec, g);
    if (r)
        return r;
    if (spec.text.empty())
        return ERR_BAD_PARAMETERS;
    std::vector<int32_t> holds;
    r = eval_integers(root, spec.text.c_str(), 0, ERR_EXPR_NOT_BOOLEAN, holds);
    if (r)
        return r;
    std::string member;
    r = path_member_name(spec.name.c_str(), member);
    if (r)
        return r;
    for (size_t i = 0; i < g.subgraphs.size() && i < holds.size(); i++) {
        subgraph &s = g.subgraphs[i];
        if (static_cast<int64_t>(s.index) < static_cast<int64_t>(holds.size()) && holds[i] != 0)
            s.labels.push_back(member);
    }
    return 0;
}

// Building and deleting alike: every subgraph's value labels are made anew
// from the fval specs that stay.
int rebuild_value_labels(root_handle root, primitive_spec &, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs)
        release(s.value_labels);
    for (const std::unique_ptr<primitive_spec> &spec : g.specs) {
        if (spec->type != PRIM_FVAL || (spec->flags & SPEC_DELETE))
            continue;
        int r = add_value_labels(root, *spec, g);
        if (r)
            return r;
    }
    return 0;
}

// Class members are record numbers from data: ones outside the field are
// skipped, and so are subgraphs bound to no class.
int build_record_labels(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    delete_record_labels(root, spec, g);
    name_entry *field = nullptr;
    int r = find_entry(root, spec.field.c_str(), &field);
    if (r)
        return r;
    data_frame classes;
    r = record_label_classes(root, spec, g, classes);
    const bool by_class = classes.count() > 0;
    if (r)
        return r;
    const int length = field->data ? field->count : 0;
    const double most = spec.max;
    for (size_t k = 0; k < g.subgraphs.size(); k++) {
        subgraph &s = g.subgraphs[k];
        if ((spec.scaling != -1 && s.layer != spec.scaling) || !labels_this_subgraph(spec, k))
            continue;
        if (by_class && (s.index < 0 || s.index >= classes.count()))
            continue;
        const class_members members = by_class ? members_of(classes.data(), s.index) : class_members{};
        const int walked = by_class ? members.count : length;
        for (int m = 0; m < walked; m++) {
            if (static_cast<double>(s.record_labels.size()) > most)
                break;
            const int record = by_class ? members.items[m] : m;
            if (record < 0 || record >= length)
                continue;
            if (!is_label_type(field->type))
                return ERR_DATA_TYPES;
            std::string text;
            append_label_value(text, *field, record, 2, 5);
            s.record_labels.push_back(std::move(text));
        }
    }
    return 0;
}

// Building and deleting alike: every subgraph's groups are made anew from
// the gcolor specs that stay; a spec that fails is reported and skipped.
int rebuild_group_colours(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    for (subgraph &s : g.subgraphs) {
        release(s.group_colours);
        release(s.group_names);
    }
    for (const std::unique_ptr<primitive_spec> &group : g.specs) {
        if (group->type != PRIM_GCOLOR || (group->flags & SPEC_DELETE))
            continue;
        if (add_group(root, *group, g) != 0)
            msg_printf_long("Warning: graphics primitive %d %s failed", spec.type, spec.name.c_str());
    }
    return 0;
}

int build_free_text(root_handle, primitive_spec &spec, graphic_structure &g)
{
    const point3 at = spec.extra.value_or(point3{});
    return add_free_text(g, at.x, at.y, at.z, spec.fg, spec.bg, spec.text.c_str());
}

int build_free_polygon(root_handle root, primitive_spec &spec, graphic_structure &g)
{
    return add_free_polygon(root, g, spec.name.c_str(), spec.field.c_str(), spec.fg, spec.bg);
}

}  // namespace ril
