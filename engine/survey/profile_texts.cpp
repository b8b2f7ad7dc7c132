// Profile texts held line by line in a string field (getprofilestring,
// getprofileint, getprofilefloat) and the type of a field (getfieldtype).
#include <stdlib.h>
#include <string.h>

#include "kernel/namespace/frames.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

// A line matches a text when it begins with it (case-sensitive prefix).
bool line_matches(const char *line, const char *text)
{
    return strncmp(line, text, strlen(text)) == 0;
}

// The value of key in the profile text of frame d: the characters one past
// the key (its separator skipped, whatever it is) up to the end of the line.
// The key search starts after the first line matching the section, or at the
// first line, and does not stop at the next section line.
int find_profile_value(root_handle root, const char *d, const char *section, const char *key,
                       const char **value)
{
    *value = nullptr;
    if (!key)
        return ERR_BAD_PARAMETERS;
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    if (in.count() == 0)
        return ERR_LENGTH_MISMATCH;
    const name_entry *lines = in.fields[0];
    if (lines->type != TYPE_STRING)
        return ERR_BAD_PARAMETERS;
    int from = 0;
    if (section) {
        while (from < lines->count && !line_matches(md_item_text(lines, from), section))
            from++;
        from++;
        if (from >= lines->count)
            return ERR_BAD_PARAMETERS;
    }
    for (int k = from; k < lines->count; k++) {
        const char *line = md_item_text(lines, k);
        if (!line_matches(line, key))
            continue;
        size_t key_length = strlen(key);
        // A line that holds only the key has no separator to skip.
        *value = strlen(line) > key_length ? line + key_length + 1 : "";
        return 0;
    }
    return ERR_BAD_PARAMETERS;
}

// find_profile_value for the number words: an empty value is no number (-3).
int find_profile_number(root_handle root, const char *d, const char *section, const char *key,
                        const char **value)
{
    int code = find_profile_value(root, d, section, key, value);
    if (code)
        return code;
    return **value ? 0 : ERR_BAD_PARAMETERS;
}

// 1 for "true"/"TRUE", 0 for "fals"/"FALS" in the first four characters,
// -1 for anything else (a number). Values shorter than four characters are
// always numbers.
int profile_boolean(const char *value)
{
    if (strlen(value) < 4)
        return -1;
    if (strncmp(value, "true", 4) == 0 || strncmp(value, "TRUE", 4) == 0)
        return 1;
    if (strncmp(value, "fals", 4) == 0 || strncmp(value, "FALS", 4) == 0)
        return 0;
    return -1;
}

}  // namespace

int cmd_getprofilestring(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *section = args.text("-s");
    const char *key = args.text("-id");
    const char *out = args.text("-o");
    const char *value = nullptr;
    int code = find_profile_value(root, d, section, key, &value);
    if (code)
        return code;
    if (!*value)
        return 0;
    md_vector text;
    code = text.alloc(TYPE_STRING, 1);
    if (code)
        return code;
    text.strings()[0] = strdup(value);
    if (!text.strings()[0])
        return ERR_NO_MEMORY;
    return md_insert_field(root, nullptr, out, text);
}

int cmd_getprofileint(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *section = args.text("-s");
    const char *key = args.text("-id");
    const char *out = args.text("-o");
    const char *value = nullptr;
    int code = find_profile_number(root, d, section, key, &value);
    if (code)
        return code;
    int boolean = profile_boolean(value);
    return md_insert_single_int(root, out, boolean >= 0 ? boolean : md_integer(value));
}

int cmd_getprofilefloat(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *section = args.text("-s");
    const char *key = args.text("-id");
    const char *out = args.text("-o");
    const char *value = nullptr;
    int code = find_profile_number(root, d, section, key, &value);
    if (code)
        return code;
    int boolean = profile_boolean(value);
    return md_insert_single_float(root, out, boolean >= 0 ? static_cast<float>(boolean) : md_number(value));
}

int cmd_getfieldtype(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *index = args.text("-i");
    const char *out = args.text("-o");
    data_frame in;
    int code = open_data_frame(root, d, frame_equal, in);
    if (code)
        return code;
    int32_t i = md_integer(index);
    if (i < 0 || i >= in.count())
        return ERR_BAD_PARAMETERS;
    int type = in.fields[i]->type;
    int number = type == TYPE_INT ? 0 : type == TYPE_FLOAT ? 1 : type == TYPE_STRING ? 2 : -1;
    return md_insert_single_int(root, out, number);
}

}  // namespace ril
