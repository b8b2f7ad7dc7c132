// One record against many, field by field.
#include "data/distances/distance_batches.h"

#include <math.h>

#include <new>

#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Records per block: the block's sums stay in the first-level cache.
constexpr int block_records = 512;

// Both floats convert to double exactly. For codes of magnitude 1 or more, neighbouring floats lie
// much further apart than 1e-10, so this amounts to equality; with a code of 0, tiny values below
// 1e-10 match too. A NaN code matches nothing.
inline bool near_code(float v, float code)
{
    return fabs(static_cast<double>(v) - static_cast<double>(code)) < 1e-10;
}

}  // namespace

// Field k of record c lands at k * count + c: with 3 records, field 1 of record 1 is value 4. The
// record numbers are not checked here, so callers must pass only numbers inside the frame. On a
// type error out is left partly filled.
int gather_columns(name_entry *const *fields, int n, const int32_t *records, int count,
                   record_columns &out)
{
    out.fields = n;
    out.count = count;
    try {
        out.values.resize(static_cast<size_t>(n) * static_cast<size_t>(count));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int k = 0; k < n; k++) {
        float *to = out.values.data() + static_cast<size_t>(k) * count;
        const name_entry *field = fields[k];
        if (field->type == TYPE_FLOAT) {
            const float *from = static_cast<const float *>(field->data);
            for (int c = 0; c < count; c++)
                to[c] = from[records ? records[c] : c];
        } else if (field->type == TYPE_INT) {
            const int32_t *from = static_cast<const int32_t *>(field->data);
            // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216. record_as_floats
            // converts in the same way, so equal integers still give a difference of 0.
            for (int c = 0; c < count; c++)
                to[c] = static_cast<float>(from[records ? records[c] : c]);
        } else {
            return ERR_TYPE_MISMATCH;
        }
    }
    return 0;
}

int record_as_floats(name_entry *const *fields, int n, int i, float *x)
{
    for (int k = 0; k < n; k++) {
        const name_entry *field = fields[k];
        if (field->type == TYPE_FLOAT)
            x[k] = static_cast<const float *>(field->data)[i];
        else if (field->type == TYPE_INT)
            x[k] = static_cast<float>(static_cast<const int32_t *>(field->data)[i]);
        else
            return ERR_TYPE_MISMATCH;
    }
    return 0;
}

void distances_to_columns(const float *x, const record_columns &cols, float *out)
{
    // One block's sums, reused for each block: 1300 records are taken as 512, 512 and 276. For x =
    // (1, 2) and a record (4, 6) the sum is 9 + 16 = 25 and the distance 5.
    float sums[block_records];
    for (int first = 0; first < cols.count; first += block_records) {
        int m = cols.count - first < block_records ? cols.count - first : block_records;
        for (int c = 0; c < m; c++)
            sums[c] = 0.0f;
        for (int k = 0; k < cols.fields; k++) {
            const float xk = x[k];
            const float *y = cols.field(k) + first;
            for (int c = 0; c < m; c++) {
                float d = xk - y[c];
                sums[c] += d * d;
            }
        }
        for (int c = 0; c < m; c++)
            out[first + c] = sqrtf(sums[c]);
    }
}

void missing_distances_to_columns(const float *x, const record_columns &cols, float code,
                                  float *out)
{
    int n = cols.fields;
    int skipped = 0;
    // Depends on x alone, so one count serves all records of cols.
    for (int k = 0; k < n; k++) {
        if (near_code(x[k], code))
            skipped++;
    }
    const float scale_n = static_cast<float>(n);
    const float present = static_cast<float>(n - skipped);

    float sums[block_records];
    bool unusable[block_records];
    for (int first = 0; first < cols.count; first += block_records) {
        int m = cols.count - first < block_records ? cols.count - first : block_records;
        for (int c = 0; c < m; c++) {
            sums[c] = 0.0f;
            unusable[c] = false;
        }
        for (int k = 0; k < n; k++) {
            const float xk = x[k];
            const float *y = cols.field(k) + first;
            // A field that x misses adds nothing to the sums; it only marks the records that miss
            // it as well, and a mark stays set for the remaining fields.
            if (near_code(xk, code)) {
                for (int c = 0; c < m; c++)
                    unusable[c] |= near_code(y[c], code);
                continue;
            }
            for (int c = 0; c < m; c++) {
                float d = xk - y[c];
                sums[c] += d * d;
            }
        }
        for (int c = 0; c < m; c++) {
            // The mark is tested first, so a record sharing a missing field gets -1 even when x
            // misses everything. The second test keeps present = 0 out of the division. No square
            // root is taken: with 4 fields, 1 of them skipped, and a sum of 6 the result is 6 * 4
            // / 3 = 8.
            if (unusable[c])
                out[first + c] = -1.0f;
            else if (skipped == n)
                out[first + c] = machine_max;
            else
                out[first + c] = sums[c] * scale_n / present;
        }
    }
}

}  // namespace ril
