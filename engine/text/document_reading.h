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
// and "sen" the counter before the cut. Text that is well-formed UTF-8 is
// read as UTF-8, other text byte by byte. 0, -100, -2, insertion codes.
int insert_text_words(root_handle root, const char *dout, const char *text, bool sen);

// "loadtext": reads a delimited file whose first line names the columns and
// whose every further record is one document; the words of column astxt go
// to the word table dout, and with asis the columns it names (digits, in
// the order given) to the attribute table aout, one record per document.
// sep is the separator's code. A file of well-formed UTF-8 is read as
// UTF-8, any other byte by byte (Latin-1 and the Windows code page); lines
// end in LF, CR LF or CR. A record runs over several lines inside its text
// column only. Word and gap records rebuild the text column, its leading
// blanks left out, line ends read as one blank and words broken with "-"
// at a line's end joined. Prints the totals; makes nothing when it fails.
// 0, -3 (bad asis, astxt or sep, a column beyond the header, a file that
// cannot be opened), -100, -200 (no header, no columns, a record with too
// many columns or a line break outside its text column, a NUL byte or
// UTF-16 text, a file that changed between the passes), -2, insertion
// codes; each refusal notes its detail line.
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
