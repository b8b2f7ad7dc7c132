// Editing and imputation with a map in training: not built yet. A training
// that asks for them fails cleanly instead of reporting a success.
#include "som/som_training.h"

namespace ril {

int edit_with_map(root_handle, som_training_state *, som_tree *, int, const char *, const char *,
                  const char *)
{
    return ERR_NOT_IMPLEMENTED;
}

int impute_with_map(root_handle, som_training_state *, som_tree *, int, const char *, const char *,
                    const char *, const char *)
{
    return ERR_NOT_IMPLEMENTED;
}

}  // namespace ril
