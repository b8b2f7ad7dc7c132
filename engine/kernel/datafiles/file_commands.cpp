// File commands: load, save and wrps. Options follow the positional argument
// in any order; a valued option at the very end of the line is ignored.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/interpreter/engine_hooks.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

// load file [options]: the whole numbers -delim, -md, -start, -end and
// -fields are read as texts, checked by check_load.
constexpr option_spec load_option_specs[] = {
    opt_path("-n"),      opt_text("-delim"),  opt_text("-md"),          opt_text("-start"),
    opt_text("-end"),    opt_text("-fields"), opt_path("-fwhitespace"), opt_flag("-noheader", 0, 1),
    opt_flag("-na"),     opt_flag("-raw"),
};

// A whole number within min..max, or the reader's refusal of the value.
int check_whole(const command_args &a, const char *option, long min, long max, const char *allowed)
{
    const char *value = a.text(option);
    if (!a.has(option) || (is_integer_text(value) && read_long(value) >= min && read_long(value) <= max))
        return 0;
    return refuse_option_value(ERR_BAD_PARAMETERS, a.word(), option, value, whole_number_allowed(value, allowed));
}

// The numbers are whole, the separator a character code; -start and -end
// come together, neither negative, the end not before the start; -fields is
// not negative; -na stands for the missing value, which -md gives, and
// which -raw, reading every cell as its text, does not take.
int check_load(const command_args &a)
{
    const long any = INT32_MAX;
    int code = 0;
    if ((code = check_whole(a, "-delim", 0, 255, "a character code from 0 to 255")) != 0 ||
        (code = check_whole(a, "-md", -any - 1, any, "a whole number")) != 0 ||
        (code = check_whole(a, "-start", 0, any, "0 or more")) != 0 ||
        (code = check_whole(a, "-end", 0, any, "0 or more")) != 0 ||
        (code = check_whole(a, "-fields", 0, any, "0 or more")) != 0)
        return code;
    if (a.has("-start") != a.has("-end"))
        return refuse_missing_option(ERR_BAD_PARAMETERS, "load", a.has("-start") ? "-end" : "-start");
    if (a.has("-start") && read_long(a.text("-end")) < read_long(a.text("-start")))
        return refuse_option_value(ERR_BAD_PARAMETERS, "load", "-end", a.text("-end"), "not before -start");
    if (a.has("-na") && !a.has("-md"))
        return refuse_missing_option(ERR_BAD_PARAMETERS, "load", "-md");
    if (a.has("-raw") && a.has("-md"))
        return refuse_option_value(ERR_BAD_PARAMETERS, "load", "-md", a.text("-md"),
                                   "not with -raw, which reads every cell as its text");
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

// Each code of -fwhitespace is a character code that neither ends a line
// nor separates values (but a blank, since a run of blanks that separate
// is one separator, as white space between them would make it): the first
// that is not is refused, named with its item.
int check_whitespace_codes(const char *field, const std::vector<int> &codes, int separator)
{
    for (std::size_t i = 0; i < codes.size(); i++) {
        const int code = codes[i];
        const std::string held = "item " + std::to_string(i) + " holds " + std::to_string(code);
        std::string why;
        if (code < 0 || code > 255)
            why = held + "; a character code is 0 to 255";
        else if (code == '\r' || code == '\n')
            why = held + ", a line end, which is never skipped as a blank";
        else if (code == separator && code != ' ')
            why = held + ", the separator (-delim), which is never skipped as a blank";
        if (!why.empty())
            return refuse_option_value(ERR_BAD_PARAMETERS, "load", "-fwhitespace", field, why);
    }
    return 0;
}

int cmd_load(const module_call &call, const command_args &a)
{
    load_options options;
    options.name = a.text("-n");
    if (a.has("-delim")) {
        options.separator = static_cast<int>(read_long(a.text("-delim")));
        options.separator_given = true;
    }
    if (a.has("-md"))
        options.missing = read_long(a.text("-md"));
    if (a.has("-start")) {
        options.first = read_long(a.text("-start"));
        options.last = read_long(a.text("-end"));
    }
    if (a.has("-fields"))
        options.column_limit = read_long(a.text("-fields"));
    options.header = a.integer("-noheader") != 0;
    options.notations = a.integer("-na") != 0;
    options.raw = a.integer("-raw") != 0;
    if (const char *field = a.text("-fwhitespace")) {
        int rc = whitespace_codes(call.root, field, options.whitespace);
        if (rc == 0)
            rc = check_whitespace_codes(field, options.whitespace, options.separator);
        if (rc != 0)
            return rc;
    }
    return load_data_file(call.root, a.positional(0), options);
}

// save entry [-o file] [-t type] [-decimals digits] [-md code [-na]] [-raw]
// [-noheader]: the type and the digits go to the writer as texts.
constexpr option_spec save_options[] = {opt_text("-o"), opt_text("-t"), opt_text("-decimals"), opt_text("-md"),
                                        opt_flag("-na"), opt_flag("-raw"), opt_flag("-noheader")};

// The digits are a whole number (the writer keeps them within 0 to 9), the
// missing code one as load takes, which -na needs.
int check_save(const command_args &a)
{
    const long any = INT32_MAX;
    int code = 0;
    if ((code = check_whole(a, "-decimals", INT32_MIN, INT32_MAX, "a whole number")) != 0 ||
        (code = check_whole(a, "-md", -any - 1, any, "a whole number")) != 0)
        return code;
    if (a.has("-na") && !a.has("-md"))
        return refuse_missing_option(ERR_BAD_PARAMETERS, "save", "-md");
    return 0;
}

int cmd_save(const module_call &call, const command_args &a)
{
    saved_gaps gaps;
    if (a.has("-md")) {
        gaps.written = true;
        gaps.code = read_long(a.text("-md"));
        gaps.as_na = a.integer("-na") != 0;
    }
    saved_text_form form;
    form.raw_texts = a.integer("-raw") != 0;
    form.names_line = a.integer("-noheader") == 0;
    return save_data_entry(call.root, a.positional(0), a.text("-o"), a.text("-t"), a.text("-decimals"), gaps, form);
}

// wrps -o file -n name [-t view] [-x0 n] [-y0 n] [-w n] [-h n] [-fh n]:
// the numbers are digits, the width may also be negative (but not -1).
constexpr int32_t no_limit = INT32_MAX;
constexpr option_spec wrps_options[] = {
    opt_text("-o", required),
    opt_path("-n", required),
    opt_text("-t"),
    in_range(opt_int("-x0", 0), 0, no_limit),
    in_range(opt_int("-y0", 0), 0, no_limit),
    opt_int("-w", 500),
    in_range(opt_int("-h", 500), 0, no_limit),
    in_range(opt_int("-fh", 14), 0, no_limit),
};

int check_wrps(const command_args &a)
{
    return a.integer("-w") == -1 ? ERR_BAD_PARAMETERS : 0;
}

int cmd_wrps(const module_call &call, const command_args &a)
{
    RIL_ASSERT(engine_hooks != nullptr);
    return engine_hooks->write_postscript(call.root, a.text("-n"), a.text("-o"), a.text("-t"), a.integer("-x0"),
                                         a.integer("-y0"), a.integer("-w"), a.integer("-h"), a.integer("-fh"));
}

constexpr command_word file_words[] = {
    positional_row("load", 1, load_option_specs, cmd_load, check_load),
    positional_row("save", 1, save_options, cmd_save, check_save),
    word_row("wrps", wrps_options, cmd_wrps, check_wrps),
};

constexpr option_policy file_policy = [] {
    option_policy p;
    p.value_at_line_end_is_ignored = true;
    return p;
}();

}  // namespace

constexpr word_table file_table = make_word_table("file", file_words, file_policy);

int file_commands(const module_call &call)
{
    return run_word_table(file_table, call);
}

}  // namespace ril
