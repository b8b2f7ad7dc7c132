// The offering side of a transfer: finding the local item and writing it.
#include <cstdint>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/images/image.h"
#include "kernel/executor/command_files.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "remote/item_transfer.h"

namespace ril {
namespace {

// Both type and usage are lookup arguments passed by address, so this works on its own copies and
// the caller's kind stays untouched. The count and data pointers are null because only existence
// matters.
bool has_entry(root_handle root, const char *name, int usage)
{
    int type = TYPE_ANY;
    return get_entry_data(root, name, &type, &usage, nullptr, nullptr) == 0;
}

int send_frame(wire_stream &s, root_handle root, const char *name, int kind)
{
    data_frame frame;  // a data frame or class data, sent as it stands
    int rc = read_frame_members(root, name, kind, frame);
    if (rc)
        return rc;
    // The member count goes first, then each member as usage, name and field. The loop condition
    // carries rc, so the first failed write ends the frame and its code is returned.
    rc = put_u32(s, static_cast<uint32_t>(frame.count()));
    for (int i = 0; i < frame.count() && !rc; i++) {
        const name_entry *m = frame.fields[i];
        rc = put_u16(s, static_cast<uint16_t>(m->usage));
        if (!rc)
            rc = put_text(s, m->name);
        if (!rc)
            rc = put_field(s, m->type, m->count, m->data);
    }
    return rc;
}

int send_field(wire_stream &s, root_handle root, const char *name)
{
    // The usage restricts the lookup to fields while the type is left open. The lookup fills in
    // type, count and data, which are exactly what put_field needs.
    int type = TYPE_ANY, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, name, &type, &usage, &count, &data);
    return rc ? rc : put_field(s, type, count, data);
}

// Sends the text held in the macro store and does not reread the command file; that happens in
// probe_item through refresh_macro. A failed lookup is reported as ERR_SOCKET_SEND, not with the
// lookup's own code.
int send_macro(wire_stream &s, root_handle root, const char *name)
{
    int type = TYPE_STRING, usage = USAGE_ANY, count = 0;
    void *data = nullptr;
    if (get_entry_data(root, macro_store_path(name).c_str(), &type, &usage, &count, &data) != 0)
        return ERR_SOCKET_SEND;
    return put_field(s, TYPE_STRING, count, data);
}

// One innermost row: straight from nested storage, gathered element by
// element from a flat block.
int send_matrix_row(wire_stream &s, const matrix_record *m, std::vector<int32_t> &index,
                    std::vector<float> &gathered)
{
    // The caller sets the leading positions of index; this function owns only the last one. It is
    // reset to 0 because a flat row leaves it at columns - 1, and the nested case needs the
    // address of the row's first element.
    const int32_t columns = m->dims[m->ndims - 1];
    index.back() = 0;
    if (m->layout != MATRIX_FLAT)
        return put_field(s, TYPE_FLOAT, columns, matrix_element(m, index.data()));
    gathered.resize(static_cast<size_t>(columns));
    for (int32_t c = 0; c < columns; c++) {
        index.back() = c;
        gathered[static_cast<size_t>(c)] = *static_cast<float *>(matrix_element(m, index.data()));
    }
    return put_field(s, TYPE_FLOAT, columns, gathered.data());
}

// Writes the dimensions as one integer field, then one float field per innermost row. The lookup
// accepts any usage so that an entry of another kind gets ERR_UNKNOWN_TYPE instead of a lookup
// code.
int send_matrix(wire_stream &s, root_handle root, const char *name)
{
    int type = TYPE_ANY, usage = USAGE_ANY;
    void *data = nullptr;
    int rc = get_entry_data(root, name, &type, &usage, nullptr, &data);
    if (rc)
        return rc;
    if (usage != USAGE_MATRIX)
        return ERR_UNKNOWN_TYPE;
    if (type != TYPE_STRUCT)
        return ERR_DATA_TYPES;
    const matrix_record *m = static_cast<const matrix_record *>(data);
    if (m->value_type != MATRIX_FLOAT)
        return ERR_NOT_FLOAT_MATRIX;
    rc = put_field(s, TYPE_INT, m->ndims, m->dims);
    std::vector<int32_t> index(static_cast<size_t>(m->ndims), 0);
    std::vector<float> gathered;
    // The product of all dimensions but the last: dims {2, 3, 4} give 6 rows of 4 floats. With one
    // dimension the loop does not run and a single row is sent.
    int64_t rows = 1;
    for (int d = 0; d < m->ndims - 1; d++)
        rows *= m->dims[d];
    for (int64_t r = 0; r < rows && !rc; r++) {
        rc = send_matrix_row(s, m, index, gathered);
        // Next leading index, the last leading one running fastest.
        for (int d = m->ndims - 2; d >= 0; d--) {
            // Counts like an odometer. With dims {2, 3, 4}, after leading index (0, 2) position 1
            // reaches 3 and falls back to 0, then position 0 becomes 1, giving (1, 0). After the
            // last row everything wraps to 0, but the row count ends the outer loop.
            if (++index[static_cast<size_t>(d)] < m->dims[d])
                break;
            index[static_cast<size_t>(d)] = 0;
        }
    }
    return rc;
}

int send_image(wire_stream &s, root_handle root, const char *name)
{
    int usage = USAGE_IMAGE;
    void *data = nullptr;
    int rc = get_struct_data(root, name, &usage, &data);
    if (rc)
        return rc;
    const image_record *image = static_cast<const image_record *>(data);
    const image_palette *palette = image->palette;
    // A missing palette and an empty one are both written as 0 entries, and no colour planes
    // follow.
    const uint32_t entries = palette && palette->count > 0 ? static_cast<uint32_t>(palette->count) : 0;
    rc = put_text(s, image->name);
    const int32_t head[] = {image->width, image->height, image->kind, image->bits_per_pixel,
                            image->bytes_per_pixel};
    // Once rc is set, the remaining writes are skipped, so the first error survives to the return.
    for (int32_t value : head)
        if (!rc)
            rc = put_u32(s, static_cast<uint32_t>(value));
    if (!rc)
        rc = put_u32(s, entries);
    if (entries) {
        for (const unsigned char *colour : {palette->red, palette->green, palette->blue})
            if (!rc)
                rc = put_bytes(s, colour, entries);
    }
    // Rows are written one by one through their own pointers, so they need not be adjacent in
    // memory. Only the pixel bytes go out: a width of 640 at 3 bytes per pixel makes 1920 bytes a
    // row.
    const size_t row_bytes = static_cast<size_t>(image->width) * static_cast<size_t>(image->bytes_per_pixel);
    for (int32_t y = 0; y < image->height && !rc; y++)
        rc = put_bytes(s, image->rows[y], row_bytes);
    return rc;
}

}  // namespace

std::string macro_store_path(const char *name)
{
    return "/macros/" + macro_name_of(name);
}

int refresh_macro(root_handle root, const char *name)
{
    std::string macro_path;
    return load_macro(root, name, macro_path);
}

bool probe_item(root_handle root, const char *name, int *kind)
{
    if (!name)
        return false;
    int k = *kind;
    if (k == KIND_ANY) {
        int type = TYPE_ANY, usage = USAGE_ANY;
        if (get_entry_data(root, name, &type, &usage, nullptr, nullptr) != 0)
            return false;
        // The entry's usage is taken directly as the kind, so the switch below decides whether it
        // can be sent; a usage without a case there counts as not found.
        k = usage;
    }
    bool found = false;
    switch (k) {
    case KIND_MACRO:
        // For a macro the successful load is the proof that it exists; the store is not looked up
        // separately.
        found = refresh_macro(root, name) == 0;
        break;
    case KIND_DATA_FRAME:
    case KIND_FIELD:
    case KIND_CLASS_DATA:
    case KIND_MATRIX:
    case KIND_IMAGE:
        found = has_entry(root, name, k);
        break;
    default:
        break;
    }
    // The caller's kind changes only on success, so a failed probe leaves KIND_ANY as it was.
    if (found)
        *kind = k;
    return found;
}

int send_item(wire_stream &s, root_handle root, const char *name, int kind)
{
    // The name goes out before the item is looked up, and for a macro it is the given name, not
    // its store path. An error in the body therefore leaves a partial item in the stream.
    int rc = put_text(s, name);
    if (rc)
        return rc;
    switch (kind) {
    case KIND_DATA_FRAME:
    case KIND_CLASS_DATA:
        rc = send_frame(s, root, name, kind);
        break;
    case KIND_FIELD:
        rc = send_field(s, root, name);
        break;
    case KIND_MACRO:
        rc = send_macro(s, root, name);
        break;
    case KIND_MATRIX:
        rc = send_matrix(s, root, name);
        break;
    case KIND_IMAGE:
        rc = send_image(s, root, name);
        break;
    default:
        rc = ERR_SOCKET_SEND;
        break;
    }
    // The flush comes only after the whole body was written; otherwise the body's error is
    // returned without one.
    return rc ? rc : flush_stream(s);
}

}  // namespace ril
