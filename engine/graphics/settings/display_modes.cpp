// Display modes: groups of drawn elements switched on and off by word. The
// renderers test the bits; masks 0 .. 3 have words, mask 4 has none.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/structures/graphic_settings.h"
#include "graphics/settings/settings_replies.h"
#include "graphics/builders/update_cycle.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

// Each row gives a mask number, a bit in that mask and the word for it. No two rows share both
// mask and bit, so a word switches its own element alone. The row order is also the order in which
// list_display_modes writes the words.
const display_mode_word display_mode_words[display_mode_word_count] = {
    {0, 0x1, "fg"},          {0, 0x2, "bg"},         {0, 0x10, "bar"},        {0, 0x40, "hst"},
    {0, 0x20, "rngplt"},     {0, 0x80, "ldgr"},      {0, 0x400, "datplc"},    {0, 0x1000, "cntr"},
    {0, 0x2000, "cntrlab"},  {0, 0x4, "gcolor"},     {0, 0x8, "gfill"},       {0, 0x100, "axis"},
    {0, 0x200, "saxis"},     {0, 0x800, "ndatplc"},  {0, 0x8000, "traj"},     {1, 0x1, "barflat"},
    {1, 0x2, "barvert"},     {1, 0x10000, "barlab"}, {1, 0x20000, "barlab1"}, {3, 0x10000, "ldgrlab"},
    {3, 0x20000, "rnglab"},  {3, 0x40000, "rngval"}, {2, 0x1, "fval"},        {2, 0x2, "rlab"},
    {2, 0x4, "reclab"},      {2, 0x8, "glab"},       {0, 0x4000, "vecfld"},   {1, 0x40000, "pmat"},
};

namespace {

void switch_bits(root_handle root, const char *name, int mask_number, uint32_t bits, int on)
{
    uint32_t mask = 0;
    // A missing structure is reported by the update that follows.
    if (get_display_mask(root, name, mask_number, &mask))
        return;
    // Only the given bits change: with mask 0x11 and bits 0x10, switching off leaves 0x1, and
    // switching on again gives 0x11.
    mask = on ? (mask | bits) : (mask & ~bits);
    set_display_mask(root, name, mask_number, mask);
}

}  // namespace

int set_display_modes(root_handle root, const char *name, int on)
{
    // The whole line is read first: an option is no mode word.
    std::vector<std::string> words;
    for (const char *word = next_token(); word; word = next_token()) {
        // Returning here, before the second loop, means that a line with an option anywhere in it
        // changes no mask at all.
        if (looks_like_option(word))
            return refuse_option_token(ERR_BAD_PARAMETERS, on ? "en" : "dis", word);
        words.emplace_back(word);
    }
    for (const std::string &text : words) {
        const char *word = text.c_str();
        const bool every = std::strcmp(word, "all") == 0;
        for (const display_mode_word &entry : display_mode_words) {
            // The word "all" sets or clears all 32 bits, including those that no word names. Masks
            // with several rows are written several times with the same result.
            if (every)
                switch_bits(root, name, entry.mask, 0xFFFFFFFFu, on);
            else if (std::strcmp(word, entry.word) == 0)
                switch_bits(root, name, entry.mask, entry.bit, on);
        }
    }
    // Runs once after all words, and also when the line held none.
    return update_graphic(root, name);
}

int list_display_modes(root_handle root, const char *name, std::string &out)
{
    // All four masks are read before anything is appended, so an error leaves out as it was. The
    // words are added to what out already holds, each followed by a space.
    uint32_t masks[4] = {};
    for (int k = 0; k < 4; k++) {
        int r = get_display_mask(root, name, k, &masks[k]);
        if (r)
            return r;
    }
    for (const display_mode_word &entry : display_mode_words) {
        if (masks[entry.mask] & entry.bit) {
            out += entry.word;
            out += ' ';
        }
    }
    return 0;
}

}  // namespace ril
