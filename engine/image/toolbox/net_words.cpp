// imnetangleslenghts -v vertices -e edges
// imbuildnet -v vertices -e edges -dout segments -w width -h height
// Both read the four fields together: fields of one frame of different
// lengths would be read past the shorter one's end.
#include "image/toolbox/net_words.h"

#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/core/analysis_entries.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

struct net {
    const float *x = nullptr;
    const float *y = nullptr;
    int vertices = 0;
    const int32_t *v1 = nullptr;
    const int32_t *v2 = nullptr;
    int edges = 0;
};

int net_field(root_handle root, const char *frame, const char *name, int type, int *count, const void **values)
{
    std::string path = std::string(frame) + "." + name;
    int usage = USAGE_FIELD;
    void *data = nullptr;
    int rc = get_entry_data(root, path.c_str(), &type, &usage, count, &data);
    *values = data;
    return rc;
}

int read_net(root_handle root, const char *vertex_frame, const char *edge_frame, net &n)
{
    int ny = 0, n2 = 0;
    const void *x = nullptr, *y = nullptr, *v1 = nullptr, *v2 = nullptr;
    int rc = net_field(root, vertex_frame, "x", TYPE_FLOAT, &n.vertices, &x);
    if (rc == 0)
        rc = net_field(root, vertex_frame, "y", TYPE_FLOAT, &ny, &y);
    if (rc == 0)
        rc = net_field(root, edge_frame, "v1", TYPE_INT, &n.edges, &v1);
    if (rc == 0)
        rc = net_field(root, edge_frame, "v2", TYPE_INT, &n2, &v2);
    if (rc != 0)
        return rc;
    if (ny != n.vertices || n2 != n.edges)
        return ERR_LENGTH_MISMATCH;
    n.x = static_cast<const float *>(x);
    n.y = static_cast<const float *>(y);
    n.v1 = static_cast<const int32_t *>(v1);
    n.v2 = static_cast<const int32_t *>(v2);
    for (int i = 0; i < n.edges; ++i)
        if (n.v1[i] < 0 || n.v1[i] >= n.vertices || n.v2[i] < 0 || n.v2[i] >= n.vertices)
            return ERR_CORRUPTED_FILE;
    return 0;
}

bool inside_unit_square(net_point p) { return p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f; }

// A width or height: the text must begin with a decimal number above 0.
bool read_extent(const char *text, float *value)
{
    const char *end = nullptr;
    double v = read_double(text, &end);
    if (end == text || !(v > 0.0) || !isfinite(static_cast<float>(v)))
        return false;
    *value = static_cast<float>(v);
    return true;
}

// How far outside the square rounding can leave a moved end: the moves
// divide differences of the ends' coordinates, so their error grows with
// the coordinates' size.
float rounding_slack(net_point p, net_point q)
{
    float largest = std::max({1.0f, fabsf(p.x), fabsf(p.y), fabsf(q.x), fabsf(q.y)});
    return 1.0e-4f * largest;
}

bool near_unit_square(net_point p, float slack)
{
    return p.x >= -slack && p.x <= 1.0f + slack && p.y >= -slack && p.y <= 1.0f + slack;
}

}  // namespace

bool clip_to_unit_square(net_point p, net_point &q)
{
    const float slack = rounding_slack(p, q);
    for (int move = 0; move < 2 && !inside_unit_square(q); ++move) {
        if (q.y < 0.0f)
            q = {p.x + (0.0f - p.y) * (q.x - p.x) / (q.y - p.y), 0.0f};
        else if (q.y > 1.0f)
            q = {p.x + (1.0f - p.y) * (q.x - p.x) / (q.y - p.y), 1.0f};
        else if (q.x < 0.0f)
            q = {0.0f, p.y + (0.0f - p.x) * (q.y - p.y) / (q.x - p.x)};
        else if (q.x > 1.0f)
            q = {1.0f, p.y + (1.0f - p.x) * (q.y - p.y) / (q.x - p.x)};
        else
            break;  // NaN: no side is violated, yet it is not inside
    }
    if (inside_unit_square(q))
        return true;
    // The moves put it on a side; rounding must not leave the whole edge unclipped.
    if (!near_unit_square(q, slack))
        return false;
    q = {std::clamp(q.x, 0.0f, 1.0f), std::clamp(q.y, 0.0f, 1.0f)};
    return true;
}

int cmd_imnetangleslenghts(const module_call &call, const command_args &a)
{
    net n;
    int rc = read_net(call.root, a.text("-v"), a.text("-e"), n);
    if (rc != 0)
        return rc;
    const size_t count = static_cast<size_t>(n.edges);
    std::vector<float> angles(count), lengths(count);
    for (size_t i = 0; i < count; ++i) {
        float dx = n.x[n.v2[i]] - n.x[n.v1[i]];
        float dy = n.y[n.v2[i]] - n.y[n.v1[i]];
        angles[i] = atan2f(dy, dx);
        lengths[i] = sqrtf(dx * dx + dy * dy);
    }
    const char *edges = a.text("-e");
    if ((rc = insert_float_field(call.root, edges, "angles", angles.data(), count)) != 0)
        return rc;
    return insert_float_field(call.root, edges, "lenghts", lengths.data(), count);
}

int cmd_imbuildnet(const module_call &call, const command_args &a)
{
    float width = 0.0f, height = 0.0f;
    if (!read_extent(a.text("-w"), &width) || !read_extent(a.text("-h"), &height))
        return ERR_BAD_PARAMETERS;
    net n;
    int rc = read_net(call.root, a.text("-v"), a.text("-e"), n);
    if (rc != 0)
        return rc;
    const size_t count = static_cast<size_t>(n.edges);
    std::vector<float> x1(count), y1(count), x2(count), y2(count), zero(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        net_point p{n.x[n.v1[i]] / width, 1.0f - n.y[n.v1[i]] / height};
        net_point q{n.x[n.v2[i]] / width, 1.0f - n.y[n.v2[i]] / height};
        net_point cp = p, cq = q;
        // A line that misses the square keeps its edge unclipped, so record i stays edge i.
        if (clip_to_unit_square(cp, cq) && clip_to_unit_square(cq, cp)) {
            p = cp;
            q = cq;
        }
        x1[i] = p.x;
        y1[i] = p.y;
        x2[i] = q.x;
        y2[i] = q.y;
    }
    const char *frame = a.text("-dout");
    if ((rc = create_data_frame(call.root, frame)) != 0)
        return rc;
    const struct {
        const char *name;
        const std::vector<float> &values;
    } fields[] = {{"x1", x1}, {"y1", y1}, {"z1", zero}, {"x2", x2}, {"y2", y2}, {"z2", zero}};
    for (const auto &f : fields)
        if ((rc = insert_float_field(call.root, frame, f.name, f.values.data(), count)) != 0)
            return rc;
    return 0;
}

}  // namespace ril
