// Linguistic classification rules: the "makerules" command and the
// engine-wide settings it leaves behind.
#pragma once

#include "ril.h"

namespace ril {

// Set from its options by every "makerules" before it uses them; kept until
// the next one.
struct rule_settings {
    int range_mode;          // 1: mean +- factor x deviation; 0: a window widened around the mean
    double mass_fraction;    // -mass x 0.01: share of a class's values the window grows by
    double variance_factor;  // -var
    int combination_limit;   // -comb: variable counts with more combinations are skipped
};

extern rule_settings rule_config;

// Default settings and an empty rule list (start-up and tests).
void reset_rule_state();

// Learns rules from a data frame and a class data and stores their texts as
// a string field at output. range_mode as in rule_settings; mass is the -mass
// percentage; values equal to md_text (null: none) are missing. A line
// names the classes that get no rule. 0, -2, -3, -100, -203, -206, -208,
// -209, -210, -211 and the codes of the name-space lookups.
int make_rules(root_handle root, const char *data_frame, const char *class_data, const char *output, int range_mode,
               bool fuzzy, int mass, double variance_factor, int combination_limit, const char *md_text = nullptr);

}  // namespace ril
