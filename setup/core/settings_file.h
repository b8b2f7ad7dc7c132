// The shell's first settings file, rilshell.ini in the target folder.
#pragma once

#include <string>

namespace ril::setup {

// The file's 24 lines, each ended by CR LF.
std::string settings_text();

// Writes rilshell.ini in the target folder (replacing the package's copy)
// through the target's folder descriptor, never through a link; false when
// it cannot.
bool write_settings_file(int target_dir);

}  // namespace ril::setup
