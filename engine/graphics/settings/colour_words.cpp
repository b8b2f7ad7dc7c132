// Colour and scaling words.
#include "graphics/settings/colour_words.h"

#include <cstring>

#include "kernel/numbers/random.h"

namespace ril {
namespace {

constexpr const char *colour_words[] = {"black",  "white",   "red",   "green",  "blue",
                                        "yellow", "magenta", "brown", "orange", "cyan"};

constexpr const char *scaling_words[] = {"som", "som2", "data", "vec", "abs"};

bool all_digits(const char *text)
{
    for (; *text; text++)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// The value of a digit text modulo m, digit by digit: exact for any length.
int32_t digits_modulo(const char *text, int32_t m)
{
    int32_t rest = 0;
    for (; *text; text++)
        rest = (rest * 10 + (*text - '0')) % m;
    return rest;
}

// A random value 0 .. range - 1 from one draw of the engine's generator.
int32_t random_below(int32_t range)
{
    return next_random() * range / 32768;
}

// "gray_" and "rgb_" words: base + the rest's value mod 256, or a random
// level; white for a rest that is neither digits nor "random".
int32_t level_word(const char *rest, int32_t base)
{
    if (std::strcmp(rest, "random") == 0)
        return base + random_below(256);
    if (!all_digits(rest))
        return COLOUR_WHITE;
    return base + digits_modulo(rest, 256);
}

}  // namespace

int32_t parse_colour(const char *word)
{
    if (!word)
        word = "";
    for (int32_t k = 0; k < 10; k++)
        if (std::strcmp(word, colour_words[k]) == 0)
            return COLOUR_BLACK + k;
    if (std::strcmp(word, "random") == 0)
        return COLOUR_BLACK + random_below(9);  // never cyan
    if (std::strncmp(word, "gray_", 5) == 0)
        return level_word(word + 5, 0);
    if (std::strncmp(word, "rgb_", 4) == 0)
        return level_word(word + 4, 256);
    if (all_digits(word))
        return COLOUR_BLACK + digits_modulo(word, 10);
    return COLOUR_WHITE;
}

int colour_name(int32_t code, std::string &out)
{
    out = code >= COLOUR_BLACK && code <= COLOUR_CYAN ? colour_words[code - COLOUR_BLACK] : "black";
    return 0;
}

int32_t parse_scaling(const char *word)
{
    for (int32_t k = 0; k < 5 && word; k++)
        if (std::strcmp(word, scaling_words[k]) == 0)
            return k;
    return 2;
}

int scaling_name(int32_t code, std::string &out)
{
    out = code >= 0 && code <= 4 ? scaling_words[code] : "data";
    return 0;
}

}  // namespace ril
