// The multilayer perceptron trainers (bp and its variants). Their words are
// known here so the family takes them; until they are built each answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word mlp_words[] = {
    {"bp", not_implemented_yet},
    {"fbp", not_implemented_yet},
    {"rprop", not_implemented_yet},
    {"mbp", not_implemented_yet},
    {"abp", not_implemented_yet},
    {"mlbp", not_implemented_yet},
    {"sabp", not_implemented_yet},
    {"lmbp", not_implemented_yet},
};

}  // namespace

constexpr method_table mlp_table = make_method_table("mlp", mlp_words);

int mlp_commands(const method_call &call) { return run_method_table(mlp_table, call); }

}  // namespace ril
