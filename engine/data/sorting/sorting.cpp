// Record comparison, the one quicksort scheme and field reordering.
#include "data/sorting/sorting.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

// The ranges still to sort. A sort rarely needs more than a few dozen, so they
// start in a fixed block; crafted keys can need up to one per element.
class range_stack {
public:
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
    if (low < 0 || high < 0 || low >= high)
        return 0;
    range_stack pending;
    for (;;) {
        ops.take_pivot(low + (high - low) / 2);
        int i = low;
        int j = high;
        do {
            while (ops.before(i))
                i++;
            while (ops.after(j))
                j--;
            if (i < j) {
                ops.swap(i, j);
                i++;
                j--;
            } else if (i == j) {
                i++;
            }
        } while (j > i);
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

// The keys of the entries being sorted, copied into one row per entry so
// that the sort reads memory in order instead of chasing every record's
// fields. Strings are replaced by their rank among the distinct texts, which
// orders them exactly as the bytewise comparison does. The rows are sorted by
// the same scheme, then their record numbers are written back.
class key_rows {
public:
    // False when the rows cannot be built (the caller then sorts in place).
    bool build(name_entry *const *fields, int n, const int32_t *records, int count)
    {
        try {
            for (int k = 0; k < n; k++) {
                if (is_int_float_or_string(fields[k]->type))
                    columns_.push_back(k);
            }
            width_ = static_cast<int>(columns_.size()) + 1;
            words_.resize(static_cast<size_t>(width_) * static_cast<size_t>(count));
            for (size_t c = 0; c < columns_.size(); c++)
                fill_column(fields[columns_[c]], static_cast<int>(c), records, count);
            for (int p = 0; p < count; p++)
                word(p, width_ - 1) = static_cast<uint32_t>(records[p]);
            pivot_.resize(static_cast<size_t>(width_));
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }

    void write_back(int32_t *records, int count) const
    {
        for (int p = 0; p < count; p++)
            records[p] = static_cast<int32_t>(words_[static_cast<size_t>(p) * width_ + width_ - 1]);
    }

    int compare_with_pivot(int p) const
    {
        const uint32_t *row = &words_[static_cast<size_t>(p) * width_];
        const int columns = width_ - 1;
        for (int c = 0; c < columns; c++) {
            uint32_t x = row[c];
            uint32_t y = pivot_[static_cast<size_t>(c)];
            if (x == y)
                continue;
            if (!nan_columns_ || !nan_column_[static_cast<size_t>(c)])
                return x < y ? -1 : 1;
            float fx;
            float fy;
            memcpy(&fx, &x, sizeof fx);
            memcpy(&fy, &y, sizeof fy);
            if (fx < fy)
                return -1;
            if (fx > fy)
                return 1;
        }
        return 0;
    }

    void take_pivot(int p)
    {
        memcpy(pivot_.data(), &words_[static_cast<size_t>(p) * width_], sizeof(uint32_t) * width_);
    }

    void swap_rows(int p, int q)
    {
        uint32_t *a = &words_[static_cast<size_t>(p) * width_];
        uint32_t *b = &words_[static_cast<size_t>(q) * width_];
        for (int c = 0; c < width_; c++) {
            uint32_t t = a[c];
            a[c] = b[c];
            b[c] = t;
        }
    }

private:
    uint32_t &word(int p, int c) { return words_[static_cast<size_t>(p) * width_ + c]; }

    // Every column holds words that order as unsigned numbers do: ints with
    // the sign bit flipped, floats by their bits turned around (-0 read as
    // +0), strings by rank. A float column with a NaN keeps its floats: a NaN
    // compares equal to everything, which no unsigned order can mimic.
    void fill_column(const name_entry *field, int c, const int32_t *records, int count)
    {
        nan_column_.push_back(false);
        if (field->type == TYPE_INT) {
            const uint32_t *values = static_cast<const uint32_t *>(field->data);
            for (int p = 0; p < count; p++)
                word(p, c) = values[records[p]] ^ 0x80000000u;
            return;
        }
        if (field->type == TYPE_FLOAT) {
            const float *values = static_cast<const float *>(field->data);
            bool nan = false;
            for (int p = 0; p < count && !nan; p++)
                nan = values[records[p]] != values[records[p]];
            const uint32_t *bits = static_cast<const uint32_t *>(field->data);
            for (int p = 0; p < count; p++) {
                uint32_t b = bits[records[p]];
                if (nan) {
                    word(p, c) = b;
                    continue;
                }
                if (b == 0x80000000u)
                    b = 0;
                word(p, c) = (b & 0x80000000u) ? ~b : (b | 0x80000000u);
            }
            if (nan) {
                nan_column_.back() = true;
                nan_columns_ = true;
            }
            return;
        }
        // Number the distinct texts, then turn the numbers into ranks.
        char *const *texts = static_cast<char *const *>(field->data);
        std::unordered_map<std::string_view, uint32_t> numbers;
        std::vector<std::string_view> distinct;
        for (int p = 0; p < count; p++) {
            const char *text = texts[records[p]];
            std::string_view view(text ? text : "");
            auto found = numbers.try_emplace(view, static_cast<uint32_t>(distinct.size()));
            if (found.second)
                distinct.push_back(view);
            word(p, c) = found.first->second;
        }
        std::vector<uint32_t> order(distinct.size());
        for (size_t d = 0; d < order.size(); d++)
            order[d] = static_cast<uint32_t>(d);
        // Distinct texts never compare equal, so any sort gives the one order;
        // string_view compares as unsigned bytes, as strcmp does.
        std::sort(order.begin(), order.end(),
                  [&](uint32_t x, uint32_t y) { return distinct[x] < distinct[y]; });
        std::vector<uint32_t> rank(distinct.size());
        for (size_t d = 0; d < order.size(); d++)
            rank[order[d]] = static_cast<uint32_t>(d);
        for (int p = 0; p < count; p++)
            word(p, c) = rank[word(p, c)];
    }

    std::vector<int> columns_;
    std::vector<bool> nan_column_;
    bool nan_columns_ = false;
    int width_ = 1;
    std::vector<uint32_t> words_;
    std::vector<uint32_t> pivot_;
};

struct row_ops {
    key_rows &rows;
    int direction;

    void take_pivot(int p) { rows.take_pivot(p); }
    bool before(int p) const { return direction * rows.compare_with_pivot(p) < 0; }
    bool after(int p) const { return direction * rows.compare_with_pivot(p) > 0; }
    void swap(int p, int q) { rows.swap_rows(p, q); }
};

// Below this many entries the rows cost more than they save; past this many
// key fields they cost more memory than they are worth.
constexpr int rows_threshold = 64;
constexpr int rows_max_fields = 8;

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

inline const char *text_or_empty(const char *text)
{
    return text ? text : "";
}

}  // namespace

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
            if (c != 0)
                return c < 0 ? -1 : 1;
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

int sort_records(name_entry *const *fields, int n, int32_t *records, int low, int high,
                 int direction)
{
    if (low >= 0 && high - low + 1 >= rows_threshold && n <= rows_max_fields) {
        int count = high - low + 1;
        key_rows rows;
        if (rows.build(fields, n, records + low, count)) {
            row_ops ops{rows, direction};
            int code = scheme_sort(ops, 0, count - 1);
            rows.write_back(records + low, count);
            return code;
        }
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

int reorder_fields(name_entry *const *fields, int n, const int32_t *records, int count)
{
    for (int k = 0; k < n; k++) {
        if (is_int_float_or_string(fields[k]->type) && fields[k]->count != count)
            return ERR_LENGTH_MISMATCH;
    }
    if (count <= 0)
        return 0;
    for (int r = 0; r < count; r++)
        RIL_ASSERT(records[r] >= 0 && records[r] < count);
    for (int k = 0; k < n; k++) {
        name_entry *field = fields[k];
        if (!is_int_float_or_string(field->type))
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
        free(field->data);
        field->data = vector;
    }
    return 0;
}

}  // namespace ril
