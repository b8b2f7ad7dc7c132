// Missing indicators, fills and frame arithmetic with missing values: bmim,
// fmd, mfbs, aftf, cuttoint, clamp, datadist, mdatadist, mvalcnt and cmp.
//
// Frames that a word combines correspond field by field in member order; a
// pair of fields of different lengths gives -203 before anything is made, so
// no word reads past the shorter field.
#include <math.h>
#include <stdlib.h>

#include "kernel/namespace/frames.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

// Same number of fields, and field k of a as long as field k of b.
int check_same_shape(const data_frame &a, const data_frame &b)
{
    if (a.count() != b.count())
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < a.count(); k++)
        if (a.fields[k]->count != b.fields[k]->count)
            return ERR_LENGTH_MISMATCH;
    return 0;
}

// Looks up two frames of the same shape.
int lookup_pair(root_handle root, const char *d, const char *d2, data_frame &a, data_frame &b)
{
    int code = open_data_frame(root, d, frame_equal, a);
    if (code)
        return code;
    code = open_data_frame(root, d2, frame_equal, b);
    if (code)
        return code;
    return check_same_shape(a, b);
}

// Stores a number into item k of an int or float output vector.
inline void store_number(md_vector &out, int k, float value)
{
    if (out.type() == TYPE_FLOAT)
        out.floats()[k] = value;
    else
        out.ints()[k] = md_truncate(value);
}

// |a - b| of item k of two fields, each read with its own type and taken
// exactly (a string item counts 0.0). A string field in the first frame adds
// nothing.
inline double absolute_difference(const name_entry *fa, const name_entry *fb, int k)
{
    if (fa->type == TYPE_STRING)
        return 0.0;
    return fabs(item_double(fa, k) - item_double(fb, k));
}

// Makes frame `dout` with one field for each field of `in`, under its name:
// an output vector of type_of(f), as long as field f, filled by fill(f, out).
template <typename TypeOf, typename Fill>
int write_field_by_field(root_handle root, const char *dout, const data_frame &in, TypeOf type_of,
                         Fill fill)
{
    int code = create_data_frame(root, dout);
    if (code)
        return code;
    for (int f = 0; f < in.count(); f++) {
        const name_entry *field = in.fields[f];
        md_vector out;
        code = out.alloc(type_of(f), field->count);
        if (code)
            return code;
        fill(f, out);
        code = md_insert_field(root, dout, field->name, out);
        if (code)
            return code;
    }
    return 0;
}

// The output type of a number field made from `field`: float stays float,
// everything else becomes int.
inline int number_type_of(const name_entry *field)
{
    return field->type == TYPE_FLOAT ? TYPE_FLOAT : TYPE_INT;
}

// Writes frame `dout` from two frames of the same shape: field f has the type
// of b's field f (float stays float, else int) and combine(fa, fb, k) at item
// k; a string field in b leaves its output zero.
template <typename Combine>
int write_combined_pair(root_handle root, const char *dout, const data_frame &a, const data_frame &b,
                        Combine combine)
{
    return write_field_by_field(
        root, dout, a, [&](int f) { return number_type_of(b.fields[f]); },
        [&](int f, md_vector &out) {
            const name_entry *fa = a.fields[f];
            const name_entry *fb = b.fields[f];
            if (fb->type == TYPE_STRING)
                return;
            for (int k = 0; k < fa->count; k++)
                store_number(out, k, combine(fa, fb, k));
        });
}

}  // namespace

int cmd_bmim(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *dout = args.text("-dout");
    const char *md = args.text("-md");
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    missing_code mc = md_code(md);
    return write_field_by_field(
        root, dout, in, [](int) { return TYPE_INT; },
        [&](int f, md_vector &out) {
            const name_entry *field = in.fields[f];
            int32_t *flags = out.ints();
            if (mc.active)
                for (int k = 0; k < field->count; k++)
                    flags[k] = md_item_missing(mc, field, k) ? 1 : 0;
        });
}

int cmd_fmd(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *dout = args.text("-dout");
    const char *md = args.text("-md");
    data_frame a, b;
    int code = lookup_pair(root, d, d2, a, b);
    if (code)
        return code;
    missing_code mc = md_code(md);
    return write_combined_pair(root, dout, a, b, [&](const name_entry *fa, const name_entry *fb, int k) {
        return md_item_missing(mc, fa, k) ? item_float(fb, k) : item_float(fa, k);
    });
}

int cmd_mfbs(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *dout = args.text("-dout");
    const char *md = args.text("-md");
    const float scalar = args.real("-scalar");
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    missing_code mc = md_code(md);
    return write_field_by_field(
        root, dout, in, [&](int f) { return number_type_of(in.fields[f]); },
        [&](int f, md_vector &out) {
            const name_entry *field = in.fields[f];
            if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
                return;
            for (int k = 0; k < field->count; k++) {
                float value = item_float(field, k);
                store_number(out, k, md_value_missing(mc, value) ? mc.value : value * scalar);
            }
        });
}

int cmd_aftf(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *dout = args.text("-dout");
    data_frame a, b;
    int code = lookup_pair(root, d, d2, a, b);
    if (code)
        return code;
    return write_combined_pair(root, dout, a, b, [](const name_entry *fa, const name_entry *fb, int k) {
        return item_float(fa, k) + item_float(fb, k);
    });
}

int cmd_cuttoint(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *index = args.text("-i");
    int32_t i = md_integer(index);
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    if (i < 0 || i >= in.count())
        return ERR_BAD_PARAMETERS;
    name_entry *field = in.fields[i];
    if (field->type != TYPE_FLOAT)
        return 0;
    float *values = static_cast<float *>(field->data);
    for (int k = 0; k < field->count; k++)
        values[k] = truncf(values[k]);
    return 0;
}

int cmd_clamp(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *fmin = args.text("-fmin");
    const char *fmax = args.text("-fmax");
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    name_entry *low = nullptr;
    name_entry *high = nullptr;
    code = md_lookup_field(root, fmin, TYPE_FLOAT, &low);
    if (code)
        return code;
    code = md_lookup_field(root, fmax, TYPE_FLOAT, &high);
    if (code)
        return code;
    if (low->count != in.count() || high->count != in.count())
        return ERR_LENGTH_MISMATCH;
    const float *lows = static_cast<const float *>(low->data);
    const float *highs = static_cast<const float *>(high->data);
    for (int f = 0; f < in.count(); f++) {
        name_entry *field = in.fields[f];
        float lo = lows[f];
        float hi = highs[f];
        if (field->type == TYPE_FLOAT) {
            float *values = static_cast<float *>(field->data);
            for (int k = 0; k < field->count; k++) {
                float v = values[k];
                if (!(v >= lo))
                    v = lo;
                if (v > hi)
                    v = hi;
                values[k] = v;
            }
        } else if (field->type == TYPE_INT) {
            // An int inside the limits keeps its exact value: its float may
            // have lost low bits.
            int32_t *values = static_cast<int32_t *>(field->data);
            for (int k = 0; k < field->count; k++) {
                float v = static_cast<float>(values[k]);
                float clamped = v;
                if (!(clamped >= lo))
                    clamped = lo;
                if (clamped > hi)
                    clamped = hi;
                if (clamped != v)
                    values[k] = md_truncate(clamped);
            }
        }
    }
    return 0;
}

int cmd_datadist(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *fout = args.text("-fout");
    data_frame a, b;
    int code = lookup_pair(root, d, d2, a, b);
    if (code)
        return code;
    // In double: the sum over every value of a large frame would drift in
    // floats.
    double sum = 0.0;
    for (int f = 0; f < a.count(); f++)
        for (int k = 0; k < a.fields[f]->count; k++)
            sum += absolute_difference(a.fields[f], b.fields[f], k);
    // The mean over no values at all is 0.
    double values = static_cast<double>(a.records) * a.count();
    return md_insert_single_float(root, fout, values > 0 ? static_cast<float>(sum / values) : 0.0f);
}

int cmd_mdatadist(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *d3 = args.text("-d3");
    const char *md = args.text("-md");
    const char *fout = args.text("-fout");
    missing_code mc = md_code(md);
    data_frame a, b, c;
    int code = lookup_pair(root, d, d2, a, b);
    if (code)
        return code;
    code = open_data_frame(root, d3, frame_equal, c);
    if (code)
        return code;
    code = check_same_shape(a, c);
    if (code)
        return code;
    double sum = 0.0;
    int64_t counted = 0;
    for (int f = 0; f < a.count(); f++) {
        for (int k = 0; k < a.fields[f]->count; k++) {
            if (!md_item_missing(mc, c.fields[f], k))
                continue;
            sum += absolute_difference(a.fields[f], b.fields[f], k);
            counted++;
        }
    }
    const double mean = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
    return md_insert_single_float(root, fout, static_cast<float>(mean));
}

int cmd_mvalcnt(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *f = args.text("-f");
    const char *fout = args.text("-fout");
    const char *md = args.text("-md");
    missing_code mc = md_code(md);
    name_entry *field = nullptr;
    int code = md_lookup_field(root, f, TYPE_ANY, &field);
    if (code)
        return code;
    int32_t count = 0;
    // Here a string item counts as the number 0.0, whatever its text.
    for (int k = 0; k < field->count; k++)
        if (md_value_missing(mc, item_float(field, k)))
            count++;
    return md_insert_single_int(root, fout, count);
}

int cmd_cmp(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *md = args.text("-md");
    missing_code mc = md_code(md);
    data_frame a, b;
    int code = lookup_pair(root, d, d2, a, b);
    if (code)
        return code;
    int32_t int_code = md_truncate(mc.value);
    for (int f = 0; f < a.count(); f++) {
        const name_entry *from = a.fields[f];
        name_entry *to = b.fields[f];
        if (to->type != TYPE_INT && to->type != TYPE_FLOAT)
            continue;
        for (int k = 0; k < from->count; k++) {
            if (!md_item_missing(mc, from, k))
                continue;
            if (to->type == TYPE_INT)
                static_cast<int32_t *>(to->data)[k] = int_code;
            else
                static_cast<float *>(to->data)[k] = mc.value;
        }
    }
    return 0;
}

}  // namespace ril
