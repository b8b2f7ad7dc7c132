// "loadtext": a delimited file of documents into a word table and an
// attribute table. Two passes over the file: the first settles the
// encoding and counts documents and words, the second fills vectors of
// exactly that size. The entries are made only once the whole file is read.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/datafiles/line_reader.h"
#include "kernel/datafiles/tab_cells.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/utf8_text.h"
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

// The physical lines of a document file: the reader's lines (LF or CR LF
// ends) cut again at every CR alone, so files whose lines end in CR alone
// read line by line too. Lines are numbered from 1 as an editor shows them.
class document_lines {
public:
    bool open(const char *file) { return in_.open(file); }
    void close() { in_.close(); }

    // The next line, NUL-terminated in place.
    bool next(char **line, std::size_t *length)
    {
        if (!rest_) {
            if (!in_.next(&rest_, &rest_length_))
                return false;
        }
        char *start = rest_;
        char *cr = static_cast<char *>(std::memchr(start, '\r', rest_length_));
        if (cr) {
            *cr = '\0';
            *length = static_cast<std::size_t>(cr - start);
            rest_length_ -= *length + 1;
            rest_ = cr + 1;
        } else {
            *length = rest_length_;
            rest_ = nullptr;
        }
        *line = start;
        number_++;
        return true;
    }

    bool rewind()
    {
        rest_ = nullptr;
        number_ = 0;
        return in_.rewind();
    }

    long number() const { return number_; }
    bool failed() const { return in_.failed(); }
    bool out_of_memory() const { return in_.out_of_memory(); }
    bool has_byte_order_mark() const { return in_.has_byte_order_mark(); }

private:
    line_reader in_;
    char *rest_ = nullptr;
    std::size_t rest_length_ = 0;
    long number_ = 0;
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

int refuse_file(int code, const char *file, const std::string &why)
{
    note_error_detail(code, std::string("Cannot read ") + file + ": " + why);
    return code;
}

std::string line_text(long first, long last)
{
    return first == last ? "line " + std::to_string(first)
                         : "lines " + std::to_string(first) + " to " + std::to_string(last);
}

std::string column_text(int k, const std::vector<std::string> &names)
{
    return std::to_string(k) + " (" + names[static_cast<std::size_t>(k)] + ")";
}

// Where UTF-8 was read and where it broke: what tells a file that mixes
// UTF-8 with single bytes.
struct encoding_watch {
    long first_invalid_line = 0;  // 0: none yet
    bool multibyte_seen = false;
};

// One pass over the file's lines: the header, then the records. Refuses
// the lines no document may hold.
class document_source {
public:
    document_source(const loadtext_request &rq, document_lines &lines, text_encoding encoding)
        : rq_(rq), lines_(lines), encoding_(encoding)
    {
    }

    // The next line. False at the end, after a read failure, or at a line
    // refused (code() tells; in UTF-8, a line that is no UTF-8 stops the
    // pass with not_utf8() set).
    bool next(char **line, std::size_t *length)
    {
        if (!lines_.next(line, length)) {
            if (lines_.out_of_memory())
                code_ = ERR_NO_MEMORY;
            else if (lines_.failed())
                code_ = refuse_file(ERR_FILE_READ, rq_.file, "line " + std::to_string(lines_.number() + 1) +
                                                                 " cannot be read");
            return false;
        }
        if (lines_.number() == 1 && *length >= 2 &&
            (std::memcmp(*line, "\xFF\xFE", 2) == 0 || std::memcmp(*line, "\xFE\xFF", 2) == 0)) {
            code_ = refuse_file(ERR_FILE_READ, rq_.file,
                                "it begins with a UTF-16 byte-order mark (UTF-16 text: save it as UTF-8)");
            return false;
        }
        if (tab::holds_nul(*line, *length)) {
            code_ = refuse_file(ERR_FILE_READ, rq_.file,
                                "line " + std::to_string(lines_.number()) +
                                    " holds a NUL byte (as UTF-16 text does: save it as UTF-8)");
            return false;
        }
        if (watch_)
            look_at_encoding(*line, *length);
        return !not_utf8_;
    }

    // Keep an eye on the bytes: in UTF-8 for the first that breaks it, in
    // single bytes for UTF-8 characters among them.
    void watch(encoding_watch *w) { watch_ = w; }

    long line_number() const { return lines_.number(); }
    int code() const { return code_; }
    bool not_utf8() const { return not_utf8_; }
    text_encoding encoding() const { return encoding_; }
    const loadtext_request &request() const { return rq_; }

private:
    void look_at_encoding(const char *line, std::size_t length)
    {
        if (encoding_ == text_encoding::utf8) {
            const std::size_t bad = utf8_invalid_at(line, length);
            if (!watch_->multibyte_seen)
                watch_->multibyte_seen = utf8_holds_multibyte(line, bad);
            if (bad < length) {
                watch_->first_invalid_line = lines_.number();
                not_utf8_ = true;
            }
        } else if (!watch_->multibyte_seen) {
            watch_->multibyte_seen = utf8_holds_multibyte(line, length);
        }
    }

    const loadtext_request &rq_;
    document_lines &lines_;
    text_encoding encoding_;
    encoding_watch *watch_ = nullptr;
    int code_ = 0;
    bool not_utf8_ = false;
};

// The header line, split at the separators into column names. 0, -200.
int read_header(document_source &src, std::vector<std::string> &names, bool byte_order_mark)
{
    names.clear();
    char *line;
    std::size_t length;
    if (!src.next(&line, &length)) {
        if (src.code() != 0 || src.not_utf8())
            return src.code();
        return refuse_file(ERR_FILE_READ, src.request().file,
                           std::string(byte_order_mark ? "it holds a byte-order mark alone"
                                                       : "it is empty") +
                               ": line 1, which names the columns, is missing");
    }
    if (length == 0)
        return refuse_file(ERR_FILE_READ, src.request().file, "line 1, which names the columns, is empty");
    const unsigned char sep = src.request().sep;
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

// Documents assembled from physical lines. A record holds one separator
// less than the header has columns; it may run over several lines inside
// its text column only, and where that column is the last one, the lines
// without a separator that follow a record go on with its text.
class document_assembler {
public:
    document_assembler(const loadtext_request &rq, const std::vector<std::string> &names, text_encoding encoding)
        : rq_(rq), names_(names), columns_(static_cast<long>(names.size())), encoding_(encoding)
    {
    }

    // Adds physical line `number` (changed in place). 1 when the record
    // before it is complete and is to be handed out before the line is
    // added again, 0 when the line is taken, or a code for a line no record
    // may hold.
    int add_line(char *line, std::size_t length, long number)
    {
        long separators = 0;
        for (std::size_t i = 0; i < length; i++) {
            if (line[i] == '\t' && rq_.sep != '\t')
                line[i] = ' ';
            if (static_cast<unsigned char>(line[i]) == rq_.sep)
                separators++;
        }
        std::size_t start = 0;
        while (start < length && is_padding(line[start]))
            start++;
        const char *rest = line + start;
        const std::size_t rest_length = length - start;
        if (rest_length == 0)
            return 0;  // a blank line adds nothing

        if (complete_) {
            if (separators > 0)
                return 1;
            join(rest, rest_length);  // the last column, the text, goes on
            return 0;
        }
        if (text_.empty() && separators_ == 0) {
            text_.assign(rest, rest_length);
            first_line_ = number;
        } else if (separators_ != rq_.text_column) {
            return refuse_file(ERR_FILE_READ, rq_.file,
                               "the record that starts on line " + std::to_string(first_line_) + " runs on to line " +
                                   std::to_string(number) + " inside its column " +
                                   column_text(static_cast<int>(separators_), names_) +
                                   "; only the text column may run over several lines");
        } else {
            join(rest, rest_length);
        }
        separators_ += separators;
        if (separators_ > columns_ - 1) {
            msg_printf(" Illegal document in input file");
            return refuse_file(ERR_FILE_READ, rq_.file,
                               "the record on " + line_text(first_line_, number) + " holds " +
                                   std::to_string(separators_ + 1) + " columns, the header names " +
                                   std::to_string(columns_));
        }
        if (separators_ == columns_ - 1)
            complete_ = true;
        return 0;
    }

    // Whether the record is whole and no further line can go on with it.
    bool ready() const { return complete_ && (rq_.text_column != columns_ - 1 || columns_ == 1); }
    bool complete() const { return complete_; }
    bool empty() const { return text_.empty() && separators_ == 0; }
    const std::string &text() const { return text_; }
    long first_line() const { return first_line_; }
    long columns_held() const { return separators_ + 1; }

    void clear()
    {
        text_.clear();
        separators_ = 0;
        complete_ = false;
    }

private:
    // Blanks that line joins drop; never the separator itself.
    bool is_padding(char c) const
    {
        return is_blank(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) != rq_.sep;
    }

    // Whether the character before text_'s last byte is a word character.
    bool word_char_before_last() const
    {
        std::size_t k = text_.size() - 1;
        if (k == 0)
            return false;
        k--;
        if (encoding_ == text_encoding::utf8)
            while (k > 0 && (static_cast<unsigned char>(text_[k]) & 0xC0) == 0x80)
                k--;  // back to the first byte of the character
        int length = 0;
        const auto *p = reinterpret_cast<const unsigned char *>(text_.c_str() + k);
        return text_class_at(p, encoding_, &length) & text_class::word;
    }

    // A line end inside the text with the blanks around it reads as one
    // blank; a word broken with "-" at the line's end ("docu-" "ment") is
    // joined.
    void join(const char *rest, std::size_t rest_length)
    {
        while (!text_.empty() && is_padding(text_.back()))
            text_.pop_back();
        int length = 0;
        const bool letter_next = text_class_at(reinterpret_cast<const unsigned char *>(rest), encoding_, &length) &
                                 text_class::letter;
        if (!text_.empty() && text_.back() == '-' && letter_next && word_char_before_last())
            text_.pop_back();
        else
            text_.push_back(' ');
        text_.append(rest, rest_length);
    }

    const loadtext_request &rq_;
    const std::vector<std::string> &names_;
    long columns_;
    text_encoding encoding_;
    std::string text_;
    long separators_ = 0;
    bool complete_ = false;
    long first_line_ = 0;
};

// Hands every document of the file after the header to on_document and
// stops on its nonzero answer. A record left incomplete at the end of the
// file is left out with a warning. 0, src's code, the assembler's code,
// on_document's code.
template <class F>
int for_each_document(document_source &src, document_assembler &doc, F on_document)
{
    char *line;
    std::size_t length;
    while (src.next(&line, &length)) {
        int rc = doc.add_line(line, length, src.line_number());
        if (rc == 1) {  // a complete record, and the line starts the next
            if ((rc = on_document(doc.text())) != 0)
                return rc;
            doc.clear();
            rc = doc.add_line(line, length, src.line_number());
        }
        if (rc != 0)
            return rc;
        if (doc.ready()) {
            if ((rc = on_document(doc.text())) != 0)
                return rc;
            doc.clear();
        }
    }
    if (src.code() != 0 || src.not_utf8())
        return src.code();
    if (doc.complete()) {
        int rc = on_document(doc.text());
        doc.clear();
        return rc;
    }
    return 0;
}

// Walks the text column of a document, leading blanks left out; calls
// on_word(word, sentence, gap) for every cut of nonzero length and for an
// empty first cut before leading punctuation, with the counter as it stood
// after the previous recorded word's gap.
template <class F>
int for_each_word(const std::string &document, const document_source &src, std::string &column,
                  std::string &gap, F on_word)
{
    const loadtext_request &rq = src.request();
    copy_field(column, skip_fields(document.c_str(), rq.text_column, rq.sep), rq.sep);
    std::size_t start = 0;
    while (start < column.size() && is_blank(static_cast<unsigned char>(column[start])))
        start++;
    int counter = 0;
    int sentence = 0;
    for (char *p = column.data() + start; p;) {
        char *cut = p;
        p = next_text_word(p, counter, rq.sen, &gap, rq.sep, src.encoding());
        if (*cut == '\0' && gap.empty())
            continue;
        int rc = on_word(cut, sentence, gap);
        if (rc != 0)
            return rc;
        sentence = counter;
    }
    return 0;
}

struct document_counts {
    long long documents = 0;
    long long words = 0;
    long incomplete_line = 0;  // the first line of a record left out at the end, or 0
    long incomplete_columns = 0;
};

// The first pass. In UTF-8 it stops at the first line that is no UTF-8;
// src.not_utf8() then says so.
int count_documents(document_source &src, const std::vector<std::string> &names, document_counts &counts)
{
    document_assembler doc(src.request(), names, src.encoding());
    std::string column;
    std::string gap;
    int rc = for_each_document(src, doc, [&](const std::string &text) {
        counts.documents++;
        return for_each_word(text, src, column, gap, [&](const char *, int, const std::string &) {
            counts.words++;
            return 0;
        });
    });
    if (rc == 0 && !doc.empty()) {
        counts.incomplete_line = doc.first_line();
        counts.incomplete_columns = doc.columns_held();
    }
    return rc;
}

// The columns named by -astxt and -asis lie within the header.
int check_columns(const loadtext_request &rq, const std::vector<std::string> &names)
{
    const std::string allowed = std::string(rq.file) + " has the columns 0 to " + std::to_string(names.size() - 1);
    if (static_cast<std::size_t>(rq.text_column) >= names.size())
        return refuse_option_value(ERR_BAD_PARAMETERS, "loadtext", "-astxt", std::to_string(rq.text_column).c_str(),
                                   allowed);
    for (int k : rq.attribute_columns)
        if (static_cast<std::size_t>(k) >= names.size())
            return refuse_option_value(ERR_BAD_PARAMETERS, "loadtext", "-asis", std::to_string(k).c_str(), allowed);
    return 0;
}

void warn_mixed_encoding(const char *file, long line)
{
    const std::string text = std::string("Warning: ") + file + " mixes UTF-8 with other bytes (line " +
                             std::to_string(line) +
                             " is no UTF-8): it is read as Latin-1, a UTF-8 character as two or more";
    msg_print(text.c_str());
}

void warn_incomplete(const char *file, const document_counts &counts, long columns)
{
    const std::string text = std::string("Warning: the last record of ") + file + " (from line " +
                             std::to_string(counts.incomplete_line) + ") holds " +
                             std::to_string(counts.incomplete_columns) + " of the " + std::to_string(columns) +
                             " columns and is left out";
    msg_print(text.c_str());
}

// The word table and the attribute table, filled in the second pass and
// made as entries only when they are whole.
struct loadtext_tables {
    word_table_vectors words;
    field_vector doc_numbers{TYPE_INT};
    std::vector<field_vector> attributes;

    int allocate(const loadtext_request &rq, const document_counts &counts)
    {
        int rc = words.allocate(static_cast<int>(counts.words));
        if (rc == 0 && rq.with_attributes) {
            rc = doc_numbers.allocate(static_cast<int>(counts.documents));
            for (std::size_t k = 0; rc == 0 && k < rq.attribute_columns.size(); k++) {
                attributes.emplace_back(TYPE_STRING);
                rc = attributes.back().allocate(static_cast<int>(counts.documents));
            }
        }
        return rc;
    }

    // Makes aout (with -asis) and dout; a failure removes what it made.
    int insert(root_handle root, const loadtext_request &rq, const std::vector<std::string> &names)
    {
        int rc = 0;
        if (rq.with_attributes) {
            rc = create_data_frame(root, rq.aout);
            if (rc != 0)
                return rc;
            rc = doc_numbers.insert(root, rq.aout, "doc");
            for (std::size_t k = 0; rc == 0 && k < attributes.size(); k++)
                rc = attributes[k].insert(root, rq.aout,
                                          names[static_cast<std::size_t>(rq.attribute_columns[k])].c_str());
        }
        if (rc == 0)
            rc = words.insert(root, rq.dout);
        if (rc != 0) {
            const error_detail_scope keep;  // the failure's own detail stays
            remove_entry(root, rq.dout);
            if (rq.with_attributes)
                remove_entry(root, rq.aout);
        }
        return rc;
    }
};

// The second pass: the same documents again, now stored.
int store_documents(document_source &src, const std::vector<std::string> &names, const document_counts &counts,
                    loadtext_tables &t)
{
    const loadtext_request &rq = src.request();
    document_assembler doc(rq, names, src.encoding());
    std::string column;
    std::string gap;
    int i = 0;
    int w = 0;
    const auto changed = [&] { return refuse_file(ERR_FILE_READ, rq.file, "it changed while it was read"); };
    int rc = for_each_document(src, doc, [&](const std::string &text) {
        if (i >= counts.documents)
            return changed();
        if (rq.with_attributes) {
            t.doc_numbers.ints()[i] = i;
            for (std::size_t k = 0; k < rq.attribute_columns.size(); k++) {
                copy_field(column, skip_fields(text.c_str(), rq.attribute_columns[k], rq.sep), rq.sep);
                const char *value = column.empty() ? "N/A" : column.c_str();
                char *copy = copy_text(value, std::strlen(value));
                if (!copy)
                    return ERR_NO_MEMORY;
                t.attributes[k].strings()[i] = copy;
            }
        }
        int code = for_each_word(text, src, column, gap, [&](const char *word, int sentence, const std::string &g) {
            if (w >= counts.words)
                return changed();
            return t.words.store(w++, i, sentence, word, g);
        });
        i++;
        return code;
    });
    if (rc != 0)
        return rc;
    if (i != counts.documents || w != counts.words)
        return changed();
    return 0;
}

int load_documents(root_handle root, const loadtext_request &rq)
{
    document_lines lines;
    if (!lines.open(rq.file)) {
        msg_printf(" Input file '%s' cannot be opened for reading", rq.file);
        return ERR_BAD_PARAMETERS;
    }
    if (check_name_free(root, rq.dout) != 0 || (rq.with_attributes && check_name_free(root, rq.aout) != 0))
        return ERR_ENTRY_EXISTS;

    // UTF-8 unless a line shows otherwise; then again byte by byte. A
    // separator beyond ASCII is a byte of single-byte text.
    encoding_watch watch;
    text_encoding encoding = rq.sep < 0x80 ? text_encoding::utf8 : text_encoding::single_byte;
    std::vector<std::string> names;
    document_counts counts;
    for (;;) {
        document_source src(rq, lines, encoding);
        src.watch(&watch);
        int rc = read_header(src, names, lines.has_byte_order_mark());
        if (rc == 0 && !src.not_utf8() && (rc = check_columns(rq, names)) == 0)
            rc = count_documents(src, names, counts);
        if (rc != 0)
            return rc;
        if (!src.not_utf8())
            break;
        encoding = text_encoding::single_byte;
        counts = document_counts();
        if (!lines.rewind())
            return refuse_file(ERR_FILE_READ, rq.file, "it cannot be read again");
    }
    if (watch.first_invalid_line > 0 && watch.multibyte_seen)
        warn_mixed_encoding(rq.file, watch.first_invalid_line);
    if (counts.incomplete_line > 0)
        warn_incomplete(rq.file, counts, static_cast<long>(names.size()));
    if (counts.documents > INT_MAX || counts.words > INT_MAX)
        return ERR_NO_MEMORY;

    loadtext_tables tables;
    int rc = tables.allocate(rq, counts);
    if (rc != 0)
        return rc;
    if (!lines.rewind())
        return refuse_file(ERR_FILE_READ, rq.file, "it cannot be read again");
    document_source src(rq, lines, encoding);
    std::vector<std::string> again;
    rc = read_header(src, again, lines.has_byte_order_mark());
    if (rc == 0 && again != names)
        rc = refuse_file(ERR_FILE_READ, rq.file, "it changed while it was read");
    if (rc == 0)
        rc = store_documents(src, names, counts, tables);
    if (rc != 0)
        return rc;
    lines.close();

    rc = tables.insert(root, rq, names);
    if (rc != 0)
        return rc;
    msg_printf(" Total of %lld documents containing %lld words read", counts.documents, counts.words);
    return 0;
}

}  // namespace

int load_text_file(root_handle root, const char *file, const char *dout, const char *aout,
                   const char *astxt, const char *asis, int sep, bool sen)
{
    if (asis && !aout)
        return refuse_missing_option(ERR_BAD_PARAMETERS, "loadtext", "-aout");
    if (asis && !all_digits(asis))
        return refuse_option_value(ERR_BAD_PARAMETERS, "loadtext", "-asis", asis,
                                   "digits, each the number of a column");
    if (!astxt || std::strlen(astxt) != 1 || !is_ascii_digit(static_cast<unsigned char>(astxt[0])))
        return refuse_option_value(ERR_BAD_PARAMETERS, "loadtext", "-astxt", astxt ? astxt : "",
                                   "one digit, the number of the text column");
    if (sep < 1 || sep > 255)
        return refuse_option_value(ERR_BAD_PARAMETERS, "loadtext", "-sep", std::to_string(sep).c_str(),
                                   "from 1 to 255");
    if (asis && std::strcmp(dout, aout) == 0) {
        note_error_detail(ERR_ENTRY_EXISTS, std::string("-dout and -aout of loadtext both name ") + dout);
        return ERR_ENTRY_EXISTS;
    }
    loadtext_request rq{file, dout, aout, astxt[0] - '0', {}, asis != nullptr,
                        static_cast<unsigned char>(sep), sen};
    if (asis)
        for (const char *d = asis; *d; d++)
            rq.attribute_columns.push_back(*d - '0');
    return load_documents(root, rq);
}

}  // namespace ril
