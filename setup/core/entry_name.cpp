/*
 * Splits entry names at either slash, tells why a name cannot be used below the target folder, and
 * turns names into text for messages. The check splits with the same function the copy step walks
 * folders with, so both see the same components. An empty fault text means the name is accepted.
 */
#include "core/entry_name.h"

#include <string>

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

// The parts are views into the caller's bytes, which must outlive them.
std::vector<std::string_view> name_components(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The end counts as a separator: "a/" gives "a" and "", and an empty name one empty part, so
    // front() and back() always exist.
    for (std::size_t i = 0; i <= name.size(); i++) {
        if (i == name.size() || is_separator(name[i])) {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::string entry_name_fault(std::string_view name)
{
    if (name.empty())
        return "is empty";
    if (name.size() >= name_read_limit)
        return "is " + std::to_string(name_read_limit) + " bytes or longer";
    if (is_separator(name.front()))
        return "begins with a folder separator";
    std::vector<std::string_view> parts = name_components(name);
    if (is_drive(parts.front()))
        return "begins with the drive \"" + std::string(parts.front()) + "\"";
    for (std::string_view part : parts) {
        // Catches doubled and trailing separators, as in "a//b" or "a/".
        if (part.empty())
            return "has an empty folder or file name in it";
        if (part == "..")
            return "has \"..\" in it, which leads out of the install folder";
        if (part == ".")
            return "has \".\" as a folder or file name";
        if (part.size() > max_component_bytes)
            return "has a folder or file name longer than " + std::to_string(max_component_bytes) + " bytes";
    }
    return {};
}

bool entry_name_is_safe(std::string_view name) { return entry_name_fault(name).empty(); }

std::string shown_name(std::string_view name)
{
    std::string shown(name);
    for (char &c : shown) {
        if (c == '\\')
            c = '/';
    }
    return shown;
}

std::string printable_name(std::string_view name)
{
    constexpr std::size_t most = 100;
    std::string shown = shown_name(name.substr(0, most));
    std::string text;
    // Unsigned, so bytes from 0x80 up don't compare as negative and get escaped.
    for (unsigned char c : shown) {
        if (c < 0x20 || c == 0x7f) {
            const char digits[] = "0123456789abcdef";
            // A newline, 0x0a, becomes \x0a; shown_name left no other backslashes.
            text += "\\x";
            text += digits[c >> 4];
            text += digits[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return name.size() > most ? text + "..." : text;
}

}  // namespace ril::setup
