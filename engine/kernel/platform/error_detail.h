// The detail line of a failing command line: what the code's line alone
// cannot say (the file and the system's reason, the option, the entry).
// It is noted where the reading happens and printed once by the executor,
// after the code's line.
#pragma once

#include <cstdio>
#include <string>

namespace ril {

// What begins every detail line: it stands under the code's line
// (" Returned error ...") one place further in.
constexpr const char *detail_line_prefix = "  ";

// Notes the detail of the error `code` (0: of whatever code the line ends
// with), and of `other_code` too when one is given (a look-up's callers may
// answer either); a later note replaces it.
void note_error_detail(int code, std::string text, int other_code = 0);

// A count of things as a detail line names it: "1 record", "4 records".
std::string count_text(long count, const char *thing);

// The detail noted for `code`, cleared, on one line (line ends become
// blanks); empty when there is none or it was noted for another code.
std::string take_error_detail(int code);

// Keeps a line's detail while a nested command line runs: the nested line
// starts without one, and the outer one is back when it ends.
class error_detail_scope {
public:
    error_detail_scope();
    ~error_detail_scope();
    error_detail_scope(const error_detail_scope &) = delete;
    error_detail_scope &operator=(const error_detail_scope &) = delete;

private:
    int code_;
    int other_code_;
    std::string text_;
};

// fopen that, when the file cannot be opened, notes "Cannot read FILE:
// REASON" (or "Cannot write") with the system's reason. Reading and
// appending open regular files only, without blocking on a FIFO or a
// device (open_regular_file); the reason is then "not a regular file".
std::FILE *open_file(const char *path, const char *mode);
// open_file for a file written from the start ("wb") that must be a regular
// file (open_regular_file_to_write): a FIFO or a device is refused at once
// with "Cannot write FILE: not a regular file".
std::FILE *open_file_to_write(const char *path);

// Notes the system's reason (errno, or not_a_regular_file) why `path` could
// not be read or written, for the openings that do not go through open_file.
void note_file_error(const char *path, bool writing, int error_number);

}  // namespace ril
