// The alignment words: timewarp, timewarp2 and timewarpcorrelation.
#include "image/series/time_warp_words.h"

#include <string>

#include "image/core/analysis_entries.h"
#include "image/series/time_warp.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// An empty field is not refused here, unlike in read_warp_series. Both outputs are written even
// when the look-up fails, so callers test the returned code before using them.
int read_int_field(root_handle root, const std::string &path, const int32_t **values, int32_t *count)
{
    int type = TYPE_INT, usage = USAGE_FIELD, n = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path.c_str(), &type, &usage, &n, &data);
    *values = static_cast<const int32_t *>(data);
    *count = n;
    return rc;
}

// Indexes count from 0: for length 5, 0 to 4 pass and 5 fails. An empty list passes.
bool inside(const int32_t *values, int32_t count, int32_t length)
{
    for (int32_t i = 0; i < count; i++)
        if (values[i] < 0 || values[i] >= length)
            return false;
    return true;
}

// The frames asked for: pairs, move codes and statistics, in that order.
int write_path(root_handle root, const command_args &a, const warp_path &path)
{
    // read_path adds one entry to a, b and moves for each move, so this one count fits all three
    // fields.
    const size_t moves = path.moves.size();
    int rc = 0;
    if (const char *pairs = a.text("-pairs")) {
        // The frame is created before its fields go in, and the chain stops at the first nonzero
        // code, which rc then holds for the return.
        if ((rc = create_data_frame(root, pairs)) != 0 || (rc = insert_int_field(root, pairs, "a", path.a.data(), moves)) != 0 ||
            (rc = insert_int_field(root, pairs, "b", path.b.data(), moves)) != 0)
            return rc;
    }
    if (const char *operations = a.text("-operations")) {
        if ((rc = create_data_frame(root, operations)) != 0 ||
            (rc = insert_int_field(root, operations, "operand", path.moves.data(), moves)) != 0)
            return rc;
    }
    if (const char *stat = a.text("-stat")) {
        if ((rc = create_data_frame(root, stat)) != 0 || (rc = insert_int_field(root, stat, "step", &path.steps, 1)) != 0 ||
            (rc = insert_int_field(root, stat, "insert", &path.inserts, 1)) != 0 ||
            (rc = insert_int_field(root, stat, "delete", &path.deletes, 1)) != 0 ||
            (rc = insert_float_field(root, stat, "len", &path.length, 1)) != 0)
            return rc;
    }
    return 0;
}

// One curve of timewarp2: x and y of one length.
int read_curve(root_handle root, const char *x_path, const char *y_path, warp_points &points)
{
    warp_series x, y;
    int rc = read_warp_series(root, x_path, x);
    if (rc == 0)
        rc = read_warp_series(root, y_path, y);
    if (rc != 0)
        return rc;
    // curve_points reads both arrays up to the count of y, so a shorter x would be read past its
    // end.
    if (x.count != y.count)
        return ERR_LENGTH_MISMATCH;
    curve_points(x.values, y.values, y.count, points);
    return 0;
}

}  // namespace

int read_warp_series(root_handle root, const char *path, warp_series &out)
{
    int type = TYPE_FLOAT, usage = USAGE_FIELD, n = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, &n, &data);
    if (rc != 0)
        return rc;
    // A single value passes here. Callers that divide by count - 1 need at least 2 and check that
    // themselves or through series_points.
    if (n <= 0 || !data)
        return ERR_BAD_PARAMETERS;
    out.values = static_cast<const float *>(data);
    out.count = n;
    return 0;
}

// Equal lengths are settled first because one count then bounds both index scans. A frame with no
// pairs passes, and diagonal_deviation answers it with samples of 0.
int read_warp_pairs(root_handle root, const char *frame, int32_t n, int32_t m, warp_pairs &out)
{
    int32_t a_count = 0, b_count = 0;
    int rc = read_int_field(root, std::string(frame) + ".a", &out.a, &a_count);
    if (rc == 0)
        rc = read_int_field(root, std::string(frame) + ".b", &out.b, &b_count);
    if (rc != 0)
        return rc;
    // Every pair reads both fields, so a shorter "a" would be read past its end.
    if (a_count != b_count)
        return ERR_LENGTH_MISMATCH;
    out.count = b_count;
    if (!inside(out.a, out.count, n) || !inside(out.b, out.count, m))
        return ERR_INDEX_OVERFLOW;
    return 0;
}

// Both series share one value scale, so their levels stay comparable. For {0, 2, 4} against {0, 4}
// the points are (0, 0), (0.5, 0.5), (1, 1) and (0, 0), (1, 1). The path is step, insert, step
// with a = 0, 1, 2 and b = 0, 0, 1, and its length is about 0.707, the one pair that does not
// coincide.
int cmd_timewarp(const module_call &call, const command_args &a)
{
    warp_series first, second;
    int rc = read_warp_series(call.root, a.text("-fa"), first);
    if (rc == 0)
        rc = read_warp_series(call.root, a.text("-fb"), second);
    if (rc != 0)
        return rc;
    warp_points p, q;
    if ((rc = series_points(first.values, first.count, second.values, second.count, p, q)) != 0)
        return rc;
    warp_path path;
    if ((rc = align_points(p, q, path)) != 0)
        return rc;
    return write_path(call.root, a, path);
}

// The curves are aligned unscaled, so the units of x and y directly weigh the distances. No
// division by a count takes place, so curves of one point are accepted.
int cmd_timewarp2(const module_call &call, const command_args &a)
{
    warp_points p, q;
    int rc = read_curve(call.root, a.text("-a"), a.text("-fa"), p);
    if (rc == 0)
        rc = read_curve(call.root, a.text("-b"), a.text("-fb"), q);
    if (rc != 0)
        return rc;
    warp_path path;
    if ((rc = align_points(p, q, path)) != 0)
        return rc;
    return write_path(call.root, a, path);
}

// Only the lengths of the two series enter the result: they bound the pair indexes and scale them
// to 0..1. The values themselves are not used.
int cmd_timewarpcorrelation(const module_call &call, const command_args &a)
{
    warp_series first, second;
    int rc = read_warp_series(call.root, a.text("-fa"), first);
    if (rc == 0)
        rc = read_warp_series(call.root, a.text("-fb"), second);
    if (rc != 0)
        return rc;
    // The time scales divide by n - 1 and m - 1.
    if (first.count < 2 || second.count < 2)
        return ERR_BAD_PARAMETERS;
    warp_pairs pairs;
    if ((rc = read_warp_pairs(call.root, a.text("-pairs"), first.count, second.count, pairs)) != 0)
        return rc;
    // Sampling divides by points - 1, hence at least 2. With 5 points the samples lie at about 0,
    // 0.354, 0.707, 1.061 and 1.414 along the diagonal.
    const int32_t points = read_long(a.text("-points"));
    if (points < 2)
        return ERR_BAD_PARAMETERS;
    // Tested after the inputs, so a call without an output field still reports bad series, pairs
    // or point counts.
    const char *field = a.text("-cf");
    if (!field)
        return 0;
    float *samples = nullptr;
    if ((rc = new_float_vector(static_cast<uint64_t>(points), &samples)) != 0)
        return rc;
    diagonal_deviation(pairs.a, pairs.b, pairs.count, first.count, second.count, points, samples);
    return insert_field(call.root, nullptr, field, TYPE_FLOAT, USAGE_FIELD, points, samples);
}

}  // namespace ril
