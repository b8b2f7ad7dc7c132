// "cldoc2www": the page of a chosen set of sentences. Every input is checked
// before the file is opened; the page is built in one buffer and written
// with "\n" line ends, Latin-1 bytes as they are.
//
// Texts that come from the name space (words, gaps, key names and values,
// query words) are document text from outside: they are escaped, so a word
// never turns into markup. The title is the user's own text from the
// command line and is written as given, markup and entities included.
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/datafiles/text_file_writer.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/file_status.h"
#include "text/result_pages.h"

namespace ril {
namespace {

// The checked inputs of one page.
struct page_inputs {
    int words = 0;  // W
    const char *const *word = nullptr;
    const char *const *punct = nullptr;
    int sentences = 0;  // S
    data_frame coding;
    data_frame keys;
    const int32_t *entry = nullptr;  // W values, each at least 1
    int64_t vocabulary = 0;          // V
    const int32_t *begin = nullptr;  // S values in 0..W
    const int32_t *chosen = nullptr;
    int chosen_count = 0;  // M
    bool query = false;
    const char *const *query_word = nullptr;
    const char *const *query_punct = nullptr;  // null: the query has no "punct" field of strings
    const int32_t *query_entry = nullptr;
    int query_count = 0;
};

const name_entry *member_named(const data_frame &frame, const char *name)
{
    for (const name_entry *field : frame.fields)
        if (std::strcmp(field->name, name) == 0)
            return field;
    return nullptr;
}

// The string field called name of frame. -201 when missing, -209 when not
// a string field.
int string_member(const data_frame &frame, const char *name, const char *const **out)
{
    const name_entry *field = member_named(frame, name);
    if (!field)
        return ERR_BAD_SAVE_FRAME;
    if (field->type != TYPE_STRING)
        return ERR_DATA_TYPES;
    *out = static_cast<const char *const *>(field->data);
    return 0;
}

// An integer vector of the usage (0: any) and exactly count values.
int int_vector(root_handle root, const char *path, int usage, int count, const int32_t **out)
{
    int type = TYPE_INT;
    int found = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, &found, &data);
    if (rc != 0)
        return rc;
    if (found != count)
        return ERR_LENGTH_MISMATCH;
    *out = static_cast<const int32_t *>(data);
    return 0;
}

// Every value in low..high, else -212.
int check_values(const int32_t *values, int count, int64_t low, int64_t high)
{
    for (int k = 0; k < count; k++)
        if (values[k] < low || values[k] > high)
            return ERR_BAD_FIELD_VALUE;
    return 0;
}

int check_words(root_handle root, const result_page_request &r, page_inputs &in)
{
    data_frame table;
    int rc = open_data_frame(root, r.words, frame_has_fields | frame_covers, table);
    if (rc != 0)
        return rc;
    in.words = table.records;
    if ((rc = string_member(table, "word", &in.word)) != 0)
        return rc;
    return string_member(table, "punct", &in.punct);
}

// Each key field needs a namesake of its type in the word table.
int check_keys(root_handle root, const result_page_request &r, page_inputs &in)
{
    data_frame table;
    int rc = open_data_frame(root, r.words, frame_covers, table);
    if (rc == 0)
        rc = open_data_frame(root, r.keys, frame_covers, in.keys);
    if (rc != 0)
        return rc;
    if (in.keys.count() == 0 || in.keys.records != in.sentences)
        return ERR_LENGTH_MISMATCH;
    for (const name_entry *key : in.keys.fields) {
        const name_entry *namesake = member_named(table, key->name);
        if (!namesake || namesake->type != key->type)
            return ERR_BAD_SAVE_FRAME;
        if (!is_int_float_or_string(key->type))
            return ERR_DATA_TYPES;
    }
    return 0;
}

int check_entries(root_handle root, const result_page_request &r, page_inputs &in)
{
    int rc = int_vector(root, r.entries, USAGE_FIELD, in.words, &in.entry);
    if (rc != 0)
        return rc;
    int64_t largest = in.coding.count();
    for (int w = 0; w < in.words; w++)
        largest = std::max<int64_t>(largest, in.entry[w]);
    in.vocabulary = largest;
    return check_values(in.entry, in.words, 1, INT32_MAX);
}

int check_query(root_handle root, const result_page_request &r, page_inputs &in)
{
    if (!r.query_entries)
        return ERR_BAD_PARAMETERS;
    int type = TYPE_INT;
    int usage = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, r.query_entries, &type, &usage, &in.query_count, &data);
    if (rc != 0)
        return rc;
    in.query_entry = static_cast<const int32_t *>(data);
    data_frame query;
    if ((rc = open_data_frame(root, r.query, frame_has_fields | frame_covers, query)) != 0)
        return rc;
    if (query.records != in.query_count)
        return ERR_LENGTH_MISMATCH;
    if ((rc = string_member(query, "word", &in.query_word)) != 0)
        return rc;
    if (const name_entry *punct = member_named(query, "punct"); punct && punct->type == TYPE_STRING)
        in.query_punct = static_cast<const char *const *>(punct->data);
    in.query = true;
    // An entry above V would count past the vocabulary.
    return check_values(in.query_entry, in.query_count, 1, in.vocabulary);
}

int check_inputs(root_handle root, const result_page_request &r, page_inputs &in)
{
    int rc = check_words(root, r, in);
    if (rc == 0)
        rc = open_data_frame(root, r.coding, frame_has_fields | frame_covers, in.coding);
    if (rc != 0)
        return rc;
    in.sentences = in.coding.records;
    if ((rc = check_keys(root, r, in)) != 0 || (rc = check_entries(root, r, in)) != 0)
        return rc;
    if ((rc = int_vector(root, r.begins, 0, in.sentences, &in.begin)) != 0 ||
        (rc = check_values(in.begin, in.sentences, 0, in.words)) != 0)
        return rc;
    if (r.query && (rc = check_query(root, r, in)) != 0)
        return rc;
    int type = TYPE_INT;
    int usage = USAGE_CLASS;
    void *data = nullptr;
    if ((rc = get_entry_data(root, r.chosen, &type, &usage, &in.chosen_count, &data)) != 0)
        return rc;
    in.chosen = static_cast<const int32_t *>(data);
    if ((rc = check_values(in.chosen, in.chosen_count, 0, int64_t{in.sentences} - 1)) != 0)
        return rc;
    if (!in.query)
        for (const name_entry *field : in.coding.fields)
            if (field->type != TYPE_INT && field->type != TYPE_FLOAT)
                return ERR_DATA_TYPES;
    return 0;
}

// ---- Scores ----------------------------------------------------------------------

// Q of each vocabulary entry: only the entries of sd fields (neuron mode) or
// of the query can be above 0, so only those are held.
class entry_scores {
public:
    explicit entry_scores(const page_inputs &in) : query_mode_(in.query)
    {
        if (in.query) {
            query_.assign(in.query_entry, in.query_entry + in.query_count);
            std::sort(query_.begin(), query_.end());
            return;
        }
        // Each chosen sentence counts once, however often it is listed.
        std::vector<char> marked(static_cast<size_t>(in.sentences), 0);
        std::vector<int> chosen;
        for (int m = 0; m < in.chosen_count; m++) {
            char &seen = marked[static_cast<size_t>(in.chosen[m])];
            if (!seen)
                chosen.push_back(in.chosen[m]);
            seen = 1;
        }
        counts_.assign(static_cast<size_t>(in.coding.count()), 0);
        for (size_t j = 0; j < counts_.size(); j++)
            for (int s : chosen)
                counts_[j] += item_double(in.coding.fields[j], s) > 0.0;
    }

    // The score of a word with vocabulary entry e (counted from 1).
    int of(int32_t e) const
    {
        if (query_mode_)
            return std::binary_search(query_.begin(), query_.end(), e) ? 1 : 0;
        const size_t j = static_cast<size_t>(e) - 1;
        return j < counts_.size() ? counts_[j] : 0;
    }

private:
    bool query_mode_;
    std::vector<int> counts_;
    std::vector<int32_t> query_;
};

struct mark {
    const char *open;
    const char *close;
};

// Below N, from N, from O, from P.
constexpr mark grey_marks[4] = {
    {"<FONT COLOR=\"#A0A0A0\">", "</FONT>"}, {"", ""}, {"<I>", "</I>"}, {"<B>", "</B>"}};
constexpr mark colour_marks[4] = {{"", ""},
                                  {"<FONT COLOR=\"#0000A0\">", "</FONT>"},
                                  {"<FONT COLOR=\"#00A000\">", "</FONT>"},
                                  {"<FONT COLOR=\"#A00000\">", "</FONT>"}};

const mark &mark_for(int q, const mark_limits &limits, bool colour)
{
    const int level = q < limits.n ? 0 : q < limits.o ? 1 : q < limits.p ? 2 : 3;
    return colour ? colour_marks[level] : grey_marks[level];
}

// ---- The page --------------------------------------------------------------------

void append_head(std::string &out, const result_page_request &r, const page_inputs &in)
{
    // The query's words with the gaps between them: its "punct", as a
    // word table has it, else one blank.
    std::string query;
    for (int k = 0; k < in.query_count && in.query; k++) {
        if (k > 0) {
            const char *gap = in.query_punct && in.query_punct[k - 1] ? in.query_punct[k - 1] : " ";
            append_html_escaped(query, gap);
        }
        append_html_escaped(query, in.query_word[k]);
    }
    out += "<HTML>\n<HEAD>\n<TITLE>";
    std::string heading;
    if (in.query && r.title)
        heading = std::string(r.title) + ": " + query;
    else if (in.query)
        heading = "Results for query: " + query;
    else if (r.title)
        heading = r.title;
    else
        heading = "Results for chosen neuron";
    out += heading;
    out += "</TITLE>\n</HEAD>\n<BODY>\n<H2>";
    out += heading;
    out += "</H2>\n";
}

void append_keys(std::string &out, const page_inputs &in, int s)
{
    out += "(";
    for (int k = 0; k < in.keys.count(); k++) {
        const name_entry *key = in.keys.fields[static_cast<size_t>(k)];
        if (k > 0)
            out += ", ";
        append_html_escaped(out, key->name);
        out += "=";
        if (key->type == TYPE_INT)
            append_long(out, static_cast<const int32_t *>(key->data)[s]);
        else if (key->type == TYPE_FLOAT)
            append_shortest_float(out, static_cast<const float *>(key->data)[s]);
        else
            append_html_escaped(out, static_cast<const char *const *>(key->data)[s]);
    }
    out += "):\n";
}

void append_sentence(std::string &out, const page_inputs &in, const entry_scores &scores,
                     const mark_limits &limits, bool colour, int s)
{
    append_keys(out, in, s);
    const int first = in.begin[s];
    const int end = s + 1 < in.sentences ? in.begin[s + 1] : in.words;
    for (int w = first; w < end; w++) {
        const mark &m = mark_for(scores.of(in.entry[w]), limits, colour);
        out += m.open;
        append_html_escaped(out, in.word[w]);
        out += m.close;
        append_html_escaped(out, in.punct[w]);
    }
    out += "<BR>\n";
}

// Removes the file unless the page was written whole; only a regular
// file: a page sent to a device must not take the device with it.
class partial_file {
public:
    explicit partial_file(const char *path) : path_(path) {}
    ~partial_file()
    {
        if (path_ && is_readable_file(path_))
            std::remove(path_);
    }
    partial_file(const partial_file &) = delete;
    partial_file &operator=(const partial_file &) = delete;
    void keep() { path_ = nullptr; }

private:
    const char *path_;
};

}  // namespace

void append_html_escaped(std::string &out, const char *text)
{
    if (!text)
        return;
    for (const char *c = text; *c; c++) {
        switch (*c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += *c;
        }
    }
}

mark_limits mark_limits_for(int m)
{
    if (m >= 4)
        return {m / 4, m / 2, 3 * m / 4};
    if (m == 3)
        return {1, 2, 3};
    if (m == 2)
        return {1, 1, 2};
    return {1, 1, 1};
}

int write_result_page(root_handle root, const result_page_request &request)
{
    page_inputs in;
    int rc = check_inputs(root, request, in);
    if (rc != 0)
        return rc;

    text_file_writer page;
    if (!page.open(request.file))
        return ERR_FILE_OPEN;
    partial_file unfinished(request.file);
    const entry_scores scores(in);
    const mark_limits limits = mark_limits_for(in.chosen_count);
    append_head(page.text(), request, in);
    for (int m = 0; m < in.chosen_count; m++) {
        append_sentence(page.text(), in, scores, limits, request.colour, in.chosen[m]);
        page.spill();
    }
    page.text() += "</BODY>\n</HTML>\n";
    if (!page.close())
        return ERR_FILE_OPEN;
    unfinished.keep();
    return 0;
}

}  // namespace ril
