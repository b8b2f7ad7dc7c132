// Fields made directly in a name space, for tests that need data without the
// commands that would make it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// Each inserts a usage-101 field at path (a frame path "f.x" inserts into an
// existing frame f) and answers insert_field's code.
int put_int_field(root_handle root, const std::string &path, const std::vector<int32_t> &values);
int put_float_field(root_handle root, const std::string &path, const std::vector<float> &values);
// A missing optional is a null string.
int put_string_field(root_handle root, const std::string &path,
                     const std::vector<std::optional<std::string>> &values);

}  // namespace ril
