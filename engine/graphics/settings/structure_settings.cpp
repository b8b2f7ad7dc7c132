// Settings of a structure that are not specs: viewpoint, display masks and
// background image; rebuilding kinds of primitives; reading the spec list and
// its scales; axis letters.
#include <cstring>

#include "graphics/settings/settings_internal.h"
#include "graphics/builders/update_cycle.h"
#include "kernel/interpreter/error_table.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// The kinds "updgr" and subgraph changes rebuild, in the order tested.
struct rebuild_kind {
    const char *word;
    int32_t types[2];
    // How many entries of types count; the 0 that fills an unused second entry is never visited.
    int type_count;
};

// The order of the table is the order of rebuilding, so ldgr comes before ldgrc. Prefixes need not
// be unique: "r" selects rngplt, rlab and reclab together.
constexpr rebuild_kind rebuild_kinds[] = {
    {"bar", {PRIM_BAR, 0}, 1},       {"ldgr", {PRIM_LDGR, PRIM_LDGRC}, 2},
    {"rngplt", {PRIM_RNGPLT, 0}, 1}, {"rlab", {PRIM_RLAB, 0}, 1},
    {"fval", {PRIM_FVAL, 0}, 1},     {"reclab", {PRIM_RECLAB, 0}, 1},
    {"gcolor", {PRIM_GCOLOR, 0}, 1}, {"func1", {PRIM_FUNC1, 0}, 1},
    {"hst", {PRIM_HST, 0}, 1},
};

constexpr const char *axis_letters[] = {"x", "y", "z"};

// The word is a slice of a longer list and does not end at its own length, so the comparison is
// bounded by length. "ld" matches "ldgr"; "bars" does not match "bar", being longer. A length of 0
// would match everything.
bool is_prefix(const char *word, int length, const char *of)
{
    return static_cast<size_t>(length) <= std::strlen(of) &&
           std::strncmp(word, of, static_cast<size_t>(length)) == 0;
}

// Calls visit with every type a word list selects, word by word, in the
// order of the kinds.
template <class Visit>
void for_each_selected_type(const char *words, Visit visit)
{
    const char *end = nullptr;
    int length = 0;
    // end is both result and cursor: each call leaves it behind the word just read, and the next
    // call starts there. Repeated words are not merged, so "bar b" visits PRIM_BAR twice.
    for (const char *word = next_word(words, &end, &length); word; word = next_word(end, &end, &length)) {
        // No kind word begins with "a", so even "a" alone can only mean every kind.
        bool every = is_prefix(word, length, "all");
        for (const rebuild_kind &kind : rebuild_kinds)
            if (every || is_prefix(word, length, kind.word))
                for (int t = 0; t < kind.type_count; t++)
                    visit(kind.types[t]);
    }
}

// The absolute path of the entry a path names from root.
int absolute_path(root_handle root, const char *path, std::string &out)
{
    // Each step runs only while r is still 0, so the first failing code is the one returned.
    std::string directory, name;
    int r = path_directory(path, directory);
    if (!r)
        r = path_entry_name(path, name);
    name_entry *list = nullptr;
    if (!r)
        r = resolve_directory(root, directory.c_str(), &list);
    if (!r)
        r = print_working_directory(list, out);
    if (r)
        return r;
    // The root directory's path already ends in a slash: "/" and "img" give "/img", while "/data"
    // and "img" need one put between and give "/data/img".
    if (out != "/")
        out += '/';
    out += name;
    return 0;
}

}  // namespace

int set_viewpoint(root_handle root, const char *path, float xy, float yz, const point3 &offset)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // Slots 0 to 2 hold the offset, 3 the xy angle and 4 the yz angle; get_viewpoint reads the
    // same layout, so change both together.
    g->viewpoint[0] = offset.x;
    g->viewpoint[1] = offset.y;
    g->viewpoint[2] = offset.z;
    g->viewpoint[3] = xy;
    g->viewpoint[4] = yz;
    return 0;
}

int get_viewpoint(root_handle root, const char *path, float *xy, float *yz, point3 *offset)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // Each output may be null when the caller does not want that part.
    if (offset)
        *offset = {g->viewpoint[0], g->viewpoint[1], g->viewpoint[2]};
    if (xy)
        *xy = g->viewpoint[3];
    if (yz)
        *yz = g->viewpoint[4];
    return 0;
}

int set_display_mask(root_handle root, const char *path, int number, uint32_t mask)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // Tested after the lookup, so a bad path wins over a bad number when both are wrong.
    if (number < 0 || number >= display_mask_count)
        return ERR_BAD_PARAMETERS;
    g->display_modes[number] = mask;
    return 0;
}

int get_display_mask(root_handle root, const char *path, int number, uint32_t *mask)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // On this path, as on a failed lookup, the caller's mask is left unwritten.
    if (number < 0 || number >= display_mask_count)
        return ERR_BAD_PARAMETERS;
    *mask = g->display_modes[number];
    return 0;
}

int set_background_image(root_handle root, const char *path, const char *image, int x0, int y0,
                         int width, int height)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        // Passed by address and set beforehand to ask for an image.
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        r = get_struct_data(root, image, &usage, &record);
        if (r)
            return r;
        std::string found;
        // Found now, while root still has the directory against which a relative name was meant;
        // later lookups go by this path alone.
        r = absolute_path(root, image, found);
        if (r)
            return r;
        const image_record *picture = static_cast<const image_record *>(record);
        // The last step that can run out of memory. From here on there are only moves and plain
        // assignments, so a failure leaves the previous background whole.
        std::string name = image;
        g->bg_image_path = std::move(found);
        g->bg_image_name = std::move(name);
        g->bg_x0 = x0;
        g->bg_y0 = y0;
        // Width and height fall back separately: 0 and 50 for an image of 200 by 100 give 200 by
        // 50.
        g->bg_width = width > 0 ? width : picture->width;
        g->bg_height = height > 0 ? height : picture->height;
        return 0;
    });
}

int get_background_image(root_handle root, const char *path, std::string &out)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (!r)
            out = g->bg_image_name.value_or(std::string());
        return r;
    });
}

int remove_background_image(root_handle root, const char *path)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    // The name decides whether a background is set: find_background_image tests it and not the
    // path, so the two must be set and dropped together.
    g->bg_image_name.reset();
    release(g->bg_image_path);
    return 0;
}

int find_background_image(const graphic_structure &g, image_record **out)
{
    *out = nullptr;
    if (!g.bg_image_name)
        return ERR_NOT_FOUND;
    // The lookup wants the address of a root pointer. A local copy serves, which lets g stay const
    // and keeps its own root pointer out of reach of the call.
    name_entry *top = g.header.root;
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    int r = get_struct_data(&top, g.bg_image_path.c_str(), &usage, &record);
    if (r)
        return r;
    *out = static_cast<image_record *>(record);
    return 0;
}

void rebuild_structure_kinds(graphic_structure &g, const char *words)
{
    // Uses the same walk as rebuild_kind_types, so the types listed there are exactly those
    // rebuilt here, in the same order.
    for_each_selected_type(words, [&g](int32_t type) { rebuild_primitive_kind(g, type, "*"); });
}

int rebuild_kind_types(const char *words, std::vector<int32_t> &out)
{
    return memory_guard([&] {
        // Filled apart and moved at the end, so out keeps its old content when memory runs out.
        std::vector<int32_t> types;
        for_each_selected_type(words, [&types](int32_t type) { types.push_back(type); });
        out = std::move(types);
        return 0;
    });
}

int rebuild_named_kinds(root_handle root, const char *path, const char *words)
{
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    if (r)
        return r;
    rebuild_structure_kinds(*g, words);
    return 0;
}

int get_spec_list(root_handle root, const char *path, const spec_list **out)
{
    *out = nullptr;
    graphic_structure *g = nullptr;
    int r = find_graphic_structure(root, path, &g);
    // Points at the structure's own list: the caller must not free it or use it after the
    // structure is gone.
    if (!r)
        *out = &g->specs;
    return r;
}

int get_primitive_scales(root_handle root, const char *path, int type, std::vector<named_scale> &out)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        std::vector<named_scale> scales;
        for (const std::unique_ptr<primitive_spec> &spec : g->specs) {
            if (type != PRIM_ANY && spec->type != type)
                continue;
            named_scale entry;
            // A spec without a scale for this layer is passed over and is no error, so an empty
            // result still answers 0.
            if (get_primitive_scale(*spec, g->last_layer, &entry.min, &entry.max) != 0)
                continue;
            entry.name = spec->name;
            // Name "a" with field "b" gives "a_b", an empty name with field "b" gives "b", and
            // name "a" with field "a" stays "a".
            if (!spec->field.empty() && spec->field != spec->name)
                entry.name += (spec->name.empty() ? "" : "_") + spec->field;
            scales.push_back(std::move(entry));
        }
        out = std::move(scales);
        return 0;
    });
}

int axis_number(const char *letter, int *number)
{
    *number = -1;
    // A null letter ends the loop at once and is answered like an unknown one. The whole string
    // must match, so "X" and "xy" are refused.
    for (int a = 0; a < 3 && letter; a++) {
        if (std::strcmp(letter, axis_letters[a]) == 0) {
            *number = a;
            return 0;
        }
    }
    return ERR_GENERAL;
}

int axis_letter(int number, const char **letter)
{
    *letter = nullptr;
    // On success the caller gets a pointer into the constant table and must not free it.
    if (number < 0 || number > 2)
        return ERR_GENERAL;
    *letter = axis_letters[number];
    return 0;
}

}  // namespace ril
