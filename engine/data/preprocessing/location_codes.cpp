// loccode and lcode2bin: neuron numbers of a tree-structured map turned into
// location codes (one set bit of four per level), and location codes turned
// into fields of single bits.
#include <stdint.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "data/data_words.h"
#include "data/frames/numeric_text.h"
#include "data/preprocessing/preprocessing.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Levels packed into one int field (four bits each).
constexpr int levels_per_word = 6;
// Bits lcode2bin reads from one word.
constexpr int bits_per_word = 24;
// A bit counts as set above this.
constexpr float set_bit = 0.9999f;

// The code of digit c after the previous digit b: which of the level's four
// bits is set.
constexpr int code_table[4][4] = {{2, 1, 3, 0}, {1, 2, 0, 3}, {3, 0, 2, 1}, {0, 3, 1, 2}};

// Base-4 digit n of v - 1, taken from the 64-bit value so that high levels
// read the sign extension (0, or 3 below zero) instead of shifting too far.
int digit(int32_t v, int n)
{
    int64_t shift = 2 * static_cast<int64_t>(n);
    if (shift > 62)
        shift = 62;
    return static_cast<int>(((static_cast<int64_t>(v) - 1) >> shift) & 3);
}

// "%s_%ld" of a prefix and a word number.
std::string word_name(const char *prefix, long w)
{
    return c_format("%s_%ld", prefix, w);
}

int insert_at_path(root_handle root, const std::string &path, int type, int count, void *data)
{
    int code = create_parent_frames(root, path.c_str(), USAGE_DATA);
    if (code < 0)
        return code;
    return insert_field(root, nullptr, path.c_str(), type, USAGE_FIELD, count, data);
}

// Location codes of the neuron numbers in the int field f for a map of
// `levels` levels: levels / 6 + 1 int fields "prefix_w", one bit per level.
int location_code_fields(root_handle root, const char *f, const char *prefix, int levels)
{
    int type = TYPE_INT;
    int usage = USAGE_FIELD;
    int n = 0;
    void *data = nullptr;
    int code = get_entry_data(root, f, &type, &usage, &n, &data);
    if (code != 0)
        return code;
    const int32_t *neurons = static_cast<const int32_t *>(data);

    int words = levels / levels_per_word + 1;
    // A typed level count sizes the fields (and the time spent filling them).
    if (!request_fits(words, field_entry_bytes + sizeof(int32_t *) + 4.0 * n))
        return ERR_NO_MEMORY;
    std::vector<int32_t *> out;
    try {
        out.assign(static_cast<size_t>(words), nullptr);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int w = 0; w < words; w++) {
        void *vector = nullptr;
        code = alloc_typed_vector(TYPE_INT, n, &vector);
        if (code != 0)
            return code;
        out[static_cast<size_t>(w)] = static_cast<int32_t *>(vector);
    }
    for (int i = 0; i < n; i++) {
        int previous = 3;
        for (int level = levels - 1; level >= 0; level--) {
            int c = digit(neurons[i], level);
            int bit = 4 * (level % levels_per_word) + code_table[previous][c];
            out[static_cast<size_t>(level / levels_per_word)][i] |= static_cast<int32_t>(1u << bit);
            previous = c;
        }
    }
    for (int w = 0; w < words; w++) {
        code = insert_at_path(root, word_name(prefix, w), TYPE_INT, n, out[static_cast<size_t>(w)]);
        if (code < 0)
            return code;
    }
    return 0;
}

// The zero bits next to a set bit in each ring of `groups` consecutive bit
// vectors become weight; bits are visited in order and changed in place.
void weight_neighbours(const std::vector<float *> &bits, int n, int groups, float weight)
{
    int total = static_cast<int>(bits.size());
    for (int first = 0; first + groups <= total; first += groups) {
        for (int k = 0; k < n; k++) {
            for (int b = 0; b < groups; b++) {
                float &value = bits[static_cast<size_t>(first + b)][k];
                if (value != 0.0f)
                    continue;
                float before = bits[static_cast<size_t>(first + (b + groups - 1) % groups)][k];
                float after = bits[static_cast<size_t>(first + (b + 1) % groups)][k];
                if (before > set_bit || after > set_bit)
                    value = weight;
            }
        }
    }
}

// The first `bits` bits of the int fields "prefix_0", "prefix_1", ... as float
// fields "dout.tail_k" (tail: prefix after its last "."); with weight not 0
// the zero bits next to a set bit in rings of `groups` bits become weight.
// -3 for a weight without groups; -203 when the word fields differ in length.
int location_code_bits(root_handle root, const char *prefix, const char *dout, int bits, int groups,
                       float weight)
{
    if (weight != 0.0f && groups < 1)
        return ERR_BAD_PARAMETERS;
    // The word fields are looked up first: they bound the bits that can be
    // asked for, before anything is sized by the typed count.
    int words = bits / bits_per_word + 1;
    std::vector<const int32_t *> word;
    int n = 0;
    for (int w = 0; w < words; w++) {
        int type = TYPE_INT;
        int usage = USAGE_FIELD;
        int count = 0;
        void *data = nullptr;
        int code = get_entry_data(root, word_name(prefix, w).c_str(), &type, &usage, &count, &data);
        if (code != 0)
            return code;
        if (w > 0 && count != n)
            return ERR_LENGTH_MISMATCH;  // a shorter word would be read past its end
        n = count;
        word.push_back(static_cast<const int32_t *>(data));
    }
    std::vector<float *> out;
    try {
        out.assign(static_cast<size_t>(bits), nullptr);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }

    for (int b = 0; b < bits; b++) {
        void *data = nullptr;
        int code = alloc_typed_vector(TYPE_FLOAT, n, &data);
        if (code != 0)
            return code;
        float *vector = static_cast<float *>(data);
        const int32_t *source = word[static_cast<size_t>(b / bits_per_word)];
        uint32_t mask = 1u << (b % bits_per_word);
        for (int k = 0; k < n; k++)
            vector[k] = (static_cast<uint32_t>(source[k]) & mask) ? 1.0f : 0.0f;
        out[static_cast<size_t>(b)] = vector;
    }
    if (weight != 0.0f)
        weight_neighbours(out, n, groups, weight);

    const char *dot = strrchr(prefix, '.');
    const char *tail = dot ? dot + 1 : prefix;
    for (int b = 0; b < bits; b++) {
        std::string path = c_format("%s.%s_%ld", dout, tail, static_cast<long>(b));
        int code = insert_at_path(root, path, TYPE_FLOAT, n, out[static_cast<size_t>(b)]);
        if (code < 0)
            return code;
    }
    return 0;
}

}  // namespace

int cmd_loccode(const module_call &call, const command_args &a)
{
    return location_code_fields(call.root, a.text("-f"), a.text("-fout"), a.integer("-l"));
}

int cmd_lcode2bin(const module_call &call, const command_args &a)
{
    return location_code_bits(call.root, a.text("-f"), a.text("-dout"), a.integer("-bits"),
                              a.integer("-grps"), a.real("-wght"));
}

}  // namespace ril
