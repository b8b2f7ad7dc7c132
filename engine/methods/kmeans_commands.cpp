// K-means clustering. Its word is known here so the family takes it; until it
// is built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word kmeans_words[] = {
    {"kmeans", not_implemented_yet},
};

}  // namespace

constexpr method_table kmeans_table = make_method_table("kmeans", kmeans_words);

int kmeans_commands(const method_call &call) { return run_method_table(kmeans_table, call); }

}  // namespace ril
