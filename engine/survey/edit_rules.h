// Edit-rule tables of "editrules": the lines of a string field read into
// rules. Line 0 holds the failure value ("true"/"TRUE" = 1), line 1 the rule
// count R, and the lines after them the rules, each begun by its CONDITION
// line and followed by CHECK, EDIT, IMPUTE and PR lines; ";" and "#" begin
// comments. Reading stops after the R-th IMPUTE line.
#pragma once

#include <string>
#include <vector>

namespace ril {

// One EDIT assignment: a variable and its allowed values.
struct edit_assignment {
    std::string name;
    std::vector<float> values;
};

struct edit_rule {
    std::string condition;  // rewritten: 'x' becomes '<frame>.x'
    std::string check;      // rewritten; empty when the rule has none
    std::vector<edit_assignment> edits;
    std::vector<std::string> imputes;
    float pr = 1.0f;
};

struct edit_rule_table {
    int failure_value = 0;  // a record fails a rule when its condition has this value
    int rule_count = 0;     // R from the header
    std::vector<edit_rule> rules;
};

// Reads F and R from lines 0 and 1 (null lines read as empty). 0; -3 when
// R is 0 or below.
int read_edit_rule_header(char *const *lines, int count, edit_rule_table &table);

// Reads the rule lines from line 2 on into table.rules, rewriting quoted
// names against `frame`. 0, or -3 after printing the "Error: ..." line of
// the fault (too many rules, an open quote, an EDIT count mismatch, an
// unknown tag, a line that belongs to no rule, fewer rules than R).
int read_edit_rules(char *const *lines, int count, const char *frame, edit_rule_table &table);

// Copies text with every 'x' written as '<frame>.x'; false when a quote is
// left open.
bool rewrite_field_names(const char *text, const char *frame, std::string &out);

}  // namespace ril
