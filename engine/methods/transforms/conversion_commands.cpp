// The conversion module of the method family: framed matrices, pixel
// frames, in-place field types, records and the family's two switches.
// covar, pca and maplin are in linear_map_commands.cpp.
#include "methods/transforms/conversion_words.h"
#include "methods/transforms/linear_maps.h"
#include "methods/family/method_family.h"

namespace ril {
namespace {

constexpr method_word conversion_words[] = {
    {"d2m", cmd_d2m},
    {"shape", cmd_shape},
    {"f2m", cmd_f2m},
    {"m2d", cmd_m2d},
    {"i2f", cmd_i2f},
    {"f2i", cmd_f2i},
    {"covar", cmd_covar},
    {"pca", cmd_pca},
    {"maplin", cmd_maplin},
    {"int2float", cmd_int2float},
    {"float2int", cmd_float2int},
    {"verbose", cmd_verbose},
    {"warnings", cmd_warnings},
    {"rec2f", cmd_rec2f},
};

}  // namespace

constexpr method_table conversion_table = make_method_table("conversion", conversion_words);

int conversion_commands(const method_call &call) { return run_method_table(conversion_table, call); }

}  // namespace ril
