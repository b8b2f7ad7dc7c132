// String fields made from other entries: "flds2str" joins the values of
// each record, "insmacro" makes a macro of a string field's lines.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Record texts stay shorter than this: a value (or separator) that would
// reach it is left out.
constexpr std::size_t record_text_limit = 200;

void append_limited(std::string &text, const std::string &piece)
{
    if (text.size() + piece.size() < record_text_limit)
        text += piece;
}

int read_options(const char *const *words, const char **values, int n)
{
    for (const char *opt = next_token(); opt; opt = next_token()) {
        int k = 0;
        while (k < n && std::strcmp(opt, words[k]) != 0)
            k++;
        if (k == n || !(values[k] = next_token()))
            return ERR_BAD_PARAMETERS;
    }
    return 0;
}

}  // namespace

int cmd_flds2str(root_handle root, ret_buffer **)
{
    static const char *const words[] = {"-d", "-fout", "-sep"};
    const char *values[3] = {};
    int rc = read_options(words, values, 3);
    if (rc != 0)
        return rc;
    if (!values[0] || !values[1])
        return ERR_BAD_PARAMETERS;
    std::string target = values[1];
    std::string separator = values[2] ? values[2] : "";
    int usage = USAGE_DATA, n = 0;
    name_entry **fields = nullptr;
    rc = get_frame_items(root, values[0], &usage, &n, &fields);
    if (rc != 0)
        return rc;
    if (n == 0)
        return err_no_fields;
    int records = fields[0]->count;
    for (int f = 1; f < n; f++)
        if (fields[f]->count != records)
            return ERR_LENGTH_MISMATCH;
    std::vector<std::string> texts(static_cast<std::size_t>(records));
    std::string value;
    for (int i = 0; i < records; i++) {
        std::string &text = texts[static_cast<std::size_t>(i)];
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
    rc = create_parent_frames(root, target.c_str(), USAGE_DATA);
    if (rc == 0)
        rc = insert_field(root, nullptr, target.c_str(), TYPE_STRING, USAGE_FIELD, records, vector);
    if (rc != 0)
        free_typed_vector(TYPE_STRING, records, vector);
    return rc;
}

int cmd_insmacro(root_handle root, ret_buffer **)
{
    static const char *const words[] = {"-f", "-n"};
    const char *values[2] = {};
    int rc = read_options(words, values, 2);
    if (rc != 0)
        return rc;
    if (!values[0])
        return ERR_BAD_PARAMETERS;
    int type = TYPE_STRING, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    rc = get_entry_data(root, values[0], &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    std::string name;
    if (values[1]) {
        name = values[1];
        if (name.find('/') != std::string::npos)
            return ERR_BAD_NAME;
    } else {
        const char *slash = std::strrchr(values[0], '/');
        name = slash ? slash + 1 : values[0];
    }
    if (name.empty())
        return ERR_BAD_NAME;
    for (char &c : name)
        if (c == '.')
            c = '_';
    std::string path = "/macros/" + name;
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
    for (int i = 0; ok && i < count; i++)
        if (source[i])
            ok = (lines[i + 1] = copy_text(source[i], std::strlen(source[i]))) != nullptr;
    rc = ok ? insert_entry(root, path.c_str(), TYPE_STRING, USAGE_FIELD, count + 1, lines)
            : ERR_NO_MEMORY;
    if (rc != 0)
        free_typed_vector(TYPE_STRING, count + 1, lines);
    return rc;
}

}  // namespace ril
