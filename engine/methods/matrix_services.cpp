// Placeholders until the matrix algebra is built.
#include "methods/matrix_services.h"

namespace ril {

int matrix_inverse(root_handle, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int matrix_multiply(root_handle, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }
int matrix_subtract(root_handle, const char *, const char *, const char *) { return ERR_NOT_IMPLEMENTED; }

}  // namespace ril
