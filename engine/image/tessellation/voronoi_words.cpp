// imvoronoi -d sites -dout edges [-dout2 vertices] [-t] [-p]
//           [-s -sites n -xmin -xmax -ymin -ymax]
// Sites must be finite: a NaN breaks the sort's ordering and an infinite
// one makes the bucket arithmetic meaningless.
#include "image/tessellation/voronoi_words.h"

#include <math.h>

#include <string>

#include "image/core/analysis_entries.h"
#include "image/tessellation/voronoi_sweep.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// A float field "name" of the sites frame.
int site_field(root_handle root, const char *frame, const char *name, int *count, const float **values)
{
    std::string path = std::string(frame) + "." + name;
    int type = TYPE_FLOAT;
    int usage = USAGE_FIELD;
    void *data = nullptr;
    int rc = get_entry_data(root, path.c_str(), &type, &usage, count, &data);
    *values = static_cast<const float *>(data);
    return rc;
}

// The whole text as one decimal number.
bool read_whole_number(const char *text, double *value)
{
    if (text == nullptr)
        return false;
    const char *end = nullptr;
    *value = read_double(text, &end);
    // The first test refuses text without a number, the second a number with something after it,
    // such as "1.5x".
    return end != text && *end == '\0';
}

bool read_whole_count(const char *text, int32_t *value)
{
    if (text == nullptr || *text == '\0')
        return false;
    // Digits alone pass, so a sign, a space or a decimal point is refused: "12" is a count, "+12"
    // and "1.0" are not.
    for (const char *c = text; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return false;
    const char *end = nullptr;
    *value = read_long(text, &end);
    return *end == '\0';
}

bool all_finite(const std::vector<voronoi_site> &sites)
{
    for (const voronoi_site &s : sites)
        if (!isfinite(s.x) || !isfinite(s.y))
            return false;
    return true;
}

// The -s supply: the first `-sites` records as stored, which must already
// stand in sweep order, and the bounds from the options.
int given_sites(const command_args &a, const float *x, const float *y, int32_t records,
                std::vector<voronoi_site> &sites, voronoi_bounds &bounds)
{
    int32_t count = 0;
    double b[4];
    const char *names[4] = {"-xmin", "-xmax", "-ymin", "-ymax"};
    // A count above the number of records would read past the end of x and y; 0 is accepted and
    // gives an empty sweep.
    if (!read_whole_count(a.text("-sites"), &count) || count > records)
        return ERR_BAD_PARAMETERS;
    // Tested after narrowing: 1e300 is finite as a double but infinite as the float that the sweep
    // uses.
    for (int i = 0; i < 4; ++i)
        if (!read_whole_number(a.text(names[i]), &b[i]) || !isfinite(static_cast<float>(b[i])))
            return ERR_BAD_PARAMETERS;
    bounds = {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2]),
              static_cast<float>(b[3])};
    for (int32_t i = 0; i < count; ++i)
        sites.push_back({x[i], y[i], i});
    // Records out of order are refused rather than sorted, so the caller learns that the data is
    // not as promised.
    return all_finite(sites) && sites_in_sweep_order(sites) ? 0 : ERR_BAD_PARAMETERS;
}

}  // namespace

// Collects the sites, brings them into sweep order, creates the output frames, runs the sweep and
// stores its arrays as fields. The first error code ends the command, and what was created by then
// stays.
int cmd_imvoronoi(const module_call &call, const command_args &a)
{
    const bool triangles = a.has("-t");
    // Without -t the vertices need a frame to go to, and this holds with -p as well.
    if (!triangles && a.text("-dout2") == nullptr)
        return ERR_BAD_PARAMETERS;
    const char *frame = a.text("-d");
    int nx = 0, ny = 0;
    const float *x = nullptr, *y = nullptr;
    int rc = site_field(call.root, frame, "x", &nx, &x);
    if (rc == 0)
        rc = site_field(call.root, frame, "y", &ny, &y);
    if (rc != 0)
        return rc;
    // x and y are read side by side, so a record needs both.
    if (nx != ny)
        return ERR_LENGTH_MISMATCH;

    std::vector<voronoi_site> sites;
    voronoi_bounds bounds{};
    if (a.has("-s")) {
        if ((rc = given_sites(a, x, y, nx, sites, bounds)) != 0)
            return rc;
        // The order has just been checked, so coincident sites are neighbours here. The given
        // bounds stay as they are.
        drop_coincident_sites(sites);
    } else {
        sites.reserve(static_cast<size_t>(nx));
        for (int32_t i = 0; i < nx; ++i)
            sites.push_back({x[i], y[i], i});
        // Has to come before the sort, whose comparison gives no consistent order with NaN.
        if (!all_finite(sites))
            return ERR_BAD_PARAMETERS;
        sort_sites_for_sweep(sites);
        bounds = bounds_of_sorted_sites(sites);
    }

    // The sites were copied above, so x and y are not read again once frames are being created.
    if ((rc = create_data_frame(call.root, a.text("-dout"))) != 0)
        return rc;
    if (!triangles && (rc = create_data_frame(call.root, a.text("-dout2"))) != 0)
        return rc;

    voronoi_output output = voronoi_output::voronoi_edges;
    // -p outranks -t. The result then stays empty, and the fields below are written with length 0.
    if (a.has("-p"))
        output = voronoi_output::nothing;
    else if (triangles)
        output = voronoi_output::triangle_edges;
    voronoi_result result;
    if ((rc = run_voronoi_sweep(sites, bounds, output, result)) != 0)
        return rc;

    // With -t, v1 and v2 hold record indices of sites; otherwise they hold row numbers, from 0, of
    // the vertex frame written last.
    const char *edges = a.text("-dout");
    if ((rc = insert_int_field(call.root, edges, "v1", result.v1.data(), result.v1.size())) != 0 ||
        (rc = insert_int_field(call.root, edges, "v2", result.v2.data(), result.v2.size())) != 0)
        return rc;
    if (triangles)
        return 0;
    const char *vertices = a.text("-dout2");
    if ((rc = insert_float_field(call.root, vertices, "x", result.x.data(), result.x.size())) != 0)
        return rc;
    return insert_float_field(call.root, vertices, "y", result.y.data(), result.y.size());
}

}  // namespace ril
