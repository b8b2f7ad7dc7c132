// "$" substitution of command lines and the value texts of entries.
//
// A reference whose name holds references recurses once per nesting level;
// every buffer lives on the heap, so one line of nested ${...} cannot
// exhaust the stack.
#include "kernel/executor/substitution.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>

#include "kernel/executor/executor.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

struct arguments {
    char **argv;
    int argc;
};

const char *argument(const arguments &args, long n)
{
    const char *a = args.argv ? args.argv[n - 1] : nullptr;
    return a ? a : "";
}

int line_too_long()
{
    note_error_detail(ERR_LINE_TOO_LONG, "The line passes " + std::to_string(max_substituted_line) +
                                             " characters after substitution");
    return ERR_LINE_TOO_LONG;
}

int append(std::string &out, std::string_view text)
{
    if (text.size() > static_cast<size_t>(max_substituted_line) - out.size())
        return line_too_long();
    out.append(text);
    return 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int substitute_text(root_handle root, std::string_view text, std::string &out, const arguments &args);

// "$*": every argument, joined by single blanks.
int all_arguments(const arguments &args, std::string &out)
{
    std::string joined;
    for (int i = 0; i < args.argc; i++) {
        if (i > 0)
            joined.push_back(' ');
        joined.append(argument(args, i + 1));
        if (joined.size() > 8190)
            return line_too_long();
    }
    return append(out, joined);
}

// Argument n of a "$n" or "${n}" reference.
int numbered_argument(const arguments &args, std::string_view digits, std::string &out)
{
    if (digits.size() > 8)
        return ERR_BAD_PARAMETERS;
    long n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    if (n == 0 || n > args.argc)
        return ERR_BAD_PARAMETERS;
    return append(out, argument(args, n));
}

// The parts of a brace reference "${name[index]}". The name may continue
// after the index; the texts are views into the line.
struct brace_parts {
    std::string_view name;       // up to the index (or the whole name)
    std::string_view name_tail;  // after the index
    std::string_view index;
    bool has_index = false;
};

// Reads the inside of "${...}" from text[i] (just after the "{"), nested
// braces kept whole. i ends after the closing "}".
int read_brace(std::string_view text, size_t &i, brace_parts &parts)
{
    constexpr size_t none = std::string_view::npos;
    size_t start = i;
    size_t index_open = none;   // the "[" that starts the index
    size_t index_close = none;  // its "]"
    int braces = 1;
    int brackets = 0;
    for (; i < text.size(); i++) {
        char c = text[i];
        if (c == '{') {
            braces++;
        } else if (c == '}') {
            if (--braces == 0)
                break;
        } else if (braces == 1 && c == '[') {
            if (index_open == none)
                index_open = i;
            else if (index_close == none)
                brackets++;
        } else if (braces == 1 && c == ']') {
            if (index_open == none || index_close != none)
                return ERR_BAD_PARAMETERS;
            if (brackets == 0)
                index_close = i;
            else
                brackets--;
        }
    }
    if (i >= text.size() || (index_open != none && index_close == none))
        return ERR_BAD_PARAMETERS;  // the line ended before the closing "}" or "]"
    parts.has_index = index_open != none;
    if (parts.has_index) {
        parts.name = text.substr(start, index_open - start);
        parts.name_tail = text.substr(index_close + 1, i - index_close - 1);
        parts.index = text.substr(index_open + 1, index_close - index_open - 1);
    } else {
        parts.name = text.substr(start, i - start);
    }
    i++;
    return 0;
}

// The index of a brace reference: empty is absent (0); else a decimal
// number, a digit first or "-" and a digit.
int read_index(std::string_view text, long &index)
{
    index = 0;
    if (text.empty())
        return 0;
    bool negative = text[0] == '-';
    size_t start = negative ? 1 : 0;
    if (start >= text.size() || !is_digit(text[start]))
        return ERR_BAD_PARAMETERS;
    unsigned long magnitude = 0;
    auto r = std::from_chars(text.data() + start, text.data() + text.size(), magnitude);
    if (r.ec == std::errc::result_out_of_range || magnitude > static_cast<unsigned long>(LONG_MAX))
        magnitude = static_cast<unsigned long>(LONG_MAX);
    index = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return 0;
}

// Expands the references in text (when it holds any) into expanded, and
// answers the text to use.
int expand_part(root_handle root, std::string_view text, std::string &expanded, std::string_view &out,
                const arguments &args)
{
    out = text;
    if (text.find_first_of("$\\") == std::string_view::npos)
        return 0;
    int rc = substitute_text(root, text, expanded, args);
    out = expanded;
    return rc;
}

int brace_reference(root_handle root, std::string_view text, size_t &i, std::string &out,
                    const arguments &args)
{
    brace_parts parts;
    int rc = read_brace(text, i, parts);
    if (rc != 0)
        return rc;
    if (!parts.has_index && !parts.name.empty() &&
        parts.name.find_first_not_of("0123456789") == std::string_view::npos)
        return numbered_argument(args, parts.name, out);

    std::string joined, expanded_name;
    std::string_view name_text = parts.name;
    if (!parts.name_tail.empty()) {
        joined.assign(parts.name).append(parts.name_tail);
        name_text = joined;
    }
    std::string_view name;
    if ((rc = expand_part(root, name_text, expanded_name, name, args)) != 0)
        return rc;
    // A name whose references make it a number is an argument too, as in
    // ${${i}} with i holding 7: the click macros pick their points so.
    if (!parts.has_index && !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos)
        return numbered_argument(args, name, out);

    std::string expanded_index;
    std::string_view index_text = parts.index;
    if (!index_text.empty() && index_text[0] == '$') {
        if ((rc = substitute_text(root, parts.index, expanded_index, args)) != 0)
            return rc;
        index_text = expanded_index;
    }
    long index;
    if ((rc = read_index(index_text, index)) != 0)
        return rc;

    std::string value;
    if ((rc = entry_value_text(root, std::string(name).c_str(), index, value)) != 0)
        return rc;
    return append(out, value);
}

// The reference whose "$" is at text[i]; i ends after it.
int reference(root_handle root, std::string_view text, size_t &i, std::string &out,
              const arguments &args)
{
    char c = i + 1 < text.size() ? text[i + 1] : '\0';
    i += 2;
    if (c == '?') {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, args.argc);
        return append(out, std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    }
    if (c == '*')
        return all_arguments(args, out);
    // The engine's home, where help.txt and the shipped examples lie: a
    // command file finds the data beside them from any working folder.
    if (c == '~')
        return append(out, home_directory());
    if (is_digit(c))
        return numbered_argument(args, text.substr(i - 1, 1), out);
    if (c == '{')
        return brace_reference(root, text, i, out, args);
    return ERR_BAD_PARAMETERS;
}

int substitute_text(root_handle root, std::string_view text, std::string &out, const arguments &args)
{
    bool literal = false;
    size_t i = 0;
    while (i < text.size()) {
        size_t stop = text.find_first_of(literal ? "\\" : "\\$", i);
        if (stop == std::string_view::npos)
            stop = text.size();
        int rc = append(out, text.substr(i, stop - i));
        if (rc != 0)
            return rc;
        i = stop;
        if (i >= text.size())
            break;
        if (text[i] == '\\') {
            literal = !literal;
            i++;
        } else if ((rc = reference(root, text, i, out, args)) != 0) {
            return rc;
        }
    }
    return 0;
}

// ---- Value texts -----------------------------------------------------------

struct number_text {
    char buf[64];
    size_t length;
    std::string_view view() const { return {buf, length}; }
};

number_text int_text(long v)
{
    number_text t;
    t.length = static_cast<size_t>(std::to_chars(t.buf, t.buf + sizeof t.buf, v).ptr - t.buf);
    return t;
}

number_text float_text(float v)
{
    // The text reads back as the same float, so a value substituted into a
    // line goes back into the name space unchanged.
    static_assert(sizeof(number_text::buf) >= shortest_float_room);
    number_text t;
    t.length = static_cast<size_t>(write_shortest_float(t.buf, v) - t.buf);
    return t;
}

enum class item_kind { ints, floats, strings, member_names, none };

item_kind value_items(const name_entry *e)
{
    switch (e->usage) {
    case USAGE_FIELD:
        if (e->type == TYPE_INT)
            return item_kind::ints;
        if (e->type == TYPE_FLOAT)
            return item_kind::floats;
        if (e->type == TYPE_STRING)
            return item_kind::strings;
        return item_kind::none;
    case USAGE_CLASS:
        return e->type == TYPE_INT ? item_kind::ints : item_kind::none;
    case USAGE_DATA:
    case USAGE_CLDATA:
        return e->type == TYPE_FRAME ? item_kind::member_names : item_kind::none;
    default:
        return item_kind::none;
    }
}

}  // namespace

int substitute_line(root_handle root, const char *line, std::string &out, char **argv, int argc)
{
    out.clear();
    if (!line)
        return 0;
    return substitute_text(root, line, out, arguments{argv, argc});
}

int entry_value_text(root_handle root, const char *path, long index, std::string &out)
{
    out.clear();
    name_entry *e = nullptr;
    int rc = find_entry(root, path, &e);
    if (rc != 0)
        return rc;
    item_kind kind = value_items(e);
    if (kind == item_kind::none)
        return ERR_DATA_TYPES;
    long count = e->count > 0 && e->data ? e->count : 0;
    if (index >= count)
        return ERR_INDEX_OVERFLOW;
    long first = index < 0 ? 0 : index;
    long last = index < 0 ? count : index + 1;
    for (long k = first; k < last; k++) {
        number_text number;
        std::string_view item;
        switch (kind) {
        case item_kind::ints:
            number = int_text(static_cast<const int32_t *>(e->data)[k]);
            item = number.view();
            break;
        case item_kind::floats:
            number = float_text(static_cast<const float *>(e->data)[k]);
            item = number.view();
            break;
        case item_kind::strings: {
            const char *s = static_cast<char *const *>(e->data)[k];
            item = s ? s : "";
            break;
        }
        case item_kind::member_names: {
            const name_entry *m = static_cast<name_entry *const *>(e->data)[k];
            item = m && m->name ? m->name : "";
            break;
        }
        case item_kind::none:
            break;
        }
        size_t separator = k > first ? 1 : 0;
        if (out.size() + separator + item.size() > static_cast<size_t>(max_value_text)) {
            // Cut, the line would run on without the rest of the values.
            out.clear();
            note_error_detail(ERR_LINE_TOO_LONG, std::string("The value text of ") + path + " passes " +
                                                     std::to_string(max_value_text) +
                                                     " characters, more than a substituted line can hold");
            return ERR_LINE_TOO_LONG;
        }
        if (separator)
            out.push_back(' ');
        out.append(item);
    }
    return 0;
}

}  // namespace ril
