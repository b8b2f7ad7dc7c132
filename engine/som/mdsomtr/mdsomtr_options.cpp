// Options of "mdsomtr": its own token table (read by the reader shared with
// "somtr") and the usage text.
#include <string>

#include "kernel/interpreter/ret_buffer.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/option_words.h"
#include "som/training/som_options.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// The usage text: seven lines, each padded with blanks to 69 characters.
constexpr int usage_width = 69;
constexpr const char *usage_lines[] = {
    "USAGE: mdsomtr",
    "  see somtr -h",
    "  additional parameters for missing data imputation:",
    "             -estep int        % imputation method          (0)",
    "             -donor            % imputation of the last layer",
    "             -dout string      % imputed data               (NULL)",
    "             -eout string      % training errors            (NULL)",
};
constexpr int usage_line_count = static_cast<int>(sizeof usage_lines / sizeof usage_lines[0]);

int put_usage(ret_buffer **reply)
{
    if (!reply)
        return 0;
    std::string padded[usage_line_count];
    const char *texts[usage_line_count];
    for (int i = 0; i < usage_line_count; i++) {
        padded[i] = usage_lines[i];
        if (padded[i].size() < static_cast<size_t>(usage_width))
            padded[i].append(static_cast<size_t>(usage_width) - padded[i].size(), ' ');
        texts[i] = padded[i].c_str();
    }
    return ret_buffer_put_strings(reply, texts, usage_line_count);
}

// Beside the options every training word reads (find_training_option).
struct parse_target : training_target {
    mdsomtr_state &md;
};

const option_word<parse_target> option_table[] = {
    {"-L", option_value::none, [](parse_target &t, const char *) { t.state.use_lookup = 1; }},
    {"-dout", option_value::name,
     [](parse_target &t, const char *v) {
         t.md.dout_name = v;
         t.md.dout_given = true;
     }},
    {"-eout", option_value::name,
     [](parse_target &t, const char *v) {
         t.md.eout_name = v;
         t.md.eout_given = true;
     }},
    {"-md", option_value::decimal, [](parse_target &t, const char *v) { t.md.missing_code = option_float(v); }},
    // Stored in one byte: only the low 8 bits choose the method.
    {"-estep", option_value::integer,
     [](parse_target &t, const char *v) { t.md.estep = static_cast<uint8_t>(static_cast<uint32_t>(option_int(v)) & 0xFFu); }},
    {"-donor", option_value::none, [](parse_target &t, const char *) { t.md.donor = 1; }},
    {"-mmin", option_value::decimal, [](parse_target &t, const char *v) { t.md.mask_threshold = option_float(v); }},
};

}  // namespace

int parse_mdsomtr_options(som_training_state *state, mdsomtr_state *md, std::string &map_name,
                          int *mode, ret_buffer **reply)
{
    parse_target target{{*state, map_name, SOM_MODE_ALL, false}, *md};
    const int code = read_option_words(option_table, target);
    *mode = target.help ? SOM_MODE_HELP : target.mode;
    if (code != 0 || !target.help)
        return code;
    return put_usage(reply);
}

}  // namespace ril
