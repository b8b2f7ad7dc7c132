// Grid network training. Its word is known here so the family takes it; until
// it is built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word bp2t_words[] = {
    {"bp2t", not_implemented_yet},
};

}  // namespace

constexpr method_table bp2t_table = make_method_table("bp2t", bp2t_words);

int bp2t_commands(const method_call &call) { return run_method_table(bp2t_table, call); }

}  // namespace ril
