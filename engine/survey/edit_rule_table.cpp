// Reading an edit-rule table: the header lines, the tagged rule lines and
// the rewriting of quoted field names.
#include <string.h>

#include <algorithm>

#include "data/frames/numeric_text.h"
#include "kernel/interpreter/messages.h"
#include "survey/edit_rules.h"

namespace ril {
namespace {

// Turns the text lines of an edit-rule table into an edit_rule_table: the failure value, the rule
// limit and the rules. The header has to be read first, because the rule reader takes its limit
// from table.rule_count. Rows are then matched against the tag words: a CONDITION line appends a
// rule, and the other tags fill in the rule appended last. Quoted names in conditions and checks
// get the frame name put in front, so the stored text names each field by its path. An error in a
// rule line ends the reading with a message and a code.
enum rule_tag { TAG_NONE, TAG_CONDITION, TAG_CHECK, TAG_EDIT, TAG_IMPUTE, TAG_PR };

struct tag_word {
    const char *text;  // compared over its full length, the blank included
    rule_tag tag;
};

// No tag word is the start of another, so the order of the entries does not matter.
constexpr tag_word tag_words[] = {
    {"CONDITION: ", TAG_CONDITION}, {"CHECK: ", TAG_CHECK}, {"EDIT: ", TAG_EDIT},
    {"IMPUTE: ", TAG_IMPUTE},       {"PR: ", TAG_PR},
};

// The tag of a line and the text after it.
rule_tag tag_of(const char *line, const char **rest)
{
    // Case and the blank count: "CHECK:x" has no tag. *rest is set only on a match and must not be
    // used after TAG_NONE.
    for (const tag_word &w : tag_words) {
        size_t length = strlen(w.text);
        if (strncmp(line, w.text, length) == 0) {
            *rest = line + length;
            return w.tag;
        }
    }
    return TAG_NONE;
}

const char *tag_name(rule_tag tag)
{
    switch (tag) {
    case TAG_CHECK:
        return "CHECK";
    case TAG_EDIT:
        return "EDIT";
    case TAG_IMPUTE:
        return "IMPUTE";
    default:
        return "PR";
    }
}

// A null line reads as an empty one, which among the rules has no tag and is refused as invalid.
inline const char *line_at(char *const *lines, int k) { return lines[k] ? lines[k] : ""; }

// Splits text at every separator (an empty text gives one empty piece).
std::vector<std::string> split(const char *text, char separator)
{
    std::vector<std::string> pieces;
    const char *start = text;
    for (const char *p = text;; p++) {
        if (*p == separator || *p == '\0') {
            // The end of the text closes the last piece too, so "1||2" gives "1", "" and "2", and
            // "a," gives "a" and "".
            pieces.emplace_back(start, p);
            if (*p == '\0')
                break;
            start = p + 1;
        }
    }
    return pieces;
}

// "a=1|2|3,b=0|9": the assignments of an EDIT line.
int read_edit_line(const char *text, edit_rule &rule)
{
    if (*text == '\0')
        return 0;  // keeps the variables of an earlier EDIT line
    const long assigns = std::count(text, text + strlen(text), '=');
    const long variables = std::count(text, text + strlen(text), ',') + 1;
    // "a=1|2|3,b=0|9" has two '=' and one comma, hence two variables, and passes; "a=1,b" has one
    // '=' for two variables and fails.
    if (assigns != variables) {
        msg_printf_long("Error: variables' value assign count (%ld) does not match with variable count (%ld)\n",
                        assigns, variables);
        return ERR_BAD_PARAMETERS;
    }
    std::vector<edit_assignment> edits;
    for (const std::string &assignment : split(text, ',')) {
        edit_assignment a;
        size_t equals = assignment.find('=');
        a.name = assignment.substr(0, equals);
        if (equals != std::string::npos)
            for (const std::string &value : split(assignment.c_str() + equals + 1, '|'))
                a.values.push_back(static_cast<float>(text_to_double(value.c_str())));
        edits.push_back(std::move(a));
    }
    // Replaces the whole list of an earlier EDIT line; nothing is merged. On the error return
    // above, the rule keeps what it had.
    rule.edits = std::move(edits);
    return 0;
}

void read_impute_line(const char *text, edit_rule &rule)
{
    if (*text != '\0')
        rule.imputes = split(text, ',');
}

// A CONDITION line starts the next rule.
int start_rule(const char *text, const char *frame, edit_rule_table &table)
{
    // Checked before the append, so the table never holds more than rule_count rules.
    if (static_cast<int>(table.rules.size()) >= table.rule_count) {
        msg_printf_long("Error: too many edit rules (more than header's count %d)\n", table.rule_count);
        return ERR_BAD_PARAMETERS;
    }
    // The rule is appended before its condition is rewritten, so size() in the message below is
    // already this rule's number, counted from 1.
    table.rules.emplace_back();
    if (!rewrite_field_names(text, frame, table.rules.back().condition)) {
        msg_printf_long("Error: condition %d/%d is erroneous (one ' is missing?)",
                        static_cast<int>(table.rules.size()), table.rule_count);
        msg_printf_long("CONDITION=%s\n", text);
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// One tagged line of the current rule. *imputes counts IMPUTE lines.
int read_rule_line(rule_tag tag, const char *text, const char *frame, edit_rule &rule, int *imputes)
{
    switch (tag) {
    case TAG_CHECK:
        rule.check.clear();
        if (!rewrite_field_names(text, frame, rule.check)) {
            msg_printf_long("Error: check is erroneous");
            return ERR_BAD_PARAMETERS;
        }
        return 0;
    case TAG_EDIT:
        return read_edit_line(text, rule);
    case TAG_IMPUTE:
        read_impute_line(text, rule);
        (*imputes)++;
        return 0;
    // Only PR arrives here: read_edit_rules deals with CONDITION and untagged lines itself.
    default:
        rule.pr = static_cast<float>(text_to_double(text));
        return 0;
    }
}

}  // namespace

// With frame "d", "'age' > 3" becomes "'d.age' > 3"; text outside quotes is copied unchanged. On
// false, an opening quote had no partner and out holds only the part before it.
bool rewrite_field_names(const char *text, const char *frame, std::string &out)
{
    out.clear();
    for (const char *p = text; *p;) {
        if (*p != '\'') {
            out.push_back(*p++);
            continue;
        }
        const char *close = strchr(p + 1, '\'');
        if (!close)
            return false;
        out.push_back('\'');
        out.append(frame);
        out.push_back('.');
        out.append(p + 1, close);
        out.push_back('\'');
        p = close + 1;
    }
    return true;
}

int read_edit_rule_header(char *const *lines, int count, edit_rule_table &table)
{
    if (count < 2)
        return ERR_BAD_PARAMETERS;
    const char *first = line_at(lines, 0);
    // Only the first four characters are compared, and only in these two spellings: "True" gives
    // 0.
    table.failure_value = strncmp(first, "true", 4) == 0 || strncmp(first, "TRUE", 4) == 0 ? 1 : 0;
    // A negative count becomes 0 and is refused like 0 itself.
    table.rule_count = std::max(text_to_int32(line_at(lines, 1)), 0);
    return table.rule_count == 0 ? ERR_BAD_PARAMETERS : 0;
}

int read_edit_rules(char *const *lines, int count, const char *frame, edit_rule_table &table)
{
    // The rules grow as CONDITION lines come: R is a limit, not a size.
    table.rules.clear();
    int imputes = 0;
    // Rows 0 and 1 are the header. Reading stops once rule_count IMPUTE lines have been taken,
    // empty ones included, so rows after the last of them are not looked at. With fewer IMPUTE
    // lines it runs to the last row.
    for (int row = 2; row < count && imputes < table.rule_count; row++) {
        const char *line = line_at(lines, row);
        if (line[0] == ';' || line[0] == '#')
            continue;
        const char *text = nullptr;
        const rule_tag tag = tag_of(line, &text);
        int rc = 0;
        if (tag == TAG_NONE) {
            msg_printf_long("Error: invalid tag at row %d\n", row);
            rc = ERR_BAD_PARAMETERS;
        } else if (tag == TAG_CONDITION) {
            rc = start_rule(text, frame, table);
        } else if (table.rules.empty()) {
            msg_printf_long("Error: %s line at row %d comes before the first CONDITION line\n",
                            tag_name(tag), row);
            rc = ERR_BAD_PARAMETERS;
        } else {
            rc = read_rule_line(tag, text, frame, table.rules.back(), &imputes);
        }
        if (rc != 0)
            return rc;
    }
    // Rules are appended in order, so the first one lacking is size() + 1: with one rule out of
    // three the message says 2/3.
    if (static_cast<int>(table.rules.size()) < table.rule_count) {
        msg_printf_long("Error: edit rule %d/%d has no CONDITION line\n",
                        static_cast<int>(table.rules.size()) + 1, table.rule_count);
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

}  // namespace ril
