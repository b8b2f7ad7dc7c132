// "instext": one text of the command line into a word table, and the word
// table vectors both document readers fill.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "text/document_reading.h"
#include "text/word_splitter.h"

namespace ril {
namespace {

// The instext separator: code 1 never occurs in a command line's text.
constexpr unsigned char whole_text = 1;

}  // namespace

// Gives the four columns the same number of records and stops at the first failure, returning its
// code. The store method writes straight into these vectors, so it may only follow a successful
// call.
int word_table_vectors::allocate(int count)
{
    int rc = doc.allocate(count);
    if (rc == 0)
        rc = sen.allocate(count);
    if (rc == 0)
        rc = word.allocate(count);
    if (rc == 0)
        rc = punct.allocate(count);
    return rc;
}

// Fills record k of all four columns without a range check: k must lie below the count given to
// allocate. An empty gap is stored as one space.
int word_table_vectors::store(int k, int doc_number, int sentence, const char *word_text, const std::string &gap)
{
    doc.ints()[k] = doc_number;
    sen.ints()[k] = sentence;
    char *w = copy_text(word_text, std::strlen(word_text));
    char *p = gap.empty() ? copy_text(" ", 1) : copy_text(gap.data(), gap.size());
    word.strings()[k] = w;
    punct.strings()[k] = p;
    return w && p ? 0 : ERR_NO_MEMORY;
}

int word_table_vectors::insert(root_handle root, const char *dout)
{
    int rc = create_data_frame(root, dout);
    if (rc == 0)
        rc = doc.insert(root, dout, "doc");
    if (rc == 0)
        rc = sen.insert(root, dout, "sen");
    if (rc == 0)
        rc = word.insert(root, dout, "word");
    if (rc == 0)
        rc = punct.insert(root, dout, "punct");
    return rc;
}

int insert_text_words(root_handle root, const char *dout, const char *text, bool sen)
{
    // A taken name is refused before any work is done on the text.
    if (check_name_free(root, dout) != 0)
        return ERR_ENTRY_EXISTS;

    // The first pass counts the cuts, the second stores them.
    const text_encoding encoding = encoding_of(text);
    std::vector<char> work(text, text + std::strlen(text) + 1);
    // Even an empty text gives one record, since the loop counts the start before it asks for the
    // next word.
    int records = 0;
    int counter = 0;
    for (char *p = work.data(); p; p = next_text_word(p, counter, sen, nullptr, whole_text, encoding))
        records++;

    word_table_vectors table;
    int rc = table.allocate(records);
    if (rc != 0)
        return rc;
    // The second pass needs a fresh copy and the counter back at 0, so that it meets the same cuts
    // as the first.
    work.assign(text, text + std::strlen(text) + 1);
    counter = 0;
    std::string gap;
    char *p = work.data();
    for (int k = 0; k < records && p; k++) {
        // The splitter may advance the counter, so the word's own sentence number is taken before
        // the call.
        const int before = counter;
        char *cut = p;
        p = next_text_word(p, counter, sen, &gap, whole_text, encoding);
        rc = table.store(k, 0, before, cut, gap);
        if (rc != 0)
            return rc;
    }
    return table.insert(root, dout);
}

}  // namespace ril
