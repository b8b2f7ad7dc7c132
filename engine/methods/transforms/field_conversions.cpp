// Fields of a data frame changed in place between int and float
// (int2float, float2int), one record of a frame into a field (rec2f), and the
// family's two switches (verbose, warnings).
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "data/frames/data_frame.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/transforms/conversion_words.h"
#include "methods/family/method_errors.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// The data frame named by -d of int2float and float2int. 0, -3 (printed),
// lookup codes.
int find_frame_to_convert(const method_call &call, name_entry **out)
{
    std::string path;
    if (get_string_option(call.line, "-d", path) != 0) {
        msg_fprintf(nullptr, "No input frame given.");
        return ERR_BAD_PARAMETERS;
    }
    name_entry *frame = nullptr;
    int code = find_entry(call.root, path.c_str(), &frame);
    if (code != 0)
        return code;
    // convert_members reads frame->data as an array of entry pointers, so anything but a frame has
    // to be refused before it gets there.
    if (frame->type != TYPE_FRAME || frame->usage != USAGE_DATA) {
        msg_fprintf(nullptr, "Input frame has wrong usage type.");
        return ERR_BAD_PARAMETERS;
    }
    *out = frame;
    return 0;
}

// Gives every usage-101 member of type `from` a new vector of type `to`,
// each value passed through convert. Members are shared entries, so every
// frame that holds one sees the change.
template <class From, class To, class Convert>
int convert_members(const method_call &call, int from, int to, Convert convert)
{
    name_entry *frame = nullptr;
    int code = find_frame_to_convert(call, &frame);
    if (code != 0)
        return code;
    name_entry **members = static_cast<name_entry **>(frame->data);
    for (int k = 0; k < frame->count; k++) {
        name_entry *field = members[k];
        // Members of another usage or type are passed over without an error, so a frame with
        // nothing to convert still returns 0. An entry listed twice is converted once, because its
        // type no longer equals from at the second visit.
        if (field->usage != USAGE_FIELD || field->type != from)
            continue;
        const size_t count = field->count > 0 ? static_cast<size_t>(field->count) : 0;
        // At least one element is requested, so a null result means a failed allocation even for
        // an empty field.
        To *fresh = static_cast<To *>(malloc(count > 0 ? count * sizeof(To) : sizeof(To)));
        if (!fresh)
            return ERR_NO_MEMORY;
        const From *old = static_cast<const From *>(field->data);
        for (size_t i = 0; i < count; i++)
            fresh[i] = convert(old[i]);
        // The old vector is freed only after the new one is filled, so a failed malloc leaves this
        // field as it was; members earlier in the loop stay converted. Data and type must change
        // together, since type says how data is read.
        free(field->data);
        field->data = fresh;
        field->type = to;
    }
    return 0;
}

// The new state of a switch: -off first (a word that begins "-off", "-o"
// included, turns it off), then -on, else the other state.
int switch_value(const char *line, int current)
{
    // has_flag returns 0 when the flag is present, so == 0 means found.
    if (has_flag(line, "-off") == 0)
        return 0;
    if (has_flag(line, "-on") == 0)
        return 1;
    return current ? 0 : 1;
}

bool is_vector_type(int type) { return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_STRING; }

// -dout of rec2f: "frame.field" or "frame" (the field then "rec_<index>").
void split_output(const std::string &output, int32_t index, std::string &frame, std::string &field)
{
    // Only the first dot splits: "out.x" gives frame "out" and field "x", while "a.b.c" gives "a"
    // and "b.c". Without a dot, index 3 names the field "rec_3".
    const size_t dot = output.find('.');
    if (dot == std::string::npos) {
        frame = output;
        field = "rec_" + std::to_string(index);
    } else {
        frame = output.substr(0, dot);
        field = output.substr(dot + 1);
    }
}

// Element index of every field, in member order, as a new vector of the
// fields' type on the scratch list (strings copied there too).
int gather_element(name_entry *const *fields, int count, int type, int32_t index, void **out)
{
    const size_t item = type == TYPE_STRING ? sizeof(char *) : sizeof(uint32_t);
    void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * item);
    if (!block)
        return ERR_NO_MEMORY;
    if (type == TYPE_STRING) {
        char **strings = static_cast<char **>(block);
        for (int k = 0; k < count; k++) {
            const char *text = static_cast<char *const *>(fields[k]->data)[index];
            // Cleared before the null test, so a null source string stays null in the result
            // instead of leaving the slot unset.
            strings[k] = nullptr;
            if (!text)
                continue;
            const size_t length = strlen(text) + 1;
            strings[k] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, length));
            if (!strings[k])
                return ERR_NO_MEMORY;
            memcpy(strings[k], text, length);
        }
    } else {
        // Int and float values are both moved as raw 32-bit words, which keeps a float's bits
        // unchanged and lets one loop serve both types.
        uint32_t *words = static_cast<uint32_t *>(block);
        for (int k = 0; k < count; k++)
            words[k] = static_cast<const uint32_t *>(fields[k]->data)[index];
    }
    *out = block;
    return 0;
}

}  // namespace

// Truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN and values outside the int32_t
// range are handled first, because casting them is undefined behaviour in C++.
int32_t float_to_int32(float value)
{
    if (isnan(value))
        return 0;
    // This bound is exactly 2 to the power 31, whereas INT32_MAX has no exact float. The largest
    // float below it is 2147483520, which the cast can hold.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int cmd_int2float(const method_call &call)
{
    // A float holds every integer only up to 16777216 in magnitude. Beyond that values may round:
    // 16777217 becomes 16777216, and float2int does not bring it back.
    return convert_members<int32_t, float>(call, TYPE_INT, TYPE_FLOAT,
                                           [](int32_t v) { return static_cast<float>(v); });
}

int cmd_float2int(const method_call &call)
{
    return convert_members<float, int32_t>(call, TYPE_FLOAT, TYPE_INT, float_to_int32);
}

int cmd_verbose(const method_call &call)
{
    // Stored before the message is chosen, so the text reports the state after the change.
    verbose_flag = switch_value(call.line, verbose_flag);
    msg_fprintf(nullptr, verbose_flag ? "Verbose ON." : "Verbose OFF");
    return 0;
}

int cmd_warnings(const method_call &call)
{
    warnings_flag = switch_value(call.line, warnings_flag);
    msg_fprintf(nullptr, warnings_flag ? "Warning messages ON." : "Warning messages OFF.");
    return 0;
}

// Builds one vector across the fields: with float fields x, y and z and index 1, the new field
// holds x[1], y[1], z[1]. Its length is the number of input fields, not of records.
int cmd_rec2f(const method_call &call)
{
    std::string input, output;
    int32_t index = 0;
    if (get_string_option(call.line, "-d", input) != 0) {
        msg_fprintf(nullptr, "Missing input data frame (%s).", "-d");
        return ERR_REPORTED;
    }
    if (get_string_option(call.line, "-dout", output) != 0) {
        msg_fprintf(nullptr, "Missing output data frame (%s).", "-dout");
        return ERR_REPORTED;
    }
    if (get_int_option(call.line, "-inx", &index) != 0) {
        msg_fprintf(nullptr, "Missing index information (%s <int>)", "-inx");
        return ERR_REPORTED;
    }
    std::string frame_path, field_name;
    split_output(output, index, frame_path, field_name);
    data_frame frame;
    int code = read_frame_members(call.root, input.c_str(), 0, frame);
    if (code != 0)
        return code;
    // The count is tested first because an empty frame has no fields[0]. Only the first field's
    // type is tested here; the loop below holds the others to it.
    if (frame.count() > 0 && !is_vector_type(frame.fields[0]->type)) {
        msg_fprintf(nullptr, "Alloved data type are INT,FLOAT and STRING.");
        return ERR_REPORTED;
    }
    if (frame.count() < 2) {
        msg_fprintf(nullptr, "Only %ld records -> Nothing to do.", static_cast<long>(frame.count()));
        return ERR_REPORTED;
    }
    const int type = frame.fields[0]->type;
    for (int k = 0; k < frame.count(); k++) {
        if (frame.fields[k]->usage != USAGE_FIELD) {
            msg_fprintf(nullptr, "Frame field usages do not match.");
            return ERR_REPORTED;
        }
        // gather_element does no length check of its own, so each field is checked here: four
        // items admit index 3 but not 4.
        if (frame.fields[k]->count <= index)
            return ERR_LENGTH_MISMATCH;
        if (frame.fields[k]->type != type) {
            msg_fprintf(nullptr, "Fields have different types.");
            return ERR_REPORTED;
        }
    }
    name_entry *existing = nullptr;
    code = find_entry(call.root, frame_path.c_str(), &existing);
    // An existing frame is reused and gains a field; ERR_NOT_FOUND leads to a new one. The input
    // checks come earlier, so a refused input creates no frame.
    if (code == ERR_NOT_FOUND && (code = create_data_frame(call.root, frame_path.c_str())) != 0)
        return code;
    void *vector = nullptr;
    if ((code = gather_element(frame.fields.data(), frame.count(), type, index, &vector)) != 0)
        return code;
    return insert_field(call.root, frame_path.c_str(), field_name.c_str(), type, USAGE_FIELD, frame.count(), vector);
}

}  // namespace ril
