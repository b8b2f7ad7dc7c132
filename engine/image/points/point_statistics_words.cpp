// impointfieldstat and impointfieldstat3d over the fields of a point frame
// and the window of an im image or of a volume.
#include "image/points/point_statistics_words.h"

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "image/core/analysis_entries.h"
#include "image/blobs/blob_points.h"
#include "image/core/im_image.h"
#include "image/core/im_results.h"
#include "image/points/point_statistics.h"
#include "image/volumes/volume.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

const char *const statistic_flags[] = {"-r", "-K", "-L", "-g", "-Lx", "-gx", "-k", "-z"};

// The flags given; none at all selects every statistic, but -ref alone
// selects none (it only asks for reference curves).
int32_t selected_statistics(const command_args &a)
{
    const int32_t mask = feature_mask(a, statistic_flags, 8);
    if (mask == 0xffff && a.integer("-ref") != 0)
        return 0;
    return mask;
}

// A float field (usage 101) of `frame`: its data and length, or the
// look-up's code.
int read_float_member(root_handle root, const char *frame, const char *name, const float **values, int *count)
{
    int type = TYPE_FLOAT, usage = USAGE_FIELD;
    void *data = nullptr;
    const std::string path = member_path(frame, name);
    const int rc = get_entry_data(root, path.c_str(), &type, &usage, count, &data);
    if (rc == 0)
        *values = static_cast<const float *>(data);
    return rc;
}

int insert_lambda(root_handle root, const char *path, float lambda)
{
    float *values = nullptr;
    int rc = new_float_vector(1, &values);
    if (rc != 0)
        return rc;
    values[0] = lambda;
    return insert_float_vector(root, path, values, 1);
}

int add_curve(root_handle root, const char *dout, const std::string &name, const std::vector<float> &values)
{
    return insert_float_field(root, dout, name.c_str(), values.data(), values.size());
}

// A statistic's field and, with -ref, its reference curve.
int add_statistic(root_handle root, const char *dout, bool reference, const std::string &name,
                  const std::vector<float> &values, const std::vector<float> &ref)
{
    int rc = add_curve(root, dout, name, values);
    if (rc == 0 && reference)
        rc = add_curve(root, dout, "ref_" + name, ref);
    return rc;
}

// The fields of the statistics chosen, in table order.
int add_curves(root_handle root, const command_args &a, const char *dout, int32_t select,
               const point_stat_curves &c)
{
    const char *marks_name = a.text("-m");
    const bool ref = a.integer("-ref") != 0;
    int rc = 0;
    if ((select & pstat_r) && (rc = add_curve(root, dout, "r", c.r)) != 0)
        return rc;
    struct statistic {
        int32_t bit;
        const char *name;
        const std::vector<float> &values, &ref;
    } const before_k[] = {{pstat_K, "K", c.K, c.ref_K},     {pstat_L, "L", c.L, c.ref_L},
                          {pstat_g, "g", c.g, c.ref_g},     {pstat_Lx, "Lx", c.Lx, c.ref_Lx},
                          {pstat_gx, "gx", c.gx, c.ref_gx}};
    for (const statistic &st : before_k)
        if ((select & st.bit) && (rc = add_statistic(root, dout, ref, st.name, st.values, st.ref)) != 0)
            return rc;
    if (select & pstat_k) {
        if (!marks_name)
            return ERR_BAD_PARAMETERS;
        if ((rc = add_statistic(root, dout, ref, std::string("k_") + marks_name, c.k, c.ref_k)) != 0)
            return rc;
    }
    if (select & pstat_z)
        return add_statistic(root, dout, ref, "z", c.z, c.ref_z);
    return 0;
}

// What the plane and the volume word share once the window is known: the
// pattern's fields ("z" too for a volume), -fout, -dout and the curves.
int write_point_statistics(const module_call &call, const command_args &a, const stat_window &window, bool volume)
{
    const char *d = a.text("-d");
    const char *marks_name = a.text("-m");
    const int32_t select = selected_statistics(a);
    point_pattern p;
    int nx = 0, ny = 0, nz = 0, nm = 0;
    int rc = 0;
    if ((rc = read_float_member(call.root, d, "x", &p.x, &nx)) != 0 ||
        (rc = read_float_member(call.root, d, "y", &p.y, &ny)) != 0)
        return rc;
    if (volume) {
        if ((rc = read_float_member(call.root, d, "z", &p.z, &nz)) != 0)
            return rc;
    } else {
        nz = nx;
    }
    // The marks are read with the coordinates so that a shorter field is
    // refused before anything is written.
    const bool marks_needed = (select & pstat_k) != 0;
    if (marks_needed && marks_name) {
        if ((rc = read_float_member(call.root, d, marks_name, &p.marks, &nm)) != 0)
            return rc;
        if (nm != nx)
            return ERR_LENGTH_MISMATCH;
    }
    if (nx != ny || nx != nz)
        return ERR_LENGTH_MISMATCH;
    p.count = nx;

    point_stat_settings s;
    s.select = marks_needed && !marks_name ? select & ~pstat_k & ~pstat_z : select;
    s.radii = a.integer("-pnts");
    // Up to fifteen curves of one value per radius, each copied into a field.
    if (!request_fits(30.0 * s.radii, sizeof(float)))
        return ERR_NO_MEMORY;
    s.radius_step = a.real("-radd");
    s.px = a.real("-px");
    s.py = a.real("-py");
    s.pz = volume ? a.real("-pz") : 0.0f;
    s.test = a.integer("-test");
    s.mask = a.integer("-mask");
    s.asize = a.real("-asize");
    s.bsize = a.real("-bsize");
    const float size = window.width * window.height * (volume ? window.depth : 1.0f);

    const char *fout = a.text("-fout");
    if (fout && (rc = insert_lambda(call.root, fout, size != 0 ? static_cast<float>(nx) / size : 0.0f)) != 0)
        return rc;
    const char *dout = a.text("-dout");
    if (!dout)
        return 0;
    if ((rc = use_or_make_frame(call.root, dout)) != 0)
        return rc;
    return add_curves(call.root, a, dout, select, point_statistics(p, window, s));
}

}  // namespace

int cmd_impointfieldstat(const module_call &call, const command_args &a)
{
    if (a.integer("-pnts") < 0)
        return ERR_BAD_PARAMETERS;
    im_image *im = nullptr;
    const int rc = im_lookup(call.root, a.text("-i"), &im);
    if (rc != 0)
        return rc;
    const stat_window window{static_cast<float>(im->width), static_cast<float>(im->height), 0};
    return write_point_statistics(call, a, window, false);
}

int cmd_impointfieldstat3d(const module_call &call, const command_args &a)
{
    if (a.integer("-pnts") < 0)
        return ERR_BAD_PARAMETERS;
    // Only the window's size is read: the slices need not be consistent.
    im_volume volume;
    const int rc = read_volume(call.root, a.text("-i"), &volume);
    if (rc != 0)
        return rc;
    const stat_window window{static_cast<float>(volume.width), static_cast<float>(volume.height),
                             static_cast<float>(volume.depth)};
    return write_point_statistics(call, a, window, true);
}

}  // namespace ril
