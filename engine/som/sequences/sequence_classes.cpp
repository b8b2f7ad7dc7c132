// "clseq" and "cutseq": class data of consecutive records of a numeric
// field, as windows of values or as runs, each class named by its first
// record.
#include <cmath>
#include <string>

#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "som/sequences/sequence_words.h"

namespace ril {

namespace {

// Inserts the class "<first>" with records first .. first + count - 1; its
// result is not the command's, but no memory for it is (-2).
int insert_run(root_handle root, const char *cout, int32_t first, int32_t count)
{
    void *block = nullptr;
    if (alloc_typed_vector(TYPE_INT, count, &block) != 0)
        return ERR_NO_MEMORY;
    int32_t *indexes = static_cast<int32_t *>(block);
    for (int32_t i = 0; i < count; i++)
        indexes[i] = first + i;
    const std::string name = c_format("%ld", static_cast<long>(first));
    if (insert_class(root, cout, name.c_str(), count, indexes) != 0)
        scratch_free_all(&command_scratch, block);
    return 0;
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

// The records of the window that starts at i: the values from i on that lie
// below value i plus len, up to the first that does not or the field's end.
int32_t window_length(const numeric_field &values, int32_t i, float len)
{
    const float start = values.at(i);
    int32_t k = 0;
    for (int32_t j = i; j < values.count && !(values.at(j) - start >= len); j++)
        k++;
    return k;
}

// Walks the windows, calling take(i, k) for each; stops when take answers
// nonzero and answers that.
template <typename Take>
int for_each_window(const numeric_field &values, int32_t len, double step, Take take)
{
    const float limit = static_cast<float>(len);
    for (int32_t i = 0; i < values.count;) {
        const int32_t k = window_length(values, i, limit);
        if (const int rc = take(i, k))
            return rc;
        i = advance(i, k, step, values.count);
    }
    return 0;
}

int refuse_string_field(const char *word, const char *field, int code)
{
    if (code == ERR_DATA_TYPES)
        note_error_detail(code, std::string(field) + " is a string field: " + word + " reads an int or float field");
    return code;
}

}  // namespace

// clseq -f field -cout cldata [-len n] [-step s]: one class per start
// record; a window that reaches past the field's end holds what remains.
// What the classes take is counted before any is made, so a -len that would
// make more than a command may take is refused at once (-2).
int cmd_clseq(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *field = a.text("-f");
    const char *cout = a.text("-cout");
    const int32_t len = a.integer("-len");
    const double step = a.number("-step");
    numeric_field values;
    const int code = open_numeric_field(root, field, USAGE_FIELD, ERR_DATA_TYPES, values);
    if (code != 0)
        return refuse_string_field("clseq", field, code);
    double bytes = 0;
    const double most = request_limit();
    const int fits = for_each_window(values, len, step, [&](int32_t, int32_t k) {
        if (k > 0)
            bytes += 4.0 * k + field_entry_bytes;
        return bytes > most ? ERR_NO_MEMORY : 0;
    });
    if (fits != 0) {
        note_error_detail(fits, std::string("The windows of clseq -len ") + std::to_string(len) + " over " + field +
                                    " take more than the memory a command may take");
        return fits;
    }
    create_cldata(root, cout);
    return for_each_window(values, len, step, [&](int32_t i, int32_t k) {
        return k > 0 ? insert_run(root, cout, i, k) : 0;
    });
}

// cutseq -f field -cout cldata [-step s]
int cmd_cutseq(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *field = a.text("-f");
    const char *cout = a.text("-cout");
    const double step = a.number("-step");
    numeric_field values;
    const int code = open_numeric_field(root, field, USAGE_FIELD, ERR_DATA_TYPES, values);
    if (code != 0)
        return refuse_string_field("cutseq", field, code);
    const int32_t n = values.count;
    create_cldata(root, cout);
    for (int32_t i = 0; i < n;) {
        int32_t j = i + 1;
        while (j < n) {
            const double rise = static_cast<double>(values.at(j)) - values.at(j - 1);
            if (rise > step && rise >= 0.0)
                break;
            j++;
        }
        if (insert_run(root, cout, i, j - i) != 0)
            return ERR_NO_MEMORY;
        i = j;
    }
    return 0;
}

}  // namespace ril
