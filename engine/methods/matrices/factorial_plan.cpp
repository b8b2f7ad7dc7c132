// plan: two-level factorial plans, full or fractional, as int fields of +1
// and -1.
#include <stdio.h>

#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/memory_limit.h"
#include "methods/matrices/matrix_words.h"

namespace ril {
namespace {

// Larger plans are refused before anything is made.
constexpr int max_base_factors = 30;

// The fewest base factors whose columns and pair products give `factors`
// columns.
int64_t base_factor_count(int64_t factors)
{
    int64_t b = 1;
    while (b + b * (b - 1) / 2 < factors)
        b++;
    return b;
}

// Column j of the full plan: 2^j runs of +1, then 2^j of -1, repeated.
void fill_base_column(int32_t *column, int64_t runs, int j)
{
    for (int64_t r = 0; r < runs; r++)
        column[r] = ((r >> j) & 1) ? -1 : 1;
}

void fill_product_column(int32_t *column, const int32_t *a, const int32_t *b, int64_t runs)
{
    for (int64_t r = 0; r < runs; r++)
        column[r] = a[r] * b[r];
}

}  // namespace

int plan_command(root_handle root, int32_t factors, bool full, const char *frame)
{
    const int64_t base = full ? factors : base_factor_count(factors);
    if (base < 1 || base > max_base_factors)
        return ERR_BAD_PARAMETERS;
    const int64_t runs = int64_t{1} << base;
    if (!request_fits(static_cast<double>(factors) * static_cast<double>(runs), sizeof(int32_t)))
        return ERR_NO_MEMORY;
    int rc = create_data_frame(root, frame);
    if (rc != 0)
        return rc;
    // Every column is allocated before the first is inserted: memory running
    // out leaves the frame empty.
    std::vector<int32_t *> columns(static_cast<size_t>(factors));
    for (int32_t j = 0; j < factors; j++) {
        columns[j] = static_cast<int32_t *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(runs) * sizeof(int32_t)));
        if (!columns[j])
            return ERR_NO_MEMORY;
    }
    int j = 0;
    for (; j < base; j++)
        fill_base_column(columns[j], runs, j);
    for (int first = 0; j < factors && first < base; first++)
        for (int second = first + 1; j < factors && second < base; second++, j++)
            fill_product_column(columns[j], columns[first], columns[second], runs);
    for (j = 0; j < factors; j++) {
        char name[24];
        snprintf(name, sizeof name, "field_%d", j);
        if ((rc = insert_field(root, frame, name, TYPE_INT, USAGE_FIELD, static_cast<int>(runs), columns[j])) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
