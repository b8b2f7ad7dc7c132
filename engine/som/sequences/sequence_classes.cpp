// "clseq" and "cutseq": class data of consecutive records of a numeric
// field, as windows of values or as runs, each class named by its first
// record.
#include <cmath>
#include <string>

#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "som/sequences/sequence_words.h"

namespace ril {

namespace {

// The field as floats (ints converted). 0, the lookup's code, or -1 for a
// field that holds no numbers.
int read_numeric_field(root_handle root, const char *path, int32_t *count, const void **data, int *type)
{
    int usage = USAGE_FIELD;
    *type = TYPE_ANY;
    void *values = nullptr;
    const int code = get_entry_data(root, path, type, &usage, count, &values);
    if (code != 0)
        return code;
    if (*type != TYPE_INT && *type != TYPE_FLOAT)
        return ERR_GENERAL;
    *data = values;
    return 0;
}

float value_at(const void *data, int type, int32_t i)
{
    return type == TYPE_INT ? static_cast<float>(static_cast<const int32_t *>(data)[i])
                            : static_cast<const float *>(data)[i];
}

// Inserts the class "<first>" with records first .. first + count - 1; its
// result is not the command's.
void insert_run(root_handle root, const char *cout, int32_t first, int32_t count)
{
    void *block = nullptr;
    if (alloc_typed_vector(TYPE_INT, count, &block) != 0)
        return;
    int32_t *indexes = static_cast<int32_t *>(block);
    for (int32_t i = 0; i < count; i++)
        indexes[i] = first + i;
    const std::string name = c_format("%ld", static_cast<long>(first));
    if (insert_class(root, cout, name.c_str(), count, indexes) != 0)
        scratch_free_all(&command_scratch, block);
}

// i moves on by trunc(k * step), or by 1 when that is not positive.
int32_t advance(int32_t i, int32_t k, double step, int32_t n)
{
    const double by = std::trunc(static_cast<double>(k) * step);
    if (!(by >= 1.0))
        return i + 1;
    if (by >= static_cast<double>(n - i))
        return n;
    return i + static_cast<int32_t>(by);
}

}  // namespace

// clseq -f field -cout cldata [-len n] [-step s]
int cmd_clseq(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *field = a.text("-f");
    const char *cout = a.text("-cout");
    const int32_t len = a.integer("-len");
    const double step = a.number("-step");
    int32_t n = 0;
    const void *data = nullptr;
    int type = TYPE_ANY;
    const int code = read_numeric_field(root, field, &n, &data, &type);
    if (code != 0)
        return code;
    create_cldata(root, cout);
    const float limit = static_cast<float>(len);
    for (int32_t i = 0; i < n;) {
        const float start = value_at(data, type, i);
        int32_t k = 0;
        int32_t j = i;
        // Read until a value reaches start + len, or the field ends.
        for (; j < n; j++) {
            if (value_at(data, type, j) - start >= limit)
                break;
            k++;
        }
        const bool read_last = j >= n - 1;
        if (k > 0)
            insert_run(root, cout, i, k);
        if (read_last)
            break;
        i = advance(i, k, step, n);
    }
    return 0;
}

// cutseq -f field -cout cldata [-step s]
int cmd_cutseq(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *field = a.text("-f");
    const char *cout = a.text("-cout");
    const double step = a.number("-step");
    int32_t n = 0;
    const void *data = nullptr;
    int type = TYPE_ANY;
    const int code = read_numeric_field(root, field, &n, &data, &type);
    if (code != 0)
        return code;
    create_cldata(root, cout);
    for (int32_t i = 0; i < n;) {
        int32_t j = i + 1;
        while (j < n) {
            const double rise = static_cast<double>(value_at(data, type, j)) - value_at(data, type, j - 1);
            if (rise > step && rise >= 0.0)
                break;
            j++;
        }
        insert_run(root, cout, i, j - i);
        i = j;
    }
    return 0;
}

}  // namespace ril
