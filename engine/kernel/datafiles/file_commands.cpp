// File commands: load, save and wrps. Options follow the positional argument
// in any order; a valued option at the very end of the line is ignored.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/interpreter/engine_hooks.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

struct load_request {
    const char *file = nullptr;
    const char *name = nullptr;
    const char *separator = nullptr;
    const char *missing = nullptr;
    const char *first = nullptr;
    const char *last = nullptr;
    const char *fields = nullptr;
    const char *whitespace = nullptr;
    int header = 1;
};

// The option words of "load" that take a value, and where it goes.
struct valued_option {
    const char *word;
    const char *load_request::*value;
};

constexpr valued_option load_options[] = {
    {"-n", &load_request::name},         {"-delim", &load_request::separator},
    {"-md", &load_request::missing},     {"-start", &load_request::first},
    {"-end", &load_request::last},       {"-fields", &load_request::fields},
    {"-fwhitespace", &load_request::whitespace},
};

int read_load_options(load_request &req)
{
    for (const char *opt = next_token(); opt; opt = next_token()) {
        if (std::strcmp(opt, "-noheader") == 0) {
            req.header = 0;
            continue;
        }
        bool known = false;
        for (const valued_option &o : load_options) {
            if (std::strcmp(opt, o.word) != 0)
                continue;
            known = true;
            if (const char *value = next_token())
                req.*o.value = value;
            break;
        }
        if (!known)
            return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// The character codes of the int field named by -fwhitespace.
int whitespace_codes(root_handle root, const char *path, std::vector<int> &codes)
{
    int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    const int32_t *items = static_cast<const int32_t *>(data);
    codes.assign(items, items + count);
    return 0;
}

int cmd_load(root_handle root)
{
    load_request req;
    if (!(req.file = next_token()))
        return ERR_BAD_PARAMETERS;
    int rc = read_load_options(req);
    if (rc != 0)
        return rc;
    long first = -1, last = -1, limit = -1;
    if (req.first || req.last) {
        if (!req.first || !req.last)
            return ERR_BAD_PARAMETERS;
        first = read_long(req.first);
        last = read_long(req.last);
        if (first < 0 || last < 0 || last < first)
            return ERR_BAD_PARAMETERS;
    }
    if (req.fields) {
        limit = read_long(req.fields);
        if (limit < 0)
            return ERR_BAD_PARAMETERS;
    }
    std::vector<int> codes;
    if (req.whitespace && (rc = whitespace_codes(root, req.whitespace, codes)) != 0)
        return rc;
    // Token texts live until the next command line; the loader runs none.
    std::string file = req.file;
    std::string name = req.name ? req.name : "";
    return load_data_file(root, file.c_str(), req.name ? name.c_str() : nullptr, req.separator,
                          req.missing, first, last, req.header, limit, codes.data(),
                          static_cast<int>(codes.size()));
}

int cmd_save(root_handle root)
{
    const char *entry = next_token();
    if (!entry)
        return ERR_BAD_PARAMETERS;
    const char *file = nullptr, *type = nullptr, *decimals = nullptr;
    for (const char *opt = next_token(); opt; opt = next_token()) {
        const char **slot = std::strcmp(opt, "-o") == 0          ? &file
                            : std::strcmp(opt, "-t") == 0        ? &type
                            : std::strcmp(opt, "-decimals") == 0 ? &decimals
                                                                 : nullptr;
        if (!slot)
            return ERR_BAD_PARAMETERS;
        if (const char *value = next_token())
            *slot = value;
    }
    return save_data_entry(root, entry, file, type, decimals);
}

bool all_digits(const char *text)
{
    if (!*text)
        return false;
    for (; *text; text++)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// wrps values: digits only, the width also with one leading "-".
bool read_wrps_number(const char *text, bool signed_allowed, int *value)
{
    const char *digits = signed_allowed && text[0] == '-' ? text + 1 : text;
    if (!all_digits(digits))
        return false;
    *value = read_long(text);
    return true;
}

int cmd_wrps(root_handle root)
{
    const char *file = nullptr, *name = nullptr, *view = nullptr;
    int x0 = 0, y0 = 0, width = 500, height = 500, font_height = 14;
    for (const char *opt = next_token(); opt; opt = next_token()) {
        const char **text_slot = std::strcmp(opt, "-o") == 0   ? &file
                                 : std::strcmp(opt, "-n") == 0 ? &name
                                 : std::strcmp(opt, "-t") == 0 ? &view
                                                               : nullptr;
        int *number_slot = std::strcmp(opt, "-x0") == 0   ? &x0
                           : std::strcmp(opt, "-y0") == 0 ? &y0
                           : std::strcmp(opt, "-w") == 0  ? &width
                           : std::strcmp(opt, "-h") == 0  ? &height
                           : std::strcmp(opt, "-fh") == 0 ? &font_height
                                                          : nullptr;
        if (!text_slot && !number_slot)
            return ERR_BAD_PARAMETERS;
        const char *value = next_token();
        if (!value)
            break;
        if (text_slot)
            *text_slot = value;
        else if (!read_wrps_number(value, number_slot == &width, number_slot))
            return ERR_BAD_PARAMETERS;
    }
    if (!file || !name || width == -1)
        return ERR_BAD_PARAMETERS;
    std::string file_text = file, name_text = name, view_text = view ? view : "";
    return engine_hooks.write_postscript(root, name_text.c_str(), file_text.c_str(),
                                    view ? view_text.c_str() : nullptr, x0, y0, width, height,
                                    font_height);
}

struct file_word {
    const char *word;
    int (*run)(root_handle root);
};

constexpr file_word file_words[] = {
    {"load", cmd_load},
    {"save", cmd_save},
    {"wrps", cmd_wrps},
};

}  // namespace

int file_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    for (const file_word &w : file_words)
        if (std::strcmp(word, w.word) == 0)
            return w.run(root);
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
