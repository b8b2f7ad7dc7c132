// Series and row statistics: cumulative sums (calcsumfunc), row minimum,
// maximum, average and sum (rowstat), the share of greater values (calcsr),
// finite-difference slopes (grad1d) and the timing frame (times).
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "kernel/namespace/frames.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {

int cmd_calcsumfunc(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *f = args.text("-f");
    const char *fout = args.text("-fout");
    const char *n = args.text("-n");
    name_entry *field = nullptr;
    int code = md_lookup_field(root, f, TYPE_ANY, &field);
    if (code)
        return code;
    md_vector out;
    code = out.alloc(TYPE_FLOAT, field->count);
    if (code)
        return code;
    float *sums = out.floats();
    // In double: a float running sum drifts by a rounding of the sum at
    // every record, and each value here is the exact sum rounded once; the
    // division too, so that sums beyond the float range still divide by a
    // total beyond it.
    double divisor = 1.0;
    if (n) {
        divisor = md_number(n);
        // A divisor of 0 means the total, so that the series ends at 1; a
        // total of 0 leaves the sums as they are.
        if (fabs(divisor) < 1e-10) {
            divisor = 0.0;
            for (int k = 0; k < field->count; k++)
                divisor += item_double(field, k);
        }
        if (divisor == 0.0)
            divisor = 1.0;
    }
    double sum = 0.0;
    for (int k = 0; k < field->count; k++) {
        sum += item_double(field, k);
        sums[k] = static_cast<float>(sum / divisor);
    }
    return md_insert_field(root, nullptr, fout, out);
}

int cmd_rowstat(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *fout = args.text("-fout");
    const char *statfunc = args.text("-statfunc");
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    if (in.count() == 0 || in.records == 0)
        return 0;
    int32_t statistic = md_integer(statfunc);
    if (statistic < 0 || statistic > 3)
        return ERR_BAD_PARAMETERS;
    md_vector out;
    code = out.alloc(TYPE_FLOAT, in.records);
    if (code)
        return code;
    float *row = out.floats();
    float start = statistic == 0 ? 1e20f : statistic == 1 ? -1e20f : 0.0f;
    std::fill(row, row + in.records, start);
    // Field by field over all records: each record still sees its fields in
    // member order, and the fields are read sequentially. A minimum or
    // maximum starts from the record's first number field (a NaN gives way
    // to the next value): the start bound stands only for a frame without
    // one.
    bool first = true;
    for (int f = 0; f < in.count(); f++) {
        const name_entry *field = in.fields[f];
        if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
            continue;
        for (int k = 0; k < in.records; k++) {
            float v = item_float(field, k);
            if (statistic == 0) {
                if (first || row[k] != row[k] || row[k] > v)
                    row[k] = v;
            } else if (statistic == 1) {
                if (first || row[k] != row[k] || row[k] < v)
                    row[k] = v;
            } else {
                row[k] += v;
            }
        }
        first = false;
    }
    if (statistic == 2)
        for (int k = 0; k < in.records; k++)
            row[k] /= static_cast<float>(in.count());
    return md_insert_field(root, nullptr, fout, out);
}

namespace {

// A key whose unsigned order is the order of the float (-0.0 taken as 0.0).
inline uint32_t ordered_bits(float value)
{
    if (value == 0.0f)
        value = 0.0f;
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

}  // namespace

int cmd_calcsr(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *f = args.text("-f");
    const char *fout = args.text("-fout");
    name_entry *field = nullptr;
    int code = md_lookup_field(root, f, TYPE_FLOAT, &field);
    if (code)
        return code;
    const float *values = static_cast<const float *>(field->data);
    int n = field->count;
    // Sorted once, the values greater than a run of equal values are those
    // after the run: O(n log n) instead of comparing every pair. A NaN is
    // never greater than anything and has no greater values.
    std::vector<uint64_t> keys;
    keys.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; k++)
        if (!isnan(values[k]))
            keys.push_back(static_cast<uint64_t>(ordered_bits(values[k])) << 32 | static_cast<uint32_t>(k));
    std::sort(keys.begin(), keys.end());
    md_vector out;
    code = out.alloc(TYPE_FLOAT, n);
    if (code)
        return code;
    float *shares = out.floats();
    size_t run_start = 0;
    while (run_start < keys.size()) {
        size_t run_end = run_start + 1;
        while (run_end < keys.size() && keys[run_end] >> 32 == keys[run_start] >> 32)
            run_end++;
        float share = static_cast<float>(keys.size() - run_end) / static_cast<float>(n);
        for (size_t m = run_start; m < run_end; m++)
            shares[static_cast<uint32_t>(keys[m])] = share;
        run_start = run_end;
    }
    return md_insert_field(root, nullptr, fout, out);
}

int cmd_grad1d(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *fx = args.text("-fx");
    const char *fy = args.text("-fy");
    const char *fout = args.text("-fout");
    name_entry *xs = nullptr;
    name_entry *ys = nullptr;
    int code = md_lookup_field(root, fx, TYPE_FLOAT, &xs);
    if (code)
        return code;
    code = md_lookup_field(root, fy, TYPE_FLOAT, &ys);
    if (code)
        return code;
    if (xs->count != ys->count)
        return ERR_BAD_PARAMETERS;
    const float *x = static_cast<const float *>(xs->data);
    const float *y = static_cast<const float *>(ys->data);
    int n = xs->count;
    for (int i = 0; i + 1 < n; i++)
        if (x[i + 1] < x[i])
            return ERR_BAD_PARAMETERS;
    md_vector out;
    code = out.alloc(TYPE_FLOAT, n);
    if (code)
        return code;
    float *slope = out.floats();
    for (int i = 0; i + 1 < n; i++) {
        float dx = x[i + 1] - x[i];
        if (fabs(static_cast<double>(dx)) > 1e-5)
            slope[i] = (y[i + 1] - y[i]) / dx;
        else
            slope[i] = i > 0 ? slope[i - 1] : 0.0f;
    }
    if (n > 1)
        slope[n - 1] = slope[n - 2];
    return md_insert_field(root, nullptr, fout, out);
}

namespace {

// Set when the engine is loaded: times counts wall seconds from here.
const std::chrono::steady_clock::time_point engine_started = std::chrono::steady_clock::now();

float seconds_of(const timeval &t)
{
    return static_cast<float>(static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6);
}

}  // namespace

// The wall seconds since the engine started and the processor seconds the
// process has spent, in user and system mode: two calls time what ran
// between them.
int cmd_times(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *dout = args.text("-dout");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - engine_started;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const struct {
        const char *name;
        float seconds;
    } fields[] = {{"elapsed_secs", static_cast<float>(wall.count())},
                  {"user_secs", seconds_of(usage.ru_utime)},
                  {"system_secs", seconds_of(usage.ru_stime)}};
    int code = create_data_frame(root, dout);
    if (code)
        return code;
    for (const auto &f : fields) {
        md_vector value;
        code = value.alloc(TYPE_FLOAT, 1);
        if (code)
            return code;
        value.floats()[0] = f.seconds;
        code = md_insert_field(root, dout, f.name, value);
        if (code)
            return code;
    }
    return 0;
}

}  // namespace ril
