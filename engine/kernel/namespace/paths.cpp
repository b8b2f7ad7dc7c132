// Path pieces: directory part, entry name, frame part and member name.
#include <cstring>

#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_internal.h"

namespace ril {
namespace {

// The n-th (n = -1: last) "." after the first character of text; npos when
// there are fewer.
size_t nth_separator(std::string_view text, int n)
{
    // A dot at position 0 belongs to the name, so ".x" has no separator, while "a.b.c" gives 3.
    // The text ".." gives 1, which is why callers that take entry names rule it out themselves.
    if (n == -1) {
        size_t last = text.rfind('.');
        return last == 0 ? std::string_view::npos : last;
    }
    if (n < 1)
        return std::string_view::npos;
    // Each search starts one past the previous hit, so the first one starts at index 1 and skips a
    // leading dot. For "a.b.c" with n = 2 the hits are 1 and then 3.
    size_t at = 0;
    for (int i = 0; i < n; i++) {
        at = text.find('.', at + 1);
        if (at == std::string_view::npos)
            return at;
    }
    return at;
}

int entry_name_of(const char *path, std::string_view &name)
{
    std::string_view dir;
    return split_path(path, dir, name);
}

}  // namespace

int split_path(const char *path, std::string_view &dir, std::string_view &name)
{
    // Both pieces are views into path and stay valid only as long as its text does. They are
    // emptied first, so a null or too long path leaves nothing stale.
    dir = name = std::string_view();
    if (!path)
        return ERR_BAD_NAME;
    std::string_view text(path);
    if (text.size() > static_cast<size_t>(max_path_length))
        return ERR_PATH_TOO_LONG;
    size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) {
        name = text;
        return 0;
    }
    // A slash at position 0 is kept as the directory "/", so "/x" stays distinct from "x", whose
    // directory is empty.
    dir = slash == 0 ? text.substr(0, 1) : text.substr(0, slash);
    name = text.substr(slash + 1);
    return name.empty() ? ERR_BAD_NAME : 0;
}

size_t frame_separator(std::string_view entry_name)
{
    if (entry_name == "..")
        return std::string_view::npos;
    return nth_separator(entry_name, -1);
}

bool reserved_name(std::string_view name)
{
    return name.empty() || name == "." || name == "..";
}

// Accepts what split_path refuses: null gives an empty directory and 0, and "a/b/" gives "a/b".
int path_directory(const char *path, std::string &out)
{
    out.clear();
    if (!path)
        return 0;
    std::string_view text(path);
    if (text.size() > static_cast<size_t>(max_path_length))
        return ERR_PATH_TOO_LONG;
    size_t slash = text.rfind('/');
    if (slash != std::string_view::npos)
        out = slash == 0 ? "/" : text.substr(0, slash);
    return 0;
}

int path_entry_name(const char *path, std::string &out)
{
    std::string_view name;
    int r = entry_name_of(path, name);
    // Assigned even on failure; name is then empty, so out never keeps old text.
    out = name;
    return r;
}

int path_frame_part(const char *path, std::string &out, int n)
{
    out.clear();
    std::string_view name;
    int r = entry_name_of(path, name);
    if (r)
        return r;
    // Without this test the last dot of ".." would count as a separator and yield the frame ".".
    if (name == "..")
        return -1;
    size_t at = nth_separator(name, n);
    if (at == std::string_view::npos)
        return -1;
    out = name.substr(0, at);
    return 0;
}

int path_member_name(const char *path, std::string &out)
{
    out.clear();
    std::string_view name;
    int r = entry_name_of(path, name);
    if (r)
        return r;
    // "f." has no member name. This also catches "..", so the search below never sees it.
    if (!name.empty() && name.back() == '.')
        return ERR_BAD_NAME;
    size_t at = nth_separator(name, -1);
    out = at == std::string_view::npos ? name : name.substr(at + 1);
    return 0;
}

// Unlike path_frame_part, this does not split off the directory: "a/f.x" gives "a/f" here and "f"
// there.
int frame_path_of(const char *text, std::string &out, int n)
{
    out.clear();
    if (!text)
        return -1;
    std::string_view view(text);
    if (view.size() > static_cast<size_t>(max_path_length))
        return ERR_PATH_TOO_LONG;
    size_t at = nth_separator(view, n);
    if (at == std::string_view::npos)
        return -1;
    out = view.substr(0, at);
    return 0;
}

}  // namespace ril
