// Helpers of the class-data words that hand vectors to the name space:
// scratch copies, classes inserted as copies, records gathered and copied
// into a new frame, and a table from int keys to dense slots.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "ril.h"

namespace ril {


// A scratch copy of count ints (null for a count of 0). 0, -2.
int scratch_ints(const int32_t *values, int count, int32_t **out);
inline int scratch_ints(const std::vector<int32_t> &values, int32_t **out)
{
    return scratch_ints(values.data(), static_cast<int>(values.size()), out);
}

// Inserts a copy of count values as a class (cldata.name, or the plain path
// name when cldata is null). 0, -2 or insert_class's code.
int insert_class_copy(root_handle root, const char *cldata, const char *name,
                      const int32_t *values, int count);
inline int insert_class_copy(root_handle root, const char *cldata, const char *name,
                             const std::vector<int32_t> &values)
{
    return insert_class_copy(root, cldata, name, values.data(), static_cast<int>(values.size()));
}

// The items of field at the listed record numbers as a new vector on the
// scratch list (strings copied there too, null kept; null data for no
// records). 0, -2, -119 for a field that is no int, float or string vector.
int gather_records(const name_entry *field, const std::vector<int32_t> &records, void **out);

// Makes the data frame target and copies the listed records of every field of
// source into it, keeping member names, types and usages. 0, the creator's
// codes, -119 for a field that is no int, float or string vector, -2,
// insert_field's codes; fields inserted before a failure stay.
int copy_records_to_frame(root_handle root, const data_frame &source, const char *target,
                          const std::vector<int32_t> &records);

// Frees a vector from eval_expression_vector (a malloc block, strings each
// their own) that was not handed to the name space.
void free_result_vector(int type, int count, void *data);

// "a.b" of a frame path and a member name.
std::string member_path(const char *frame, const char *member);

// An open-addressing table from int32 keys to dense slot numbers 0, 1, ...
// in order of first insertion: O(1) per key, no allocation per key.
class int_slot_table {
public:
    explicit int_slot_table(size_t expected_keys);
    // The key's slot; a new key gets the next slot number.
    int32_t insert(int32_t key);
    // The key's slot, or -1.
    int32_t find(int32_t key) const;
    int32_t size() const { return used_; }

private:
    size_t position(int32_t key) const;
    void grow();

    // Key and slot side by side: one cache line per probe.
    struct cell {
        int32_t key;
        int32_t slot;  // -1 = free
    };
    std::vector<cell> cells_;
    size_t mask_ = 0;
    int32_t used_ = 0;
};

}  // namespace ril
