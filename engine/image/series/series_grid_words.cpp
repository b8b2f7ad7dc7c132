// The series and grid words: smooth, reduce, lattice and unpackpriories.
#include "image/series/series_grid_words.h"

#include <math.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/core/analysis_entries.h"
#include "image/core/integer_part.h"
#include "image/series/value_smoothing.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// "%d" and "%f" of a name: the leading number, or false when there is none.
bool leading_int(const char *text, int32_t &value)
{
    const char *end = nullptr;
    value = read_long(text, &end);
    // An end still at the start means that no number was read. Text after the number is ignored,
    // so "12abc" gives 12.
    return text && end != text;
}

bool leading_real(const char *text, double &value)
{
    const char *end = nullptr;
    value = read_double(text, &end);
    return text && end != text;
}

int read_smoothing_options(const command_args &a, smoothing_options &o)
{
    // The chain stops at the first option without a leading number and leaves the later ones
    // unread, so o may be used only when the result is 0.
    const bool read = leading_int(a.text("-s"), o.size) && leading_int(a.text("-t"), o.method) &&
                      leading_int(a.text("-K"), o.neighbours) && leading_real(a.text("-a"), o.a) &&
                      leading_real(a.text("-b"), o.b) && leading_real(a.text("-V"), o.variance) &&
                      leading_real(a.text("-W"), o.half_width);
    return read ? 0 : ERR_BAD_PARAMETERS;
}

// Finds a field of the given type and points *values at the field's own data, so writing through
// it changes the field; cmd_reduce fills its output this way. T must match type, as the cast is
// unchecked. Both outputs are set even when the look-up fails, so test the code first.
template <typename T>
int typed_field(root_handle root, const std::string &path, int type, int32_t *count, T **values)
{
    int usage = USAGE_FIELD, n = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path.c_str(), &type, &usage, &n, &data);
    *count = n;
    *values = static_cast<T *>(data);
    return rc;
}

// A data frame whose members are all int or float (-209) of one length
// (-203), checked member by member in that order.
int numeric_members(root_handle root, const char *path, data_frame &out)
{
    int rc = open_data_frame(root, path, 0, out);
    if (rc != 0)
        return rc;
    // Once this loop passes, value(member, record) can be read as a number for each member and
    // each record below out.records; cmd_reduce relies on that and checks no further.
    for (const name_entry *m : out.fields) {
        if (!is_number_kind(m->type))
            return ERR_DATA_TYPES;
        if (m->count != out.records)
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

// Product of point counts; false beyond what a field holds.
bool grid_points(int64_t &product, int32_t count)
{
    // Callers start at 1 and stop at the first false, so product is at most INT32_MAX on entry and
    // the 64-bit multiplication cannot overflow: 100000 by 100000 gives 10000000000, which is
    // refused.
    product *= count;
    return product <= INT32_MAX;
}

}  // namespace

int cmd_smooth(const module_call &call, const command_args &a)
{
    smoothing_options o;
    if (read_smoothing_options(a, o) != 0)
        return ERR_BAD_PARAMETERS;
    float *values = nullptr;
    int32_t count = 0;
    int rc = typed_field(call.root, a.text("-fin"), TYPE_FLOAT, &count, &values);
    if (rc != 0)
        return rc;
    // A variance of 0 or below would make every Gaussian weight NaN.
    if (count <= 0 || o.size < 2 || o.method < 0 || o.method > 5 || !(o.variance > 0))
        return ERR_BAD_PARAMETERS;
    // -s grid points: x, Px and fx in the frame and the estimate's doubles.
    if (!request_fits(o.size, 3 * sizeof(float) + sizeof(double)))
        return ERR_NO_MEMORY;
    smoothed_values s;
    // The estimate is complete before the frame is created, so a failure in it leaves no empty
    // frame behind.
    if ((rc = smooth_values(values, count, o, s)) != 0)
        return rc;
    const char *out = a.text("-dout");
    const size_t size = s.x.size();
    if ((rc = create_data_frame(call.root, out)) != 0 || (rc = insert_float_field(call.root, out, "x", s.x.data(), size)) != 0 ||
        (rc = insert_int_field(call.root, out, "Px", s.px.data(), size)) != 0)
        return rc;
    return insert_float_field(call.root, out, "fx", s.fx.data(), size);
}

// Projects each record of -d onto the axes in -pcin and writes one float field per axis, named
// "0", "1" and so on. Each record of -pcin is an axis: member 0 is its scale value, the others are
// the weights of the data's members in order.
int cmd_reduce(const module_call &call, const command_args &a)
{
    data_frame data, axes;
    int rc = numeric_members(call.root, a.text("-d"), data);
    if (rc == 0)
        rc = numeric_members(call.root, a.text("-pcin"), axes);
    if (rc != 0)
        return rc;
    // The extra member is the scale value: data of 3 members needs axes of 4.
    if (axes.count() != data.count() + 1)
        return ERR_BAD_PARAMETERS;
    const std::string out = a.text("-dout");
    if ((rc = create_float_frame(call.root, out.c_str(), axes.records, data.records)) != 0)
        return rc;
    for (int32_t i = 0; i < axes.records; i++) {
        float *projection = nullptr;
        int32_t length = 0;
        if ((rc = typed_field(call.root, out + "." + std::to_string(i), TYPE_FLOAT, &length,
                              &projection)) != 0)
            return rc;
        // The absolute value keeps the root defined for a negative scale value. With scale value
        // 4, weights 0.5 and 1 and a record (2, 3), the sum is 4 and the projection 2 * 4 = 8.
        const double scale = sqrt(fabs(static_cast<double>(axes.value(0, i))));
        for (int32_t r = 0; r < data.records; r++) {
            double sum = 0;
            // j + 1 steps over the scale value in member 0. The sum is kept in double and rounded
            // to float once, after scaling.
            for (int j = 0; j < data.count(); j++)
                sum += static_cast<double>(axes.value(j + 1, i)) * data.value(j, r);
            projection[r] = static_cast<float>(scale * sum);
        }
    }
    return 0;
}

// Writes the points of a regular grid of one to three axes, one field per axis. The counts are
// checked before the frame is created, so a refused grid leaves nothing behind.
int cmd_lattice(const module_call &call, const command_args &a)
{
    const int32_t dim = a.integer("-dim");
    if (dim < 1 || dim > 3)
        return ERR_BAD_PARAMETERS;
    static const char *const axis[3] = {"x", "y", "z"};
    int32_t points[3] = {1, 1, 1};
    double start[3], step[3];
    int64_t total = 1;
    for (int d = 0; d < dim; d++) {
        const std::string name = axis[d];
        points[d] = a.integer(("-" + name + "_points").c_str());
        start[d] = a.number(("-" + name + "_start").c_str());
        step[d] = a.number(("-" + name + "_step").c_str());
        // This must come before the product: counts of -2 and -3 would otherwise multiply to an
        // acceptable 6. Zero is allowed and gives empty fields.
        if (points[d] < 0)
            return ERR_BAD_PARAMETERS;
        if (!grid_points(total, points[d]))
            return ERR_NO_MEMORY;
    }
    const char *out = a.text("-dout");
    int rc = create_data_frame(call.root, out);
    if (rc != 0)
        return rc;
    const int32_t count = static_cast<int32_t>(total);
    for (int d = 0; d < dim; d++) {
        float *values = nullptr;
        if ((rc = new_float_vector(static_cast<uint64_t>(count), &values)) != 0)
            return rc;
        // x runs fastest: coordinate d advances once every `stride` points.
        int64_t stride = 1;
        for (int e = 0; e < d; e++)
            stride *= points[e];
        // With 3 x points and 2 y points the stride of y is 3, so the x index runs 0 1 2 0 1 2 and
        // the y index 0 0 0 1 1 1. Each value is computed from its index, so rounding does not
        // build up along an axis. A zero count on some axis makes count 0, and neither the
        // division nor the remainder is reached.
        for (int32_t p = 0; p < count; p++)
            values[p] = static_cast<float>(start[d] + step[d] * static_cast<double>((p / stride) % points[d]));
        if ((rc = insert_field(call.root, out, axis[d], TYPE_FLOAT, USAGE_FIELD, count, values)) != 0)
            return rc;
    }
    return 0;
}

int cmd_unpackpriories(const module_call &call, const command_args &a)
{
    const std::string in = a.text("-d");
    int32_t *x = nullptr, *y = nullptr;
    float *img = nullptr;
    int32_t nx = 0, ny = 0, n = 0;
    int rc = typed_field(call.root, in + ".x", TYPE_INT, &nx, &x);
    if (rc == 0)
        rc = typed_field(call.root, in + ".y", TYPE_INT, &ny, &y);
    if (rc == 0)
        rc = typed_field(call.root, in + ".img", TYPE_FLOAT, &n, &img);
    if (rc != 0)
        return rc;
    if (nx != n || ny != n)
        return ERR_LENGTH_MISMATCH;
    // All values are checked before any is summed, so the total below only grows and the copying
    // loop fills exactly that many records.
    for (int32_t i = 0; i < n; i++)
        if (integer_part(img[i]) < 0)
            return ERR_BAD_PARAMETERS;
    int64_t total = 0;
    for (int32_t i = 0; i < n; i++) {
        const int64_t c = integer_part(img[i]);
        // Comparing with the room left, rather than adding first, keeps total within INT32_MAX
        // however large c is.
        if (c > INT32_MAX - total)  // more points than a field holds
            return ERR_NO_MEMORY;
        total += c;
    }
    const char *out = a.text("-dout");
    if ((rc = create_data_frame(call.root, out)) != 0)
        return rc;
    void *xs = nullptr, *ys = nullptr;
    const int32_t count = static_cast<int32_t>(total);
    if ((rc = alloc_typed_vector(TYPE_INT, count, &xs)) != 0 || (rc = alloc_typed_vector(TYPE_INT, count, &ys)) != 0)
        return rc;
    int32_t *ox = static_cast<int32_t *>(xs), *oy = static_cast<int32_t *>(ys);
    // The output position runs on across the input records, so copies of one point are adjacent
    // and the input order is kept.
    int32_t at = 0;
    for (int32_t i = 0; i < n; i++)
        for (int64_t c = integer_part(img[i]); c > 0; c--, at++) {
            ox[at] = x[i];
            oy[at] = y[i];
        }
    if ((rc = insert_field(call.root, out, "x", TYPE_INT, USAGE_FIELD, count, ox)) != 0)
        return rc;
    return insert_field(call.root, out, "y", TYPE_INT, USAGE_FIELD, count, oy);
}

}  // namespace ril
