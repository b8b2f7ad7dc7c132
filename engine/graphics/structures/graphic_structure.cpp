// Making and freeing graphic structures, and binding their sources.
#include <memory>
#include <type_traits>

#include "data/frames/data_frame.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphic_structure.h"
#include "graphics/structures/memory_guard.h"
#include "kernel/interpreter/error_table.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// Creates the records behind graphic entries, frees them, and ties them to a map, a data frame or
// vectors. create_graphic_structure must come first: it notes the root and the current directory,
// then hands the record to a directory entry. The init functions find that record by path, store a
// source name and view mode, and merge default settings into it; the map and frame ones also
// replace its subgraphs. Work that may allocate runs inside memory_guard, so memory exhaustion
// becomes an error code.
static_assert(std::is_standard_layout_v<graphic_structure>,
              "hosts read the header at the start of the record");

// Source names are kept to their first 49 characters.
std::string source_name(const char *name)
{
    // A null name becomes "", so callers may pass null to clear a binding.
    std::string kept = text_or_empty(name);
    if (kept.size() > static_cast<size_t>(graphic_source_name_length))
        kept.resize(static_cast<size_t>(graphic_source_name_length));
    return kept;
}

// The names of an absolute directory path, from the root down.
std::vector<std::string> directory_names(const std::string &path)
{
    // Empty pieces are skipped, so "/net//maps/" gives "net", "maps", and "/" gives no names at
    // all, which stands for the root.
    std::vector<std::string> names;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

void store_som_name(graphic_structure &g, const char *name)
{
    // Emptied first, so no earlier name survives if the copy writes nothing.
    g.header.som_name[0] = '\0';
    bounded_copy(g.header.som_name, name, static_cast<size_t>(graphic_source_name_length));
}

// The settings every structure over nodes starts with: rectangles, black
// outline on white, and the node size given.
int add_node_defaults(root_handle root, const char *path, float size, int absolute)
{
    // The first failure ends the chain, but settings merged before it stay in the structure.
    int r = set_nshape_spec(root, path, "rectangle", nullptr);
    if (!r)
        r = set_ncolor_spec(root, path, 1000, 1001, nullptr);
    if (!r)
        r = set_nsize_spec(root, path, size, absolute);
    return r;
}

// One subgraph per record 0 .. count - 1, id and index the record.
void make_record_subgraphs(graphic_structure &g, int count)
{
    // count must not be negative: the cast would turn -1 into a huge size. The vector is filled
    // aside and moved in last, so a failed allocation leaves the old subgraphs intact.
    std::vector<subgraph> made(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
        made[static_cast<size_t>(i)].id = i;
        made[static_cast<size_t>(i)].index = i;
    }
    g.subgraphs = std::move(made);
}

}  // namespace

int find_graphic_structure(root_handle root, const char *path, graphic_structure **out)
{
    *out = nullptr;
    int usage = USAGE_GRAPHIC;
    void *record = nullptr;
    // The usage asked for is what justifies the cast below: the record behind such an entry must
    // be a graphic_structure.
    int r = get_struct_data(root, path, &usage, &record);
    if (r)
        return r;
    *out = static_cast<graphic_structure *>(record);
    return 0;
}

int structure_directory(const graphic_structure &g, name_entry **list)
{
    *list = nullptr;
    name_entry *cell = g.header.root;
    if (!cell)
        return ERR_NO_ROOT;
    // Each name is resolved in the list the previous one led to: for "net", "maps" the root is
    // searched for "net", then that list for "maps". With no names the root itself is the answer,
    // and on failure *list stays null.
    for (const std::string &name : g.home) {
        name_entry *inner = nullptr;
        int r = resolve_directory(&cell, name.c_str(), &inner);
        if (r)
            return r;
        cell = inner;
    }
    *list = cell;
    return 0;
}

int create_graphic_structure(root_handle root, const char *path)
{
    return memory_guard([&] {
        if (!root || !*root)
            return ERR_NO_ROOT;
        // The unique_ptr frees the record on every early return below.
        auto g = std::make_unique<graphic_structure>();
        int r = find_root(*root, &g->header.root);
        std::string home;
        if (!r)
            r = print_working_directory(*root, home);
        if (!r)
            g->home = directory_names(home);
        // The entry receives the raw pointer together with its delete function, so release may
        // follow only on success; otherwise the record would have two owners.
        if (!r)
            r = insert_struct(root, path, USAGE_GRAPHIC, g.get(), free_graphic_structure, &g->entry);
        if (r)
            return r;
        g.release();  // the entry owns it now
        return 0;
    });
}

int free_graphic_structure(void *record)
{
    // The cast must name the type that was allocated, since deleting through void * would run no
    // destructor.
    delete static_cast<graphic_structure *>(record);
    return 0;
}

int init_som_graphic(root_handle root, const char *path, const char *map_name)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        // Name and view mode are stored before the map is looked up, so they stay changed even
        // when the lookup fails; the subgraphs do not.
        store_som_name(*g, map_name);
        g->header.view_mode = GRAPHIC_VIEW_NET;
        som_record *map = nullptr;
        r = get_som_record(root, map_name, &map);
        if (r)
            return r;
        // A negative count is treated as 0. The arrays may be longer than the count but not
        // shorter: 6 neurons with 4 layer values stop here, before the loop could read past the
        // end.
        size_t count = map->neuron_count > 0 ? static_cast<size_t>(map->neuron_count) : 0;
        if (map->neuron_index.size() < count || map->neuron_layer.size() < count)
            return ERR_LENGTH_MISMATCH;
        std::vector<subgraph> made(count);
        for (size_t i = 0; i < count; i++) {
            // id is the map's own neuron number, while index is the row in the source values; the
            // two may differ.
            made[i].id = map->neuron_index[i];
            made[i].index = static_cast<int32_t>(i);
            made[i].layer = map->neuron_layer[i];
        }
        g->subgraphs = std::move(made);

        const char *axes[] = {"x", "y", "z"};
        const char *fields[] = {"som_x", "som_y", "som_z"};
        // Both loops test r, so a failed axis skips the remaining axes, the placements and the
        // node settings.
        for (int a = 0; a < 3 && !r; a++)
            r = set_axis_spec(root, path, axes[a], SCALING_ABS, fields[a], "0.0", "1.0", 3);
        for (int a = 0; a < 3 && !r; a++)
            r = set_nplc_spec(root, path, axes[a], fields[a]);
        if (!r)
            r = set_nshape_spec(root, path, "rectangle", nullptr);
        if (!r)
            r = set_nsize_spec(root, path, 0.95f, 0);
        if (!r)
            r = set_ncolor_spec(root, path, 1000, 1001, nullptr);
        return r;
    });
}

int init_data_graphic(root_handle root, const char *path, const char *frame_name)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        g->data_name = source_name(frame_name);
        g->header.view_mode = GRAPHIC_VIEW_NET;
        data_frame frame;
        r = open_data_frame(root, frame_name, 0, frame);
        if (r)
            return r;
        // Guards the access to fields[0] below.
        if (frame.count() < 1)
            return ERR_LENGTH_MISMATCH;
        // The first field alone decides the number of records; the other fields' lengths are not
        // compared.
        make_record_subgraphs(*g, frame.fields[0]->count > 0 ? frame.fields[0]->count : 0);
        return add_node_defaults(root, path, 0.1f, 1);
    });
}

int init_vector_graphic(root_handle root, const char *path, const char *data_name)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        // Null keeps the earlier source name. Existing subgraphs are not touched either;
        // add_subgraph appends them one at a time.
        if (data_name)
            g->data_name = source_name(data_name);
        g->header.view_mode = GRAPHIC_VIEW_VECTOR;
        return add_node_defaults(root, path, 0.1f, 1);
    });
}

int get_som_source(root_handle root, const char *path, std::string &out)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        // The caller gets its own copy, and out is left as it was when the lookup fails.
        if (!r)
            out = g->header.som_name;
        return r;
    });
}

int get_data_source(root_handle root, const char *path, std::string &out)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (!r)
            out = g->data_name;
        return r;
    });
}

int get_cldata_source(root_handle root, const char *path, std::string &out)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (!r)
            out = g->cldata_name;
        return r;
    });
}

int set_data_source(root_handle root, const char *path, const char *frame_name)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        if (r)
            return r;
        name_entry *entry = nullptr;
        r = find_entry(root, frame_name, &entry);
        if (r)
            return r;
        // Either property is enough: a frame passes whatever its usage, and another type passes if
        // its usage is USAGE_DATA.
        if (entry->type != TYPE_FRAME && entry->usage != USAGE_DATA)
            return ERR_FRAME_TYPE;
        // Reached only after the checks, so a refused name leaves the previous binding in place,
        // unlike in init_data_graphic.
        g->data_name = source_name(frame_name);
        return 0;
    });
}

int set_cldata_source(root_handle root, const char *path, const char *cldata_name)
{
    return memory_guard([&] {
        graphic_structure *g = nullptr;
        int r = find_graphic_structure(root, path, &g);
        // Null stores "", which unbinds the class data.
        if (!r)
            g->cldata_name = source_name(cldata_name);
        return r;
    });
}

}  // namespace ril
