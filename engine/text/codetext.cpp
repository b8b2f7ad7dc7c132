// "codetext": words into letter-position code frames. Columns are allocated
// when first written, so memory follows the columns a frame keeps, not the
// 240 (or P x 30) it could have.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "text/letter_coding.h"
#include "text/text_chars.h"

namespace ril {
namespace {

constexpr int symbols = letter_symbol_count;

int letter_symbol_at(const char *word, std::size_t i)
{
    return letter_symbol(static_cast<unsigned char>(word[i]));
}

// Sets column j of word w to value. 0, -2.
int put(code_columns &c, std::size_t j, int w, double value)
{
    int rc = 0;
    if (float *v = c.touch(j, &rc))
        v[w] = static_cast<float>(value);
    return rc;
}

// Column j of word w takes value only while it still holds 0 for the word.
int put_if_zero(code_columns &c, std::size_t j, int w, double value)
{
    int rc = 0;
    if (float *v = c.touch(j, &rc))
        if (v[w] == 0.0f)
            v[w] = static_cast<float>(value);
    return rc;
}

// Three overlapping parts (start, middle, end) of length S; a symbol present
// in a part sets its column to the part's weight.
int code_split(const char *word, std::size_t L, code_columns &c, int w)
{
    static const double weight[3] = {1.0, 0.7, 0.3};
    const std::size_t S = L <= 1 ? 1 : (L - 2) / 3 + 2;
    std::size_t previous = 0;
    for (std::size_t k = 0; k < 3; k++) {
        const std::size_t start = L == 0 ? 0 : k * (L - 1) / 3;
        const bool counts = start + S <= L && (k == 0 || start != previous);
        previous = start;
        if (!counts)
            continue;
        for (std::size_t i = start; i < start + S; i++) {
            int rc = put(c, k * symbols + static_cast<std::size_t>(letter_symbol_at(word, i)), w, weight[k]);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// Each letter takes the next free occurrence slot of its symbol.
int code_slots_of(const char *word, std::size_t L, code_columns &c, int w)
{
    const std::size_t Lmax = c.mode == code_mode_slots ? 10 : L;
    const std::size_t last = std::min(L, Lmax);
    if (last == 0)
        return 0;
    const double r = c.mode == code_mode_rlen ? 1.0 : 1.0 / static_cast<double>(Lmax);
    int used[symbols] = {};
    for (std::size_t p = 1; p <= last; p++) {
        const int s = letter_symbol_at(word, p - 1);
        const int slot = used[s]++;
        if (slot >= code_slots)
            continue;  // a ninth occurrence is dropped
        int rc = put(c, static_cast<std::size_t>(slot) * symbols + static_cast<std::size_t>(s), w,
                     static_cast<double>(Lmax + 1 - p) * r);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// The letter at position i, and in modes 4 and 5 its neighbours too. The
// factor r comes from the position j visited, not from i.
int code_positions(const char *word, std::size_t L, code_columns &c, int w)
{
    const long long P = c.positions;
    const long long last = std::min(static_cast<long long>(L), P);
    const double Pd = static_cast<double>(P);
    for (long long i = 0; i < last; i++) {
        const std::size_t s = static_cast<std::size_t>(letter_symbol_at(word, static_cast<std::size_t>(i)));
        if (c.mode == code_mode_excod) {
            int rc = put(c, static_cast<std::size_t>(i) * symbols + s, w, 1.0 - static_cast<double>(i) / Pd);
            if (rc != 0)
                return rc;
            continue;
        }
        for (long long j = i - 1; j <= i + 1; j++) {
            if (j < 0 || j >= P)
                continue;
            double r;
            double at;
            double beside;
            if (c.mode == code_mode_lencod) {
                r = L == 1 ? 0.0 : static_cast<double>(j) / static_cast<double>(L - 1);
                at = 1.0 - 0.5 * r;
                beside = 0.3 - 0.15 * r;
            } else {
                r = static_cast<double>(j) / Pd;
                at = 1.0 - r;
                beside = 0.3 * (1.0 - r);
            }
            const std::size_t column = static_cast<std::size_t>(j) * symbols + s;
            int rc = j == i ? put(c, column, w, at) : put_if_zero(c, column, w, beside);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

// The selection frame: flags of the columns its field names choose, and
// the largest position named. 0, -104, -118, -203, -209, -211.
int read_selection(root_handle root, const char *din, std::vector<uint8_t> &selected, long long *largest)
{
    data_frame frame;
    int rc = open_data_frame(root, din, 0, frame);
    if (rc != 0)
        return rc;
    if (frame.count() == 0)
        return ERR_LENGTH_MISMATCH;
    selected.assign(static_cast<std::size_t>(max_selected_position) * symbols, 0);
    *largest = 0;
    for (int k = 0; k < frame.count(); k++) {
        if (frame.fields[k]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        int position = 0;
        int symbol = 0;
        if (!read_code_column_name(frame.fields[k]->name, &position, &symbol))
            return ERR_BAD_FIELD_NAME;
        selected[static_cast<std::size_t>(position - 1) * symbols + static_cast<std::size_t>(symbol)] = 1;
        *largest = std::max(*largest, static_cast<long long>(position));
    }
    return 0;
}

bool all_digits(const char *text)
{
    if (!*text)
        return false;
    for (; *text; text++)
        if (!is_ascii_digit(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

std::size_t longest_word(char *const *words, int n)
{
    std::size_t longest = 0;
    for (int w = 0; w < n; w++)
        if (words[w])
            longest = std::max(longest, std::strlen(words[w]));
    return longest;
}

// The position codings take their positions from the longest word when
// -len is not given: one stray token far longer than the rest (a pasted
// line, a long number) multiplies the columns. Warns when the longest word
// is more than 4 times as long as every word but the longest hundredth.
void warn_far_longer_word(char *const *words, int n, std::size_t longest)
{
    if (n < 2)
        return;
    std::vector<std::size_t> lengths;
    lengths.reserve(static_cast<std::size_t>(n));
    int longest_record = -1;
    for (int w = 0; w < n; w++) {
        lengths.push_back(words[w] ? std::strlen(words[w]) : 0);
        if (lengths.back() == longest && longest_record < 0)
            longest_record = w;
    }
    const std::size_t left_out = std::max<std::size_t>(1, lengths.size() / 100);
    const auto rest = lengths.end() - 1 - static_cast<std::ptrdiff_t>(left_out);
    std::nth_element(lengths.begin(), rest, lengths.end());
    if (longest <= 4 * std::max<std::size_t>(*rest, 1))
        return;
    const std::string text = "Warning: codetext codes " + std::to_string(longest) +
                             " positions, the length of the longest word (record " +
                             std::to_string(longest_record) + "), though " +
                             (left_out == 1 ? std::string("the other words")
                                            : "all but the longest " + std::to_string(left_out) + " words") +
                             " have at most " + std::to_string(*rest) + ": -len caps the positions";
    msg_print(text.c_str());
}

}  // namespace

float *code_columns::touch(std::size_t j, int *rc)
{
    if (wanted && (j >= wanted->size() || !(*wanted)[j]))
        return nullptr;
    field_vector &v = column[j];
    if (!v.allocated()) {
        int code = v.allocate(words);
        if (code != 0) {
            *rc = code;
            return nullptr;
        }
    }
    return v.floats();
}

int code_word(const char *word, code_columns &columns, int w)
{
    if (!word)
        word = "";  // a null item of a string field is the empty word
    const std::size_t L = std::strlen(word);
    switch (columns.mode) {
    case code_mode_split:
        return code_split(word, L, columns, w);
    case code_mode_slots:
    case code_mode_prob:
    case code_mode_rlen:
        return code_slots_of(word, L, columns, w);
    default:
        return code_positions(word, L, columns, w);
    }
}

void code_column_name(long long j, char *out, std::size_t size)
{
    const long long position = j / symbols + 1;
    const int symbol = static_cast<int>(j % symbols);
    std::snprintf(out, size, "%s%lld", symbol_name(symbol), position);
}

bool read_code_column_name(const char *name, int *position, int *symbol)
{
    const std::size_t length = std::strlen(name);
    if (length < 2 || length > 5 || !is_ascii_lower(static_cast<unsigned char>(name[0])) ||
        !is_ascii_digit(static_cast<unsigned char>(name[length - 1])))
        return false;
    const char *digits = nullptr;
    if (std::strncmp(name, "num", 3) == 0 && all_digits(name + 3)) {
        *symbol = symbol_other;
        digits = name + 3;
    } else if (std::strncmp(name, "ao", 2) == 0 && all_digits(name + 2)) {
        *symbol = symbol_a_ring;
        digits = name + 2;
    } else if (std::strncmp(name, "ae", 2) == 0 && all_digits(name + 2)) {
        *symbol = symbol_a_diaeresis;
        digits = name + 2;
    } else if (std::strncmp(name, "oe", 2) == 0 && all_digits(name + 2)) {
        *symbol = symbol_o_diaeresis;
        digits = name + 2;
    } else if (all_digits(name + 1)) {
        *symbol = name[0] - 'a';
        digits = name + 1;
    } else {
        return false;
    }
    int p = 0;
    for (; *digits; digits++)
        p = p * 10 + (*digits - '0');  // at most four digits
    if (p < 1 || p > max_selected_position)
        return false;
    *position = p;
    return true;
}

int code_text(root_handle root, const char *dout, const char *din, const char *words_path, int mode, int len)
{
    int type = TYPE_STRING;
    int usage = USAGE_FIELD;
    int n = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, words_path, &type, &usage, &n, &data);
    if (rc != 0)
        return rc;
    char *const *words = static_cast<char *const *>(data);
    const bool selecting = din && mode != code_mode_split;

    std::vector<uint8_t> selected;
    long long P = 0;
    const std::size_t longest = longest_word(words, n);
    if (selecting) {
        rc = read_selection(root, din, selected, &P);
        if (rc != 0)
            return rc;
    } else {
        P = len > 0 ? len : static_cast<long long>(longest);
        if (len <= 0 && mode >= code_mode_lencod)
            warn_far_longer_word(words, n, longest);
    }

    // Columns the frame can have, and the part of them a word can reach:
    // in the modes 4-6 no word reaches beyond its length plus a neighbour.
    long long column_count = mode == code_mode_split ? 3 * symbols
                             : mode <= code_mode_rlen ? code_slots * symbols
                                                      : P * symbols;
    long long reachable = column_count;
    if (mode >= code_mode_lencod && !selecting)
        reachable = std::min(P, static_cast<long long>(longest) + 1) * symbols;

    code_columns columns;
    columns.mode = mode;
    columns.words = n;
    columns.positions = P;
    columns.wanted = selecting ? &selected : nullptr;
    columns.column.reserve(static_cast<std::size_t>(reachable));
    for (long long j = 0; j < reachable; j++)
        columns.column.emplace_back(TYPE_FLOAT);

    if (mode == code_mode_split) {
        for (auto &v : columns.column)
            if ((rc = v.allocate(n)) != 0)
                return rc;
    }
    for (int w = 0; w < n; w++)
        if ((rc = code_word(words[w], columns, w)) != 0)
            return rc;

    rc = create_data_frame(root, dout);
    if (rc != 0)
        return rc;
    char name[32];
    for (long long j = 0; j < reachable; j++) {
        field_vector &v = columns.column[static_cast<std::size_t>(j)];
        if (selecting && !selected[static_cast<std::size_t>(j)])
            continue;
        if (!v.allocated()) {
            if (!selecting)
                continue;  // no word touched it
            if ((rc = v.allocate(n)) != 0)
                return rc;
        }
        code_column_name(j, name, sizeof name);
        if ((rc = v.insert(root, dout, name)) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
