// Hierarchical clustering. Its word is known here so the family takes it;
// until it is built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word hclust_words[] = {
    {"hclust", not_implemented_yet},
};

}  // namespace

constexpr method_table hclust_table = make_method_table("hclust", hclust_words);

int hclust_commands(const method_call &call) { return run_method_table(hclust_table, call); }

}  // namespace ril
