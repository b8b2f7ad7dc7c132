// Letter symbols back to characters and to the name parts of code columns.
#include "text/text_chars.h"

namespace ril {
namespace {

const char *const symbol_names[letter_symbol_count] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "ao", "ae", "oe", "num"};

}  // namespace

char symbol_char(int symbol)
{
    if (symbol >= 0 && symbol < 26)
        return static_cast<char>('a' + symbol);
    switch (symbol) {
    case symbol_a_ring:
        return static_cast<char>(229);
    case symbol_a_diaeresis:
        return static_cast<char>(228);
    case symbol_o_diaeresis:
        return static_cast<char>(246);
    case symbol_other:
        return '#';
    case letter_symbol_count:
        return '_';
    default:
        return ' ';
    }
}

const char *symbol_name(int symbol)
{
    return symbol >= 0 && symbol < letter_symbol_count ? symbol_names[symbol] : "";
}

}  // namespace ril
