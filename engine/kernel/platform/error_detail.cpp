/*
 * Holds one pending error detail for the whole process, under a mutex because worker threads may
 * note one too. A new note overwrites the pending one, and taking empties the slot whether or not
 * the code matched. The scope moves the pending detail into itself and puts it back at its end,
 * dropping whatever was noted in between and not taken. The file openers fill the same slot when
 * an open fails.
 */
#include "kernel/platform/error_detail.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

#include "kernel/platform/file_status.h"

namespace ril {
namespace {

// Readers may run on worker threads (the shared passes over a tab file).
std::mutex detail_lock;
int detail_code = 0;
int detail_other_code = 0;
std::string detail_text;
bool detail_noted = false;

}  // namespace

void note_error_detail(int code, std::string text, int other_code)
{
    std::lock_guard<std::mutex> hold(detail_lock);
    detail_code = code;
    detail_other_code = other_code;
    detail_text = std::move(text);
    detail_noted = true;
}

std::string count_text(long count, const char *thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string take_error_detail(int code)
{
    std::lock_guard<std::mutex> hold(detail_lock);
    std::string text;
    // A detail noted with codes 5 and 7 is handed out for either; a second code of 0 stands for
    // none, so it must not match a code of 0.
    if (detail_noted && (detail_code == 0 || detail_code == code || (detail_other_code != 0 && detail_other_code == code)))
        text.swap(detail_text);
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    detail_text.clear();
    detail_noted = false;
    return text;
}

error_detail_scope::error_detail_scope()
{
    std::lock_guard<std::mutex> hold(detail_lock);
    code_ = detail_noted ? detail_code : 0;
    other_code_ = detail_noted ? detail_other_code : 0;
    // text_ starts empty, so the swap also leaves detail_text empty for the nested line.
    text_.swap(detail_text);
    if (!detail_noted)
        text_.clear();
    detail_noted = false;
}

error_detail_scope::~error_detail_scope()
{
    std::lock_guard<std::mutex> hold(detail_lock);
    // Whether a detail was pending is told from the text alone, so one noted with empty text does
    // not come back.
    detail_noted = !text_.empty();
    detail_code = code_;
    detail_other_code = other_code_;
    detail_text.swap(text_);
}

void note_file_error(const char *path, bool writing, int error_number)
{
    try {
        std::string text = writing ? "Cannot write " : "Cannot read ";
        text += path ? path : "(no file name)";
        text += ": ";
        text += error_number == not_a_regular_file ? "not a regular file" : std::strerror(error_number);
        note_error_detail(0, std::move(text));
    } catch (const std::bad_alloc &) {
        // A detail that cannot be made is left out; the code still tells.
    }
}

std::FILE *open_file(const char *path, const char *mode)
{
    int error_number = 0;
    std::FILE *f = open_regular_file(path, mode, &error_number);
    // The mode's first letter picks the wording: "ab" reports a write, "r+b" a read.
    if (!f)
        note_file_error(path, mode && (mode[0] == 'w' || mode[0] == 'a'), error_number);
    return f;
}

std::FILE *open_file_to_write(const char *path)
{
    int error_number = 0;
    std::FILE *f = open_regular_file_to_write(path, &error_number);
    if (!f)
        note_file_error(path, true, error_number);
    return f;
}

}  // namespace ril
