// Copying the package into the target folder in steps of one chunk or one
// finished file, as many as fit the slice of a timer tick.
//
// Every file and folder is made through directory descriptors below the
// target's, and none of them follows a symbolic link: a link to a folder
// planted inside the target makes the step fail instead of writing
// elsewhere. A file is written to a new temporary file beside it and renamed
// over its name once whole, so whatever stood there (a file, a hard or
// symbolic link, a FIFO) is replaced, never written through or waited on,
// and a copy that stops leaves no partial file. A copy that does not end can
// be taken back: it notes the folders it made and the files it added.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/package_index.h"

namespace ril::setup {

// The most bytes one step copies.
inline constexpr std::uint32_t chunk_bytes = 8192;

struct copy_state {
    package_index index;
    unique_fd package;          // released after the last entry
    unique_fd target_dir;       // the target T, opened as chosen
    std::string target;         // T, as shown in messages
    bool copying = false;
    std::size_t current = 0;    // the entry being copied
    unique_fd folder;           // the folder of its file, once open
    unique_fd file;             // its temporary file, once open
    std::string temporary;      // that file's name in the folder
    bool complete = false;
    std::uint32_t written = 0;  // bytes of the current file written
    std::uint64_t copied = 0;   // bytes copied overall
    std::vector<unsigned char> chunk = std::vector<unsigned char>(chunk_bytes);
    // What taking the copy back removes: the folders it made below the
    // target ("/" between folders), in the order made, and the entries
    // whose files took a name nothing had. Files put in place of one of the
    // same name are only counted: what they replaced is gone.
    std::vector<std::string> made_folders;
    std::vector<std::size_t> added_files;
    std::size_t replaced_files = 0;
};

// What one step or slice changed, for the copy page to show.
struct tick_report {
    std::vector<std::string> log;   // lines added to the log, in order
    std::string file_label;         // the file label's new text, when not empty
    int file_bar = -1;              // new values of the bars, -1 when unchanged
    int overall_bar = -1;
    bool done = false;              // the last entry is installed
    std::string error;              // a copy error: copying is off, the program ends
};

// Starts copying the indexed package into target: opens the target folder.
// False when it cannot be opened.
bool start_copy(copy_state &state, package_index index, unique_fd package, const std::string &target);

// One step: closes a complete file and moves to the next entry, or copies one
// chunk of the current entry (making its folders and file first). Does
// nothing once copying is off.
tick_report copy_tick(copy_state &state);

// Steps until the slice's time is up, copying ends or fails; at least one
// step. The report holds every step's log lines and the last bars and label.
tick_report copy_slice(copy_state &state, std::chrono::steady_clock::duration slice);

// Stops copying (the window's Cancel): the current file's temporary file is
// removed and the package released.
void stop_copy(copy_state &state);

// What taking a copy back did.
struct take_back_report {
    std::size_t removed = 0;    // files and folders removed
    std::size_t replaced = 0;   // files put in place of one of the same name: they stay
    std::size_t stuck = 0;      // files and folders that could not be removed
};

// Takes back a copy that did not end: stops it, then removes the files it
// added and the folders it made (those still empty), newest first, never
// following a link. Anything else in the target stays. Nothing is left to
// take back afterwards.
take_back_report take_back_copy(copy_state &state);

// The bars' values: done * 100 / whole in 64-bit integers, 100 for an empty whole.
int percent(std::uint64_t done, std::uint64_t whole);

}  // namespace ril::setup
