// The value rules shared by the option tables of the training words.
#include "som/training/option_words.h"

#include "kernel/numbers/numbers.h"
#include "som/training/som_options.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// Holds the options that the training words share and the value rules for them. read_option_words
// looks a token up in a word's own table first and turns to find_training_option when that has no
// match, so an own entry hides a shared one of the same spelling. It then runs check_option_value
// on the value and calls the entry's setter. Setters therefore convert without testing, and those
// of kind none get a null value, which they ignore.
const option_word<training_target> training_option_table[] = {
    {"build", option_value::none, [](training_target &t, const char *) { t.mode = SOM_MODE_BUILD; }},
    {"train", option_value::none, [](training_target &t, const char *) { t.mode = SOM_MODE_TRAIN; }},
    {"all", option_value::none, [](training_target &t, const char *) { t.mode = SOM_MODE_ALL; }},
    {"-l", option_value::integer, [](training_target &t, const char *v) { t.state.layers = option_int(v); }},
    {"-t", option_value::integer, [](training_target &t, const char *v) { t.state.topology = option_int(v); }},
    {"-D", option_value::integer, [](training_target &t, const char *v) { t.state.dim = option_int(v); }},
    {"-wght", option_value::decimal,
     [](training_target &t, const char *v) { t.state.weighting = option_float(v); }},
    {"-c", option_value::decimal,
     [](training_target &t, const char *v) { t.state.stop_criterion = option_float(v); }},
    {"-m", option_value::integer, [](training_target &t, const char *v) { t.state.max_epochs = option_int(v); }},
    {"-f", option_value::integer,
     [](training_target &t, const char *v) { t.state.correction_layers = option_int(v); }},
    {"-r", option_value::integer, [](training_target &t, const char *v) { t.state.rule = option_int(v); }},
    {"-d", option_value::name, [](training_target &t, const char *v) { t.state.data_name = v; }},
    {"-sout", option_value::name, [](training_target &t, const char *v) { t.map_name = v; }},
    {"-h", option_value::none, [](training_target &t, const char *) { t.help = true; }},
};

}  // namespace

// Null means that the token is not a shared option; read_option_words answers that with
// ERR_SOM_PARSER.
const option_word<training_target> *find_training_option(const char *token)
{
    for (const option_word<training_target> &entry : training_option_table)
        if (std::strcmp(entry.word, token) == 0)
            return &entry;
    return nullptr;
}

int32_t option_int(const char *value) { return read_long(value); }

float option_float(const char *value) { return static_cast<float>(read_double(value)); }

// Must pass before option_int or option_float sees the text, since neither can report a malformed
// number.
int check_option_value(option_value kind, const char *value)
{
    switch (kind) {
    case option_value::integer:
        return is_integer_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case option_value::decimal:
        return is_real_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case option_value::name:
        // A name of exactly som_max_name_length characters still passes.
        return std::strlen(value) > static_cast<size_t>(som_max_name_length) ? ERR_SOM_PARSER : 0;
    // Here none has no value to test, and skipped_name is accepted at any length.
    default:
        return 0;
    }
}

}  // namespace ril
