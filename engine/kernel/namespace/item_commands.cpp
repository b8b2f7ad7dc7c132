// Reading and writing the items of entries: "getdata", "viewdata",
// "setdata" and "len".
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/numbers/numbers.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// The vector's type as RET_INT, then the vector.
int put_typed_vector(ret_buffer **reply, const name_entry *e)
{
    int rc = ret_buffer_put_int(reply, e->type);
    if (rc != 0)
        return rc;
    switch (e->type) {
    case TYPE_INT:
        return ret_buffer_put_ints(reply, static_cast<const int32_t *>(e->data), e->count);
    case TYPE_FLOAT:
        return ret_buffer_put_floats(reply, static_cast<const float *>(e->data), e->count);
    default:
        return ret_buffer_put_strings(reply, static_cast<const char *const *>(e->data), e->count);
    }
}

// One printed line per item; a float as the shortest text that reads back
// as the same float, as getdata answers it.
void print_items(const name_entry *e)
{
    std::string text;
    for (int i = 0; i < e->count; i++) {
        text.clear();
        if (e->type == TYPE_FLOAT)
            append_shortest_float(text, static_cast<const float *>(e->data)[i]);
        else
            append_vector_item(text, e->type, e->data, i, 0);
        msg_printf("%s", text.c_str());
    }
}

int view_entry(const name_entry *e, std::set<const name_entry *> &seen)
{
    if (e->usage == USAGE_FIELD) {
        if (is_int_float_or_string(e->type)) {
            msg_printf("%d", e->type);
            print_items(e);
        }
        return 0;
    }
    if (e->usage == USAGE_CLASS && e->type == TYPE_INT) {
        msg_printf("1");
        print_items(e);
        return 0;
    }
    if ((e->usage == USAGE_DATA || e->usage == USAGE_CLDATA) && e->type == TYPE_FRAME) {
        // A frame linked into itself is shown once.
        if (!seen.insert(e).second)
            return 0;
        name_entry *const *members = static_cast<name_entry *const *>(e->data);
        for (int i = 0; i < e->count; i++) {
            msg_printf("%s", members[i]->name);
            int rc = view_entry(members[i], seen);
            if (rc != 0)
                return rc;
        }
        return 0;
    }
    return ERR_DATA_TYPES;
}

// The type word of "setdata -t"; 0 for none.
bool type_from_word(const char *word, int *type)
{
    static const struct {
        const char *word;
        int type;
    } types[] = {{"int", TYPE_INT}, {"float", TYPE_FLOAT}, {"string", TYPE_STRING}};
    for (const auto &t : types) {
        if (std::strcmp(word, t.word) == 0) {
            *type = t.type;
            return true;
        }
    }
    return false;
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text of the pair that starts at `start`, up to the next white space,
// as a refusal names it.
std::string pair_text(const char *start)
{
    const char *end = start;
    while (*end && !is_white(*end))
        end++;
    return shown_value_text(start, static_cast<std::size_t>(end - start));
}

int refuse_pair(const char *start, const std::string &allowed)
{
    return refuse_option_value(ERR_BAD_PARAMETERS, "setdata", "-vals", pair_text(start).c_str(), allowed);
}

// A float value as getdata and substitution write one: a number as the
// option reader takes reals, an exponent allowed ("1.2345679e-07"), and
// "-.5" too; or inf, -inf or nan.
bool is_float_value_text(const std::string &value)
{
    const char *number = value[0] == '-' ? value.c_str() + 1 : value.c_str();
    return (*number != '-' && is_real_text(number)) || value == "inf" || value == "-inf" || value == "nan";
}

// The value of one pair, read by the entry's type; p ends after it. A
// number ends at white space or the list's end ("0=12abc" is refused) and
// fits its type (3000000000 is no int). `start` is where the pair begins.
int read_pair_value(const char *start, const char *&p, int type, std::string &value)
{
    value.clear();
    if (type == TYPE_STRING) {
        bool quoted = false;
        for (; *p && (quoted || !is_white(*p)); p++) {
            if (*p == '"')
                quoted = !quoted;
            else
                value += *p;
        }
        return quoted ? refuse_pair(start, "a string with its closing double quote") : 0;
    }
    for (; *p && !is_white(*p); p++)
        value += *p;
    if (type == TYPE_INT) {
        if (!is_integer_text(value.c_str()))
            return refuse_pair(start, whole_number_allowed(value.c_str(), "index=value, the value a whole number"));
        int32_t whole = 0;
        if (read_int32_text(value.data(), value.size(), &whole) != number_reading::number)
            return refuse_pair(start, "a whole number that fits 32 bits");
        return 0;
    }
    const char *kind = "index=value, the value a number (2.5, 1e-07), inf, -inf or nan";
    if (!is_float_value_text(value))
        return refuse_pair(start, kind);
    float real = 0.0f;
    const number_reading reading = read_float_text(value.data(), value.size(), &real);
    if (reading == number_reading::no_number)
        return refuse_pair(start, kind);
    if (reading == number_reading::beyond_range)
        return refuse_pair(start, "a number within the float range");
    return 0;
}

struct pair_value {
    int index;
    std::string value;
};

// Reads the pairs "index=value" of the list, each value by the entry's type
// and each index below count, before anything is stored.
int read_pairs(const char *list, int type, int count, std::vector<pair_value> &pairs)
{
    const char *p = list;
    for (;;) {
        while (is_white(*p))
            p++;
        if (!*p)
            return 0;
        const char *start = p;
        if (!is_digit(*p))
            return refuse_pair(start, "index=value pairs");
        const char *index_end = p;
        long index = read_long(p, &index_end);
        p = index_end;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p != '=')
            return refuse_pair(start, "index=value pairs");
        p++;
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            return refuse_pair(start, "index=value pairs");
        if (index >= count)
            return ERR_LENGTH_MISMATCH;
        pair_value pair{static_cast<int>(index), {}};
        int rc = read_pair_value(start, p, type, pair.value);
        if (rc != 0)
            return rc;
        if (*p)
            p++;  // the character that ended the value
        pairs.push_back(std::move(pair));
    }
}

// A checked float value: the nearest float, as the files read it (a
// number below the float range becomes the nearest denormal or 0).
float read_pair_float(const std::string &value)
{
    float real = 0.0f;
    read_float_text(value.data(), value.size(), &real);
    return real;
}

int store_pairs(root_handle root, const char *path, const std::vector<pair_value> &pairs, int type)
{
    for (const pair_value &pair : pairs) {
        int rc;
        // The values were checked whole and within their type's range.
        if (type == TYPE_INT)
            rc = set_int_item(root, path, pair.index, read_long(pair.value.c_str()));
        else if (type == TYPE_FLOAT)
            rc = set_float_item(root, path, pair.index, read_pair_float(pair.value));
        else
            rc = set_string_item(root, path, pair.index, pair.value.c_str());
        if (rc != 0)
            return rc;
    }
    return 0;
}

bool settable(int type) { return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_STRING; }

}  // namespace

int cmd_getdata(const module_call &call, const command_args &a)
{
    ret_buffer **reply = call.reply;
    name_entry *e = nullptr;
    if (find_entry(call.root, a.positional(0), &e) != 0)
        return 0;
    if (e->usage == USAGE_FIELD)
        return is_int_float_or_string(e->type) ? put_typed_vector(reply, e) : 0;
    if (e->usage != USAGE_DATA || e->type != TYPE_FRAME)
        return ERR_DATA_TYPES;
    name_entry *const *members = static_cast<name_entry *const *>(e->data);
    for (int i = 0; i < e->count; i++) {
        int rc = ret_buffer_put_string(reply, members[i]->name);
        if (rc == 0 && is_int_float_or_string(members[i]->type))
            rc = put_typed_vector(reply, members[i]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int cmd_viewdata(const module_call &call, const command_args &a)
{
    name_entry *e = nullptr;
    int rc = find_entry(call.root, a.positional(0), &e);
    if (rc != 0)
        return rc;
    std::set<const name_entry *> seen;
    return view_entry(e, seen);
}

// setdata -f path -vals list [-len count] [-t type]: the count is read as
// atol reads it. Every pair is read before the field is made or changed, so
// a failing setdata leaves no field behind and changes no item.
int cmd_setdata(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    int type = 0;
    if (a.text("-t") && !type_from_word(a.text("-t"), &type))
        return refuse_option_value(ERR_BAD_PARAMETERS, "setdata", "-t", a.text("-t"), "int, float or string");
    const long items = read_long(a.text("-len"));
    const char *field = a.text("-f");
    std::vector<pair_value> pairs;

    int found_type = type, usage = 0, count = 0;
    if (get_entry_data(root, field, &found_type, &usage, &count, nullptr) != 0) {
        // Not there (or not of the asked type): make it, zeroed.
        if (items < 1)
            return ERR_LENGTH_MISMATCH;
        if (items > INT32_MAX)
            return ERR_NO_MEMORY;  // more than a field holds
        void *data = nullptr;
        int rc = alloc_typed_vector(type, static_cast<int>(items), &data);
        if (rc != 0)
            return rc;
        if (settable(type))
            rc = read_pairs(a.text("-vals"), type, static_cast<int>(items), pairs);
        if (rc == 0)
            rc = create_parent_frames(root, field, USAGE_DATA);
        if (rc == 0)
            rc = insert_field(root, nullptr, field, type, USAGE_FIELD,
                              static_cast<int>(items), data);
        if (rc != 0) {
            free_typed_vector(type, static_cast<int>(items), data);
            return rc;
        }
        found_type = type, usage = 0;
        rc = get_entry_data(root, field, &found_type, &usage, &count, nullptr);
        if (rc != 0)
            return rc;
    } else if (settable(found_type)) {
        int rc = read_pairs(a.text("-vals"), found_type, count, pairs);
        if (rc != 0)
            return rc;
    }
    if (!settable(found_type))
        return ERR_DATA_TYPES;
    return store_pairs(root, field, pairs, found_type);
}

int cmd_len(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *path = a.text("-n"), *field = a.text("-fout"), *frame = a.text("-dout");
    name_entry *e = nullptr;
    int rc = find_entry(root, path, &e);
    if (rc != 0)
        return rc;
    int32_t count = e->count;
    std::string target = frame ? std::string(frame) + "." + field : field;
    name_entry *t = nullptr;
    if (find_entry(root, target.c_str(), &t) == 0) {
        if (t->type != TYPE_INT || t->usage != USAGE_FIELD)
            return ERR_DATA_TYPES;
        if (t->count != 1)
            return ERR_LENGTH_MISMATCH;
        static_cast<int32_t *>(t->data)[0] = count;
        return 0;
    }
    if (frame) {
        rc = create_data_frame(root, frame);
        if (rc != 0 && rc != ERR_ENTRY_EXISTS)
            return rc;
    }
    void *data = nullptr;
    rc = alloc_typed_vector(TYPE_INT, 1, &data);
    if (rc != 0)
        return rc;
    static_cast<int32_t *>(data)[0] = count;
    rc = insert_field(root, frame, field, TYPE_INT, USAGE_FIELD, 1, data);
    if (rc != 0)
        free_typed_vector(TYPE_INT, 1, data);
    return rc;
}

}  // namespace ril
