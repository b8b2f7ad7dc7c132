// Reads the profile INI file. The file is read anew on every call: it is read
// a few times at start-up only, and a host may change it between starts.
#include "kernel/platform/profile.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fallback;

    bool in_section = false;
    std::string raw;
    while (std::getline(in, raw)) {
        std::string_view line = trim_blanks(raw);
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

}  // namespace ril
