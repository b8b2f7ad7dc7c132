// debin: turns each group of indicator or probability fields ("<name>_<code>")
// back into one coded field, by the largest value or by a draw weighted by
// the values.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

struct template_field {
    std::string name;
    int type;
    bool coded;
};

struct group_member {
    const name_entry *field;
    std::string code;  // the text after "<name>_"
};

// The members of the coded frame whose names begin with "<name>_".
std::vector<group_member> group_of(const data_frame &coded, const std::string &name)
{
    const std::string prefix = name + "_";
    std::vector<group_member> group;
    for (int k = 0; k < coded.count(); k++) {
        const name_entry *f = coded.fields[k];
        if (strncmp(f->name, prefix.c_str(), prefix.size()) == 0)
            group.push_back({f, f->name + prefix.size()});
    }
    return group;
}

// Mode 0: the first of the largest values (from the first that is a
// number on: a start bound would leave values below it unchosen).
int choose_largest(const std::vector<group_member> &group, int r)
{
    int chosen = -1;
    float best = 0.0f;
    for (size_t k = 0; k < group.size(); k++) {
        const float v = item_float(group[k].field, r);
        if (v == v && (chosen < 0 || v > best)) {
            best = v;
            chosen = static_cast<int>(k);
        }
    }
    return chosen;
}

// Mode 1: a draw with the shares of the values; the first field when they
// sum to (nearly) nothing; none when no share holds the draw.
int choose_by_draw(const std::vector<group_member> &group, int r)
{
    double sum = 0.0;
    for (const group_member &m : group)
        sum += item_float(m.field, r);
    const double u = next_random() / 32768.0;
    if (sum < 1e-6)
        return 0;
    double q = 0.0;
    for (size_t k = 0; k < group.size(); k++) {
        const double share = item_float(group[k].field, r) / sum;
        if (q <= u && u <= q + share && share > 1e-5)
            return static_cast<int>(k);
        q += share;
    }
    return -1;
}

int decode_group(const template_field &t, const std::vector<group_member> &group, int records,
                 int mode, md_vector &out)
{
    int rc = out.alloc(t.type == TYPE_STRING ? TYPE_STRING : t.type == TYPE_FLOAT ? TYPE_FLOAT : TYPE_INT,
                       records);
    if (rc != 0)
        return rc;
    for (int r = 0; r < records; r++) {
        const int chosen = mode == 1 ? choose_by_draw(group, r) : choose_largest(group, r);
        const char *code = chosen >= 0 ? group[chosen].code.c_str() : nullptr;
        if (out.type() == TYPE_STRING) {
            out.strings()[r] = strdup(code ? code : "");
            if (!out.strings()[r])
                return ERR_NO_MEMORY;
        } else if (out.type() == TYPE_FLOAT) {
            out.floats()[r] = code ? static_cast<float>(md_integer(code)) : 0.0f;
        } else {
            out.ints()[r] = code ? md_integer(code) : 0;
        }
    }
    return 0;
}

}  // namespace

int debin_mode(const char *prc)
{
    return md_integer(prc) == 1 ? 1 : 0;
}

int cmd_debin(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *f = args.text("-f");
    const char *d2 = args.text("-d2");
    const int mode = debin_mode(args.text("-prc"));
    data_frame tmpl, coded;
    int rc = open_data_frame(root, d, frame_equal, tmpl);
    if (rc == 0)
        rc = open_data_frame(root, d2, frame_equal, coded);
    if (rc != 0)
        return rc;
    if (tmpl.count() == 0 || coded.count() == 0)
        return ERR_BAD_PARAMETERS;
    if (tmpl.records != coded.records)
        return ERR_LENGTH_MISMATCH;
    name_entry *flags = nullptr;
    if ((rc = md_lookup_field(root, f, TYPE_FLOAT, &flags)) != 0)
        return rc;
    if (flags->count != tmpl.count())
        return ERR_LENGTH_MISMATCH;

    // What the loop needs of the template, taken before -d2 changes (the
    // two may be one frame).
    std::vector<template_field> fields;
    for (int k = 0; k < tmpl.count(); k++)
        fields.push_back({tmpl.fields[k]->name, tmpl.fields[k]->type,
                          static_cast<const float *>(flags->data)[k] == 1.0f});
    const int records = tmpl.records;

    for (const template_field &t : fields) {
        if (!t.coded)
            continue;
        if ((rc = open_data_frame(root, d2, frame_equal, coded)) != 0)
            return rc;
        std::vector<group_member> group = group_of(coded, t.name);
        if (group.empty())
            continue;
        md_vector decoded;
        if ((rc = decode_group(t, group, records, mode, decoded)) != 0)
            return rc;
        std::vector<std::string> names;
        for (const group_member &m : group)
            names.emplace_back(m.field->name);
        // Inserted before the group goes, so a refused insertion loses nothing;
        // the decoded field ends up last either way.
        if ((rc = md_insert_field(root, d2, t.name.c_str(), decoded)) != 0)
            return rc;
        for (const std::string &name : names)
            if ((rc = remove_frame_member(root, d2, name.c_str())) != 0)
                return rc;
    }
    return 0;
}

}  // namespace ril
