// Conversions between frames, matrices and images, and the family's two
// switches. Their words are known here so the family takes them; until they
// are built each answers -999. covar, pca and maplin are in
// linear_map_commands.cpp.
#include "methods/linear_maps.h"
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word conversion_words[] = {
    {"d2m", not_implemented_yet},
    {"shape", not_implemented_yet},
    {"f2m", not_implemented_yet},
    {"m2d", not_implemented_yet},
    {"i2f", not_implemented_yet},
    {"f2i", not_implemented_yet},
    {"covar", cmd_covar},
    {"pca", cmd_pca},
    {"maplin", cmd_maplin},
    {"int2float", not_implemented_yet},
    {"float2int", not_implemented_yet},
    {"verbose", not_implemented_yet},
    {"warnings", not_implemented_yet},
    {"rec2f", not_implemented_yet},
};

}  // namespace

constexpr method_table conversion_table = make_method_table("conversion", conversion_words);

int conversion_commands(const method_call &call) { return run_method_table(conversion_table, call); }

}  // namespace ril
