// Markov models of symbol sequences: first- and second-order transition
// probabilities of the letters of words ("codeprob", "textprob",
// "text3dprob"), first-order probabilities of integer code sequences
// ("condprob"), and the entropies of probability frames ("probent",
// "condent").
//
// Words are read as 32 transition symbols: the 30 letter symbols, with
// symbol 29 split into a word character (a digit or another Latin-1 letter,
// 29 "num") and anything else (30 "punct"), and 31 ("space") for the start
// and the end of a word.
#pragma once

#include <stdint.h>

#include "ril.h"
#include "text/text_chars.h"

namespace ril {

constexpr int transition_symbol_count = 32;
constexpr int symbol_num = 29;
constexpr int symbol_punct = 30;
constexpr int symbol_space = 31;

struct transition_symbol_table {
    uint8_t symbol[256];
};

constexpr transition_symbol_table make_transition_symbols()
{
    transition_symbol_table t{};
    for (int c = 0; c < 256; c++) {
        int s = letter_symbols.symbol[c];
        if (s == symbol_other && !(text_classes.bits[c] & text_class::word))
            s = symbol_punct;
        t.symbol[c] = static_cast<uint8_t>(s);
    }
    return t;
}

inline constexpr transition_symbol_table transition_symbols = make_transition_symbols();

inline int transition_symbol(unsigned char c) { return transition_symbols.symbol[c]; }

// "a".."z", "ao", "ae", "oe", "num", "punct", "space".
const char *transition_symbol_name(int symbol);

// "codeprob": per word, its L + 1 transitions from "space" to "space", each
// row divided by its count; one float field "prev_next" per pair used by
// some word, one value per word, into the new data frame dout. 0, -100,
// -104, -118, -2, creation and insertion codes.
int word_transition_probabilities(root_handle root, const char *dout, const char *words, const char *aout);

// "textprob": the transitions of all words in one 32 x 32 table, each row
// divided by its count; 32 fields named by the previous symbol, 32 records
// indexed by the next one.
int text_transition_probabilities(root_handle root, const char *dout, const char *words, const char *aout);

// "text3dprob": second order; cell (prev, cur, next) divided by the count of
// prev alone. 1024 fields "f%.2d%.2d" (prev, cur) of 32 records (next).
int text_3d_probabilities(root_handle root, const char *dout, const char *words, const char *aout);

// "condprob": transitions of code sequences (each class of classes one
// sequence of its members' codes; without classes the whole field), K =
// largest code + 2, code K - 1 the start and end marker; K fields "p%d" of
// K values. aout (with classes) gets the average class size. 0, -100,
// -104, -118, -203, -208, -212, -2, creation and insertion codes.
int code_transition_probabilities(root_handle root, const char *dout, const char *codes, const char *classes,
                                  const char *aout);

// Largest K of "condprob": two K x K float tables of 1 GiB each at the limit.
constexpr int64_t max_code_model_size = 16384;

// "probent": -sum of v log2 v over every nonzero value of every float field
// of d, into the new one-value float field fout. 0, -104, -118, -209, -210,
// -2, insertion codes.
int probability_entropy(root_handle root, const char *d, const char *fout);

// "condent": -sum over fields of the sum over the field's nonzero v of
// v log2 S, S the field's sum. Fields of unequal length: -203.
int conditional_entropy(root_handle root, const char *d, const char *fout);

// The one-value integer field aout, its missing parent frames made as data
// frames: (total + n / 2) / n, or 0 when n is 0.
int store_average_length(root_handle root, const char *aout, int64_t total, int64_t n);

}  // namespace ril
