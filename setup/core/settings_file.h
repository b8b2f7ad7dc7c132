// The shell's first settings file, rilshell.ini in the target folder.
#pragma once

#include <string>

namespace ril::setup {

// The file's 24 lines, each ended by CR LF.
std::string settings_text();

// Writes target/rilshell.ini through the target's folder descriptor as a new
// file renamed over whatever had the name (the package's copy, a link, a
// FIFO), never writing through it; false when it cannot.
bool write_settings_file(int target_dir);

}  // namespace ril::setup
