// Running text into word tables: one record per word with its document
// ("doc"), its sentence within the document ("sen"), the word ("word") and
// the gap after it ("punct", a blank when empty).
#pragma once

#include <string>

#include "ril.h"
#include "text/field_vector.h"

namespace ril {

// "instext": cuts text (separator code 1: the whole text is one column) into
// the word table dout; one record per cut, an empty cut included, "doc" 0
// and "sen" the counter before the cut. 0, -100, -2, insertion codes.
int insert_text_words(root_handle root, const char *dout, const char *text, bool sen);

// "loadtext": reads a delimited file whose first line names the columns and
// whose every further record (over one or more lines) is one document; the
// words of column astxt go to the word table dout, and with asis the columns
// it names (digits, in the order given) to the attribute table aout, one
// record per document. sep is the separator's code. Prints the totals.
// 0, -3 (bad asis, astxt or sep, a column beyond the header, a file that
// cannot be opened), -100, -200 (no header, no columns, a document with too
// many separators, a file that changed between the passes), -2, insertion codes.
int load_text_file(root_handle root, const char *file, const char *dout, const char *aout,
                   const char *astxt, const char *asis, int sep, bool sen);

// The four vectors of a word table, made for count records.
struct word_table_vectors {
    field_vector doc{TYPE_INT};
    field_vector sen{TYPE_INT};
    field_vector word{TYPE_STRING};
    field_vector punct{TYPE_STRING};

    // 0, -2.
    int allocate(int count);
    // Record k: the word and its gap are copied, an empty gap as one blank. 0, -2.
    int store(int k, int doc_number, int sentence, const char *word_text, const std::string &gap);
    // Creates the data frame dout and inserts doc, sen, word and punct in this order.
    int insert(root_handle root, const char *dout);
};

}  // namespace ril
