// String fields made from other entries: "flds2str" joins the values of
// each record, "insmacro" makes a macro of a string field's lines.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Record texts stay shorter than this: a value (or separator) that would
// reach it is left out.
constexpr std::size_t record_text_limit = 200;

// A piece is added whole or not at all: at 195 characters a piece of 4 fits (199), one of 5 does
// not (200). A shorter piece that comes later can still be added.
void append_limited(std::string &text, const std::string &piece)
{
    if (text.size() + piece.size() < record_text_limit)
        text += piece;
}

}  // namespace

int cmd_flds2str(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *target = a.text("-fout");
    const std::string separator = a.text("-sep");
    int usage = USAGE_DATA, n = 0;
    name_entry **fields = nullptr;
    int rc = get_frame_items(root, a.text("-d"), &usage, &n, &fields);
    if (rc != 0)
        return rc;
    if (n == 0)
        return ERR_NO_FIELDS;
    // The first field sets the record count and the others must match it, because the loop below
    // reads item i of every field without a range check.
    int records = fields[0]->count;
    for (int f = 1; f < n; f++)
        if (fields[f]->count != records)
            return ERR_LENGTH_MISMATCH;
    std::vector<std::string> texts(static_cast<std::size_t>(records));
    std::string value;
    for (int i = 0; i < records; i++) {
        std::string &text = texts[static_cast<std::size_t>(i)];
        // Separators go between fields only, so three fields give two. Separator and value are
        // tested against the limit separately, so a value that is left out can still leave its
        // separator behind.
        for (int f = 0; f < n; f++) {
            if (f > 0)
                append_limited(text, separator);
            value.clear();
            append_vector_item(value, fields[f]->type, fields[f]->data, i, 6);
            append_limited(text, value);
        }
    }
    char **vector = nullptr;
    rc = make_string_vector(texts, &vector);
    if (rc != 0)
        return rc;
    // The frames that are to hold target must exist before the field goes in. Nothing here removes
    // them again if insert_field then fails.
    rc = create_parent_frames(root, target, USAGE_DATA);
    if (rc == 0)
        rc = insert_field(root, nullptr, target, TYPE_STRING, USAGE_FIELD, records, vector);
    // After a successful insertion the vector belongs to the name space; on either failure it is
    // still owned here and must be freed with its strings.
    if (rc != 0)
        free_typed_vector(TYPE_STRING, records, vector);
    return rc;
}

int cmd_insmacro(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *source_path = a.text("-f");
    int type = TYPE_STRING, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, source_path, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    std::string name;
    // A given name may not contain a slash, as it would lead out of "/macros/". Without -n the
    // last part of the source path is used.
    if (const char *given = a.text("-n")) {
        name = given;
        if (name.find('/') != std::string::npos)
            return ERR_BAD_NAME;
    } else {
        const char *slash = std::strrchr(source_path, '/');
        name = slash ? slash + 1 : source_path;
    }
    if (name.empty())
        return ERR_BAD_NAME;
    // Path functions take a dot as the frame separator, so dots are replaced: source "/d/f.x"
    // becomes "/macros/f_x". A name given with -n is treated the same way.
    for (char &c : name)
        if (c == '.')
            c = '_';
    std::string path = "/macros/" + name;
    // Tested before any line is copied; every non-zero code is reported as an existing entry.
    if (check_name_free(root, path.c_str()) != 0)
        return ERR_ENTRY_EXISTS;
    // Element 0 is the file time a macro read from a file carries.
    void *block = nullptr;
    rc = alloc_typed_vector(TYPE_STRING, count + 1, &block);
    if (rc != 0)
        return rc;
    char **lines = static_cast<char **>(block);
    char *const *source = static_cast<char *const *>(data);
    bool ok = (lines[0] = copy_text("0", 1)) != nullptr;
    // Source line i goes to slot i + 1. A null line is skipped and its slot stays null from the
    // zeroed allocation; the first failed copy ends the loop.
    for (int i = 0; ok && i < count; i++)
        if (source[i])
            ok = (lines[i + 1] = copy_text(source[i], std::strlen(source[i]))) != nullptr;
    rc = ok ? insert_entry(root, path.c_str(), TYPE_STRING, USAGE_FIELD, count + 1, lines)
            : ERR_NO_MEMORY;
    // Also reached after a partial copy: slots not yet filled are null, so the full count + 1 can
    // be passed.
    if (rc != 0)
        free_typed_vector(TYPE_STRING, count + 1, lines);
    return rc;
}

}  // namespace ril
