// Placeholders until the map record and its file format are built.
#include "som/som_file.h"

namespace ril {

int read_som_file(root_handle, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int write_som_file(root_handle, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }

}  // namespace ril
