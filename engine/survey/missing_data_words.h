// The handlers of the missing-data module's words, grouped by topic. Each
// reads the option texts the module's table gives it (null when absent),
// converts what it needs and answers 0 or a negative result code.
#pragma once

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// The module's words (missing_data_commands.cpp), for tools and tests that
// read a line without the executor.
extern const word_table missing_data_table;

// Missing indicators, fills and frame arithmetic (missing_indicators.cpp).
int cmd_bmim(const module_call &call, const command_args &args);
int cmd_fmd(const module_call &call, const command_args &args);
int cmd_mfbs(const module_call &call, const command_args &args);
int cmd_aftf(const module_call &call, const command_args &args);
int cmd_cuttoint(const module_call &call, const command_args &args);
int cmd_clamp(const module_call &call, const command_args &args);
int cmd_datadist(const module_call &call, const command_args &args);
int cmd_mdatadist(const module_call &call, const command_args &args);
int cmd_mvalcnt(const module_call &call, const command_args &args);
int cmd_cmp(const module_call &call, const command_args &args);

// Profile texts and field types (profile_texts.cpp).
int cmd_getprofilestring(const module_call &call, const command_args &args);
int cmd_getprofileint(const module_call &call, const command_args &args);
int cmd_getprofilefloat(const module_call &call, const command_args &args);
int cmd_getfieldtype(const module_call &call, const command_args &args);

// Series and row statistics (series_statistics.cpp).
int cmd_calcsumfunc(const module_call &call, const command_args &args);
int cmd_rowstat(const module_call &call, const command_args &args);
int cmd_calcsr(const module_call &call, const command_args &args);
int cmd_grad1d(const module_call &call, const command_args &args);
int cmd_times(const module_call &call, const command_args &args);

// Class data from prototypes (prototype_classes.cpp).
int cmd_bmpcl(const module_call &call, const command_args &args);
int cmd_accl(const module_call &call, const command_args &args);

// Class data from class data, trees and missing values (class_building.cpp).
int cmd_attchcldat(const module_call &call, const command_args &args);
int cmd_pickhl(const module_call &call, const command_args &args);
int cmd_build_svcld(const module_call &call, const command_args &args);

// Edit rules (edit_rules.cpp).
int cmd_editrules(const module_call &call, const command_args &args);

// Category coding (category_hashing.cpp, category_decoding.cpp,
// ordinal_smoothing.cpp).
int cmd_hashbin(const module_call &call, const command_args &args);
int cmd_debin(const module_call &call, const command_args &args);
int cmd_sord(const module_call &call, const command_args &args);
// debin's mode from the text of -prc: 1 (the random draw) when its leading
// integer is 1, else 0 (the largest value).
int debin_mode(const char *prc);

// Normal model, regression and distribution distance
// (distribution_distance.cpp, linear_regression.cpp, normal_draws.cpp,
// normal_imputation.cpp). imputenorm draws when the value of "-stochastic"
// or "-STOCHASTIC", whichever came last, has the leading integer 1.
int cmd_ksdist(const module_call &call, const command_args &args);
int cmd_linreg(const module_call &call, const command_args &args);
int cmd_gennorm(const module_call &call, const command_args &args);
int cmd_chol(const module_call &call, const command_args &args);
int cmd_imputenorm(const module_call &call, const command_args &args);

}  // namespace ril
