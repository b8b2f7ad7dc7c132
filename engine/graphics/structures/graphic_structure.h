// The graphic structure: one drawing over a map, a data frame or vectors,
// kept as a structure entry of usage 500. It holds its source names, one
// subgraph per neuron or record, its settings (primitive_spec.h), what the
// builders made of them, and the view settings.
//
// Sources are looked up by name through the directory that was current when
// the structure was made; the structure keeps that directory's path from the
// root and resolves it at each use (structure_directory), so a removed
// directory makes the lookups fail instead of reading freed entries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/structures/graphics_services.h"
#include "graphics/structures/primitive_spec.h"
#include "ril_graphics.h"
#include "ril.h"

namespace ril {

// Source names are kept to this many characters.
constexpr int graphic_source_name_length = GRAPHIC_SOURCE_NAME_SIZE - 1;

// A named, ordered block of values built from one spec: rows of cells.
struct drawable {
    std::string name;
    int32_t colour = -1;
    int32_t order = -1;  // sort key of bars and ranges
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<std::vector<float>> values;        // rows x columns cells
    std::vector<std::optional<std::string>> labels;  // per row, or per cell of a range's row
    float size = 0;      // data-point marker size
    uint8_t shape = 0;   // data-point marker shape
    uint8_t marker = 0;  // data-point marker character
};

// Drawables live at stable addresses; list order is drawing order.
using drawable_list = std::vector<std::unique_ptr<drawable>>;

// Links between subgraph positions, two integers (from, to) per link.
struct link_set {
    std::string name;
    std::vector<int32_t> pairs;
};

struct free_text {
    point3 position;
    int32_t fg = -1;
    int32_t bg = -1;
    std::string text;
};

struct free_polygon {
    std::string name;
    std::vector<point3> points;
    int32_t fg = -1;
    int32_t bg = -1;
};

// Node shapes.
constexpr int32_t NODE_NONE = 0;
constexpr int32_t NODE_CIRCLE = 1;
constexpr int32_t NODE_RECTANGLE = 2;
constexpr int32_t NODE_POLYGON = 3;

// One neuron or record of the drawing.
struct subgraph {
    int32_t id = -1;    // reported by hit tests: neuron number or record
    int32_t index = 0;  // row of the source values
    int32_t layer = 0;
    uint8_t visible = 1;
    float x = 0;
    float y = 0;
    float z = 0;
    int32_t node_shape = NODE_NONE;
    std::vector<point3> corners;
    float size = 0;
    float diameter = 1.0f;
    std::vector<float> shape_data;  // u-matrix distances
    int32_t fill_colour = -1;
    uint8_t fill_ramp = 0;
    int32_t line_colour = -1;
    drawable_list bars;
    drawable_list line_graphs;
    drawable_list ranges;
    drawable_list histograms;
    drawable_list curves;
    drawable_list node_points;
    std::vector<std::string> value_labels;
    std::vector<std::string> labels;
    std::vector<std::string> record_labels;
    drawable_list links;
    std::vector<int32_t> group_colours;
    std::vector<std::string> group_names;
    drawable_list matrices;
};

// Display-mode masks.
constexpr int display_mask_count = 5;

// The structure's current low level image (ril_graphics.h): a list it
// owns and frees with itself.
struct owned_image {
    ImageItem *head = nullptr;

    owned_image() = default;
    ~owned_image();
    owned_image(const owned_image &) = delete;
    owned_image &operator=(const owned_image &) = delete;
};

// The record of a usage-500 entry. The header comes first: hosts read it in
// place. The rest is the engine's own.
struct graphic_structure {
    graphic_header header = {GRAPHIC_VIEW_UNBOUND, nullptr, {}};
    // The directory current at creation: its names from the root down (none
    // for the root), walked one by one so no path length limit applies.
    std::vector<std::string> home;
    // The entry that owns the structure (renames keep it): its name is the
    // structure's own name as a frame member.
    name_entry *entry = nullptr;
    std::string cldata_name;  // bound class data, "" when none
    std::string data_name;    // bound data frame, "" when none
    std::vector<subgraph> subgraphs;
    int32_t last_layer = 0;
    int32_t first_layer = 0;
    drawable_list data_points;
    std::optional<link_set> topo_links;
    std::optional<link_set> son_links;
    drawable_list trajectories;
    drawable_list contours;
    drawable_list vector_fields;
    spec_list specs;
    float viewpoint[5] = {0, 0, 1.0f, 0, 0};  // dx, dy, dz (fractions), xy, yz (radians)
    uint32_t display_modes[display_mask_count] = {0xFFFFFFFFu, 0x1u, 0xFFFFFFFFu,
                                                  ~(0x10000u | 0x20000u | 0x40000u), 0};
    std::optional<std::string> bg_image_name;  // as given
    std::string bg_image_path;                 // absolute path of the entry found
    int32_t bg_x0 = 0;
    int32_t bg_y0 = 0;
    int32_t bg_width = -1;
    int32_t bg_height = -1;
    std::vector<free_text> free_texts;
    std::vector<free_polygon> free_polygons;
    owned_image image;  // built on request (structure_pictures.cpp), never by a setting
};

// ---- The structure and its sources -----------------------------------------

// The structure at path (usage 500). 0; the lookup's code (-104, -118, ...).
int find_graphic_structure(root_handle root, const char *path, graphic_structure **out);
// The list of the structure's creation directory. 0; the lookup's code
// (-132 when the directory is gone).
int structure_directory(const graphic_structure &g, name_entry **list);

// The delete function of usage-500 entries.
int free_graphic_structure(void *record);

// Bind a map, a data frame or vectors (declared with create_graphic_structure
// in graphics_services.h: init_vector_graphic).
int init_som_graphic(root_handle root, const char *path, const char *map_name);
int init_data_graphic(root_handle root, const char *path, const char *frame_name);

// Copies of the source names.
int get_som_source(root_handle root, const char *path, std::string &out);
int get_data_source(root_handle root, const char *path, std::string &out);
int get_cldata_source(root_handle root, const char *path, std::string &out);
// The entry must exist (find_entry's code) and be a frame or of usage 100 (-505).
int set_data_source(root_handle root, const char *path, const char *frame_name);
// Stored without a lookup.
int set_cldata_source(root_handle root, const char *path, const char *cldata_name);

// ---- Subgraphs ---------------------------------------------------------------

void init_subgraph(subgraph &s);
// Frees what the subgraph owns; the record stays.
void free_subgraph(subgraph &s);
// Removes one subgraph; an index outside the array changes nothing. 0.
int remove_subgraph(root_handle root, const char *path, int index);
// id and index of one subgraph := value, then the kinds "all" are rebuilt and
// the update runs. 0 whatever the update answers; -1 outside the array.
int set_subgraph_index(root_handle root, const char *path, int subgraph_index, int value);

// ---- Drawables, link sets, free items ----------------------------------------

// The drawable of that name, appended when there is none. 0; -2.
int find_or_add_drawable(drawable_list &list, const char *name, drawable **out);
// 0 and the first drawable of that name; -1 (*out null) when none.
int find_drawable(const drawable_list &list, const char *name, drawable **out);
// Removes the first drawable of that name. 0; -1 when none.
int remove_drawable(drawable_list &list, const char *name);
// Empties values and labels; name, colour, order and marker fields stay.
void clear_drawable(drawable &d);
// Grows the table so the cell exists (new cells 0) and stores the value.
// 0; -1 for a row or column below 0 (nothing stored); -2.
int set_drawable_value(drawable &d, int row, int column, float value);
// Label entry := a copy of the text (null: no label); the label list grows
// to the entry when needed, the entries between holding no label. 0; -1 for
// an entry below 0; -2.
int set_drawable_label(drawable &d, int entry, const char *text);
// order of the drawable of that name (if any) := order, then the list is
// sorted by order, equal orders keeping their places.
void set_drawable_order(drawable_list &list, const char *name, int order);

// A new empty link set named name in out. 0; -2.
int new_link_set(const char *name, std::optional<link_set> &out);
void clear_link_set(link_set &links);

// 0; -2.
int add_free_text(graphic_structure &g, float x, float y, float z, int fg, int bg, const char *text);
void clear_free_texts(graphic_structure &g);
// A polygon of one point per record of a data frame of exactly three float
// fields (x, y, z). 0 (nothing added when the first field is empty); -3
// for another frame shape; -203 when the fields differ in length; lookup
// codes; -2.
int add_free_polygon(root_handle root, graphic_structure &g, const char *name,
                     const char *frame_name, int fg, int bg);
// Removes the polygons of that name, keeping the others in order; an empty
// or null name removes them all.
void remove_free_polygons(graphic_structure &g, const char *name);

}  // namespace ril
