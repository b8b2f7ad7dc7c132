// Display modes ("en", "dis") and the settings of a structure written back as
// command lines ("getg", "savegrp"). The shell parses these lines (tool bar,
// status and camera windows, side bar), and a saved file is run again as a
// command file, so every line keeps its format character for character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/structures/primitive_spec.h"
#include "ril.h"

namespace ril {

// One word of the display-mode table: its mask (0 .. 3) and bit.
struct display_mode_word {
    int mask;
    uint32_t bit;
    const char *word;
};
constexpr int display_mode_word_count = 28;
extern const display_mode_word display_mode_words[display_mode_word_count];

// Reads the remaining words of the line from the token cursor and sets (on
// 1) or clears (on 0) their bits; "all" every bit of masks 0 .. 3; other
// words are ignored, but one written as an option is refused (-3) before
// anything changes. Then the update; its answer.
int set_display_modes(root_handle root, const char *name, int on);
// Every enabled word of the table, in table order, each followed by a blank.
// 0; the lookup's code.
int list_display_modes(root_handle root, const char *name, std::string &out);

// The settings of the structure as command lines, appended to lines: the
// setting lines (only those of the kind word, when one is given), then the
// "dis"/"en" pair and the "viewp" line (when no kind word, or "en" and
// "viewp" for their own). g is the name the lines carry. 1 when a line was
// written, 0 when none; the lookup's code; -2.
int write_graphic_settings(root_handle root, const char *name, const char *kind,
                           std::vector<std::string> &lines);
// The scaling part of a scaled setting's line.
void write_scaling_options(const primitive_spec &spec, std::string &line);
// One setting's line (empty for a type that has none).
void write_spec_line(const primitive_spec &spec, const char *name, std::string &line);

// "getg": reads the name and its words from the token cursor and replies.
int get_graphic_settings(root_handle root, ret_buffer **reply);
// "getg name colors [kind]": name, fg and bg word of every setting of the
// kind, as reply strings or (frame not null) as three string fields.
int list_primitive_colours(root_handle root, const char *name, const char *kind, ret_buffer **reply,
                           const char *frame);
// "savegrp": the settings lines into a file, one a line. 0; -1 when the
// file cannot be written; write_graphic_settings' codes.
int save_graphic_settings(root_handle root, const char *name, const char *file);

}  // namespace ril
