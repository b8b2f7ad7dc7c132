// Letter-position coding: words into numeric frames a map can be trained on
// ("codetext"), and weight frames back into initials ("weight2str").
//
// A code frame has one float field per kept column and one record per word.
// Column j stands for position j / 30 + 1 and letter symbol j mod 30; its
// field is named by the symbol's name part and the position ('e3', 'oe12',
// 'num4'). What a position means depends on the mode:
//   0 -split   the part of the word (start, middle, end), weights 1, 0.7, 0.3
//   1          occurrence slot of the symbol, (11 - p) / 10 for position p <= 10
//   2 -prob    occurrence slot, (L + 1 - p) / L
//   3 -rlen    occurrence slot, L + 1 - p
//   4 -lencod  letter position, 1 - 0.5 r (neighbours 0.3 - 0.15 r), r = j / (L - 1)
//   5 -poscod  letter position, 1 - r (neighbours 0.3 (1 - r)), r = j / P
//   6 -excod   letter position, 1 - i / P, no neighbours
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"
#include "text/field_vector.h"

namespace ril {

constexpr int code_mode_split = 0;
constexpr int code_mode_slots = 1;
constexpr int code_mode_prob = 2;
constexpr int code_mode_rlen = 3;
constexpr int code_mode_lencod = 4;
constexpr int code_mode_poscod = 5;
constexpr int code_mode_excod = 6;

// Occurrence slots of the modes 1-3 and the positions a selection frame can name.
constexpr int code_slots = 8;
constexpr int max_selected_position = 68;

// The column vectors of one coding run. A column is allocated (zero-filled,
// one float per word) when a word first writes into it; columns that are not
// wanted are never written.
struct code_columns {
    int mode = code_mode_slots;
    int words = 0;                    // records of every column
    long long positions = 0;          // P: the positions of the modes 4-6
    std::vector<field_vector> column;  // the table; unallocated until touched
    const std::vector<uint8_t> *wanted = nullptr;  // per column; null: every column

    // The column's vector for writing, allocated on first use; null when the
    // column is not wanted. *rc receives -2 when memory runs out.
    float *touch(std::size_t j, int *rc);
};

// Writes the code of word number w into the columns. 0, -2.
int code_word(const char *word, code_columns &columns, int w);

// "codetext": the string field words (usage 101) coded into the new data
// frame dout; din (modes 1-6) chooses the columns by its field names; len
// (above 0) is P when no din is given. 0, -104, -118, -203, -209, -211,
// -2, creation and insertion codes.
int code_text(root_handle root, const char *dout, const char *din, const char *words, int mode, int len);

// A column's field name for position j / 30 + 1 and symbol j mod 30.
void code_column_name(long long j, char *out, std::size_t size);

// Reads a selection field name ('e3', 'ao12', 'num4'): true with the
// position (1-based) and the symbol when it names a column of positions 1-68.
bool read_code_column_name(const char *name, int *position, int *symbol);

// "weight2str": per record of the data frame d, the first characters of the
// field names of its values above 0.05, largest first (at most 63), into the
// new string field fout. 0, -104, -118, -203, -209, -2, insertion codes.
int weights_to_strings(root_handle root, const char *d, const char *fout);

}  // namespace ril
