// Projections (psl, ssl, whitening, gps). Their words are known here so the
// family takes them; until they are built each answers -999. whitening is in
// linear_map_commands.cpp.
#include "methods/linear_maps.h"
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word projection_words[] = {
    {"psl", not_implemented_yet},
    {"ssl", not_implemented_yet},
    {"whitening", cmd_whitening},
    {"gps", not_implemented_yet},
};

}  // namespace

constexpr method_table projection_table = make_method_table("projection", projection_words);

int projection_commands(const method_call &call) { return run_method_table(projection_table, call); }

}  // namespace ril
