// Making fuzzy structures and adding sets to them.
#include <string>
#include <utility>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/statistics/field_stats.h"
#include "data/fuzzy_sets/fuzzy_sets.h"
#include "data/frames/work_entry.h"
#include "fuzzy/fuzzy_structure.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/structures/primitive_spec.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Where the extremes of the -f field are gathered for a moment.
constexpr const char *extremes_frame = "/_fz_mm";
constexpr int axis_steps = 10;

// S.ranges with one item each: min 0, max 1.
int make_unit_range(root_handle root, const std::string &ranges)
{
    int rc = insert_zeroed_field(root, ranges.c_str(), "min", TYPE_FLOAT, 1);
    if (rc == 0)
        rc = insert_zeroed_field(root, ranges.c_str(), "max", TYPE_FLOAT, 1);
    if (rc == 0)
        rc = set_float_item(root, (ranges + ".max").c_str(), 0, 1.0f);
    return rc;
}

// S.grp: a vector structure of one subgraph, its sub-axis along x from 0 to 1.
int make_fuzzy_graphic(root_handle root, const std::string &grp, int *subgraph)
{
    int rc = create_graphic_structure(root, grp.c_str());
    if (rc == 0)
        rc = init_vector_graphic(root, grp.c_str(), nullptr);
    if (rc == 0)
        rc = add_subgraph(root, grp.c_str(), subgraph);
    if (rc != 0)
        return rc;
    // Its result does not matter: the structure draws without the axis.
    set_saxis_spec(root, grp.c_str(), *subgraph, "x", SCALING_ABS, nullptr, "0.0", "1.0", axis_steps);
    return update_graphic(root, grp.c_str());
}

// S.ranges := the minimum and maximum of the field. The field is linked into
// a work frame instead of being named on a nested command line, so its name
// is never read again as command text.
int range_from_field(root_handle root, const std::string &ranges, const char *field)
{
    remove_entry_with_references(root, ranges.c_str());  // nothing there is fine
    work_entry extremes(root, extremes_frame);
    // Made first: a field that cannot be linked (a frame) leaves it empty,
    // and an empty frame gathers no range.
    create_data_frame(root, extremes_frame);
    link_members_into_frame(root, extremes_frame, field, USAGE_FIELD);  // as "select -f" does
    extremes.made();
    int rc = field_statistic(root, extremes_frame, "min", ranges.c_str(), "min", nullptr, nullptr);
    if (rc == 0)
        rc = field_statistic(root, extremes_frame, "max", ranges.c_str(), "max", nullptr, nullptr);
    return rc;
}

}  // namespace

int read_fuzzy_sets(root_handle root, const char *name, std::vector<name_entry *> &sets)
{
    const std::string path = std::string(name) + ".sets";
    data_frame frame;
    int rc = read_frame_members(root, path.c_str(), USAGE_VDATA, frame);
    if (rc != 0)
        return rc;
    sets = std::move(frame.fields);
    return 0;
}

namespace {

// The -f field of mkfz: an int or float field, checked before anything is
// made.
int check_range_field(root_handle root, const char *field)
{
    int type = TYPE_ANY, usage = USAGE_FIELD;
    int rc = get_entry_data(root, field, &type, &usage, nullptr, nullptr);
    if (rc != 0)
        return rc;
    if (type != TYPE_INT && type != TYPE_FLOAT) {
        note_error_detail(ERR_DATA_TYPES, std::string(field) + " is a string field: mkfz -f takes the range of an int or float field");
        return ERR_DATA_TYPES;
    }
    return 0;
}

}  // namespace

int fuzzy_create(root_handle root, const char *name, const char *field)
{
    if (field) {
        const int rc = check_range_field(root, field);
        if (rc != 0)
            return rc;
    }
    if (find_entry(root, name, nullptr) == 0)
        return 0;
    const std::string base(name);
    const std::string sets = base + ".sets", ranges = base + ".ranges", grp = base + ".grp";
    int rc = create_frame_path(root, name, USAGE_VDATA);
    if (rc == 0)
        rc = create_frame_path(root, sets.c_str(), USAGE_VDATA);
    if (rc == 0)
        rc = create_frame_path(root, ranges.c_str(), USAGE_DATA);
    if (rc == 0)
        rc = make_unit_range(root, ranges);
    if (rc != 0)
        return rc;

    int subgraph = 0;  // the structure's first subgraph when it was there already
    if (find_entry(root, grp.c_str(), nullptr) != 0) {
        rc = make_fuzzy_graphic(root, grp, &subgraph);
        if (rc != 0)
            return rc;
    }
    if (!field)
        return 0;

    rc = range_from_field(root, ranges, field);
    if (rc != 0)
        return rc;
    const std::string min_name = ranges + ".min", max_name = ranges + ".max";
    set_saxis_spec(root, grp.c_str(), subgraph, "x", SCALING_DATA, nullptr, min_name.c_str(),
                   max_name.c_str(), axis_steps);
    return update_graphic(root, grp.c_str());
}

int add_fuzzy_set(root_handle root, const char *name, const char *set, int type)
{
    std::vector<name_entry *> sets;
    int rc = read_fuzzy_sets(root, name, sets);
    if (rc != 0)
        return rc;
    // Zero-filled, so a set that no word placed yet reads as all points 0.
    void *data = nullptr;
    rc = alloc_typed_vector(TYPE_FLOAT, type + 1, &data);
    if (rc != 0)
        return rc;
    static_cast<float *>(data)[0] = static_cast<float>(type);
    const std::string frame = std::string(name) + ".sets";
    rc = insert_field(root, frame.c_str(), set, TYPE_FLOAT, USAGE_FIELD, type + 1, data);
    if (rc != 0)
        scratch_free_all(&command_scratch, data);
    return rc;
}

}  // namespace ril
