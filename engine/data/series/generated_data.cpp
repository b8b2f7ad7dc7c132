// serie, gen and fnoise: int sequences, random fields and replicated records.
#include <math.h>
#include <string.h>

#include <climits>
#include <string>

#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/scratch_fields.h"
#include "data/series/generated_data.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// ---- serie -----------------------------------------------------------------

bool in_int32(long long value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

// A given frame overrides length with its own record count. Every test stands before the first
// allocation and before any parent frame is made, so a refused call leaves the namespace as it
// was.
int sequence_body(root_handle root, const char *frame, int length, const char *field_path,
                  int start, int step)
{
    if (frame) {
        data_frame source;
        int code = open_data_frame(root, frame, frame_covers, source);
        if (code != 0)
            return code;
        if (source.count() == 0)
            return ERR_LENGTH_MISMATCH;
        length = source.records;
    }
    // Only a length given by the caller is meant here; length 0 is accepted and makes an empty
    // field.
    if (length < 0)
        return ERR_BAD_PARAMETERS;
    // The ends of the sequence are its extremes: both must be int32 values.
    long long last = static_cast<long long>(start) + static_cast<long long>(length - 1) * step;
    // With start 2147483640, step 5 and length 3 the last value would be 2147483650, above
    // INT_MAX, so the call is refused. Length 0 has no last value, hence the test on length.
    if (length > 0 && !in_int32(last))
        return ERR_BAD_PARAMETERS;

    void *data = nullptr;
    int code = alloc_typed_vector(TYPE_INT, length, &data);
    if (code != 0)
        return code;
    int32_t *values = static_cast<int32_t *>(data);
    // The product is taken in 64 bits because i * step can leave the int range even when the value
    // itself fits: start -2000000000 and step 1000000000 give 4000000000 at i = 4, yet the item is
    // 2000000000.
    for (int i = 0; i < length; i++)
        values[i] = static_cast<int32_t>(start + static_cast<long long>(i) * step);
    // The frames above the field must exist before the insertion; only a negative code counts as a
    // failure.
    code = create_parent_frames(root, field_path, USAGE_DATA);
    if (code < 0)
        return code;
    return insert_field(root, nullptr, field_path, TYPE_INT, USAGE_FIELD, length, data);
}

// ---- gen -------------------------------------------------------------------

using value_maker = double (*)(double a, double b);

// One draw per value, scaled linearly: a draw of 16384 with a = 2 and b = 6 gives 2 + 0.5 * 4 = 4.
// Nothing requires a <= b.
double uniform_value(double a, double b)
{
    return a + next_random() / 32768.0 * (b - a);
}

// Sums twelve uniform draws. A uniform value on [0, 1) has mean 1/2 and variance 1/12, so the sum
// has mean 6 and variance 1; taking 6 away centres it, and the square root of the variance scales
// it. Each value uses up twelve draws, and the variance must not be negative.
double normal_value(double mean, double variance)
{
    double sum = 0.0;
    for (int k = 0; k < 12; k++)
        sum += next_random() / 32768.0;
    return sqrt(variance) * (sum - 6.0) + mean;
}

// Shared by both distributions; make turns a and b into one value and draws as many random numbers
// as it needs.
int random_fields_body(root_handle root, double a, double b, const char *frame, int records,
                       int fields, value_maker make)
{
    if (records < 0)
        return ERR_BAD_PARAMETERS;
    // The whole frame is checked before any of it is made: its fields, even
    // empty ones, and their values.
    if (!request_fits(fields > 0 ? fields : 0, field_entry_bytes + sizeof(float) * static_cast<double>(records)))
        return ERR_NO_MEMORY;
    int code = create_frame_path(root, frame, USAGE_DATA);
    if (code < 0)
        return code;
    for (int i = 0; i < fields; i++) {
        void *data = nullptr;
        code = alloc_typed_vector(TYPE_FLOAT, records, &data);
        if (code != 0)
            return code;
        float *values = static_cast<float *>(data);
        // All records of one field are drawn before the next field starts. Swapping the two loops
        // would give different data for the same seed.
        for (int r = 0; r < records; r++)
            values[r] = static_cast<float>(make(a, b));
        code = insert_field(root, frame, c_format("F%d", i).c_str(), TYPE_FLOAT, USAGE_FIELD,
                            records, data);
        if (code < 0)
            return code;
    }
    return 0;
}

// ---- fnoise ----------------------------------------------------------------

// The source field replicated: every item `copies` times, exactly (strings
// copied).
int replicate_field(const name_entry *field, int records, int copies, void **out)
{
    // The int product cannot overflow because fnoise_body has already refused totals above
    // INT_MAX; another caller must make the same test.
    int total = records * copies;
    int code = alloc_typed_vector(field->type, total, out);
    if (code != 0)
        return code;
    if (field->type == TYPE_STRING) {
        char *const *from = static_cast<char *const *>(field->data);
        char **to = static_cast<char **>(*out);
        for (int e = 0; e < records; e++) {
            for (int k = 0; k < copies; k++) {
                bool failed = false;
                // Each copy gets a text of its own, so no two records share a string. The flag,
                // not a null result, reports failure.
                to[e * copies + k] = scratch_text(from[e], &failed);
                if (failed)
                    return ERR_NO_MEMORY;
            }
        }
        return 0;
    }
    // Items that are not strings are moved as raw four-byte words, which keeps floats bit for bit.
    // Records x, y with copies = 3 become x x x y y y.
    const uint32_t *from = static_cast<const uint32_t *>(field->data);
    uint32_t *to = static_cast<uint32_t *>(*out);
    for (int e = 0; e < records; e++) {
        for (int k = 0; k < copies; k++)
            to[e * copies + k] = from[e];
    }
    return 0;
}

// The named field with its offsets, and the offsets themselves.
int offset_fields(const name_entry *field, int records, int copies, float step, void **values,
                  void **offsets)
{
    // Same precondition as in replicate_field: records * copies must fit an int.
    int total = records * copies;
    int code = alloc_typed_vector(TYPE_FLOAT, total, values);
    if (code == 0)
        code = alloc_typed_vector(TYPE_FLOAT, total, offsets);
    if (code != 0)
        return code;
    float *to = static_cast<float *>(*values);
    float *off = static_cast<float *>(*offsets);
    for (int e = 0; e < records; e++) {
        // The value is read as a double whatever the field's type, so the sum is rounded to float
        // just once.
        double v = item_double(field, e);
        for (int k = 0; k < copies; k++) {
            // The offsets lie symmetrically around 0: step 1 with 4 copies gives -1.5, -0.5, 0.5,
            // 1.5; 3 copies give -1, 0, 1; a single copy gets 0 and keeps the value.
            double offset = static_cast<double>(step) * (k - (copies - 1) * 0.5);
            to[e * copies + k] = static_cast<float>(v + offset);
            off[e * copies + k] = static_cast<float>(offset);
        }
    }
    return 0;
}

// Checks the arguments and the named field first, then makes dout and fills it in the source's
// member order.
int fnoise_body(root_handle root, const char *d, const char *dout, const char *fout,
                const char *field_name, float step, int copies)
{
    if (copies < 1)
        return ERR_BAD_PARAMETERS;
    data_frame source;
    int code = open_data_frame(root, d, frame_covers, source);
    if (code != 0)
        return code;
    int named = -1;
    // The search ends at the first member with that name.
    for (int k = 0; k < source.count() && named < 0; k++) {
        if (strcmp(source.fields[k]->name, field_name) == 0)
            named = k;
    }
    if (named < 0)
        return ERR_NOT_FOUND;
    if (source.fields[named]->type != TYPE_INT && source.fields[named]->type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    // Computed in 64 bits before anything is made; the helpers and the casts below rely on the
    // total fitting an int.
    long long total = static_cast<long long>(source.records) * copies;
    if (total > INT_MAX)
        return ERR_NO_MEMORY;

    code = create_data_frame(root, dout);
    if (code < 0)
        return code;
    // Set when the loop reaches the named field. The search above guarantees that it does, so the
    // vector is there for the last insertion.
    void *offsets = nullptr;
    for (int k = 0; k < source.count(); k++) {
        const name_entry *field = source.fields[k];
        void *data = nullptr;
        int type = field->type;
        if (k == named) {
            type = TYPE_FLOAT;
            code = offset_fields(field, source.records, copies, step, &data, &offsets);
        } else {
            code = replicate_field(field, source.records, copies, &data);
        }
        if (code != 0)
            return code;
        // The usage is carried over even for the named field, whose type changes to float.
        code = insert_field(root, dout, field->name, type, field->usage, static_cast<int>(total),
                            data);
        if (code < 0)
            return code;
    }
    // The offsets go in last, at the path fout itself and not under dout's name, when dout already
    // stands with its fields.
    return insert_field(root, nullptr, fout, TYPE_FLOAT, USAGE_FIELD, static_cast<int>(total),
                        offsets);
}

}  // namespace

int create_sequence_field(root_handle root, const char *frame, int length, const char *field_path,
                          int start, int step)
{
    return sequence_body(root, frame, length, field_path, start, step);
}

int create_uniform_fields(root_handle root, double a, double b, const char *frame, int records,
                          int fields)
{
    return random_fields_body(root, a, b, frame, records, fields, uniform_value);
}

int create_normal_fields(root_handle root, double mean, double variance, const char *frame,
                         int records, int fields)
{
    return random_fields_body(root, mean, variance, frame, records, fields, normal_value);
}

// ---- Handlers of the module's words ------------------------------------------

int cmd_serie(const module_call &call, const command_args &a)
{
    return create_sequence_field(call.root, a.text("-d"), a.integer("-len"), a.text("-fout"),
                                 a.integer("-start"), a.integer("-step"));
}

// gen -U a b | -N mean variance, then the options.
int cmd_gen(const module_call &call, const command_args &a)
{
    const char *kind = a.positional(0);
    double first = text_to_double(a.positional(1));
    double second = text_to_double(a.positional(2));
    // The uniform form returns before the sign test below, so its second number may be negative.
    if (strcmp(kind, "-U") == 0)
        return create_uniform_fields(call.root, first, second, a.text("-dout"), a.integer("-s"),
                                     a.integer("-dim"));
    // The normal form takes the square root of the variance.
    if (strcmp(kind, "-N") == 0 && second < 0.0)
        return ERR_BAD_PARAMETERS;
    if (strcmp(kind, "-N") == 0)
        return create_normal_fields(call.root, first, second, a.text("-dout"), a.integer("-s"),
                                    a.integer("-dim"));
    // Reached for a first word that is neither -U nor -N.
    return ERR_BAD_PARAMETERS;
}

// Every record of -d as -max records of the new frame -dout; record
// e * copies + k gets value + -step * (k - (copies - 1) * 0.5) in the field
// -f (made a float field), and that offset goes into a float field at -fout.
// The other fields are copied exactly (strings too). -104 when -f is no
// member of -d, -209 when it is not numeric, -100 when -dout exists.
int cmd_fnoise(const module_call &call, const command_args &a)
{
    return fnoise_body(call.root, a.text("-d"), a.text("-dout"), a.text("-fout"), a.text("-f"),
                       a.real("-step"), a.integer("-max"));
}

}  // namespace ril
