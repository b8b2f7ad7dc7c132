// Options of "mdsomtr": its own token table, the value rules and the usage
// text.
#include <cstring>
#include <string>

#include "kernel/numbers.h"
#include "kernel/ret_buffer.h"
#include "kernel/tokens.h"
#include "som/md_training.h"
#include "som/som_options.h"
#include "som/som_training.h"

namespace ril {

namespace {

// The usage text: seven lines, each padded with blanks to 69 characters.
constexpr int usage_width = 69;
// A line added here is counted by usage_line_count; one longer than usage_width would go out
// uncut.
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

// Without a reply to fill there is nothing to do, and that counts as success.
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
        // Taken only after the padding, since append may move the characters. The strings outlive
        // the call that reads them. "USAGE: mdsomtr" has 14 characters and gets 55 blanks.
        texts[i] = padded[i].c_str();
    }
    return ret_buffer_put_strings(reply, texts, usage_line_count);
}

// Any kind but none makes the parser consume the following token and selects the check it must
// pass.
enum class value_kind { none, integer, number, name };

// The references write straight into the caller's objects, so options read before a faulty one
// stay applied. mode and help are local and are read back by the parser after each option.
struct parse_target {
    som_training_state &state;
    md_training_state &md;
    std::string &map_name;
    int mode;
    bool help;
};

// apply gets a null value for kind none, so such entries must not read it.
struct option_word {
    const char *word;
    value_kind kind;
    void (*apply)(parse_target &t, const char *value);
};

int32_t int_of(const char *value) { return read_long(value); }
float float_of(const char *value) { return static_cast<float>(read_double(value)); }

// Words are compared whole and with case, so "-d", "-D", "-dout" and "-donor" do not clash and the
// order of entries is free. A repeated option overwrites its earlier value. For "-estep" the mask
// turns 257 into 1 and -1 into 255.
const option_word option_table[] = {
    {"build", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_BUILD; }},
    {"train", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_TRAIN; }},
    {"all", value_kind::none, [](parse_target &t, const char *) { t.mode = SOM_MODE_ALL; }},
    {"-l", value_kind::integer, [](parse_target &t, const char *v) { t.state.layers = int_of(v); }},
    {"-t", value_kind::integer, [](parse_target &t, const char *v) { t.state.topology = int_of(v); }},
    {"-D", value_kind::integer, [](parse_target &t, const char *v) { t.state.dim = int_of(v); }},
    {"-wght", value_kind::number, [](parse_target &t, const char *v) { t.state.weighting = float_of(v); }},
    {"-c", value_kind::number, [](parse_target &t, const char *v) { t.state.stop_criterion = float_of(v); }},
    {"-m", value_kind::integer, [](parse_target &t, const char *v) { t.state.max_epochs = int_of(v); }},
    {"-f", value_kind::integer, [](parse_target &t, const char *v) { t.state.correction_layers = int_of(v); }},
    {"-L", value_kind::none, [](parse_target &t, const char *) { t.state.use_lookup = 1; }},
    {"-r", value_kind::integer, [](parse_target &t, const char *v) { t.state.rule = int_of(v); }},
    {"-d", value_kind::name, [](parse_target &t, const char *v) { t.state.data_name = v; }},
    {"-dout", value_kind::name,
     [](parse_target &t, const char *v) {
         t.md.dout_name = v;
         // Records that the option was given, so no name has to stand for its absence.
         t.md.dout_given = true;
     }},
    {"-eout", value_kind::name,
     [](parse_target &t, const char *v) {
         t.md.eout_name = v;
         t.md.eout_given = true;
     }},
    {"-md", value_kind::number, [](parse_target &t, const char *v) { t.md.missing_code = float_of(v); }},
    // Stored in one byte: only the low 8 bits choose the method.
    {"-estep", value_kind::integer,
     [](parse_target &t, const char *v) { t.md.estep = static_cast<uint8_t>(static_cast<uint32_t>(int_of(v)) & 0xFFu); }},
    {"-donor", value_kind::none, [](parse_target &t, const char *) { t.md.donor = 1; }},
    {"-mmin", value_kind::number, [](parse_target &t, const char *v) { t.md.mask_threshold = float_of(v); }},
    {"-sout", value_kind::name, [](parse_target &t, const char *v) { t.map_name = v; }},
    {"-h", value_kind::none, [](parse_target &t, const char *) { t.help = true; }},
};

const option_word *find_option(const char *token)
{
    for (const option_word &option : option_table)
        if (std::strcmp(option.word, token) == 0)
            return &option;
    return nullptr;
}

// Runs before apply, so a rejected value is never stored. Malformed numbers and overlong names
// give different error codes; a name of exactly the maximum length passes.
int check_value(value_kind kind, const char *value)
{
    switch (kind) {
    case value_kind::integer:
        return is_integer_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case value_kind::number:
        return is_real_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case value_kind::name:
        return std::strlen(value) > static_cast<size_t>(som_max_name_length) ? ERR_SOM_PARSER : 0;
    default:
        return 0;
    }
}

}  // namespace

// Reads tokens until none is left, looking each up in option_table. The mode is SOM_MODE_ALL
// unless a mode word is given, and the last such word wins. An unknown word ends parsing with
// ERR_SOM_PARSER.
int parse_mdsomtr_options(som_training_state *state, md_training_state *md, std::string &map_name,
                          int *mode, ret_buffer **reply)
{
    parse_target target{*state, *md, map_name, SOM_MODE_ALL, false};
    *mode = SOM_MODE_ALL;
    for (const char *token = next_token(); token; token = next_token()) {
        const option_word *option = find_option(token);
        if (!option)
            return ERR_SOM_PARSER;
        const char *value = nullptr;
        if (option->kind != value_kind::none) {
            // The next token is taken as the value whatever it looks like: in "-d -h" the data
            // name becomes "-h" and no help is shown.
            value = next_token();
            if (!value)
                return ERR_BAD_PARAMETERS;
            const int code = check_value(option->kind, value);
            if (code != 0)
                return code;
        }
        option->apply(target, value);
        *mode = target.mode;
        // Help ends parsing at once: it overrides any mode word read before it, and the rest of
        // the line is neither read nor checked.
        if (target.help) {
            *mode = SOM_MODE_HELP;
            return put_usage(reply);
        }
    }
    return 0;
}

}  // namespace ril
