#include "core/entry_name.h"

namespace ril::setup {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_drive(std::string_view component)
{
    if (component.size() != 2 || component[1] != ':')
        return false;
    char c = component[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::vector<std::string_view> name_components(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); i++) {
        if (i == name.size() || is_separator(name[i])) {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool entry_name_is_safe(std::string_view name)
{
    if (name.empty() || name.size() >= name_read_limit || is_separator(name.front()))
        return false;
    std::vector<std::string_view> parts = name_components(name);
    if (is_drive(parts.front()))
        return false;
    for (std::string_view part : parts) {
        if (part.empty() || part == "." || part == ".." || part.size() > max_component_bytes)
            return false;
    }
    return true;
}

std::string shown_name(std::string_view name)
{
    std::string shown(name);
    for (char &c : shown) {
        if (c == '\\')
            c = '/';
    }
    return shown;
}

}  // namespace ril::setup
