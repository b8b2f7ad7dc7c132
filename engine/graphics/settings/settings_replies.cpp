// "getg" and "savegrp": the settings lines as reply items, as a string
// field, or as a command file; and the structure's sources, scales and
// colours, which the shell's side bar and status window read.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/settings/colour_words.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/settings/settings_replies.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// What "getg" read after the structure's name.
struct getg_words {
    std::string name;
    std::string kind;
    bool has_kind = false;
    std::string frame;  // -dout
    bool has_frame = false;
    std::string field;  // -fout
    bool has_field = false;
    bool src = false;
    bool scales = false;
    bool colors = false;
};

// Takes the words from the token stream: the name is required and comes first, the rest may stand
// in any order. Values are copied into strings as they are read.
int read_getg_words(getg_words &w)
{
    const char *name = next_token();
    if (!name)
        return ERR_BAD_PARAMETERS;
    w.name = name;
    for (const char *word = next_token(); word; word = next_token()) {
        if (std::strcmp(word, "-dout") == 0 || std::strcmp(word, "-fout") == 0) {
            // The second character tells the two options apart: 'd' for -dout, otherwise -fout.
            const bool frame = word[1] == 'd';
            const char *value = next_token();
            // An option that is the last word and has no value ends the reading with its flag
            // still unset, and the call goes on as if it had not been given.
            if (!value)
                break;
            (frame ? w.frame : w.field) = value;
            (frame ? w.has_frame : w.has_field) = true;
        } else if (std::strcmp(word, "src") == 0) {
            w.src = true;
        } else if (std::strcmp(word, "scales") == 0) {
            w.scales = true;
        } else if (std::strcmp(word, "colors") == 0) {
            w.colors = true;
        } else {
            // The words src, scales and colors are taken above, so they never become a kind. What
            // is left is either refused as an option or taken as the one kind allowed; a second
            // one is an error.
            if (looks_like_option(word))
                return refuse_option_token(ERR_BAD_PARAMETERS, "getg", word);
            if (w.has_kind)
                return ERR_BAD_PARAMETERS;
            w.kind = word;
            w.has_kind = true;
        }
    }
    return 0;
}

// A string field of the texts; the texts are the name space's once inserted.
int insert_string_field(root_handle root, const char *frame, const char *name, const std::vector<std::string> &texts)
{
    char **vector = nullptr;
    int r = make_string_vector(texts, &vector);
    if (r)
        return r;
    const int count = static_cast<int>(texts.size());
    r = insert_field(root, frame, name, TYPE_STRING, USAGE_FIELD, count, vector);
    // When the insertion fails the vector still belongs to this function, so it is freed here with
    // the same type and count it was made with.
    if (r)
        free_typed_vector(TYPE_STRING, count, vector);
    return r;
}

int insert_float_field(root_handle root, const char *frame, const char *name, const std::vector<float> &values)
{
    const int count = static_cast<int>(values.size());
    void *block = nullptr;
    int r = alloc_typed_vector(TYPE_FLOAT, count, &block);
    if (r)
        return r;
    // An empty vector may give a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
        std::memcpy(block, values.data(), values.size() * sizeof(float));
    // Ownership follows the same rule as in insert_string_field: the block is freed here only if
    // it was not inserted.
    r = insert_field(root, frame, name, TYPE_FLOAT, USAGE_FIELD, count, block);
    if (r)
        free_typed_vector(TYPE_FLOAT, count, block);
    return r;
}

// Stops at the first failure; items already put into the reply stay there.
int reply_strings(ret_buffer **reply, const std::vector<std::string> &texts)
{
    for (const std::string &text : texts) {
        int r = ret_buffer_put_string(reply, text.c_str());
        if (r)
            return r;
    }
    return 0;
}

// Plain mode: the lines as reply items, or as one string field.
int reply_settings_lines(root_handle root, const getg_words &w, ret_buffer **reply)
{
    std::vector<std::string> lines;
    int r = write_graphic_settings(root, w.name.c_str(), w.has_kind ? w.kind.c_str() : nullptr, lines);
    // A positive answer means that lines were written, so only a negative one is a failure here.
    if (r < 0)
        return r;
    // The field decides the form of the answer: -dout without -fout still gives reply items.
    if (!w.has_field)
        return reply_strings(reply, lines);
    if (!w.has_frame)
        return insert_string_field(root, nullptr, w.field.c_str(), lines);
    // The path is made of both names, so frame "a.b" and field "c" ask for the parents of "a.b.c"
    // before the field is inserted.
    r = create_parent_frames(root, (w.frame + "." + w.field).c_str(), USAGE_DATA);
    if (r)
        return r;
    return insert_string_field(root, w.frame.c_str(), w.field.c_str(), lines);
}

// The three sources are looked up before anything is put into the reply, so a failed lookup leaves
// the reply untouched.
int reply_sources(root_handle root, const getg_words &w, ret_buffer **reply)
{
    std::string som, data, cldata;
    int r = get_som_source(root, w.name.c_str(), som);
    if (!r)
        r = get_data_source(root, w.name.c_str(), data);
    if (!r)
        r = get_cldata_source(root, w.name.c_str(), cldata);
    if (!r)
        r = ret_buffer_put_string(reply, ("som: " + som).c_str());
    if (!r)
        r = ret_buffer_put_string(reply, ("data: " + data).c_str());
    if (!r)
        r = ret_buffer_put_string(reply, ("cldata: " + cldata).c_str());
    return r;
}

struct kind_type {
    const char *word;
    int32_t type;
};

// These are the kinds "scales" can be narrowed to. Any other word falls back to PRIM_ANY in
// reply_scales, the same as giving no kind.
constexpr kind_type scale_kinds[] = {
    {"axis", PRIM_AXIS}, {"saxis", PRIM_SAXIS},   {"ngray", PRIM_NGRAY},     {"ndiam", PRIM_NDIAM},
    {"bar", PRIM_BAR},   {"rngplt", PRIM_RNGPLT}, {"ldgrc", PRIM_LDGRC},     {"ldgrcld", PRIM_LDGRCLD},
    {"ldgrv", PRIM_LDGRV}, {"pmat", PRIM_PMAT},
};

// A separate list, because the kinds with colours differ from those with scales: axis is only
// above, traj only here.
constexpr kind_type colour_kinds[] = {
    {"bar", PRIM_BAR},       {"rngplt", PRIM_RNGPLT},   {"ldgr", PRIM_LDGR},  {"ldgrv", PRIM_LDGRV},
    {"hst", PRIM_HST},       {"gcolor", PRIM_GCOLOR},   {"datplc", PRIM_DATPLC}, {"ndatplc", PRIM_NDATPLC},
    {"traj", PRIM_TRAJ},     {"cntr", PRIM_CNTR},       {"vecfld", PRIM_VECFLD},
};

// The type of a kind word in the table; fallback for none or another word.
template <size_t N>
int32_t type_of_kind(const kind_type (&table)[N], const getg_words &w, int32_t fallback)
{
    if (!w.has_kind)
        return fallback;
    for (const kind_type &k : table)
        if (w.kind == k.word)
            return k.type;
    return fallback;
}

int reply_scales(root_handle root, const getg_words &w, ret_buffer **reply)
{
    std::vector<named_scale> scales;
    int r = get_primitive_scales(root, w.name.c_str(), type_of_kind(scale_kinds, w, PRIM_ANY), scales);
    if (r)
        return r;
    // Without a frame each scale gives three items in a row: name, min and max. With one, the same
    // data becomes three parallel fields.
    if (!w.has_frame) {
        for (const named_scale &s : scales) {
            r = ret_buffer_put_string(reply, s.name.c_str());
            if (!r)
                r = ret_buffer_put_float(reply, s.min);
            if (!r)
                r = ret_buffer_put_float(reply, s.max);
            if (r)
                return r;
        }
        return 0;
    }
    // With no scales the frame is not created at all, whereas list_primitive_colours creates its
    // frame even when nothing matched.
    if (scales.empty())
        return 0;
    std::vector<std::string> names;
    std::vector<float> mins, maxes;
    // The three vectors are filled together, so entry i of each field belongs to the same scale.
    for (const named_scale &s : scales) {
        names.push_back(s.name);
        mins.push_back(s.min);
        maxes.push_back(s.max);
    }
    const char *frame = w.frame.c_str();
    r = create_data_frame(root, frame);
    if (!r)
        r = insert_string_field(root, frame, "names", names);
    if (!r)
        r = insert_float_field(root, frame, "min", mins);
    if (!r)
        r = insert_float_field(root, frame, "max", maxes);
    return r;
}

}  // namespace

// Gives name, foreground and background for each setting of one kind, as reply items or, with a
// frame, as the fields "name", "fg" and "bg".
int list_primitive_colours(root_handle root, const char *name, const char *kind, ret_buffer **reply,
                           const char *frame)
{
    return memory_guard([&] {
        const spec_list *specs = nullptr;
        int r = get_spec_list(root, name, &specs);
        if (r)
            return r;
        // Only the kind is filled in; the struct serves to carry it to type_of_kind.
        getg_words w;
        w.has_kind = kind != nullptr;
        w.kind = text_or_empty(kind);
        // No kind, or one without colours, matches no setting.
        const int32_t type = type_of_kind(colour_kinds, w, -2);
        std::vector<std::string> names, fgs, bgs;
        for (const auto &spec : *specs) {
            if (spec->type != type)
                continue;
            names.push_back(spec->name);
            // An empty string is added first and colour_name then fills it in place, which keeps
            // the three vectors the same length.
            fgs.emplace_back();
            colour_name(spec->fg, fgs.back());
            bgs.emplace_back();
            colour_name(spec->bg, bgs.back());
        }
        if (!frame) {
            // The loop also ends on the first failed put, and that code is returned.
            for (size_t i = 0; i < names.size() && !r; i++) {
                r = ret_buffer_put_string(reply, names[i].c_str());
                if (!r)
                    r = ret_buffer_put_string(reply, fgs[i].c_str());
                if (!r)
                    r = ret_buffer_put_string(reply, bgs[i].c_str());
            }
            return r;
        }
        r = create_data_frame(root, frame);
        if (!r)
            r = insert_string_field(root, frame, "name", names);
        if (!r)
            r = insert_string_field(root, frame, "fg", fgs);
        if (!r)
            r = insert_string_field(root, frame, "bg", bgs);
        return r;
    });
}

// One form of answer is chosen per call. If several words were given, src goes before scales and
// scales before colors; the settings lines are the answer when none was.
int get_graphic_settings(root_handle root, ret_buffer **reply)
{
    return memory_guard([&] {
        getg_words w;
        int r = read_getg_words(w);
        if (r)
            return r;
        if (w.src)
            return reply_sources(root, w, reply);
        if (w.scales)
            return reply_scales(root, w, reply);
        if (w.colors)
            return list_primitive_colours(root, w.name.c_str(), w.has_kind ? w.kind.c_str() : nullptr, reply,
                                          w.has_frame ? w.frame.c_str() : nullptr);
        r = reply_settings_lines(root, w, reply);
        // The count-like answer 1 must not reach the caller as an error, so positive values become
        // 0.
        return r > 0 ? 0 : r;
    });
}

int save_graphic_settings(root_handle root, const char *name, const char *file)
{
    return memory_guard([&] {
        std::vector<std::string> lines;
        // The lines are collected before the file is opened: mode "w" empties an existing file,
        // and a failed lookup should not cost its contents.
        int r = write_graphic_settings(root, name, nullptr, lines);
        if (r < 0)
            return r;
        // The pointer closes the file on the early returns below.
        std::unique_ptr<FILE, int (*)(FILE *)> out(open_file(file, "w"), std::fclose);
        if (!out)
            return static_cast<int>(ERR_GENERAL);
        for (const std::string &line : lines) {
            if (std::fputs(line.c_str(), out.get()) < 0 || std::fputc('\n', out.get()) == EOF)
                return static_cast<int>(ERR_GENERAL);
        }
        // The file is closed by hand because buffered text may fail to reach the disk only at this
        // point. release comes first, so that the pointer does not close it a second time.
        return std::fclose(out.release()) == 0 ? 0 : static_cast<int>(ERR_GENERAL);
    });
}

}  // namespace ril
