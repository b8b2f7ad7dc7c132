// The map file "ril_som": how a trained map leaves and re-enters the engine.
#pragma once

#include "ril.h"

namespace ril {

// Reads a map file into a new map structure and weight frame, named `name`
// or, when null, by the file's "somname:". Beside the name-space codes:
// -200 (ERR_FILE_READ) the file cannot be opened; -300 (ERR_END_OF_FILE) it
// ends before "end_of_ril_som"; -301 (ERR_END_OF_LINE) an empty file, a
// malformed line or an end inside a section; -310 (ERR_NO_DATA_NAME) no map
// name; -312 (ERR_SOM_FILE_READ) counts and sections disagree; -315
// (ERR_TSSOM_FILE) not a map file.
int read_som_file(root_handle root, const char *file, const char *name);
// Writes the map at `map_path` to `file`; -311 (ERR_SOM_FILE_WRITE) when the
// file cannot be opened or written.
int write_som_file(root_handle root, const char *file, const char *map_path);

}  // namespace ril
