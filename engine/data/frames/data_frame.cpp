// The data frame opener and the class-data reader.
#include "data/frames/data_frame.h"

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

int read_members(root_handle root, const char *path, int usage, std::vector<name_entry *> &out)
{
    int count = 0;
    name_entry **members = nullptr;
    // The call gets the address of this function's own copy of usage, so nothing written there
    // reaches the caller's variable.
    int code = get_frame_items(root, path, &usage, &count, &members);
    if (code != 0) {
        // A failed look-up empties out, so a caller reusing the same vector cannot go on with the
        // members of an earlier frame.
        out.clear();
        return code;
    }
    out.assign(members, members + count);
    return 0;
}

}  // namespace

int read_frame_members(root_handle root, const char *path, int usage, data_frame &out)
{
    int code = read_members(root, path, usage, out.fields);
    // This runs after a failed look-up too: fields is empty by then, so records drops to 0 and
    // keeps no old length.
    out.records = out.fields.empty() ? 0 : out.fields[0]->count;
    return code;
}

int check_data_frame(const data_frame &frame, unsigned checks)
{
    const int count = frame.count();
    if ((checks & frame_has_fields) && count == 0)
        return ERR_NO_FIELDS;
    if (checks & frame_covers) {
        // Field 0 supplied records, so comparing starts at field 1. With counts 5, 7 and 4 the 7
        // passes and the 4 fails; under frame_equal the 7 would already fail.
        for (int k = 1; k < count; k++) {
            if (frame.fields[static_cast<size_t>(k)]->count < frame.records)
                return ERR_LENGTH_MISMATCH;
        }
    }
    if (checks & frame_vectors) {
        for (int k = 0; k < count; k++) {
            if (!is_int_float_or_string(frame.kind(k)))
                return ERR_DATA_TYPES;
        }
    }
    if (checks & frame_numbers) {
        for (int k = 0; k < count; k++) {
            if (!is_number_kind(frame.kind(k)))
                return ERR_DATA_TYPES;
        }
    }
    if (checks & frame_equal) {
        for (int k = 1; k < count; k++) {
            if (frame.fields[static_cast<size_t>(k)]->count != frame.records)
                return ERR_LENGTH_MISMATCH;
        }
    }
    // A frame without fields passes the loops above untouched; if frame_has_fields was not asked
    // for, its record count of 0 is refused here.
    if ((checks & frame_has_records) && frame.records <= 0)
        return ERR_LENGTH_MISMATCH;
    return 0;
}

int open_data_frame(root_handle root, const char *path, unsigned checks, data_frame &out)
{
    int code = read_frame_members(root, path, USAGE_DATA, out);
    if (code != 0)
        return code;
    return check_data_frame(out, checks);
}

int open_class_data(root_handle root, const char *path, class_data &out)
{
    int code = read_members(root, path, USAGE_CLDATA, out.classes);
    if (code != 0)
        return code;
    // Readers cast each member's data to int32_t, so a single member of another type refuses the
    // whole class data.
    for (const name_entry *member : out.classes) {
        if (member->type != TYPE_INT)
            return ERR_TYPE_OR_USAGE;
    }
    return 0;
}

int check_class_elements(const class_data &cldata, int limit)
{
    for (int i = 0; i < cldata.count(); i++) {
        const int32_t *items = cldata.items(i);
        // An empty class has size 0, so its items pointer is never read. With limit 5 the elements
        // 0 to 4 pass, while -1 or 5 ends the scan.
        for (int k = 0; k < cldata.size(i); k++) {
            if (items[k] < 0 || items[k] >= limit)
                return ERR_CLASS_INDEX;
        }
    }
    return 0;
}

}  // namespace ril
