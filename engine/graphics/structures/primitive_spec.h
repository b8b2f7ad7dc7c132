// Primitive specifications: one graphics setting of a graphic structure, kept
// in the structure's list in the order the settings were first made. Setters
// merge a spec and flag it for a rebuild, removers flag specs for deletion,
// and the update cycle (update_cycle.h) builds and deletes what is flagged.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ril {

// Type codes: which kind of primitive a spec makes.
enum primitive_type : int32_t {
    PRIM_ANY = -1,  // in patterns: every type
    PRIM_AXIS = 0,
    PRIM_LAYER = 1,
    PRIM_TOPO = 2,
    PRIM_DATPLC = 4,
    PRIM_TRAJ = 5,
    PRIM_CNTR = 6,
    PRIM_NCONN = 7,
    PRIM_SONS = 8,
    PRIM_SAXIS = 9,
    PRIM_NPLC = 10,
    PRIM_NSIZE = 11,
    PRIM_UMAT = 13,
    PRIM_NSHAPE = 14,
    PRIM_NGRAY = 15,
    PRIM_NDIAM = 16,
    PRIM_NCOLOR = 17,
    PRIM_NVSBL = 18,
    PRIM_BAR = 30,
    PRIM_RLAB = 31,
    PRIM_FVAL = 32,
    PRIM_RECLAB = 35,
    PRIM_RNGPLT = 36,
    PRIM_LDGR = 37,
    PRIM_LDGRC = 38,
    PRIM_LDGRV = 39,
    PRIM_GCOLOR = 40,
    PRIM_LDGRCLD = 41,
    PRIM_HST = 50,
    PRIM_NDATPLC = 51,
    PRIM_VECFLD = 52,
    PRIM_PMAT = 53,
    PRIM_FUNC1 = 150,
    PRIM_FREEPOLYGON = 200,
    PRIM_FREETEXT = 201,
};

// Bits of primitive_spec::flags.
constexpr int32_t SPEC_REBUILD = 1;
constexpr int32_t SPEC_DELETE = 2;

// Scaling codes of scaled primitives.
constexpr int32_t SCALING_SOM = 0;
constexpr int32_t SCALING_SOM2 = 1;
constexpr int32_t SCALING_DATA = 2;
constexpr int32_t SCALING_VEC = 3;
constexpr int32_t SCALING_ABS = 4;

struct point3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct scale_pair {
    float min = 0;
    float max = 0;
};

// One setting. The key within a list is (type, name, index). Which setting
// stores what in the generic fields is told at its setter (graphic_settings.h).
struct primitive_spec {
    int32_t type = PRIM_ANY;
    std::string name;
    int32_t index = -1;
    std::string field;     // first text: source field, frame or class data; nshape's word
    std::string min_text;  // minimum source of the scaling; nconn's graphic frame
    std::string max_text;  // maximum source of the scaling
    float min = 0;
    float max = 0;
    int32_t number = -1;
    int32_t scaling = -1;
    std::string text;              // expression, name list, class data or label text; "" = none
    std::optional<point3> extra;   // a free text's position, owned by the spec
    int32_t fg = -1;
    int32_t bg = -1;
    int32_t option = 0;
    // Computed scale per slot (map layer). Only the first scale_count entries
    // count; entries behind them stay and are reused when the table grows.
    int32_t scale_count = 0;
    std::vector<scale_pair> scales;
    int32_t flags = 0;  // SPEC_REBUILD, SPEC_DELETE
    float size = 0.005f;
    uint8_t shape = 0;
    uint8_t marker = '?';
};

// The list of a structure. Specs live at stable addresses.
using spec_list = std::vector<std::unique_ptr<primitive_spec>>;

// Sets every field to its initial value.
void init_primitive_spec(primitive_spec &spec);

// Replaces the spec with the source's key in place (its list position, scales
// and scale count stay) or appends a new one; the result has flags
// SPEC_REBUILD. 0; -2, the list unchanged.
int merge_primitive_spec(const primitive_spec &source, spec_list &list);

// Patterns: type -1, name "*" and index -1 match anything.
bool spec_matches(const primitive_spec &spec, int type, const char *name, int index);

// The first spec matching the pattern, searching behind the spec whose key
// equals after's (from the start without after). 0 and *out; -1 (*out null)
// when nothing matches or no spec has after's key.
int find_primitive_spec(int type, const char *name, int index, const spec_list &list,
                        const primitive_spec *after, primitive_spec **out);
// Takes the spec out of the list and frees it. 0; -1 when it is not in the list.
int unlink_primitive_spec(const primitive_spec *spec, spec_list &list);
// Sets SPEC_REBUILD on every spec matching the pattern.
void flag_primitive_specs_for_rebuild(int type, const char *name, int index, spec_list &list);
// Sets flags to SPEC_DELETE on every spec of the pattern's type whose name is
// equal (or the pattern's is "*") and whose index is equal (or the pattern's
// is -1). A pending rebuild is dropped.
void flag_primitive_specs_for_deletion(const primitive_spec &pattern, spec_list &list);

// Stores (min, max) at a slot; the scale count becomes slot + 1. New entries
// are (0, 0). 0; -1 for a slot below 0 (nothing stored); -2.
int set_primitive_scale(primitive_spec &spec, int slot, float min, float max);
// 0 and the pair; -1 for a slot outside 0 .. scale_count - 1.
int get_primitive_scale(const primitive_spec &spec, int slot, float *min, float *max);

// Orders the specs matching the pattern that are not flagged for deletion by
// number (stable, within the list places they hold) and numbers them 0, 1, 2, ...
void renumber_positions(int type, const char *name, int index, spec_list &list);
// Shifts the numbers of the specs of a type (name pattern as above) so that
// the spec named moving_name can take `position`; renumber_positions closes
// the gaps afterwards. A name that has no spec yet ends up behind the others.
void make_room_for_position(int type, const char *name, const char *moving_name, int position,
                            spec_list &list);

}  // namespace ril
