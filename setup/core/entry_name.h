// Entry names: the path of an installed file relative to the target folder, as
// the package stores it ("\" between folders). The installer and the packer
// refuse the same names, so a package never writes outside its target.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ril::setup {

// The longest name read from a package, its NUL included.
inline constexpr std::size_t name_read_limit = 4096;
// The longest folder or file name within a name.
inline constexpr std::size_t max_component_bytes = 255;

// False for an empty name, a leading separator, a drive ("C:") as the first
// component, an empty, "." or ".." component or one over 255 bytes. Both "\"
// and "/" separate components.
bool entry_name_is_safe(std::string_view name);

// Why such a name is refused, to follow the name in a message ("is empty",
// "has \"..\" in it, which leads out of the install folder"); empty for a
// safe name.
std::string entry_name_fault(std::string_view name);

// The name's components, split at "\" and "/".
std::vector<std::string_view> name_components(std::string_view name);

// The name as shown in the log and on labels: "/" between folders.
std::string shown_name(std::string_view name);

// The shown name as a message quotes a name read from a package: control
// characters as \xNN, and no more than 100 bytes of it ("..." after them).
std::string printable_name(std::string_view name);

}  // namespace ril::setup
