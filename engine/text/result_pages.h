// "cldoc2www": an HTML page of chosen sentences with their keys, each word
// marked by how typical its vocabulary entry is for the chosen set (neuron
// mode) or whether it is a query word (query mode).
#pragma once

#include <string>

#include "ril.h"

namespace ril {

struct result_page_request {
    const char *words = nullptr;      // -td: word table with "word" and "punct"
    const char *coding = nullptr;     // -sd: one record per sentence, a field per entry
    const char *keys = nullptr;       // -skey: key fields, one record per sentence
    const char *entries = nullptr;    // -wind: each word's vocabulary entry, from 1
    const char *begins = nullptr;     // -sbind: each sentence's first word
    const char *chosen = nullptr;     // -cl: class of the sentences shown, in order
    const char *query = nullptr;      // -qd: query words (query mode), or null
    const char *query_entries = nullptr;  // -qind: their entries, from 1
    const char *title = nullptr;      // -text, written as given
    const char *file = nullptr;       // -o
    bool colour = false;              // -color
};

// Writes the page. Everything is checked before the file is opened, so a
// failure other than a write error leaves no file. 0; -3 (query words
// without entries), -201, -203, -209, -210, -212 (an entry below 1, a
// query entry above the vocabulary, a sentence begin outside 0..W, a chosen
// sentence outside 0..S-1), -306 (open or write failed; a partial file is
// removed), lookup codes.
int write_result_page(root_handle root, const result_page_request &request);

// Appends text with "&", "<", ">" and '"' as entities; null appends nothing.
void append_html_escaped(std::string &out, const char *text);

// The score limits N, O, P of a set of m chosen sentences.
struct mark_limits {
    int n, o, p;
};
mark_limits mark_limits_for(int m);

}  // namespace ril
