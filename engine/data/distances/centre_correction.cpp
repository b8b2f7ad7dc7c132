// msdbycen: missing values replaced by those of the centre record of the
// record's class (class means computed earlier, for example).
#include <math.h>
#include <stdint.h>

#include <new>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/frames/missing_value.h"
#include "data/distances/nearest_record.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace_commands.h"

namespace ril {
namespace {

// Truncation toward zero; a value outside the int range (or NaN) gives the
// integer-indefinite value the 32-bit hardware conversion gives.
int32_t truncate_to_int(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The first class, in class order, that holds each record (-1 for none).
int first_classes(const class_data &classes, int records, std::vector<int32_t> &out)
{
    try {
        out.assign(static_cast<size_t>(records), -1);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int k = 0; k < classes.count(); k++) {
        const int32_t *members = classes.items(k);
        for (int m = 0; m < classes.size(k); m++) {
            int32_t r = members[m];
            if (r >= 0 && r < records && out[static_cast<size_t>(r)] < 0)
                out[static_cast<size_t>(r)] = k;
        }
    }
    return 0;
}

void replace_missing(const data_frame &data, const data_frame &centres, const missing_code &code,
                     int r, int k, int verbose)
{
    for (int j = 0; j < data.count(); j++) {
        name_entry *field = data.fields[j];
        if (!is_missing(code, item_double(field, r)))
            continue;
        double value = item_double(centres.fields[j], k);
        if (field->type == TYPE_INT)
            static_cast<int32_t *>(field->data)[r] = truncate_to_int(value);
        else if (field->type == TYPE_FLOAT)
            static_cast<float *>(field->data)[r] = static_cast<float>(value);
        if (verbose)
            msg_printf_long(" - replace fld %s in rec %ld with rec %ld", field->name,
                            static_cast<long>(r), static_cast<long>(k));
    }
}

bool has_missing(const data_frame &data, const missing_code &code, int r)
{
    for (int j = 0; j < data.count(); j++) {
        if (is_missing(code, item_double(data.fields[j], r)))
            return true;
    }
    return false;
}

}  // namespace

// A copy of the frame -d at -dout whose records with missing values take the
// values of record k of the centre frame -d2, k the first class of -c that
// holds the record. -3 without -c or -d2; -210, -203.
int cmd_msdbycen(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *frame = a.text("-d");
    const char *cldata = a.text("-c");
    const char *centres = a.text("-d2");
    const char *output = a.text("-dout");
    const char *md = a.text("-md");
    int verbose = a.integer("-ver");
    if (!cldata || !centres)
        return ERR_BAD_PARAMETERS;
    missing_code code = make_missing_code(md ? md : msd_default_code);
    int r = copy_data_frame(root, frame, output);
    if (r != 0)
        return r;
    data_frame data;
    r = open_data_frame(root, output, frame_has_fields | frame_covers, data);
    if (r != 0)
        return r;
    if (data.records <= 0)
        return ERR_LENGTH_MISMATCH;
    data_frame centre;
    r = open_data_frame(root, centres, frame_covers, centre);
    if (r != 0)
        return r;
    if (centre.count() != data.count())
        return ERR_LENGTH_MISMATCH;
    class_data classes;
    r = open_class_data(root, cldata, classes);
    if (r != 0)
        return r;
    std::vector<int32_t> class_of;
    r = first_classes(classes, data.records, class_of);
    if (r != 0)
        return r;

    for (int rec = 0; rec < data.records; rec++) {
        if (!has_missing(data, code, rec))
            continue;
        int32_t k = class_of[static_cast<size_t>(rec)];
        if (k < 0 || k >= centre.records) {
            long reached = k < 0 ? classes.count() - 1 : k;  // the last class tried
            msg_printf_long(" - No such index (%ld) in correction data", reached);
            continue;
        }
        replace_missing(data, centre, code, rec, k, verbose);
    }
    return 0;
}

}  // namespace ril
