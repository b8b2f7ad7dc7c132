// Reads the profile INI file. The file is read anew on every call: it is read
// a few times at start-up only, and a host may change it between starts.
#include "kernel/platform/profile.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "kernel/platform/file_status.h"

namespace ril {
namespace {

std::string_view trim_blanks(std::string_view text)
{
    const char *blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool same_name(std::string_view a, const char *b)
{
    return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

std::string_view unquote(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// The profile may be read from a worker thread (a painter's font).
std::mutex warning_lock;
std::string warning;
std::string last_warning;  // each problem is told once, not at every read

void set_warning(std::string text)
{
    std::lock_guard<std::mutex> hold(warning_lock);
    if (text == last_warning)
        return;
    last_warning = text;
    warning = std::move(text);
}

// The profile's text, at most profile_most_bytes of it: a FIFO or a device
// put in its place is refused and a file that would take long to read is
// cut, each with a warning. Empty when there is no profile.
std::string read_profile_text(const std::string &path)
{
    int error = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(open_regular_file(path.c_str(), "rb", &error), std::fclose);
    if (!in) {
        if (error == not_a_regular_file || error == EISDIR)
            set_warning("Warning: the profile " + path + " is not a regular file; its settings are not read");
        return {};
    }
    std::string text;
    bool cut = false;
    append_file(in.get(), text, profile_most_bytes, &cut);
    if (cut) {
        set_warning("Warning: the profile " + path + " is longer than " + std::to_string(profile_most_bytes >> 20) +
                    " MB; only its first " + std::to_string(profile_most_bytes >> 20) + " MB are read");
    }
    return text;
}

}  // namespace

std::string profile_path()
{
    const char *path = std::getenv("RIL_PROFILE");
    if (path && *path)
        return path;
    const char *home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + "/.config/ril/ril.ini";
}

std::string profile_string(const char *section, const char *key, const char *default_value)
{
    std::string fallback = default_value ? default_value : "";
    std::string path = profile_path();
    if (path.empty() || !section || !key)
        return fallback;
    const std::string text = read_profile_text(path);
    bool in_section = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line = trim_blanks(std::string_view(text).substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            in_section = close != std::string_view::npos &&
                         same_name(trim_blanks(line.substr(1, close - 1)), section);
            continue;
        }
        size_t equals = line.find('=');
        if (!in_section || equals == std::string_view::npos)
            continue;
        if (same_name(trim_blanks(line.substr(0, equals)), key))
            return std::string(unquote(trim_blanks(line.substr(equals + 1))));
    }
    return fallback;
}

std::string take_profile_warning()
{
    std::lock_guard<std::mutex> hold(warning_lock);
    std::string text;
    text.swap(warning);
    return text;
}

}  // namespace ril
