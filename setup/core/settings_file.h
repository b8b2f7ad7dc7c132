// The shell's first settings file, rilshell.ini in the target folder.
#pragma once

#include <string>

namespace ril::setup {

// The file's 24 lines, each ended by CR LF, for the target folder T.
std::string settings_text(const std::string &target);

// Writes target/rilshell.ini (replacing the package's copy) through the
// target's folder descriptor, never through a link; false when it cannot.
bool write_settings_file(int target_dir, const std::string &target);

}  // namespace ril::setup
