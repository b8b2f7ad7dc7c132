// The data frame opener, the numeric field reader and the class-data reader.
#include "data/frames/data_frame.h"

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

int read_frame_members(root_handle root, const char *path, int usage, data_frame &out)
{
    int code = frame_members(root, path, usage, out.fields);
    out.records = out.fields.empty() ? 0 : out.fields[0]->count;
    return code;
}

int check_data_frame(const data_frame &frame, unsigned checks)
{
    const int count = frame.count();
    if ((checks & frame_has_fields) && count == 0)
        return ERR_NO_FIELDS;
    if (checks & frame_covers) {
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

void field_rows(const data_frame &frame, int32_t columns, std::vector<float> &out)
{
    const size_t width = static_cast<size_t>(columns);
    out.assign(static_cast<size_t>(frame.count()) * width, 0.0f);
    for (int k = 0; k < frame.count(); k++) {
        RIL_ASSERT(frame.field(k)->count >= columns);
        for (int32_t j = 0; j < columns; j++)
            out[static_cast<size_t>(k) * width + static_cast<size_t>(j)] = frame.value(k, j);
    }
}

int open_numeric_field(root_handle root, const char *path, int usage, int not_numeric_code, numeric_field &out)
{
    out = numeric_field();
    int type = TYPE_ANY, count = 0;
    void *data = nullptr;
    const int code = get_entry_data(root, path, &type, &usage, &count, &data);
    if (code != 0)
        return code;
    if (!is_number_kind(type))
        return not_numeric_code;
    out.type = type;
    out.count = data ? count : 0;
    out.data = data;
    return 0;
}

int open_class_data(root_handle root, const char *path, class_data &out)
{
    int code = frame_members(root, path, USAGE_CLDATA, out.classes);
    if (code != 0)
        return code;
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
        for (int k = 0; k < cldata.size(i); k++) {
            if (items[k] < 0 || items[k] >= limit)
                return ERR_CLASS_INDEX;
        }
    }
    return 0;
}

}  // namespace ril
