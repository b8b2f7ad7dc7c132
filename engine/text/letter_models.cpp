// "codeprob", "textprob" and "text3dprob": transition probabilities of the
// letters of words. A null item of the word field is the empty word.
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "text/field_vector.h"
#include "text/transition_models.h"

namespace ril {
namespace {

constexpr int S = transition_symbol_count;
// A pair is numbered prev * S + next, so pair / S gives back the earlier symbol and pair % S the
// later one. With "a" as 0 and "b" as 1, "a" to "b" is pair 1 and "b" to "a" is pair 32.
constexpr int pair_count = S * S;

// Indexed by symbol number, so the order must agree with the numbers transition_symbol returns.
// These texts also become field names in the output frames.
const char *const symbol_names[S] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "ao", "ae", "oe", "num", "punct", "space"};

struct word_field {
    char *const *items = nullptr;
    int count = 0;

    // Bytes are handed out unsigned, so letters above 127 do not turn negative on their way to
    // transition_symbol.
    const unsigned char *word(int w) const
    {
        const char *text = items[w] ? items[w] : "";
        return reinterpret_cast<const unsigned char *>(text);
    }
};

// dout must be free, then the string field words is read. 0, -100, -104, -118.
int open_words(root_handle root, const char *dout, const char *words, word_field &out)
{
    if (check_name_free(root, dout) != 0)
        return ERR_ENTRY_EXISTS;
    int type = TYPE_STRING;
    int usage = USAGE_FIELD;
    void *data = nullptr;
    int rc = get_entry_data(root, words, &type, &usage, &out.count, &data);
    if (rc != 0)
        return rc;
    out.items = static_cast<char *const *>(data);
    return 0;
}

int64_t total_length(const word_field &words)
{
    int64_t total = 0;
    for (int w = 0; w < words.count; w++)
        total += static_cast<int64_t>(std::strlen(reinterpret_cast<const char *>(words.word(w))));
    return total;
}

// aout, when given, gets the average word length.
int store_word_average(root_handle root, const char *aout, const word_field &words)
{
    if (!aout)
        return 0;
    return store_average_length(root, aout, total_length(words), words.count);
}

// A symbol that never occurs as the earlier one has a row total of 0; its probabilities become 0
// instead of NaN.
float ratio(uint64_t count, uint64_t of)
{
    return of == 0 ? 0.0f : static_cast<float>(static_cast<double>(count) / static_cast<double>(of));
}

// Calls visit(prev, next) for the L + 1 transitions of a word, from
// "space" through its letters back to "space".
template <class Visit>
void for_each_transition(const unsigned char *word, Visit visit)
{
    // "ab" gives three visits: space to a, a to b, b to space. The empty word gives one, space to
    // space.
    int prev = symbol_space;
    for (; *word; word++) {
        const int next = transition_symbol(*word);
        visit(prev, next);
        prev = next;
    }
    visit(prev, symbol_space);
}

// Marks the pairs some word uses: only those become fields.
void find_used_pairs(const word_field &words, std::array<bool, pair_count> &used)
{
    // The caller passes an array without initial values, so it has to be cleared here.
    used.fill(false);
    for (int w = 0; w < words.count; w++)
        for_each_transition(words.word(w), [&](int prev, int next) { used[static_cast<std::size_t>(prev * S + next)] = true; });
}

// The probabilities of word w into its values of the used columns.
struct word_counter {
    // Must be all zero between words. Only the touched cells are reset after each word, which
    // saves clearing the whole table every time.
    std::array<uint32_t, pair_count> cell{};
    std::array<uint32_t, S> row{};
    std::vector<int> touched;

    // Every pair of the word needs a column to write into; find_used_pairs has to have run over
    // the same words first, or column[pair] would be null.
    void count(const unsigned char *word, float *const *column, int w)
    {
        row.fill(0);
        touched.clear();
        for_each_transition(word, [&](int prev, int next) {
            const int pair = prev * S + next;
            // A pair is listed only at its first count, so it is written and reset once however
            // often it recurs.
            if (cell[static_cast<std::size_t>(pair)]++ == 0)
                touched.push_back(pair);
            row[static_cast<std::size_t>(prev)]++;
        });
        // In "aab" the symbol a is left twice, once to a and once to b, so both pairs get 1 / 2.
        // Pairs that the word lacks are not written here.
        for (int pair : touched) {
            uint32_t &c = cell[static_cast<std::size_t>(pair)];
            column[pair][w] = ratio(c, row[static_cast<std::size_t>(pair / S)]);
            c = 0;
        }
    }
};

// count float fields of length values each, all made before any is entered.
int allocate_float_fields(std::vector<field_vector> &fields, int count, int32_t length)
{
    fields.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; i++) {
        fields.emplace_back(TYPE_FLOAT);
        int rc = fields.back().allocate(length);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace

// A number out of range gives the empty text, not null.
const char *transition_symbol_name(int symbol)
{
    return symbol >= 0 && symbol < S ? symbol_names[symbol] : "";
}

int store_average_length(root_handle root, const char *aout, int64_t total, int64_t n)
{
    field_vector average(TYPE_INT);
    int rc = average.allocate(1);
    if (rc != 0)
        return rc;
    // Rounds to the nearest whole number by adding half the divisor: a total of 7 over 2 words
    // gives (7 + 1) / 2 = 4. No words give 0.
    average.ints()[0] = n == 0 ? 0 : static_cast<int32_t>((total + n / 2) / n);
    if ((rc = create_parent_frames(root, aout, USAGE_DATA)) != 0)
        return rc;
    return average.insert(root, nullptr, aout);
}

// A dense 32 x 32 table per word would not fit a large field: the first
// pass finds the pairs in use, the second fills only their columns.
int word_transition_probabilities(root_handle root, const char *dout, const char *words_path, const char *aout)
{
    word_field words;
    int rc = open_words(root, dout, words_path, words);
    if (rc != 0)
        return rc;

    std::array<bool, pair_count> used;
    find_used_pairs(words, used);
    std::vector<field_vector> columns;
    std::array<float *, pair_count> column{};
    // Room for every pair is reserved up front, so the vectors are not moved while column holds
    // pointers obtained from them.
    columns.reserve(pair_count);
    for (int pair = 0; pair < pair_count; pair++) {
        if (!used[static_cast<std::size_t>(pair)])
            continue;
        columns.emplace_back(TYPE_FLOAT);
        if ((rc = columns.back().allocate(words.count)) != 0)
            return rc;
        column[static_cast<std::size_t>(pair)] = columns.back().floats();
    }

    word_counter counter;
    for (int w = 0; w < words.count; w++)
        counter.count(words.word(w), column.data(), w);

    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    // The columns were made in rising pair order with unused pairs skipped. This loop must skip
    // the same ones, or values would be entered under another pair's name.
    std::size_t next_column = 0;
    char name[16];
    for (int pair = 0; pair < pair_count; pair++) {
        if (!used[static_cast<std::size_t>(pair)])
            continue;
        // The earlier symbol comes first, as in "a_b". The longest name, such as "punct_space",
        // has 11 characters and fits.
        std::snprintf(name, sizeof name, "%s_%s", symbol_names[pair / S], symbol_names[pair % S]);
        if ((rc = columns[next_column++].insert(root, dout, name)) != 0)
            return rc;
    }
    return store_word_average(root, aout, words);
}

int text_transition_probabilities(root_handle root, const char *dout, const char *words_path, const char *aout)
{
    word_field words;
    int rc = open_words(root, dout, words_path, words);
    if (rc != 0)
        return rc;

    std::vector<field_vector> rows;
    if ((rc = allocate_float_fields(rows, S, S)) != 0)
        return rc;

    // Counts are pooled over all words before dividing, so long words weigh more than short ones;
    // this is not the mean of the per-word probabilities.
    std::array<uint64_t, pair_count> cell{};
    std::array<uint64_t, S> row{};
    for (int w = 0; w < words.count; w++) {
        for_each_transition(words.word(w), [&](int prev, int next) {
            cell[static_cast<std::size_t>(prev * S + next)]++;
            row[static_cast<std::size_t>(prev)]++;
        });
    }
    // Field i holds the transitions out of symbol i, record k those into symbol k. The values of a
    // field add up to 1, apart from rounding, or are all 0 when symbol i is never left.
    for (int i = 0; i < S; i++)
        for (int k = 0; k < S; k++)
            rows[static_cast<std::size_t>(i)].floats()[k] =
                ratio(cell[static_cast<std::size_t>(i * S + k)], row[static_cast<std::size_t>(i)]);

    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    for (int i = 0; i < S; i++)
        if ((rc = rows[static_cast<std::size_t>(i)].insert(root, dout, symbol_names[i])) != 0)
            return rc;
    return store_word_average(root, aout, words);
}

int text_3d_probabilities(root_handle root, const char *dout, const char *words_path, const char *aout)
{
    word_field words;
    int rc = open_words(root, dout, words_path, words);
    if (rc != 0)
        return rc;

    std::vector<field_vector> slices;
    if ((rc = allocate_float_fields(slices, pair_count, S)) != 0)
        return rc;

    // Cell (prev, cur, next) at (prev * 32 + cur) * 32 + next. An empty word
    // has no current letter and adds nothing.
    std::vector<uint64_t> cell(static_cast<std::size_t>(pair_count) * S, 0);
    // Totals are kept per earlier symbol alone, not per pair of earlier and current symbol.
    std::array<uint64_t, S> row{};
    for (int w = 0; w < words.count; w++) {
        const unsigned char *word = words.word(w);
        if (!*word)
            continue;
        int prev = symbol_space;
        int cur = transition_symbol(word[0]);
        // A word of L letters gives L triples: "ab" counts (space, a, b) and (a, b, space). The
        // loop ends only after counting the triple that closes with the space.
        for (std::size_t i = 1;; i++) {
            const int next = word[i] ? transition_symbol(word[i]) : symbol_space;
            cell[static_cast<std::size_t>((prev * S + cur) * S + next)]++;
            row[static_cast<std::size_t>(prev)]++;
            if (!word[i])
                break;
            prev = cur;
            cur = next;
        }
    }
    for (int ij = 0; ij < pair_count; ij++) {
        // The divisor covers all triples that start with prev, so a value is the share of (cur,
        // next) together after prev. The 32 slices of one prev add up to 1 as a whole; a single
        // slice generally does not.
        const uint64_t of = row[static_cast<std::size_t>(ij / S)];
        float *out = slices[static_cast<std::size_t>(ij)].floats();
        for (int k = 0; k < S; k++)
            out[k] = ratio(cell[static_cast<std::size_t>(ij * S + k)], of);
    }

    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    char name[16];
    for (int ij = 0; ij < pair_count; ij++) {
        // Two digits for each symbol keep the names distinct and of equal length: prev 0 with cur
        // 2 gives "f0002".
        std::snprintf(name, sizeof name, "f%.2d%.2d", ij / S, ij % S);
        if ((rc = slices[static_cast<std::size_t>(ij)].insert(root, dout, name)) != 0)
            return rc;
    }
    // Empty words still count in this average, with length 0, although they added no triples
    // above.
    return store_word_average(root, aout, words);
}

}  // namespace ril
