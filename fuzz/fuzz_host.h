// What every fuzz target shares: a scratch folder that is the process's
// working directory from the first input on (the inputs only ever name files
// inside it), a fresh engine per input, and a print path that drops text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ril.h"

namespace ril::fuzz {

// Makes the scratch folder and enters it, once per process; removed at exit.
void enter_scratch_folder();

// Writes bytes into a file of the scratch folder (a plain name, no path).
void write_scratch_file(const char *name, const uint8_t *data, size_t size);

// Removes every file and folder inside the scratch folder.
void clear_scratch_folder();

// A name space made for one input and torn down after it, with the engine's
// module state reset on both sides so no input sees another's leftovers.
class engine_session {
public:
    engine_session();
    ~engine_session();
    engine_session(const engine_session &) = delete;
    engine_session &operator=(const engine_session &) = delete;

    root_handle host() { return &root_; }
    // Runs one command line as a host does; answers its result.
    int run(const std::string &line);

private:
    name_entry *root_ = nullptr;
};

// True when a text may be used in a command line of a target: no way out of
// the scratch folder (an absolute path, "..", a home folder) and no line break.
bool stays_in_scratch_folder(const std::string &text);

}  // namespace ril::fuzz
