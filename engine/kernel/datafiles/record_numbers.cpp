/*
 * Turns the text of one record value into a 32-bit int or a float, stored through the caller's
 * pointer. Both readers settle blank text as zero first, then switch on what the number parser
 * reports. Text that is no number ends in a noted detail line and the caller's own error code.
 * Only a float beyond its range is still accepted, with a warning.
 */
#include "kernel/datafiles/record_numbers.h"

#include <cmath>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {

bool is_blank_text(const char *text, std::size_t length)
{
    for (std::size_t i = 0; i < length; i++)
        if (!is_c_space(text[i]))
            return false;
    return true;
}

namespace {

std::string place_text(const value_place &at)
{
    // Line wins when both are set; an item is named only while line keeps its default of -1.
    if (at.line >= 0)
        return "line " + std::to_string(at.line);
    return "item " + std::to_string(at.item);
}

int refuse_value(const char *text, std::size_t length, const value_place &at, const char *type, const char *why,
                 int error)
{
    // Hands back the code it was given, so a reader can note the detail and fail in one return
    // statement.
    note_error_detail(error, std::string("Cannot read ") + at.file + ": " + place_text(at) + " holds " +
                                 shown_value_text(text, length) + " in " + type + " field <" + shown_name(at.field) + ">, which " +
                                 why);
    return error;
}

}  // namespace

int read_int_value(const char *text, std::size_t length, const value_place &at, int error, int32_t *value)
{
    if (is_blank_text(text, length)) {
        *value = 0;
        return 0;
    }
    switch (read_int32_text(text, length, value)) {
    case number_reading::number:
        return 0;
    case number_reading::beyond_range:
        return refuse_value(text, length, at, "int", "does not fit 32 bits", error);
    default:
        return refuse_value(text, length, at, "int", "is no whole number", error);
    }
}

int read_float_value(const char *text, std::size_t length, const value_place &at, int error, bool *warned,
                     float *value)
{
    if (is_blank_text(text, length)) {
        *value = 0.0f;
        return 0;
    }
    switch (read_float_text(text, length, value)) {
    case number_reading::number:
        return 0;
    case number_reading::beyond_range:
        // The flag belongs to the caller, who keeps one per column: a column with a thousand such
        // values prints one line. The infinity is already in *value here, and its sign picks the
        // wording.
        if (!*warned) {
            *warned = true;
            const std::string line = "Warning: " + place_text(at) + " of " + at.file + " holds " +
                                     shown_value_text(text, length) + " in float field <" + shown_name(at.field) +
                                     ">, beyond the float range: it is read as " +
                                     (*value < 0 ? "-inf" : "inf");
            msg_print(line.c_str());
        }
        return 0;
    default:
        return refuse_value(text, length, at, "float", "is no number", error);
    }
}

}  // namespace ril
