// The projection module of the method family: map layers (psl, ssl) and
// field ranges (gps). whitening is in linear_map_commands.cpp.
#include "methods/transforms/conversion_words.h"
#include "methods/transforms/linear_maps.h"
#include "methods/family/method_family.h"

namespace ril {
namespace {

constexpr method_word projection_words[] = {
    {"psl", cmd_psl},
    {"ssl", cmd_ssl},
    {"whitening", cmd_whitening},
    {"gps", cmd_gps},
};

}  // namespace

constexpr method_table projection_table = make_method_table("projection", projection_words);

int projection_commands(const method_call &call) { return run_method_table(projection_table, call); }

}  // namespace ril
