// Conventions every handler of the missing-data module shares: converting
// option texts, the missing test, reading items, looking up inputs and
// handing output vectors to the name space.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "survey/missing_data_module.h"

namespace ril {

int32_t md_integer(const char *text) { return text_to_int32(text); }

float md_number(const char *text) { return static_cast<float>(text_to_double(text)); }

int32_t md_truncate(double value)
{
    // NaN must be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (isnan(value))
        return 0;
    // Both limits are exact in a double, so whatever passes the two tests fits an int32_t; 3e9
    // answers INT32_MAX, -2.7 reaches the cast and gives -2.
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// ---- Inputs ----

int md_lookup_field(root_handle root, const char *path, int type, name_entry **out)
{
    *out = nullptr;
    int t = type;
    int usage = USAGE_FIELD;
    int code = get_entry_data(root, path, &t, &usage, nullptr, nullptr);
    if (code)
        return code;
    // Reached only once the type and usage check has answered 0; on a failed check *out stays
    // null.
    return find_entry(root, path, out);
}

// ---- Outputs ----

int md_vector::alloc(int type, int count)
{
    // The old block goes before the arguments are checked, so a failed alloc leaves the vector
    // empty.
    release();
    size_t item = 0;
    if (type == TYPE_INT)
        item = sizeof(int32_t);
    else if (type == TYPE_FLOAT)
        item = sizeof(float);
    else if (type == TYPE_STRING)
        item = sizeof(char *);
    else
        return ERR_UNKNOWN_TYPE;
    if (count < 0)
        return ERR_LENGTH_MISMATCH;
    // A count of 0 still allocates one item, because calloc may answer null for zero bytes and
    // that would read as exhausted memory. The zeroing also lets release() free a partly filled
    // string vector.
    data_ = calloc(count > 0 ? static_cast<size_t>(count) : 1, item);
    if (!data_)
        return ERR_NO_MEMORY;
    type_ = type;
    count_ = count;
    return 0;
}

void *md_vector::hand_over()
{
    // With data_ null, the destructor's release() frees nothing, so the block has one owner.
    void *data = data_;
    data_ = nullptr;
    count_ = 0;
    return data;
}

void md_vector::release()
{
    if (data_ && type_ == TYPE_STRING) {
        char **texts = strings();
        for (int k = 0; k < count_; k++)
            free(texts[k]);
    }
    free(data_);
    data_ = nullptr;
    count_ = 0;
}

int md_insert_field(root_handle root, const char *frame, const char *name, md_vector &v)
{
    // ints() merely supplies the block's address here; v.type() tells how the items are to be
    // read.
    int code = insert_field(root, frame, name, v.type(), USAGE_FIELD, v.count(), v.ints());
    if (code == 0)
        v.hand_over();
    return code;
}

int md_insert_single_int(root_handle root, const char *path, int32_t value)
{
    md_vector v;
    int code = v.alloc(TYPE_INT, 1);
    if (code)
        return code;
    v.ints()[0] = value;
    return md_insert_field(root, nullptr, path, v);
}

int md_insert_single_float(root_handle root, const char *path, float value)
{
    md_vector v;
    int code = v.alloc(TYPE_FLOAT, 1);
    if (code)
        return code;
    v.floats()[0] = value;
    return md_insert_field(root, nullptr, path, v);
}

int md_insert_class(root_handle root, const char *cldata, const char *name, md_vector &v)
{
    // No item type is passed, so v must have been allocated as TYPE_INT.
    int code = insert_class(root, cldata, name, v.count(), v.ints());
    if (code == 0)
        v.hand_over();
    return code;
}

int md_insert_numbered_class(root_handle root, const char *cldata, int k, md_vector &v)
{
    std::string name = c_format("c%d", k);
    return md_insert_class(root, cldata, name.c_str(), v);
}

}  // namespace ril
