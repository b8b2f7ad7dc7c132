// The value rules shared by the option tables of the training words.
#include "som/option_words.h"

#include "kernel/numbers.h"
#include "som/som_options.h"

namespace ril {

int32_t option_int(const char *value) { return read_long(value); }

float option_float(const char *value) { return static_cast<float>(read_double(value)); }

int check_option_value(option_value kind, const char *value)
{
    switch (kind) {
    case option_value::integer:
        return is_integer_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case option_value::decimal:
        return is_real_text(value) ? 0 : ERR_BAD_PARAMETERS;
    case option_value::name:
        return std::strlen(value) > static_cast<size_t>(som_max_name_length) ? ERR_SOM_PARSER : 0;
    default:
        return 0;
    }
}

}  // namespace ril
