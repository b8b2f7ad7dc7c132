// "loadtext": a delimited file of documents into a word table and an
// attribute table. Two passes over the file: the first counts documents and
// words, the second fills vectors of exactly that size.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/datafiles/line_reader.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "text/document_reading.h"
#include "text/text_chars.h"
#include "text/word_splitter.h"

namespace ril {
namespace {

// Column header names are cut to this many characters.
constexpr std::size_t max_column_name = 63;

bool all_digits(const char *text)
{
    for (; *text; text++)
        if (!is_ascii_digit(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// Documents assembled from physical lines. A document is complete when it
// holds exactly one separator less than the header has columns.
class document_assembler {
public:
    document_assembler(unsigned char sep, long columns) : sep_(sep), columns_(columns) {}

    // Adds one physical line (changed in place). 1 when the document is now
    // complete, 0 when it needs more lines, -200 when it has too many separators.
    int add_line(char *line, std::size_t length)
    {
        long separators = 0;
        for (std::size_t i = 0; i < length; i++) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (c == '\r' || c == '\n' || (c == '\t' && sep_ != '\t'))
                line[i] = ' ';
            if (static_cast<unsigned char>(line[i]) == sep_)
                separators++;
        }
        std::size_t start = 0;
        while (start < length && is_padding(line[start]))
            start++;
        const char *rest = line + start;
        const std::size_t rest_length = length - start;

        // A document's first line comes without a leading blank, so column 0
        // starts with its own text.
        if (text_.empty()) {
            text_.assign(rest, rest_length);
        } else {
            while (!text_.empty() && is_padding(text_.back()))
                text_.pop_back();
            if (!text_.empty() && text_.back() == '-' && rest_length > 0 &&
                is_ascii_letter(static_cast<unsigned char>(rest[0]))) {
                text_.pop_back();  // a word broken at the line end: "docu-" "ment"
            } else {
                text_.push_back(' ');
            }
            text_.append(rest, rest_length);
        }
        separators_ += separators;
        if (separators_ > columns_ - 1)
            return ERR_FILE_READ;
        return separators_ == columns_ - 1 ? 1 : 0;
    }

    const std::string &text() const { return text_; }

    void clear()
    {
        text_.clear();
        separators_ = 0;
    }

private:
    // Blanks that line joins drop; never the separator itself.
    bool is_padding(char c) const
    {
        return is_blank(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != sep_;
    }

    unsigned char sep_;
    long columns_;
    std::string text_;
    long separators_ = 0;
};

struct loadtext_request {
    const char *file;
    const char *dout;
    const char *aout;
    int text_column;
    std::vector<int> attribute_columns;  // empty without -asis
    bool with_attributes;
    unsigned char sep;
    bool sen;
};

// The header line, split at the separators into column names. 0, -200.
int read_header(line_reader &in, unsigned char sep, std::vector<std::string> &names)
{
    names.clear();
    char *line;
    std::size_t length;
    if (!in.next(&line, &length))
        return ERR_FILE_READ;
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
        length--;
    if (length == 0)
        return ERR_FILE_READ;
    const char *p = line;
    const char *end = line + length;
    for (;;) {
        const char *at = static_cast<const char *>(std::memchr(p, sep, static_cast<std::size_t>(end - p)));
        const char *stop = at ? at : end;
        names.emplace_back(p, std::min(static_cast<std::size_t>(stop - p), max_column_name));
        if (!at)
            return 0;
        p = at + 1;
    }
}

// Calls f for every physical line until a document is complete, then hands
// the document's text to on_document; stops on its nonzero answer. A
// document left incomplete at the end of the file is dropped. 0, -200 (too
// many separators, after its message), a read failure, on_document's code.
template <class F>
int for_each_document(line_reader &in, document_assembler &doc, F on_document)
{
    char *line;
    std::size_t length;
    while (in.next(&line, &length)) {
        int complete = doc.add_line(line, length);
        if (complete < 0) {
            msg_printf(" Illegal document in input file");
            return complete;
        }
        if (complete == 0)
            continue;
        int rc = on_document(doc.text());
        doc.clear();
        if (rc != 0)
            return rc;
    }
    if (in.out_of_memory())
        return ERR_NO_MEMORY;
    return in.failed() ? ERR_FILE_READ : 0;
}

// Walks the text column of a document; calls on_word(word, sentence, gap)
// for every cut of nonzero length, with the counter as it stood after the
// previous recorded word's gap.
template <class F>
int for_each_word(const std::string &document, const loadtext_request &rq, std::string &column,
                  std::string &gap, F on_word)
{
    copy_field(column, skip_fields(document.c_str(), rq.text_column, rq.sep), rq.sep);
    int counter = 0;
    int sentence = 0;
    for (char *p = column.data(); p;) {
        char *cut = p;
        p = next_text_word(p, counter, rq.sen, &gap, rq.sep);
        if (*cut == '\0')
            continue;
        int rc = on_word(cut, sentence, gap);
        if (rc != 0)
            return rc;
        sentence = counter;
    }
    return 0;
}

int load_documents(root_handle root, const loadtext_request &rq)
{
    line_reader in;
    in.keep_carriage_returns(true);  // the CR before the LF becomes a blank like any other
    if (!in.open(rq.file)) {
        msg_printf(" Input file '%s' cannot be opened for reading", rq.file);
        return ERR_BAD_PARAMETERS;
    }
    if (check_name_free(root, rq.dout) != 0 || (rq.with_attributes && check_name_free(root, rq.aout) != 0))
        return ERR_ENTRY_EXISTS;

    std::vector<std::string> names;
    int rc = read_header(in, rq.sep, names);
    if (rc != 0)
        return rc;
    const long columns = static_cast<long>(names.size());
    if (rq.text_column >= columns)
        return ERR_BAD_PARAMETERS;
    for (int k : rq.attribute_columns)
        if (k >= columns)
            return ERR_BAD_PARAMETERS;

    // First pass: count.
    document_assembler doc(rq.sep, columns);
    std::string column;
    std::string gap;
    long long documents = 0;
    long long words = 0;
    rc = for_each_document(in, doc, [&](const std::string &text) {
        documents++;
        return for_each_word(text, rq, column, gap, [&](const char *, int, const std::string &) {
            words++;
            return 0;
        });
    });
    if (rc != 0)
        return rc;
    if (documents > INT_MAX || words > INT_MAX)
        return ERR_NO_MEMORY;

    word_table_vectors table;
    rc = table.allocate(static_cast<int>(words));
    field_vector doc_numbers(TYPE_INT);
    std::vector<field_vector> attributes;
    if (rc == 0 && rq.with_attributes) {
        rc = doc_numbers.allocate(static_cast<int>(documents));
        for (std::size_t k = 0; rc == 0 && k < rq.attribute_columns.size(); k++) {
            attributes.emplace_back(TYPE_STRING);
            rc = attributes.back().allocate(static_cast<int>(documents));
        }
    }
    if (rc != 0)
        return rc;

    // Second pass: the same documents again, now stored.
    std::vector<std::string> again;
    if (!in.rewind() || read_header(in, rq.sep, again) != 0 || again != names)
        return ERR_FILE_READ;
    doc.clear();
    int i = 0;
    int w = 0;
    rc = for_each_document(in, doc, [&](const std::string &text) {
        if (i >= documents)
            return ERR_FILE_READ;  // the file grew since the first pass
        if (rq.with_attributes) {
            doc_numbers.ints()[i] = i;
            for (std::size_t k = 0; k < rq.attribute_columns.size(); k++) {
                copy_field(column, skip_fields(text.c_str(), rq.attribute_columns[k], rq.sep), rq.sep);
                const char *value = column.empty() ? "N/A" : column.c_str();
                char *copy = copy_text(value, std::strlen(value));
                if (!copy)
                    return ERR_NO_MEMORY;
                attributes[k].strings()[i] = copy;
            }
        }
        int code = for_each_word(text, rq, column, gap, [&](const char *word, int sentence, const std::string &g) {
            if (w >= words)
                return ERR_FILE_READ;
            return table.store(w++, i, sentence, word, g);
        });
        i++;
        return code;
    });
    if (rc != 0)
        return rc;
    if (i != documents || w != words)
        return ERR_FILE_READ;  // the file changed since the first pass
    in.close();

    if (rq.with_attributes) {
        rc = create_data_frame(root, rq.aout);
        if (rc == 0)
            rc = doc_numbers.insert(root, rq.aout, "doc");
        for (std::size_t k = 0; rc == 0 && k < attributes.size(); k++)
            rc = attributes[k].insert(root, rq.aout, names[static_cast<std::size_t>(rq.attribute_columns[k])].c_str());
        if (rc != 0)
            return rc;
    }
    rc = table.insert(root, rq.dout);
    if (rc != 0)
        return rc;
    msg_printf(" Total of %d documents containing %d words read", i, w);
    return 0;
}

}  // namespace

int load_text_file(root_handle root, const char *file, const char *dout, const char *aout,
                   const char *astxt, const char *asis, int sep, bool sen)
{
    if (asis && (!all_digits(asis) || !aout))
        return ERR_BAD_PARAMETERS;
    if (!astxt || std::strlen(astxt) != 1 || !is_ascii_digit(static_cast<unsigned char>(astxt[0])))
        return ERR_BAD_PARAMETERS;
    if (sep < 1 || sep > 255)
        return ERR_BAD_PARAMETERS;
    loadtext_request rq{file, dout, aout, astxt[0] - '0', {}, asis != nullptr,
                        static_cast<unsigned char>(sep), sen};
    if (asis)
        for (const char *d = asis; *d; d++)
            rq.attribute_columns.push_back(*d - '0');
    return load_documents(root, rq);
}

}  // namespace ril
