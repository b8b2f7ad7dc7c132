/*
 * Tests editrules from both ends: whole command lines against a small survey frame, and the rule
 * table reader called directly. A rule table is a text field with a header, a rule count and then
 * tagged lines. A rule picks the failing records by its condition and optional check, then edits
 * fields to allowed values or marks them with the -md code. The tests read back the data, the
 * probability frame named by -dout, the counts and the printed messages, so wording and order of
 * the messages matter here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/expression/expression.h"
#include "kernel/interpreter/messages.h"
#include "survey/edit_rules.h"
#include "survey/tests/missing_data_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using lines = std::vector<std::optional<std::string>>;

// Fixture with a three-record survey in which records 0 and 2 have a negative age, so a rule on
// 'age' < 0 singles out those two.
class EditRules : public MissingDataHost {
protected:
    void SetUp() override
    {
        MissingDataHost::SetUp();
        add_ints("survey", "age", {-5, 3, -2});
        add_ints("survey", "income", {10, 20, 30});
    }
    // A rule table is a frame with one text field; a null line becomes a missing text.
    void table(const char *name, const lines &text) { add_strings(name, "line", text); }
    // Printed lines that begin with "Error".
    std::vector<std::string> errors()
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the start, so a line with "Error"
        // further in is not taken.
        for (const std::string &p : printed())
            if (p.rfind("Error", 0) == 0)
                out.push_back(p);
        return out;
    }
    // Runs editrules with the rule table text (made as t<n>, results p<n>):
    // refused with -3 and, with a message, that one error printed (none
    // otherwise).
    void expect_refused_table(int n, const lines &text, const char *message, const char *what)
    {
        // The number keeps the names of successive cases apart, so a loop can run them all in one
        // name space.
        const std::string name = "t" + std::to_string(n);
        const std::string dout = "p" + std::to_string(n);
        table(name.c_str(), text);
        // Drops what earlier cases printed; otherwise their error lines would be compared with
        // this case's message.
        clear_printed();
        const std::string line = "editrules -d survey -erd " + name + " -dout " + dout + " -md -1 -edit 1";
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line.c_str())) << what;
        if (message)
            EXPECT_EQ((std::vector<std::string>{message}), errors()) << what;
        else
            EXPECT_TRUE(errors().empty()) << what;
    }
};

// With the header TRUE the condition describes the records that fail. Those get an age of 0 or 1
// and their income set to the missing code.
const lines age_rule = {"TRUE", "1", "CONDITION: 'age' < 0", "EDIT: age=0|1", "IMPUTE: income"};

TEST_F(EditRules, EditsMarksAndCountsFailingRecords)
{
    table("rules", age_rule);
    clear_printed();
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p -md -1 -edit 1 -fout e -fout2 i"));
    // Either allowed value may be picked, so the test accepts both and does not fix one.
    const ints age = ints_at("survey.age");
    EXPECT_TRUE(age[0] == 0 || age[0] == 1) << age[0];
    EXPECT_EQ(3, age[1]);
    EXPECT_TRUE(age[2] == 0 || age[2] == 1) << age[2];
    EXPECT_EQ((ints{-1, 20, -1}), ints_at("survey.income"));
    // The rule has no PR line, so each failing record gets probability 1, for the edited field as
    // well as for the marked one.
    EXPECT_EQ((floats{1, 0, 1}), floats_at("p.age"));
    EXPECT_EQ((floats{1, 0, 1}), floats_at("p.income"));
    EXPECT_EQ((ints{2}), ints_at("e"));
    EXPECT_EQ((ints{2}), ints_at("i"));
    // The whole output is compared, so an added, dropped or reordered message fails here. Two
    // records with one edit and one mark each give the 2 and 2.
    EXPECT_EQ((std::vector<std::string>{
                  "Evaluating edit rule 1/1 ", "- 2 records failed rule ",
                  "2 fields were edited and 2 fields were marked for imputation ",
                  "2 total editrule failure(s) ", "2 record(s) were erroneous "}),
              printed());
}

TEST_F(EditRules, WithoutTheEditSwitchOnlyProbabilitiesAndCounts)
{
    table("rules", age_rule);
    clear_printed();
    // The same line as in the test above but for -edit 0: the probabilities and the failure total
    // stay the same, while the data is untouched and both counts are 0.
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p -md -1 -edit 0 -fout e -fout2 i"));
    EXPECT_EQ((ints{-5, 3, -2}), ints_at("survey.age"));
    EXPECT_EQ((ints{10, 20, 30}), ints_at("survey.income"));
    EXPECT_EQ((floats{1, 0, 1}), floats_at("p.income"));
    EXPECT_EQ((ints{0}), ints_at("e"));
    EXPECT_EQ((ints{0}), ints_at("i"));
    EXPECT_EQ("2 total editrule failure(s) ", printed().at(3));
}

TEST_F(EditRules, AHeaderOtherThanTrueDescribesValidRecords)
{
    // Under this header the condition describes valid records, so the record that does not meet
    // it, age 3, is the one marked.
    table("rules", {"false", "1", "CONDITION: 'age' < 0", "IMPUTE: income"});
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p -md -1 -edit 1"));
    EXPECT_EQ((ints{10, -1, 30}), ints_at("survey.income"));
}

TEST_F(EditRules, LaterRulesSeeEarlierEditsUnlessWritingToACopy)
{
    // Rule 2 fails only where rule 1 already marked the income.
    const lines two_rules = {"TRUE", "2", "CONDITION: 'age' < 0", "IMPUTE: income",
                             "CONDITION: 'income' = -1", "EDIT: age=7"};
    table("rules", two_rules);
    // With -dataout the conditions keep reading the survey, where no income is ever -1. Rule 2
    // therefore finds nothing, and the copy gets only the marks of rule 1.
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p -md -1 -edit 1 -dataout fixed"));
    EXPECT_EQ((ints{-5, 3, -2}), ints_at("survey.age"));
    EXPECT_EQ((ints{10, 20, 30}), ints_at("survey.income"));
    EXPECT_EQ((ints{-5, 3, -2}), ints_at("fixed.age"));
    EXPECT_EQ((ints{-1, 20, -1}), ints_at("fixed.income"));

    // Without a copy rule 1 writes -1 into the survey itself, so rule 2 finds records 0 and 2 and
    // sets their age to 7.
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p2 -md -1 -edit 1"));
    EXPECT_EQ((ints{7, 3, 7}), ints_at("survey.age"));
    EXPECT_EQ((floats{1, 0, 1}), floats_at("p2.age"));
}

TEST_F(EditRules, ChecksProbabilitiesAndValuesAlreadyAtTheCode)
{
    // Record 2 meets both conditions on y, record 1 only the weaker one and record 3 neither.
    // Record 0 meets the weaker one but its x is already the code.
    add_floats("f", "x", {-1, 5, 5, 5});
    add_floats("f", "y", {1, 1, 2, -1});
    // PR values raise to the highest in either order; the PR line after the
    // last IMPUTE line is not read.
    table("low_high", {"TRUE", "2", "# comment", "CONDITION: 'y' > 0", "PR: 0.3", "IMPUTE: x",
                       "; another", "CONDITION: 'y' > 1", "PR: 0.8", "IMPUTE: x", "PR: 0.1"});
    // The same two rules in reverse order, so that keeping simply the last PR value would give 0.3
    // for record 2 and not 0.8.
    table("high_low", {"TRUE", "2", "CONDITION: 'y' > 1", "PR: 0.8", "IMPUTE: x",
                       "CONDITION: 'y' > 0", "PR: 0.3", "IMPUTE: x"});
    ASSERT_EQ(0, run("editrules -d f -erd low_high -dout p1 -md -1 -edit 0"));
    ASSERT_EQ(0, run("editrules -d f -erd high_low -dout p2 -md -1 -edit 0"));
    // Record 0 holds the code already: neither counted nor marked.
    EXPECT_EQ((floats{0, 0.3f, 0.8f, 0}), floats_at("p1.x"));
    EXPECT_EQ((floats{0, 0.3f, 0.8f, 0}), floats_at("p2.x"));

    // A check restricts the rule to the records where it holds.
    table("checked", {"TRUE", "1", "CONDITION: 'x' > 0", "CHECK: 'y' = 2", "IMPUTE: x"});
    clear_printed();
    ASSERT_EQ(0, run("editrules -d f -erd checked -dout p3 -md -1 -edit 1 -fout2 n"));
    // Records 1, 2 and 3 meet the condition, but only record 2 has y = 2, so it alone is marked
    // and counted.
    EXPECT_EQ((floats{-1, 5, -1, 5}), floats_at("f.x"));
    EXPECT_EQ((ints{1}), ints_at("n"));
}

TEST_F(EditRules, AConditionThatFailsForARecordLeavesItUnflagged)
{
    // 10 / 0 has no usable result, so record 0 is left as it is and the run goes on. 10 / 5 is
    // above 1 and is marked; 10 / 20 is not.
    add_ints("g", "n", {0, 5, 20});
    table("rules", {"TRUE", "1", "CONDITION: 10 / 'n' > 1", "IMPUTE: n"});
    ASSERT_EQ(0, run("editrules -d g -erd rules -dout p -md -1 -edit 1"));
    EXPECT_EQ((ints{0, -1, 20}), ints_at("g.n"));
}

TEST_F(EditRules, FloatEditsPickAnAllowedValue)
{
    // Records 1 and 2 meet the condition, but 2.5 is in the allowed list. Only the 9 is changed,
    // so the count is 1 and the probability of record 1 stays 0.
    add_floats("h", "v", {0.5f, 2.5f, 9});
    table("rules", {"TRUE", "1", "CONDITION: 'v' > 1", "EDIT: v=2.5|3.5"});
    ASSERT_EQ(0, run("editrules -d h -erd rules -dout p -md -1 -edit 1 -fout e"));
    const floats v = floats_at("h.v");
    EXPECT_EQ(0.5f, v[0]);
    EXPECT_EQ(2.5f, v[1]);  // allowed already
    EXPECT_TRUE(v[2] == 2.5f || v[2] == 3.5f) << v[2];
    EXPECT_EQ((ints{1}), ints_at("e"));
    EXPECT_EQ((floats{0, 0, 1}), floats_at("p.v"));
}

TEST_F(EditRules, EchoIsOnDuringTheRunAndRestoredAfterIt)
{
    table("rules", age_rule);
    // Starts with echo off. The five messages must still come out, and the flag must be 0 again
    // afterwards and not left on.
    echo_flag = 0;
    clear_printed();
    ASSERT_EQ(0, run("editrules -d survey -erd rules -dout p -md -1 -edit 0"));
    EXPECT_EQ(0, echo_flag);
    EXPECT_EQ(5u, printed().size());
}

TEST_F(EditRules, BadTablesAnswerMinus3WithTheirMessage)
{
    // Each case is one table that must be refused, with the text that names it in a failure
    // report.
    struct table_case {
        const char *what;
        lines text;
        const char *message;  // the first "Error" line, or null for none
    };
    // Rows in the messages count from 0 with the two header lines included, so the fourth line is
    // row 3. Rules count from 1 and are shown against the header's number, as in 2/3.
    const table_case cases[] = {
        {"too many rules",
         {"TRUE", "2", "CONDITION: 'age' < 0", "CONDITION: 'age' < 1", "CONDITION: 'age' < 2"},
         "Error: too many edit rules (more than header's count 2) "},
        {"empty line", {"TRUE", "1", "CONDITION: 'age' < 0", "", "IMPUTE: income"},
         "Error: invalid tag at row 3 "},
        {"null line", {"TRUE", "1", std::nullopt}, "Error: invalid tag at row 2 "},
        {"tag without its blank", {"TRUE", "1", "CONDITION:'age' < 0"}, "Error: invalid tag at row 2 "},
        {"open quote", {"TRUE", "1", "CONDITION: 'age < 0"},
         "Error: condition 1/1 is erroneous (one ' is missing?)"},
        {"open quote in a check", {"TRUE", "1", "CONDITION: 'age' < 0", "CHECK: 'age"},
         "Error: check is erroneous"},
        {"edit counts", {"TRUE", "1", "CONDITION: 'age' < 0", "EDIT: age=1,income"},
         "Error: variables' value assign count (1) does not match with variable count (2) "},
        {"a line before the first rule", {"TRUE", "1", "IMPUTE: income", "CONDITION: 'age' < 0"},
         "Error: IMPUTE line at row 2 comes before the first CONDITION line "},
        {"fewer rules than the header", {"TRUE", "3", "CONDITION: 'age' < 0", "IMPUTE: income"},
         "Error: edit rule 2/3 has no CONDITION line "},
        // Billions of rules announced, one given: refused without making room for them.
        {"huge rule count", {"TRUE", "2000000000", "CONDITION: 'age' < 0"},
         "Error: edit rule 2/2000000000 has no CONDITION line "},
        {"rule count 0", {"TRUE", "0", "CONDITION: 'age' < 0"}, nullptr},
        {"negative rule count", {"TRUE", "-4", "CONDITION: 'age' < 0"}, nullptr},
        {"one line", {"TRUE"}, nullptr},
    };
    int n = 0;
    for (const table_case &c : cases)
        expect_refused_table(n++, c.text, c.message, c.what);
    // Nothing was edited.
    EXPECT_EQ((ints{-5, 3, -2}), ints_at("survey.age"));
    EXPECT_EQ((ints{10, 20, 30}), ints_at("survey.income"));
}

TEST_F(EditRules, ResultsOfTheWrongLengthOrType)
{
    struct result_case {
        const char *what;
        lines text;
        const char *message;
    };
    // These tables read correctly and fail on the result of an expression. A condition without a
    // field gives one value where three records need one each, and multiplying by a fraction gives
    // floats where a yes or no is needed.
    const result_case cases[] = {
        {"condition without fields", {"TRUE", "1", "CONDITION: 1 = 1"},
         "Error: length of condition result (1) is invalid (!= 3) "},
        {"float condition", {"TRUE", "1", "CONDITION: 'age' * 1.5"},
         "Error: output type of condition result is not boolean "},
        {"float check", {"TRUE", "1", "CONDITION: 'age' < 0", "CHECK: 'age' * 0.5"},
         "Error: output type of check result is not boolean "},
    };
    int n = 0;
    for (const result_case &c : cases)
        expect_refused_table(n++, c.text, c.message, c.what);
}

TEST_F(EditRules, LookupsAndOtherFailures)
{
    table("rules", age_rule);
    table("unknown_var", {"TRUE", "1", "CONDITION: 'age' < 0", "IMPUTE: salary"});
    // No age is below -100, so the unknown name in the IMPUTE line does no harm. The table before
    // it has the same name with failing records and is refused.
    table("no_failure", {"TRUE", "1", "CONDITION: 'age' < -100", "IMPUTE: salary"});
    table("bad_expression", {"TRUE", "1", "CONDITION: 'age' <"});
    table("unknown_field", {"TRUE", "1", "CONDITION: 'weight' < 0"});
    add_ints("numeric_table", "line", {1, 1});
    ASSERT_EQ(0, create_data_frame(sys(), "empty_table"));
    ASSERT_EQ(0, create_data_frame(sys(), "empty_frame"));
    // Stands in the way of each output in turn: -dout, -dataout and -fout.
    add_ints("", "taken", {0});

    struct failure_case {
        const char *line;
        int code;
    };
    // The -dout names differ from line to line, so an output left by one case cannot cause an
    // entry-exists answer in a later one.
    const failure_case cases[] = {
        {"editrules -d survey -erd unknown_var -dout p1 -md -1 -edit 1", ERR_NOT_FOUND},
        {"editrules -d survey -erd no_failure -dout p2 -md -1 -edit 1", 0},  // never looked up
        {"editrules -d survey -erd bad_expression -dout p3 -md -1 -edit 1", ERR_EXPR_OPERAND_COUNT},
        {"editrules -d survey -erd empty_table -dout p4 -md -1 -edit 1", ERR_LENGTH_MISMATCH},
        {"editrules -d survey -erd numeric_table -dout p5 -md -1 -edit 1", ERR_BAD_PARAMETERS},
        {"editrules -d empty_frame -erd rules -dout p6 -md -1 -edit 1", ERR_BAD_PARAMETERS},
        {"editrules -d nothing -erd rules -dout p7 -md -1 -edit 1", ERR_NOT_FOUND},
        {"editrules -d survey -erd rules -dout taken -md -1 -edit 1", ERR_ENTRY_EXISTS},
        {"editrules -d survey -erd rules -dout p8 -md -1 -edit 1 -dataout taken", ERR_ENTRY_EXISTS},
        {"editrules -d survey -erd rules -dout p9 -md -1 -edit 1 -fout taken", ERR_ENTRY_EXISTS},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // An unknown field inside a condition is reported by the expression code, with a different
    // error from an unknown name in an IMPUTE line.
    EXPECT_EQ(ERR_EXPR_FIELD_NOT_FOUND, run("editrules -d survey -erd unknown_field -dout p10 -md -1 -edit 1"));
}

TEST(EditRuleTable, RewritesQuotedNamesAndReadsEditLists)
{
    std::string out;
    // The frame path and a point go in front of each name in single quotes; text in double quotes
    // is left alone. An unpaired single quote makes the call return false.
    ASSERT_TRUE(rewrite_field_names("'age' < 0 & 'sex' = \"m\"", "/data/s", out));
    EXPECT_EQ("'/data/s.age' < 0 & '/data/s.sex' = \"m\"", out);
    EXPECT_FALSE(rewrite_field_names("'age < 0", "s", out));

    std::vector<std::string> texts = {"true", "1", "CONDITION: 'a' > 1", "EDIT: a b=1|2.5|x,c=",
                                      "EDIT: ", "IMPUTE: d, e", "IMPUTE: "};
    // The pointers lead into the strings of texts, so texts must stay alive and unchanged while
    // raw is in use.
    std::vector<char *> raw;
    for (std::string &t : texts)
        raw.push_back(t.data());
    edit_rule_table table;
    // The header is read first because the rule reader works on the same table and needs the rule
    // count found here. Lower-case "true" counts as TRUE.
    ASSERT_EQ(0, read_edit_rule_header(raw.data(), static_cast<int>(raw.size()), table));
    EXPECT_EQ(1, table.failure_value);
    // Reading stops after the first IMPUTE line: R is 1.
    ASSERT_EQ(0, read_edit_rules(raw.data(), static_cast<int>(raw.size()), "s", table));
    ASSERT_EQ(1u, table.rules.size());
    const edit_rule &rule = table.rules[0];
    EXPECT_EQ("'s.a' > 1", rule.condition);
    // The empty EDIT line neither adds an entry nor clears the two already read.
    ASSERT_EQ(2u, rule.edits.size());
    EXPECT_EQ("a b", rule.edits[0].name);  // names keep their blanks
    // An allowed value that is not a number, such as x, reads as 0, and so does the empty list
    // after c=.
    EXPECT_EQ((std::vector<float>{1, 2.5f, 0}), rule.edits[0].values);
    EXPECT_EQ("c", rule.edits[1].name);
    EXPECT_EQ((std::vector<float>{0}), rule.edits[1].values);
    // The list is split at commas only, so the blank after the comma stays part of the name.
    EXPECT_EQ((std::vector<std::string>{"d", " e"}), rule.imputes);
    EXPECT_EQ(1.0f, rule.pr);
}

}  // namespace
}  // namespace ril
