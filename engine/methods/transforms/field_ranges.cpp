// gps: a range of items of a field copied into a new field.
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "methods/transforms/conversion_words.h"
#include "methods/family/method_options.h"

namespace ril {

// Item numbers count from 0, and the new entry keeps the type of the input field.
int cmd_gps(const method_call &call)
{
    std::string input, output;
    int32_t start = 0, end = 0, count = 0;
    if (get_string_option(call.line, "-f", input) != 0 || get_string_option(call.line, "-fout", output) != 0 ||
        get_int_option(call.line, "-start", &start) != 0)
        return ERR_BAD_PARAMETERS;
    const bool with_end = get_int_option(call.line, "-end", &end) == 0;
    const bool with_count = get_int_option(call.line, "-nof", &count) == 0;
    // Exactly one of -end and -nof must be given; both or neither is refused.
    if (with_end == with_count)
        return ERR_BAD_PARAMETERS;
    // -end is inclusive: start 2 and end 5 give 4 items. The arithmetic is done in 64 bits so that
    // extreme option values cannot overflow an int.
    const int64_t items = with_end ? static_cast<int64_t>(end) - start + 1 : count;
    if (items <= 0)
        return ERR_BAD_PARAMETERS;
    int type = 0, usage = 0, length = 0;
    void *data = nullptr;
    int code = get_entry_data(call.root, input.c_str(), &type, &usage, &length, &data);
    if (code != 0)
        return code;
    // With a length of 5, start 2 and 4 items would need 6, so the request is refused.
    if (length < static_cast<int64_t>(start) + items) {
        msg_fprintf(nullptr, "Input field has %ld items and requested was %ld.\n", static_cast<long>(length),
                    static_cast<long>(items));
        return ERR_BAD_PARAMETERS;
    }
    if (usage != USAGE_FIELD || !is_int_float_or_string(type))
        return ERR_BAD_PARAMETERS;
    // Items are 4-byte values or string pointers: the copy starts at item start.
    const size_t item_size = type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
    // The offset is in bytes, hence the char pointer: start 2 skips 8 bytes of 4-byte values.
    const void *first = static_cast<const char *>(data) + static_cast<size_t>(start) * item_size;
    void *copy = nullptr;
    if ((code = copy_typed_vector(type, static_cast<int>(items), first, &copy)) != 0)
        return code;
    code = insert_entry(call.root, output.c_str(), type, USAGE_FIELD, static_cast<int>(items), copy);
    // After a failed insertion the copy still belongs to this function and is released here; after
    // a successful one it is left to the entry.
    if (code != 0)
        free_typed_vector(type, static_cast<int>(items), copy);
    return code;
}

}  // namespace ril
