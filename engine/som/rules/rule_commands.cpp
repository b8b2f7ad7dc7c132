// Linguistic classification rules: the word "makerules", its options, the
// input checks, and the string field of rule texts it leaves.
#include <stdint.h>

#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/error_detail.h"
#include "som/rules/rule_internal.h"
#include "som/rules/rules.h"
#include "som/som_modules.h"

namespace ril {
namespace {

// ---- Input --------------------------------------------------------------------

int load_variables(root_handle root, const char *path, rule_problem &p)
{
    // The first field sets the record count that the others must match, since one record number is
    // used to index every column. Names are copied into p, but the columns keep pointing at the
    // fields' own data, so those fields must stay in place while p is in use.
    data_frame frame;
    int rc = open_data_frame(root, path, 0, frame);
    if (rc != 0)
        return rc;
    // Has to come before the record count is taken, which reads fields[0].
    if (frame.count() < 1)
        return ERR_NO_FIELDS;
    const int records = frame.fields[0]->count;
    if (records <= 0) {
        note_error_detail(ERR_LENGTH_MISMATCH, std::string(path) + " holds no records: makerules learns from records");
        return ERR_LENGTH_MISMATCH;
    }
    p.variable_count = frame.count();
    p.record_count = records;
    p.names.reserve(frame.count());
    p.columns.reserve(frame.count());
    for (int v = 0; v < frame.count(); v++) {
        const name_entry *field = frame.fields[v];
        if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (field->count != records) {
            note_error_detail(ERR_LENGTH_MISMATCH, "Field " + std::string(field->name ? field->name : "") + " of " +
                                                       path + " holds " + std::to_string(field->count) +
                                                       " values, and its first field " + std::to_string(records));
            return ERR_LENGTH_MISMATCH;
        }
        p.names.emplace_back(field->name ? field->name : "");
        // Both pointers start out null and one of them is then set, so the non-null one tells the
        // column's type.
        rule_column column{};
        if (field->type == TYPE_FLOAT)
            column.floats = static_cast<const float *>(field->data);
        else
            column.ints = static_cast<const int32_t *>(field->data);
        p.columns.push_back(column);
    }
    return 0;
}

// Record numbers outside the frame are refused before anything reads them.
int load_classes(root_handle root, const char *path, rule_problem &p)
{
    // Needs p.record_count, so load_variables must have run before. The position of a class in its
    // frame becomes its class number, which indexes both p.classes and p.class_names.
    data_frame frame;
    int rc = read_frame_members(root, path, USAGE_CLDATA, frame);
    if (rc != 0)
        return rc;
    if (frame.count() < 1) {
        note_error_detail(ERR_LENGTH_MISMATCH, std::string(path) + " holds no class");
        return ERR_LENGTH_MISMATCH;
    }
    p.classes.resize(frame.count());
    p.class_names.resize(frame.count());
    for (int c = 0; c < frame.count(); c++) {
        const name_entry *cls = frame.fields[c];
        if (cls->type != TYPE_INT)
            return ERR_CLASS_TYPE;
        const int32_t *records = static_cast<const int32_t *>(cls->data);
        // Records count from 0: with 100 records, 0 to 99 pass and 100 gives ERR_CLASS_INDEX. The
        // numbers are copied only after the entire class has passed; a class without records
        // passes and is stored empty.
        for (int i = 0; i < cls->count; i++) {
            if (records[i] < 0 || records[i] >= p.record_count)
                return ERR_CLASS_INDEX;
        }
        p.classes[c].assign(records, records + cls->count);
        p.class_names[c] = cls->name ? cls->name : "";
    }
    return 0;
}

// One line naming the classes with records of which no rule was written.
void say_classes_without_rule(const rule_problem &p, const std::vector<uint8_t> &written)
{
    constexpr int most_named = 10;
    std::vector<int> left;
    // A class without records is not reported, as it gave nothing to learn a rule from.
    for (size_t c = 0; c < p.classes.size(); c++)
        if (!written[c] && !p.classes[c].empty())
            left.push_back(static_cast<int>(c));
    if (left.empty())
        return;
    std::string line = "makerules writes no rule for ";
    line += left.size() == 1 ? "class " : std::to_string(left.size()) + " classes, ";
    // Names at most ten classes and counts the rest: with 12 classes left, ten names are followed
    // by " and 2 more".
    for (size_t k = 0; k < left.size() && k < most_named; k++) {
        if (k > 0)
            line += ", ";
        line += p.class_names[left[k]];
    }
    if (left.size() > most_named)
        line += " and " + std::to_string(left.size() - most_named) + " more";
    line += left.size() == 1 ? ": no range of its fields sets it apart from the other classes"
                             : ": no range of their fields sets them apart from the other classes";
    msg_print(line.c_str());
}

// ---- Output -------------------------------------------------------------------

void free_text_vector(char **texts, int count)
{
    // The strings go first because the vector holds the only pointers to them. count is the number
    // of strings filled so far, which can be less than the vector's length.
    for (int i = 0; i < count; i++)
        scratch_free_all(&command_scratch, texts[i]);
    scratch_free_all(&command_scratch, texts);
}

// Copies the texts into scratch memory as a vector of separately allocated, zero-terminated
// strings, then enters that vector as the field named by output. When a string cannot be allocated
// or the field cannot be inserted, the strings and the vector are released here; after a
// successful insert nothing here frees them.
int insert_rule_texts(root_handle root, const char *output, const std::vector<std::string> &texts)
{
    const int count = static_cast<int>(texts.size());
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_STRING, count, &data);
    if (rc != 0)
        return rc;
    auto **strings = static_cast<char **>(data);
    for (int i = 0; i < count; i++) {
        strings[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, texts[i].size() + 1));
        if (!strings[i]) {
            // Entries from i on hold no string yet, so only the first i are freed along with the
            // vector.
            free_text_vector(strings, i);
            return ERR_NO_MEMORY;
        }
        std::memcpy(strings[i], texts[i].c_str(), texts[i].size() + 1);
    }
    rc = insert_field(root, nullptr, output, TYPE_STRING, USAGE_FIELD, count, data);
    if (rc != 0)
        free_text_vector(strings, count);
    return rc;
}

// Runs one command from input to output. The variables load before the classes, whose record
// numbers are checked against the record count, and the statistics come before the search that
// scores with them. The found rules gather in rule_store, which the caller must have emptied;
// otherwise rules of an earlier run would mix with the new ones.
int learn_rules(root_handle root, const char *data_frame, const char *class_data,
                const char *output, bool fuzzy, const char *md_text)
{
    rule_problem p;
    p.fuzzy = fuzzy;
    p.md = make_missing_code(md_text);
    p.settings = rule_config;
    p.list = &rule_store;
    int rc = load_variables(root, data_frame, p);
    if (rc == 0)
        rc = load_classes(root, class_data, p);
    if (rc != 0)
        return rc;
    compute_rule_statistics(p);
    search_rules(p);
    std::vector<uint8_t> written;
    rc = insert_rule_texts(root, output, write_rule_texts(rule_store, p, &written));
    // Printed only once the field is in place, so a failed command does not report on rules that
    // were never stored.
    if (rc == 0)
        say_classes_without_rule(p, written);
    return rc;
}

}  // namespace

// Fills the engine-wide settings, then runs learn_rules between two clearings of the engine-wide
// list. mass is a percentage and is stored as a fraction, so 5 becomes 0.05. The settings remain
// after the command, while the list is emptied on success and on failure.
int make_rules(root_handle root, const char *data_frame, const char *class_data, const char *output, int range_mode,
               bool fuzzy, int mass, double variance_factor, int combination_limit, const char *md_text)
{
    rule_config = {range_mode, mass * 0.01, variance_factor, combination_limit};
    free_rule_list(rule_store);
    int rc;
    try {
        rc = learn_rules(root, data_frame, class_data, output, fuzzy, md_text);
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;  // the rule list is freed below either way
    }
    free_rule_list(rule_store);
    return rc;
}

namespace {

// makerules -d data -c cldata -fout field [-mass percent] [-var factor] [-comb limit] [-fuzzy] [-md code]:
// without a positive "-mass" the classes' ranges are their means plus and
// minus -var deviations.
int cmd_makerules(const module_call &call, const command_args &a)
{
    // A "-mass" of 5 selects range mode 0 with a share of 0.05; 0 or the default -1 selects mode
    // 1.
    const int mass = a.integer("-mass");
    return make_rules(call.root, a.text("-d"), a.text("-c"), a.text("-fout"), mass <= 0 ? 1 : 0, a.has("-fuzzy"),
                      mass, a.number("-var"), a.integer("-comb"), a.text("-md"));
}

// "-mass" has no lower bound beyond that of its type, so the default -1 and other negative values
// are accepted and select the ranges by deviation.
constexpr option_spec makerules_options[] = {
    opt_text("-d", required),
    opt_text("-c", required),
    opt_text("-fout", required),
    in_range(opt_int("-mass", -1), INT32_MIN, 100),
    in_range(opt_float("-var", 1.0), 0, std::numeric_limits<double>::infinity()),
    opt_int("-comb", 2000000),
    opt_flag("-fuzzy"),
    opt_number_text("-md"),
};

constexpr command_word rule_words[] = {
    word_row("makerules", makerules_options, cmd_makerules),
};

// The lambda runs at compile time: it takes the default policy and changes one member, so the
// other members follow the defaults of option_policy.
constexpr option_policy rule_policy = [] {
    option_policy p;
    p.refuse_empty_line = true;
    return p;
}();

}  // namespace

constexpr word_table rule_table = make_word_table("rules", rule_words, rule_policy);

int rule_commands(const module_call &call)
{
    return run_word_table(rule_table, call);
}

}  // namespace ril
