// Copies and links of frames and vectors: "copy", "transpose", "select",
// and copy_data_frame and link_members_into_frame for other commands.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Makes the frame that linking with `usage` needs; an existing one is used.
int create_link_target(root_handle root, const char *target, int usage)
{
    int rc;
    switch (usage) {
    case USAGE_DATA:
    case USAGE_FIELD:
        rc = create_data_frame(root, target);
        break;
    case USAGE_CLDATA:
    case USAGE_CLASS:
        rc = create_cldata(root, target);
        break;
    case USAGE_ANY:
        rc = create_frame_path(root, target, USAGE_ANY);
        break;
    default:
        return ERR_UNKNOWN_TYPE;
    }
    return rc == ERR_ENTRY_EXISTS ? 0 : rc;
}

int link_one(root_handle root, const char *target, const char *path, int usage)
{
    switch (usage) {
    case USAGE_DATA:
    case USAGE_FIELD:
        return link_field(root, target, path);
    case USAGE_CLDATA:
    case USAGE_CLASS:
        return link_class_entry(root, target, path);
    default:
        return link_member(root, target, path);
    }
}

// Links the source (for 100 and 200 each of its members) into an existing target.
int link_source(root_handle root, const char *target, const char *source, int usage)
{
    if (usage != USAGE_DATA && usage != USAGE_CLDATA)
        return link_one(root, target, source, usage);
    std::vector<name_entry *> members;
    int rc = frame_members(root, source, USAGE_ANY, members);
    if (rc != 0)
        return rc;
    for (const name_entry *m : members) {
        std::string path = std::string(source) + "." + m->name;
        rc = link_one(root, target, path.c_str(), usage);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// The first of the frames a link target path names ("a" of "a.b") that does
// not exist yet; empty when the target exists.
std::string first_missing_frame(root_handle root, const char *target)
{
    // A look-up here is no failure of the line: what it notes goes.
    error_detail_scope keep;
    const std::string path = target;
    const size_t slash = path.rfind('/');
    size_t at = slash == std::string::npos ? 0 : slash + 1;
    for (;;) {
        const size_t dot = path.find('.', at + 1);
        const std::string prefix = path.substr(0, dot);
        if (check_name_free(root, prefix.c_str()) == 0)
            return prefix;
        if (dot == std::string::npos)
            return {};
        at = dot;
    }
}

// Links each source into the target, made when missing. A refused link
// leaves the name space as it was: what this call linked is unlinked and
// the frames it made are removed.
int link_sources(root_handle root, const char *target, const std::vector<const char *> &sources, int usage)
{
    const std::string made = first_missing_frame(root, target);
    int rc = create_link_target(root, target, usage);
    if (rc != 0)
        return rc;
    name_entry *frame = nullptr;
    if ((rc = find_entry(root, target, &frame)) != 0)
        return rc;
    const int before = frame->count;
    for (const char *source : sources) {
        if ((rc = link_source(root, target, source, usage)) == 0)
            continue;
        while (frame->count > before)
            unlink_entries(frame, static_cast<name_entry **>(frame->data)[frame->count - 1]);
        if (!made.empty())
            remove_entry(root, made.c_str());
        return rc;
    }
    return 0;
}

// "copy -f": a copy of one int, float or string vector.
int copy_vector_entry(root_handle root, const char *source, const char *target)
{
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, source, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    if (!is_int_float_or_string(type))
        return ERR_DATA_TYPES;
    void *copy = nullptr;
    rc = copy_typed_vector(type, count, data, &copy);
    if (rc != 0)
        return rc;
    rc = insert_entry(root, target, type, usage, count, copy);
    if (rc != 0)
        free_typed_vector(type, count, copy);
    return rc;
}

// Item j of every field, in field order, as a new vector of n items.
int transposed_record(const std::vector<name_entry *> &fields, int type, int j, void **out)
{
    int n = static_cast<int>(fields.size());
    int rc = alloc_typed_vector(type, n, out);
    if (rc != 0)
        return rc;
    if (type == TYPE_STRING) {
        char **to = static_cast<char **>(*out);
        for (int i = 0; i < n; i++) {
            const char *text = static_cast<char *const *>(fields[static_cast<std::size_t>(i)]->data)[j];
            if (text && !(to[i] = copy_text(text, std::strlen(text)))) {
                free_typed_vector(type, n, *out);
                return ERR_NO_MEMORY;
            }
        }
    } else {
        int32_t *to = static_cast<int32_t *>(*out);
        for (int i = 0; i < n; i++)
            std::memcpy(&to[i], static_cast<const int32_t *>(fields[static_cast<std::size_t>(i)]->data) + j, 4);
    }
    return 0;
}

}  // namespace

int copy_data_frame(root_handle root, const char *source, const char *target)
{
    std::vector<name_entry *> members;
    int rc = frame_members(root, source, USAGE_DATA, members);
    if (rc != 0)
        return rc;
    rc = create_data_frame(root, target);
    if (rc != 0)
        return rc;
    for (const name_entry *m : members) {
        if (!is_int_float_or_string(m->type))
            return ERR_NOT_BASIC_TYPE;
        void *copy = nullptr;
        rc = copy_typed_vector(m->type, m->count, m->data, &copy);
        if (rc != 0)
            return rc;
        rc = insert_field(root, target, m->name, m->type, m->usage, m->count, copy);
        if (rc != 0) {
            free_typed_vector(m->type, m->count, copy);
            return rc;
        }
    }
    return 0;
}

int link_members_into_frame(root_handle root, const char *target, const char *source, int usage)
{
    return link_sources(root, target, {source}, usage);
}

// copy source target | copy -f source target
int cmd_copy(const module_call &call, const command_args &a)
{
    const bool vector = std::strcmp(a.positional(0), "-f") == 0;
    if (a.positional_count() != (vector ? 3 : 2))
        return ERR_BAD_PARAMETERS;
    if (vector)
        return copy_vector_entry(call.root, a.positional(1), a.positional(2));
    return copy_data_frame(call.root, a.positional(0), a.positional(1));
}

int cmd_transpose(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *source = a.text("-d"), *out = a.text("-dout"), *pre = a.text("-pre");
    std::vector<name_entry *> fields;
    int rc = frame_members(root, source, USAGE_DATA, fields);
    if (rc != 0)
        return rc;
    if (fields.empty())
        return ERR_LENGTH_MISMATCH;
    int type = fields[0]->type;
    for (const name_entry *f : fields)
        if (f->type != type)
            return ERR_DATA_TYPES;
    if (!is_int_float_or_string(type))
        return ERR_NOT_BASIC_TYPE;
    int records = fields[0]->count;
    for (const name_entry *f : fields)
        if (f->count != records)
            return ERR_LENGTH_MISMATCH;
    rc = create_parent_frames(root, (std::string(out) + "." + pre + "1").c_str(), USAGE_DATA);
    if (rc != 0)
        return rc;
    int n = static_cast<int>(fields.size());
    for (int j = 0; j < records; j++) {
        void *items = nullptr;
        rc = transposed_record(fields, type, j, &items);
        if (rc != 0)
            return rc;
        std::string name = pre + std::to_string(j + 1);
        rc = insert_field(root, out, name.c_str(), type, USAGE_FIELD, n, items);
        if (rc != 0) {
            free_typed_vector(type, n, items);
            return rc;
        }
    }
    return 0;
}

// select target kind source ...: kind "-f", "-d", "-cl", "-c" or "-n".
int cmd_select(const module_call &call, const command_args &a)
{
    static const struct {
        const char *word;
        int usage;
    } kinds[] = {{"-f", USAGE_FIELD}, {"-d", USAGE_DATA}, {"-cl", USAGE_CLASS},
                 {"-c", USAGE_CLDATA}, {"-n", USAGE_ANY}};
    int usage = -1;
    for (const auto &k : kinds)
        if (std::strcmp(a.positional(1), k.word) == 0)
            usage = k.usage;
    if (usage < 0)
        return refuse_option_token(ERR_BAD_PARAMETERS, "select", a.positional(1));
    std::vector<const char *> sources;
    for (int k = 2; k < a.positional_count(); k++) {
        // A source written as an option is one select does not know.
        if (looks_like_option(a.positional(k)))
            return refuse_option_token(ERR_BAD_PARAMETERS, "select", a.positional(k));
        sources.push_back(a.positional(k));
    }
    return link_sources(call.root, a.positional(0), sources, usage);
}

}  // namespace ril
