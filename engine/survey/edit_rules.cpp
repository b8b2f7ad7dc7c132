// editrules: checks every record of a frame against a table of edit rules,
// edits the values a failing record must not hold, marks values for
// imputation, and records per value the highest probability of the rules
// that flagged it.
#include <math.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/expression/expression.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/block_size.h"
#include "survey/edit_rules.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

using result_vector = std::unique_ptr<int32_t, free_deleter>;

// The three fields a variable of a rule touches: the one tested (in -d), the
// one written (in -dataout, else the tested one) and its probabilities.
struct variable_fields {
    // Set only after all the lookups have succeeded; until then the pointers below may be null or
    // incomplete.
    bool resolved = false;
    name_entry *tested = nullptr;
    name_entry *target = nullptr;
    name_entry *probability = nullptr;
};

// The settings and running totals of one command, shared by all its rules. The pointers are
// borrowed: the table and the argument texts must outlive the run.
struct edit_run {
    root_handle root = nullptr;
    const char *d = nullptr;
    const char *dout = nullptr;
    const char *dataout = nullptr;  // null: -d is written in place
    int32_t code = 0;               // M
    bool edit = false;              // write edits and marks
    int records = 0;                // N
    const edit_rule_table *table = nullptr;

    // edited and marked count single values written; failures counts pairs of rule and record;
    // erroneous holds one flag per record. A record that fails two rules adds 2 to failures but is
    // one erroneous record.
    unsigned long edited = 0;
    unsigned long marked = 0;
    unsigned long failures = 0;
    std::vector<char> erroneous;

    int resolve(const std::string &name, variable_fields &v) const;
    int check_index(const variable_fields &v, int j) const;
    int edit_value(const edit_assignment &a, variable_fields &v, int j, float pr);
    int mark_value(const std::string &name, variable_fields &v, int j, float pr);
    int evaluate(const std::string &text, const char *failure_text, const char *what,
                 result_vector &out) const;
    int run_rule(int number, const edit_rule &rule);
};

inline void raise_probability(const variable_fields &v, int j, float pr)
{
    float *p = static_cast<float *>(v.probability->data);
    if (p[j] < pr)
        p[j] = pr;
}

// Goes by the type of the field written, which is looked up separately from the tested one. A
// field that is neither int nor float is left as it is.
inline void write_number(name_entry *field, int j, float value)
{
    if (field->type == TYPE_INT)
        static_cast<int32_t *>(field->data)[j] = md_truncate(value);
    else if (field->type == TYPE_FLOAT)
        static_cast<float *>(field->data)[j] = value;
}

// The lookups of a variable, made once per rule at its first failing record.
int edit_run::resolve(const std::string &name, variable_fields &v) const
{
    if (v.resolved)
        return 0;
    // Field paths have the form frame.name.
    std::string tested = std::string(d) + "." + name;
    int rc = md_lookup_field(root, tested.c_str(), TYPE_ANY, &v.tested);
    if (rc != 0)
        return rc;
    v.target = v.tested;
    if (dataout) {
        std::string target = std::string(dataout) + "." + name;
        if ((rc = md_lookup_field(root, target.c_str(), TYPE_ANY, &v.target)) != 0)
            return rc;
    }
    std::string probability = std::string(dout) + "." + name;
    if ((rc = md_lookup_field(root, probability.c_str(), TYPE_FLOAT, &v.probability)) != 0)
        return rc;
    v.resolved = true;
    return 0;
}

// The record loop runs to the record count of -d, while each of the three fields has its own
// length, so j is compared with all of them before their data is touched.
int edit_run::check_index(const variable_fields &v, int j) const
{
    if (j >= v.tested->count || j >= v.target->count || j >= v.probability->count)
        return ERR_INDEX_OVERFLOW;
    return 0;
}

int edit_run::edit_value(const edit_assignment &a, variable_fields &v, int j, float pr)
{
    int rc = resolve(a.name, v);
    if (rc == 0)
        rc = check_index(v, j);
    if (rc != 0)
        return rc;
    bool allowed = false;
    // For an int field the listed values are truncated before they are compared; for a float field
    // the match must be exact.
    if (v.tested->type == TYPE_INT) {
        const int32_t value = static_cast<const int32_t *>(v.tested->data)[j];
        for (float candidate : a.values)
            allowed = allowed || md_truncate(candidate) == value;
    } else if (v.tested->type == TYPE_FLOAT) {
        const float value = static_cast<const float *>(v.tested->data)[j];
        for (float candidate : a.values)
            allowed = allowed || candidate == value;
    } else {
        return 0;  // string fields are left alone
    }
    // An empty list gives nothing to choose from, and its size would be a zero divisor below.
    if (allowed || a.values.empty())
        return 0;
    if (edit) {
        // One of the listed values is drawn at random: for 1|2|3 a draw of 7 gives index 7 % 3 =
        // 1, the value 2.
        const size_t pick = static_cast<size_t>(runtime_rand()) % a.values.size();
        write_number(v.target, j, a.values[pick]);
        edited++;
    }
    // Raised even when edit is off, so -dout shows the flagged values without any being changed.
    raise_probability(v, j, pr);
    return 0;
}

int edit_run::mark_value(const std::string &name, variable_fields &v, int j, float pr)
{
    int rc = resolve(name, v);
    if (rc == 0)
        rc = check_index(v, j);
    if (rc != 0)
        return rc;
    // A value that already holds the code needs no mark: it is neither counted nor given a
    // probability. For a float field the code is rounded to float first, as it is when written, so
    // that a code such as 16777217, stored as 16777216, is still recognised.
    bool at_code;
    if (v.tested->type == TYPE_INT)
        at_code = static_cast<const int32_t *>(v.tested->data)[j] == code;
    else if (v.tested->type == TYPE_FLOAT)
        at_code = fabs(static_cast<double>(static_cast<const float *>(v.tested->data)[j]) -
                       static_cast<double>(static_cast<float>(code))) < 1e-10;
    else
        return 0;  // string fields are left alone
    if (at_code)
        return 0;
    if (edit) {
        // An int target takes the code directly, since passing through float would turn 16777217
        // into 16777216.
        if (v.target->type == TYPE_INT)
            static_cast<int32_t *>(v.target->data)[j] = code;
        else
            write_number(v.target, j, static_cast<float>(code));
        marked++;
    }
    raise_probability(v, j, pr);
    return 0;
}

// A condition or check over every record: a boolean (or int) vector of N values.
int edit_run::evaluate(const std::string &text, const char *failure_text, const char *what,
                       result_vector &out) const
{
    int type = 0, count = 0;
    void *vector = nullptr;
    int rc = eval_expression_vector(root, text.c_str(), &type, &count, &vector, 0, failure_text);
    // Takes ownership before the return code is looked at, so a vector handed back along with an
    // error is released too.
    out.reset(static_cast<int32_t *>(vector));
    if (rc < 0)
        return rc;
    // run_rule indexes the result by record number, so any other length is refused.
    if (count != records) {
        msg_printf_long("Error: length of %s result (%lu) is invalid (!= %lu)\n", what,
                        static_cast<unsigned long>(count), static_cast<unsigned long>(records));
        return ERR_BAD_PARAMETERS;
    }
    if (type != 1) {
        msg_printf_long("Error: output type of %s result is not boolean\n", what);
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// Both vectors are computed before the first value is written, so a rule's own edits cannot change
// which records fail it. When -d is written in place, later rules do see the edits of earlier
// ones; with -dataout they test the unchanged -d.
int edit_run::run_rule(int number, const edit_rule &rule)
{
    result_vector check, condition;
    int rc = 0;
    if (!rule.check.empty() && (rc = evaluate(rule.check, nullptr, "check", check)) != 0)
        return rc;
    msg_printf_long("Evaluating edit rule %d/%d\n", number, table->rule_count);
    if ((rc = evaluate(rule.condition, "-1", "condition", condition)) != 0)
        return rc;

    // One entry per variable, filled at the first failing record and used again for the rest. If
    // no record fails, the rule's names are never looked up.
    std::vector<variable_fields> edit_fields(rule.edits.size());
    std::vector<variable_fields> mark_fields(rule.imputes.size());
    const int32_t *cond = condition.get();
    const int32_t *chk = check.get();
    unsigned long failed = 0;
    for (int j = 0; j < records; j++) {
        // A record fails when the condition equals the failure value and the check, if the rule
        // has one, is 1. With failure value 1, condition 1 and check 0 the record is passed over.
        if (cond[j] != table->failure_value || (chk && chk[j] != 1))
            continue;
        failures++;
        failed++;
        erroneous[j] = 1;
        // Edits come before marks. In place, a variable named in both is marked according to its
        // edited value, and the code then replaces the edit.
        for (size_t k = 0; k < rule.edits.size(); k++)
            if ((rc = edit_value(rule.edits[k], edit_fields[k], j, rule.pr)) != 0)
                return rc;
        for (size_t k = 0; k < rule.imputes.size(); k++)
            if ((rc = mark_value(rule.imputes[k], mark_fields[k], j, rule.pr)) != 0)
                return rc;
    }
    msg_printf_long("- %lu records failed rule\n", failed);
    return 0;
}

// -dout: one zeroed float field per field of -d.
int make_probability_frame(root_handle root, const char *dout, name_entry **fields, int count)
{
    int rc = create_data_frame(root, dout);
    // The first error ends the loop and is returned; fields inserted before it stay in the frame.
    // Each new field is as long as its source field, which check_index relies on.
    for (int k = 0; k < count && rc == 0; k++) {
        md_vector zeros;
        if ((rc = zeros.alloc(TYPE_FLOAT, fields[k]->count)) == 0)
            rc = md_insert_field(root, dout, fields[k]->name, zeros);
    }
    return rc;
}

int insert_count(root_handle root, const char *path, unsigned long value)
{
    return md_insert_single_int(root, path, md_truncate(static_cast<double>(value)));
}

}  // namespace

int cmd_editrules(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *erd = args.text("-erd");
    const char *dout = args.text("-dout");
    const char *md = args.text("-md");
    const char *edit = args.text("-edit");
    const char *fout = args.text("-fout");
    const char *fout2 = args.text("-fout2");
    const char *dataout = args.text("-dataout");
    const int32_t code = md_integer(md);
    int rc = 0;
    // The output starts as a full copy of -d, so values that no rule touches are there as well.
    if (dataout) {
        if ((rc = copy_data_frame(root, d, dataout)) != 0)
            return rc;
        data_frame copied;
        if ((rc = open_data_frame(root, dataout, 0, copied)) != 0)
            return rc;
    }
    data_frame rules;
    if ((rc = open_data_frame(root, erd, 0, rules)) != 0)
        return rc;
    if (rules.count() == 0)
        return ERR_LENGTH_MISMATCH;
    // Only the first field of -erd is read, one table line per record.
    const name_entry *lines = rules.fields[0];
    if (lines->type != TYPE_STRING)
        return ERR_BAD_PARAMETERS;
    data_frame data;
    if ((rc = open_data_frame(root, d, 0, data)) != 0)
        return rc;
    if (data.count() == 0 || lines->count < 2)
        return ERR_BAD_PARAMETERS;

    char *const *line_texts = static_cast<char *const *>(lines->data);
    edit_rule_table table;
    // The header is read before -dout is created, so a bad header leaves no new frame there. The
    // rule lines are all parsed before the first rule runs, so a malformed line stops the command
    // before any data value is edited.
    if ((rc = read_edit_rule_header(line_texts, lines->count, table)) != 0)
        return rc;
    if ((rc = make_probability_frame(root, dout, data.fields.data(), data.count())) != 0)
        return rc;
    if ((rc = read_edit_rules(line_texts, lines->count, d, table)) != 0)
        return rc;

    edit_run run;
    run.root = root;
    run.d = d;
    run.dout = dout;
    run.dataout = dataout;
    run.code = code;
    // Only the value 1 turns writing on. Otherwise failures and probabilities are still recorded,
    // while the edited and marked totals stay 0.
    run.edit = md_integer(edit) == 1;
    run.records = data.records;
    run.table = &table;
    run.erroneous.assign(static_cast<size_t>(run.records), 0);
    const int saved_echo = echo_flag;
    echo_flag = 1;
    // Table order matters when -d is edited in place, since each condition is evaluated on the
    // data left by the rules before it.
    for (size_t k = 0; k < table.rules.size(); k++)
        if ((rc = run.run_rule(static_cast<int>(k) + 1, table.rules[k])) != 0)
            return rc;

    // Counted from the flags, so a record that failed several rules counts once.
    unsigned long erroneous = 0;
    for (char flag : run.erroneous)
        erroneous += flag ? 1 : 0;
    msg_printf_long("%lu fields were edited and %lu fields were marked for imputation\n", run.edited,
                    run.marked);
    msg_printf_long("%lu total editrule failure(s)\n", run.failures);
    msg_printf_long("%lu record(s) were erroneous\n", erroneous);
    // Both count outputs are optional, and each is written only if its argument was given.
    if (fout && (rc = insert_count(root, fout, run.edited)) != 0)
        return rc;
    if (fout2 && (rc = insert_count(root, fout2, run.marked)) != 0)
        return rc;
    echo_flag = saved_echo;
    return 0;
}

}  // namespace ril
