// Record distances and small numerics shared by the data commands, the map
// code and the missing-data commands.
#include "data/distances/record_distance.h"

#include <math.h>
#include <string.h>

#include <memory>
#include <new>

#include "data/frames/data_frame.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Item i of an int or float field as a float; false for other types.
inline bool number_of(const name_entry *field, int i, float *value)
{
    // On a false return *value is not written, so callers must test the result before using it.
    if (field->type == TYPE_FLOAT) {
        *value = static_cast<const float *>(field->data)[i];
        return true;
    }
    if (field->type == TYPE_INT) {
        *value = static_cast<float>(static_cast<const int32_t *>(field->data)[i]);
        return true;
    }
    return false;
}

inline const char *item_text(const name_entry *field, int i)
{
    const char *text = static_cast<char *const *>(field->data)[i];
    return text ? text : "";
}

// Positions where the two texts differ, the shorter one padded with NULs.
int32_t text_hamming(const char *s, const char *t)
{
    int32_t count = 0;
    // A pointer that has reached its NUL stays there while the other moves on, so neither text is
    // read past its end. "abc" against "ad" counts 2: b against d, then c against the NUL.
    while (*s || *t) {
        if (*s != *t)
            count++;
        if (*s)
            s++;
        if (*t)
            t++;
    }
    return count;
}

}  // namespace

namespace {

// The rest of record_difference from position k on, with any field types.
template <bool Absolute>
__attribute__((noinline)) int finish_differences(name_entry *const *a, int i, name_entry *const *b,
                                                 int j, int n, int k, float sum, float *out)
{
    // Continues with the sum and position handed over, so the terms are added in the same order as
    // in one single loop and the rounding is the same.
    for (; k < n; k++) {
        const name_entry *fa = a[k];
        const name_entry *fb = b[k];
        float x;
        float y;
        if (number_of(fa, i, &x) && number_of(fb, j, &y)) {
            float d = x - y;
            sum += Absolute ? fabsf(d) : d;
            continue;
        }
        bool string_a = fa->type == TYPE_STRING;
        bool string_b = fb->type == TYPE_STRING;
        // Differing texts add 1.0 whether or not Absolute is set. Two fields that are neither
        // numbers nor strings fall through and add nothing.
        if (string_a && string_b) {
            if (strcmp(item_text(fa, i), item_text(fb, j)) != 0)
                sum += 1.0f;
        } else if (string_a || string_b) {
            return ERR_TYPE_MISMATCH;
        }
    }
    *out = sum;
    return 0;
}

// record_difference, one copy per flag. The loop runs over numbers without
// any call, so the sum stays in a register; the first other field hands the
// rest to finish_differences.
template <bool Absolute>
int sum_differences(name_entry *const *a, int i, name_entry *const *b, int j, int n, float *out)
{
    float sum = 0.0f;
    for (int k = 0; k < n; k++) {
        float x;
        float y;
        // Position k has not been added yet at this point, so finish_differences starts with k
        // itself and not with k + 1.
        if (!number_of(a[k], i, &x) || !number_of(b[k], j, &y))
            return finish_differences<Absolute>(a, i, b, j, n, k, sum, out);
        float d = x - y;
        sum += Absolute ? fabsf(d) : d;
    }
    *out = sum;
    return 0;
}

}  // namespace

int record_difference(name_entry *const *a, int i, name_entry *const *b, int j, int n,
                      float *out, int absolute)
{
    *out = 0.0f;
    // The flag is tested once here, which keeps the branch out of the loop over the fields.
    if (absolute)
        return sum_differences<true>(a, i, b, j, n, out);
    return sum_differences<false>(a, i, b, j, n, out);
}

// The result is a squared distance; no root is taken. With n = 4, one position skipped and squares
// adding up to 6, it is 6 * 4 / 3 = 8, so records with gaps compare with those without.
int record_distance_missing(name_entry *const *a, int i, name_entry *const *b, int j, int n,
                            float code, float *out)
{
    float sum = 0.0f;
    int skipped = 0;
    for (int k = 0; k < n; k++) {
        const name_entry *fa = a[k];
        const name_entry *fb = b[k];
        if (fa->type != fb->type)
            return ERR_TYPE_MISMATCH;
        float x = item_float(fa, i);
        float y = item_float(fb, j);
        if (fabs(static_cast<double>(x) - static_cast<double>(code)) < 1e-10) {
            if (fabs(static_cast<double>(y) - static_cast<double>(code)) < 1e-10) {
                *out = -1.0f;  // missing in both: the records cannot be compared
                return 0;
            }
            skipped++;
            continue;
        }
        float d = x - y;
        sum += d * d;
    }
    // Keeps the division below from meeting a zero divisor. An empty field list (n = 0) ends here
    // too and gives machine_max.
    if (skipped == n)
        *out = machine_max;
    else
        *out = sum * static_cast<float>(n) / static_cast<float>(n - skipped);
    return 0;
}

int record_distance(name_entry *const *a, int i, name_entry *const *b, int j, int n, float *out)
{
    float sum = 0.0f;
    for (int k = 0; k < n; k++) {
        float x;
        float y;
        // Strings are refused here, unlike in record_difference. On this return *out is left as it
        // was.
        if (!number_of(a[k], i, &x) || !number_of(b[k], j, &y))
            return ERR_TYPE_MISMATCH;
        float d = x - y;
        sum += d * d;
    }
    *out = sqrtf(sum);
    return 0;
}

int record_hamming(name_entry *const *a, int i, name_entry *const *b, int j, int n, int32_t *out)
{
    // The bounds are formed in 32-bit floats, so the tolerance works for small values only. Near
    // 1000 neighbouring floats are about 0.00006 apart, adding 0.00001 rounds back to x, and any
    // difference counts.
    const float tolerance = 0.00001f;
    int32_t count = 0;
    for (int k = 0; k < n; k++) {
        const name_entry *fa = a[k];
        const name_entry *fb = b[k];
        if (fa->type != fb->type)
            return ERR_TYPE_MISMATCH;
        switch (fa->type) {
        case TYPE_INT:
            if (static_cast<const int32_t *>(fa->data)[i] != static_cast<const int32_t *>(fb->data)[j])
                count++;
            break;
        case TYPE_FLOAT: {
            float x = static_cast<const float *>(fa->data)[i];
            float y = static_cast<const float *>(fb->data)[j];
            if (x - tolerance > y || x + tolerance < y)
                count++;
            break;
        }
        case TYPE_STRING:
            count += text_hamming(item_text(fa, i), item_text(fb, j));
            break;
        // Fields of other types count nothing, as long as both types are equal.
        default:
            break;
        }
    }
    *out = count;
    return 0;
}

int text_edit_distance(const char *s, const char *t, int32_t *out)
{
    if (!s)
        s = "";
    if (!t)
        t = "";
    size_t m = strlen(s);
    size_t l = strlen(t);
    // Edit distance is the same in both directions, so the texts may change places. The rows then
    // need just l + 1 cells each.
    if (m < l) {  // the rows run over the shorter text
        const char *swap_text = s;
        s = t;
        t = swap_text;
        size_t swap_length = m;
        m = l;
        l = swap_length;
    }
    // Against an empty text the distance is the length of the other one.
    if (l == 0) {
        *out = static_cast<int32_t>(m);
        return 0;
    }

    // Short texts (the usual field values) need no heap block.
    const size_t stack_cells = 128;
    int32_t stack_rows[2 * stack_cells];
    std::unique_ptr<int32_t[]> heap_rows;
    int32_t *rows = stack_rows;
    // A row has l + 1 cells, so the stack serves while the shorter text has at most 127
    // characters. The unique_ptr frees the heap block on return.
    if (l + 1 > stack_cells) {
        heap_rows.reset(new (std::nothrow) int32_t[2 * (l + 1)]);
        if (!heap_rows)
            return ERR_NO_MEMORY;
        rows = heap_rows.get();
    }
    int32_t *previous = rows;
    int32_t *current = rows + (l + 1);

    // Row 0: building the first c characters from an empty text takes c insertions.
    for (size_t c = 0; c <= l; c++)
        previous[c] = static_cast<int32_t>(c);
    for (size_t r = 1; r <= m; r++) {
        current[0] = static_cast<int32_t>(r);
        const char sr = s[r - 1];
        for (size_t c = 1; c <= l; c++) {
            // Cell c of row r is the distance between the first r characters of s and the first c
            // of t: the cheapest of a substitution or match, a deletion and an insertion. For
            // "cart" and "cat" the last cells of the rows run 3, 2, 1, 1, 1, so the answer is 1.
            int32_t best = previous[c - 1] + (sr == t[c - 1] ? 0 : 1);
            int32_t up = previous[c] + 1;
            int32_t left = current[c - 1] + 1;
            if (up < best)
                best = up;
            if (left < best)
                best = left;
            current[c] = best;
        }
        // The rows trade places instead of being copied. After the last round the finished row is
        // therefore in previous, which is where the result is read.
        int32_t *done = previous;
        previous = current;
        current = done;
    }
    *out = previous[l];
    return 0;
}

int levenshtein(name_entry *const *a, int pos_a, int i, name_entry *const *b, int pos_b, int j,
                int32_t *out)
{
    const name_entry *fa = a[pos_a];
    const name_entry *fb = b[pos_b];
    if (fa->type != TYPE_STRING || fb->type != TYPE_STRING)
        return ERR_TYPE_MISMATCH;
    return text_edit_distance(item_text(fa, i), item_text(fb, j), out);
}

int power_of_two(int n)
{
    // The mask keeps the shift below 32, and the unsigned type lets bit 31 be set: 33 gives 2, and
    // 31 gives the most negative int.
    return static_cast<int>(1u << (static_cast<unsigned>(n) & 31u));
}

}  // namespace ril
