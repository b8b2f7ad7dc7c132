// The map file "ril_som": how a trained map leaves and re-enters the engine.
#pragma once

#include "kernel/ril.h"

namespace ril {

// Reads a map file into a new map structure and weight frame, named `name`
// or, when null, by the file's "somname:".
int read_som_file(root_handle root, const char *file, const char *name);
// Writes the map at `map_path` to `file`.
int write_som_file(root_handle root, const char *file, const char *map_path);

}  // namespace ril
