// Record comparison, the one quicksort scheme and field reordering.
#include "data/sorting.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <vector>

namespace ril {
namespace {

// The ranges still to sort. A sort rarely needs more than a few dozen, so they
// start in a fixed block; crafted keys can need up to one per element.
class range_stack {
public:
    // Ranges go to the vector only while all 64 fixed slots are taken, so whatever it holds is
    // newer than the fixed block's content. False means the vector could not grow, and the range
    // was not stored.
    bool push(int low, int high)
    {
        if (top_ < fixed_size) {
            fixed_[top_].low = low;
            fixed_[top_].high = high;
            top_++;
            return true;
        }
        try {
            spill_.push_back({low, high});
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }

    bool pop(int &low, int &high)
    {
        // The spilled ranges are the newest, so they must leave first to keep last in, first out
        // across both stores.
        if (!spill_.empty()) {
            low = spill_.back().low;
            high = spill_.back().high;
            spill_.pop_back();
            return true;
        }
        if (top_ == 0)
            return false;
        top_--;
        low = fixed_[top_].low;
        high = fixed_[top_].high;
        return true;
    }

private:
    struct range {
        int low;
        int high;
    };
    static constexpr int fixed_size = 64;
    range fixed_[fixed_size];
    int top_ = 0;
    std::vector<range> spill_;
};

// The scheme over any element kind. Ops provides take_pivot(m), before(i)
// (element i orders before the pivot), after(j) and swap(i, j). The ranges are
// visited in exactly the order of the recursive form: after partitioning
// (low, high), (low, j) is sorted completely before (i, high).
template <class Ops>
int scheme_sort(Ops &ops, int low, int high)
{
    // Bounds are inclusive, so a range of one element, an empty one or one with a negative bound
    // is left as it is and counts as success.
    if (low < 0 || high < 0 || low >= high)
        return 0;
    range_stack pending;
    for (;;) {
        // Written this way the midpoint cannot overflow as low + high could. It rounds down and so
        // lies below high, which makes the left range shrink on every pass.
        ops.take_pivot(low + (high - low) / 2);
        int i = low;
        int j = high;
        do {
            // Neither scan tests the bounds: on the first pass the pivot's own element stops both,
            // and later the pair just swapped does. This needs before and after to be strict,
            // false for an element equal to the pivot.
            while (ops.before(i))
                i++;
            while (ops.after(j))
                j--;
            if (i < j) {
                ops.swap(i, j);
                i++;
                j--;
            } else if (i == j) {
                // Both scans met on an element equal to the pivot; it stays as the end of the left
                // range and the right one starts after it.
                i++;
            }
        } while (j > i);
        // After a swap i and j can meet without another pass, and both ranges then share that
        // element: 3,2,1 becomes 1,2,3 with i = j = 1, leaving (0,1) and (1,2). One side must
        // therefore be finished before the other begins, which the stack ensures by holding the
        // right range back.
        if (i < high && !pending.push(i, high))
            return ERR_NO_MEMORY;
        if (low < j) {
            high = j;
            continue;
        }
        if (!pending.pop(low, high))
            return 0;
    }
}

// Sorts record numbers, not the fields' data; pivot is a record number too, so it stays valid
// while records is rearranged.
struct record_ops {
    name_entry *const *fields;
    int n;
    int32_t *records;
    int direction;
    int32_t pivot;

    void take_pivot(int m) { pivot = records[m]; }
    bool before(int i) const { return direction * compare_records(fields, fields, n, records[i], pivot) < 0; }
    bool after(int j) const { return direction * compare_records(fields, fields, n, records[j], pivot) > 0; }
    void swap(int i, int j)
    {
        int32_t t = records[i];
        records[i] = records[j];
        records[j] = t;
    }
};

// One int or float key: the same order as record_ops without the field walk.
template <class T>
struct single_key_ops {
    const T *keys;
    int32_t *records;
    int direction;
    T pivot;

    void take_pivot(int m) { pivot = keys[records[m]]; }
    bool before(int i) const
    {
        T v = keys[records[i]];
        // Both tests are false when either float is NaN, which matches compare_records treating
        // such a pair as equal.
        return direction > 0 ? v < pivot : v > pivot;
    }
    bool after(int j) const
    {
        T v = keys[records[j]];
        return direction > 0 ? v > pivot : v < pivot;
    }
    void swap(int i, int j)
    {
        int32_t t = records[i];
        records[i] = records[j];
        records[j] = t;
    }
};

// Sorts the values themselves; a companion gets the same swaps, so each of its items stays with
// its value.
template <class T>
struct value_ops {
    T *values;
    int32_t *companion;  // may be null
    T pivot;

    void take_pivot(int m) { pivot = values[m]; }
    bool before(int i) const { return values[i] < pivot; }
    bool after(int j) const { return values[j] > pivot; }
    void swap(int i, int j)
    {
        T t = values[i];
        values[i] = values[j];
        values[j] = t;
        if (companion) {
            int32_t c = companion[i];
            companion[i] = companion[j];
            companion[j] = c;
        }
    }
};

// A null text orders as an empty one, and the two compare equal.
inline const char *text_or_empty(const char *text)
{
    return text ? text : "";
}

inline bool reorderable(const name_entry *field)
{
    return field->type == TYPE_INT || field->type == TYPE_FLOAT || field->type == TYPE_STRING;
}

}  // namespace

// The first field that differs decides. The type is read from a's field alone, so b must have the
// same type at each position.
int compare_records(name_entry *const *a, name_entry *const *b, int n, int ra, int rb)
{
    for (int k = 0; k < n; k++) {
        const name_entry *fa = a[k];
        const name_entry *fb = b[k];
        switch (fa->type) {
        case TYPE_INT: {
            int32_t x = static_cast<const int32_t *>(fa->data)[ra];
            int32_t y = static_cast<const int32_t *>(fb->data)[rb];
            if (x != y)
                return x < y ? -1 : 1;
            break;
        }
        case TYPE_FLOAT: {
            // The sign of x - y: NaN differences count as equal.
            float x = static_cast<const float *>(fa->data)[ra];
            float y = static_cast<const float *>(fb->data)[rb];
            if (x < y)
                return -1;
            if (x > y)
                return 1;
            break;
        }
        case TYPE_STRING: {
            const char *x = text_or_empty(static_cast<char *const *>(fa->data)[ra]);
            const char *y = text_or_empty(static_cast<char *const *>(fb->data)[rb]);
            int c = strcmp(x, y);
            // strcmp promises only a sign; reducing it to -1 or 1 keeps the callers'
            // multiplication by direction from overflowing.
            if (c != 0)
                return c < 0 ? -1 : 1;
            break;
        }
        // Fields of other types never affect the order.
        default:
            break;
        }
    }
    return 0;
}

// Rearranges records[low..high], both ends included, and leaves the fields alone. The sort is not
// stable: two records with equal keys, 0 and 1, come out as 1, 0, because the scans stop on equal
// elements and swap them.
int sort_records(name_entry *const *fields, int n, int32_t *records, int low, int high,
                 int direction)
{
    // The single-key forms look only at the sign of direction, while record_ops multiplies by it,
    // so a direction of 0 makes all records equal there but would sort descending here. Other
    // values than 1 and -1 thus take the general route.
    bool plain_direction = direction == 1 || direction == -1;
    if (plain_direction && n == 1 && fields[0]->type == TYPE_INT) {
        single_key_ops<int32_t> ops{static_cast<const int32_t *>(fields[0]->data), records, direction, 0};
        return scheme_sort(ops, low, high);
    }
    if (plain_direction && n == 1 && fields[0]->type == TYPE_FLOAT) {
        single_key_ops<float> ops{static_cast<const float *>(fields[0]->data), records, direction, 0.0f};
        return scheme_sort(ops, low, high);
    }
    record_ops ops{fields, n, records, direction, 0};
    return scheme_sort(ops, low, high);
}

int sort_ints(int32_t *values, int low, int high)
{
    value_ops<int32_t> ops{values, nullptr, 0};
    return scheme_sort(ops, low, high);
}

int sort_int_pairs(int32_t *values, int32_t *companion, int low, int high)
{
    value_ops<int32_t> ops{values, companion, 0};
    return scheme_sort(ops, low, high);
}

int sort_floats_with_items(float *values, int32_t *items, int low, int high)
{
    value_ops<float> ops{values, items, 0.0f};
    return scheme_sort(ops, low, high);
}

// Position r receives the old record records[r]: values 10,20,30 with records 2,0,1 become
// 30,10,20. The numbers must lie in 0 to count - 1 and, for strings, not repeat, since a repeated
// one would put the same text pointer in two places.
int reorder_fields(name_entry *const *fields, int n, const int32_t *records, int count)
{
    // All lengths are checked before anything moves, so a mismatch leaves every field unchanged.
    // Fields of other types are neither checked nor reordered.
    for (int k = 0; k < n; k++) {
        if (reorderable(fields[k]) && fields[k]->count != count)
            return ERR_LENGTH_MISMATCH;
    }
    if (count <= 0)
        return 0;
    for (int k = 0; k < n; k++) {
        name_entry *field = fields[k];
        if (!reorderable(field))
            continue;
        size_t width = field->type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
        void *vector = malloc(width * static_cast<size_t>(count));
        if (!vector)
            return ERR_NO_MEMORY;
        if (field->type == TYPE_STRING) {
            char **from = static_cast<char **>(field->data);
            char **to = static_cast<char **>(vector);
            for (int r = 0; r < count; r++)
                to[r] = from[records[r]];
        } else {
            // Ints and floats are both 32-bit words: moved without conversion.
            const uint32_t *from = static_cast<const uint32_t *>(field->data);
            uint32_t *to = static_cast<uint32_t *>(vector);
            for (int r = 0; r < count; r++)
                to[r] = from[records[r]];
        }
        // Only the old vector is released; the texts of a string field live on through the
        // pointers moved to the new one.
        free(field->data);
        field->data = vector;
    }
    return 0;
}

}  // namespace ril
