// The word tables of the chain's modules, by slot: the one list of them.
#include "assembly/word_catalogue.h"

#include <string.h>

#include "data/data_module.h"
#include "fuzzy/fuzzy_module.h"
#include "graphics/graphics_module.h"
#include "image/image_modules.h"
#include "kernel/interpreter/command_modules.h"
#include "methods/methods_modules.h"
#include "remote/remote_module.h"
#include "som/som_modules.h"
#include "survey/missing_data_words.h"
#include "text/text_module.h"

namespace ril {
namespace {

struct slot_table {
    const char *module;  // as in command_chain
    const word_table *table;
};

// Slots whose module reads its words through a kernel-form table. Slot 10
// is empty and slot 21 runs files, not words.
constexpr slot_table slot_tables[] = {
    {"executor", &executor_table},
    {"namespace", &namespace_table},
    {"file", &file_table},
    {"graphics", &graphics_table},
    {"fuzzy", &fuzzy_table},
    {"som", &som_table},
    {"data", &data_table},
    {"image", &image_table},
    {"host", &host_table},
    {"text", &text_table},
    {"sequence", &sequence_table},
    {"missing_data", &missing_data_table},
    {"rule", &rule_table},
    {"image_analysis", &image_analysis_table},
    {"toolbox", &toolbox_table},
    {"matrix", &matrix_table},
    {"remote", &remote_table},
    {"control", &control_table},
};

// Slot 9, the method family: its ten tables in the dispatcher's order.
constexpr const method_table *method_tables[] = {
    &mlp_table,  &sammon_table,           &classical_table,  &fcm_table,    &projection_table,
    &hclust_table, &field_arithmetic_table, &conversion_table, &kmeans_table, &bp2t_table,
};

constexpr const char *method_module = "method";

}  // namespace

std::vector<catalogued_word> catalogue_command_words()
{
    std::vector<catalogued_word> words;
    for (const slot_table &slot : slot_tables) {
        for (int k = 0; k < slot.table->count; k++)
            words.push_back({slot.module, slot.table->words[k].word, &slot.table->words[k], nullptr});
    }
    for (const method_table *table : method_tables)
        for (int k = 0; k < table->count; k++)
            words.push_back({method_module, table->words[k].word, nullptr, &table->words[k]});
    return words;
}

bool module_is_catalogued(const char *module)
{
    if (!module)
        return false;
    if (strcmp(module, method_module) == 0)
        return true;
    for (const slot_table &slot : slot_tables)
        if (strcmp(slot.module, module) == 0)
            return true;
    return false;
}

}  // namespace ril
