// Classical scaling. Its word is known here so the family takes it; until it
// is built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word classical_words[] = {
    {"classical", not_implemented_yet},
};

}  // namespace

constexpr method_table classical_table = make_method_table("classical", classical_words);

int classical_commands(const method_call &call) { return run_method_table(classical_table, call); }

}  // namespace ril
