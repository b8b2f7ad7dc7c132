// Sammon mapping. Its word is known here so the family takes it; until it is
// built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word sammon_words[] = {
    {"sammon", not_implemented_yet},
};

}  // namespace

constexpr method_table sammon_table = make_method_table("sammon", sammon_words);

int sammon_commands(const method_call &call) { return run_method_table(sammon_table, call); }

}  // namespace ril
