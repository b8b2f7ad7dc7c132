// Linguistic classification rules: the word "makerules", its options, the
// input checks, and the string field of rule texts it leaves.
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "som/som_modules.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/scratch.h"
#include "som/rules/rule_internal.h"
#include "som/rules/rules.h"
#include "som/som_word_options.h"

namespace ril {
namespace {

constexpr int max_mass = 100;

struct makerules_options {
    std::optional<std::string> data, classes, output;
    int mass = -1;
    double variance_factor = 1.0;
    int combination_limit = 2000000;
    bool fuzzy = false;
};

enum makerules_option { MR_D, MR_C, MR_FOUT, MR_MASS, MR_VAR, MR_COMB, MR_FUZZY, MR_COUNT };
const som_option_entry makerules_table[MR_COUNT] = {
    {"-d", SOM_OPTION_TEXT, SOM_REQUIRED},    {"-c", SOM_OPTION_TEXT, SOM_REQUIRED},
    {"-fout", SOM_OPTION_TEXT, SOM_REQUIRED}, {"-mass", SOM_OPTION_INTEGER},
    {"-var", SOM_OPTION_DECIMAL},             {"-comb", SOM_OPTION_INTEGER},
    {"-fuzzy", SOM_OPTION_FLAG},
};

// Reads every option, copying the texts.
int read_makerules_options(makerules_options &o)
{
    som_option_values v;
    const int rc = read_som_word_options(makerules_table, MR_COUNT, v);
    if (rc != 0)
        return rc;
    o.data = v.value(MR_D);
    o.classes = v.value(MR_C);
    o.output = v.value(MR_FOUT);
    if (v.has(MR_MASS))
        o.mass = read_long(v.value(MR_MASS));
    if (v.has(MR_VAR))
        o.variance_factor = read_double(v.value(MR_VAR));
    if (v.has(MR_COMB))
        o.combination_limit = read_long(v.value(MR_COMB));
    o.fuzzy = v.has(MR_FUZZY);
    if (o.mass > max_mass || !(o.variance_factor >= 0))
        return ERR_BAD_PARAMETERS;
    return 0;
}

int word_makerules(root_handle root)
{
    makerules_options o;
    int rc = read_makerules_options(o);
    if (rc != 0)
        return rc;
    const int range_mode = o.mass <= 0 ? 1 : 0;
    return cmd_makerules(root, o.data->c_str(), o.classes->c_str(), o.output->c_str(), range_mode,
                         o.fuzzy, o.mass, o.variance_factor, o.combination_limit);
}

struct rule_word {
    const char *word;
    int (*run)(root_handle root);
};

constexpr rule_word rule_words[] = {
    {"makerules", word_makerules},
};

// ---- Input --------------------------------------------------------------------

int load_variables(root_handle root, const char *path, rule_problem &p)
{
    int usage = USAGE_DATA, count = 0;
    name_entry **members = nullptr;
    int rc = get_frame_items(root, path, &usage, &count, &members);
    if (rc != 0)
        return rc;
    if (count < 1)
        return ERR_NO_FIELDS;
    const int records = members[0]->count;
    if (records <= 0)
        return ERR_LENGTH_MISMATCH;
    p.variable_count = count;
    p.record_count = records;
    p.names.reserve(count);
    p.columns.reserve(count);
    for (int v = 0; v < count; v++) {
        const name_entry *field = members[v];
        if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (field->count != records)
            return ERR_LENGTH_MISMATCH;
        p.names.emplace_back(field->name ? field->name : "");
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
    int usage = USAGE_CLDATA, count = 0;
    name_entry **members = nullptr;
    int rc = get_frame_items(root, path, &usage, &count, &members);
    if (rc != 0)
        return rc;
    if (count < 1)
        return ERR_LENGTH_MISMATCH;
    p.classes.resize(count);
    for (int c = 0; c < count; c++) {
        const name_entry *cls = members[c];
        if (cls->type != TYPE_INT)
            return ERR_CLASS_TYPE;
        const int32_t *records = static_cast<const int32_t *>(cls->data);
        for (int i = 0; i < cls->count; i++) {
            if (records[i] < 0 || records[i] >= p.record_count)
                return ERR_CLASS_INDEX;
        }
        p.classes[c].assign(records, records + cls->count);
    }
    return 0;
}

// ---- Output -------------------------------------------------------------------

void free_text_vector(char **texts, int count)
{
    for (int i = 0; i < count; i++)
        scratch_free_all(&command_scratch, texts[i]);
    scratch_free_all(&command_scratch, texts);
}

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

int learn_rules(root_handle root, const char *data_frame, const char *class_data,
                const char *output, bool fuzzy)
{
    rule_problem p;
    p.fuzzy = fuzzy;
    p.settings = rule_config;
    p.list = &rule_store;
    int rc = load_variables(root, data_frame, p);
    if (rc == 0)
        rc = load_classes(root, class_data, p);
    if (rc != 0)
        return rc;
    compute_rule_statistics(p);
    search_rules(p);
    return insert_rule_texts(root, output, write_rule_texts(rule_store, p.names));
}

}  // namespace

int cmd_makerules(root_handle root, const char *data_frame, const char *class_data,
                  const char *output, int range_mode, bool fuzzy, int mass,
                  double variance_factor, int combination_limit)
{
    rule_config = {range_mode, mass * 0.01, variance_factor, combination_limit};
    free_rule_list(rule_store);
    int rc;
    try {
        rc = learn_rules(root, data_frame, class_data, output, fuzzy);
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;
    }
    free_rule_list(rule_store);
    return rc;
}

int rule_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    for (const rule_word &w : rule_words) {
        if (!std::strcmp(word, w.word))
            return w.run(root);
    }
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
