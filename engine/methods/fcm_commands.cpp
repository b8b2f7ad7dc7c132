// Fuzzy c-means clustering. Its word is known here so the family takes it;
// until it is built it answers -999.
#include "methods/method_family.h"

namespace ril {
namespace {

constexpr method_word fcm_words[] = {
    {"fcm", not_implemented_yet},
};

}  // namespace

constexpr method_table fcm_table = make_method_table("fcm", fcm_words);

int fcm_commands(const method_call &call) { return run_method_table(fcm_table, call); }

}  // namespace ril
