// Shared pieces of the data-file readers: the working record, the rules for
// types and usages taken from files, and header-line helpers.
#include "kernel/datafiles/data_file_state.h"

#include <cstring>
#include <ctime>

#include "kernel/platform/error_detail.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

data_file_state::~data_file_state()
{
    for (data_column &col : columns)
        free_typed_vector(col.type, static_cast<int>(capacity), col.items);
    free_typed_vector(TYPE_STRING, static_cast<int>(capacity), labels);
}

int allocate_columns(data_file_state &st, long long rest, long min_bytes, bool with_labels)
{
    // A header may claim more records than the rest of the file can hold; a
    // file like that fails before its last record, so never allocate more
    // than one record beyond what the bytes allow.
    long long fit = rest / (min_bytes > 0 ? min_bytes : 1) + 1;
    st.capacity = st.records < fit ? st.records : static_cast<long>(fit);
    int count = static_cast<int>(st.capacity);
    for (data_column &col : st.columns) {
        int rc = alloc_typed_vector(col.type, count, &col.items);
        if (rc != 0)
            return rc;
    }
    if (with_labels) {
        void *block = nullptr;
        int rc = alloc_typed_vector(TYPE_STRING, count, &block);
        if (rc != 0)
            return rc;
        st.labels = static_cast<char **>(block);
    }
    return 0;
}

int read_failure(const line_reader &in)
{
    if (in.out_of_memory())
        return ERR_NO_MEMORY;
    return in.failed() ? ERR_END_OF_LINE : ERR_END_OF_FILE;
}

bool file_field_allowed(long type, long usage)
{
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING)
        return false;
    switch (usage) {
    case USAGE_DIR:
    case USAGE_DIR_LINK:
    case USAGE_SYS:
    case USAGE_VDATA:
    case USAGE_DATA:
    case USAGE_CLDATA:
        return false;
    case USAGE_CLASS:
        return type == TYPE_INT;
    default:
        return true;
    }
}

bool file_frame_usage_allowed(long usage)
{
    return usage == USAGE_ANY || usage == USAGE_VDATA || usage == USAGE_DATA ||
           usage == USAGE_CLDATA;
}

bool starts_with(const char *line, const char *key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

const char *header_value(const char *line)
{
    const char *blank = std::strchr(line, ' ');
    return blank ? blank + 1 : line + std::strlen(line);
}

void cut_header_line(char *line)
{
    line[std::strcspn(line, "\r\n")] = '\0';
}

int next_header_line(line_reader &in, char **line)
{
    std::size_t length;
    if (!in.next(line, &length))
        return read_failure(in);
    cut_header_line(*line);
    return 0;
}

int read_header_count(const char *line, long limit, int error, long *count)
{
    *count = read_long(header_value(line));
    return *count <= 0 || *count > limit ? error : 0;
}

int read_header_delimiter(const char *line, int error, int *delimiter)
{
    long code = read_long(header_value(line));
    if (code < 1 || code > 255)
        return error;
    *delimiter = static_cast<int>(code);
    return 0;
}

int read_count_line(const char *line, data_file_state &st)
{
    if (starts_with(line, "records:"))
        return read_header_count(line, max_file_records, ERR_RECORD_COUNT, &st.records);
    if (starts_with(line, "fields:"))
        return read_header_count(line, max_file_fields, ERR_FIELD_COUNT, &st.fields);
    return 0;
}

int read_field_lines(line_reader &in, data_file_state &st,
                     int (*read_column)(char *line, data_column &col))
{
    if (st.fields <= 0)
        return ERR_FIELD_COUNT;
    st.columns.assign(static_cast<std::size_t>(st.fields), data_column());
    for (data_column &col : st.columns) {
        char *line;
        int rc = next_header_line(in, &line);
        if (rc == 0)
            rc = read_column(line, col);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int check_header_counts(const data_file_state &st)
{
    if (st.records <= 0)
        return ERR_RECORD_COUNT;
    if (st.fields <= 0)
        return ERR_FIELD_COUNT;
    return 0;
}

std::string first_new_frame(root_handle root, const std::string &path)
{
    std::size_t slash = path.rfind('/');
    std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    for (std::size_t i = from + 1; i < path.size(); i++) {
        if (path[i] != '.')
            continue;
        std::string prefix = path.substr(0, i);
        if (check_name_free(root, prefix.c_str()) == 0)
            return prefix;
    }
    return path;
}

namespace {

const char *separator_word(char c)
{
    switch (c) {
    case '\t':
        return "a tab";
    case '\n':
        return "a line break";
    case '\r':
        return "a carriage return";
    default:
        return "a blank";
    }
}

}  // namespace

int check_saved_texts(name_entry *const *members, int count, saved_text_rule rule)
{
    for (int m = 0; m < count; m++) {
        const name_entry *member = members[m];
        if (const char *c = std::strpbrk(member->name, rule.name_breaks)) {
            note_error_detail(ERR_SAVE_FIELD_TYPE, std::string("The name of field <") + member->name + "> holds " +
                                                       separator_word(*c) + ", which this format cannot read back");
            return ERR_SAVE_FIELD_TYPE;
        }
        if (member->type != TYPE_STRING || !member->data)
            continue;
        char *const *items = static_cast<char *const *>(member->data);
        for (int i = 0; i < member->count; i++) {
            const char *c = items[i] ? std::strpbrk(items[i], rule.item_breaks) : nullptr;
            if (c) {
                note_error_detail(ERR_SAVE_FIELD_TYPE, std::string("Field <") + member->name + ">, item " +
                                                           std::to_string(i) + ": its text holds " + separator_word(*c) +
                                                           ", which this format cannot read back");
                return ERR_SAVE_FIELD_TYPE;
            }
        }
    }
    return 0;
}

std::string stored_entry_name(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string asctime_text()
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    char buf[64];
    if (!localtime_r(&now, &local) || !asctime_r(&local, buf))
        return "\n";
    return buf;
}

}  // namespace ril
