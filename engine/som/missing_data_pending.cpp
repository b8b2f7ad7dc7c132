// Handlers of the missing-data module that are not written yet: each runs
// after the full option check and answers -999 "Not implemented yet". When a
// word lands, delete its line here and define its handler in its own source
// file (missing_data_words.h declares it).
#include "som/missing_data_words.h"

namespace ril {

// Edit rules.
int cmd_editrules(root_handle, const char *, const char *, const char *, const char *, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }

// Category coding and hashing.
int cmd_hashbin(root_handle, const char *, const char *, const char *, const char *, const char *, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int cmd_debin(root_handle, const char *, const char *, const char *, int) { return ERR_NOT_IMPLEMENTED; }
int cmd_sord(root_handle, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }

// Normal model, regression and distribution distance.
int cmd_ksdist(root_handle, const char *, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int cmd_linreg(root_handle, const char *, const char *, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int cmd_gennorm(root_handle, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int cmd_chol(root_handle, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int cmd_imputenorm(root_handle, const char *, const char *, const char *, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }

}  // namespace ril
