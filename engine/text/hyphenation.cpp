// "fihyph": Finnish words hyphenated by the pattern table. At each position
// of the word the best matching pattern decides: its letters are copied and
// its "1"s become hyphens; without one the character is copied as it is.
//
// Trying all 355 patterns at every position is the cost, so the patterns are
// bucketed by the first letter they must match, in table order within a
// bucket: the same patterns are tried in the same order as over the whole
// table, and the result is the same.
#include <array>
#include <cstring>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "text/field_vector.h"
#include "text/text_normalisation.h"

namespace ril {
namespace {

struct compiled_pattern {
    const std::string *text = nullptr;  // as in the table, digits and "." included
    std::string letters;                // the characters it must match, in order
    bool leading_one = false;           // begins with "1": never tried at the word's start
    bool has_one = false;
    bool anchored = false;              // a "." before its first letter: only at the word's start
};

struct pattern_index {
    std::vector<compiled_pattern> patterns;
    std::array<std::vector<const compiled_pattern *>, 256> bucket;
};

bool is_pattern_mark(char c)
{
    return c == '1' || c == '2' || c == '.';
}

// A "." matches only where the matching stands at the word's first
// character, so one after a letter never does: such a pattern gets no bucket.
bool compile(const std::string &text, compiled_pattern &out)
{
    out.text = &text;
    out.leading_one = !text.empty() && text[0] == '1';
    out.has_one = text.find('1') != std::string::npos;
    for (char c : text) {
        if (c == '.') {
            if (!out.letters.empty())
                return false;
            out.anchored = true;
        } else if (!is_pattern_mark(c)) {
            out.letters.push_back(c);
        }
    }
    return !out.letters.empty();
}

pattern_index make_index()
{
    pattern_index index;
    const std::vector<std::string> &table = hyphenation_patterns();
    index.patterns.resize(table.size());
    std::size_t used = 0;
    for (const std::string &text : table)
        if (compile(text, index.patterns[used]))
            used++;
    index.patterns.resize(used);
    for (const compiled_pattern &p : index.patterns)
        index.bucket[static_cast<unsigned char>(p.letters[0])].push_back(&p);
    return index;
}

const pattern_index &patterns_by_letter()
{
    static const pattern_index index = make_index();
    return index;
}

}  // namespace

bool two_over_one(const std::string &best, const std::string &candidate)
{
    std::size_t cursor = 0;
    bool marked = false;
    for (char c : best) {
        if (c == '1') {
            if (cursor < candidate.size() && candidate[cursor] == '2') {
                marked = true;
                cursor++;
            }
        } else if (!is_pattern_mark(c)) {
            cursor++;
        }
    }
    return marked;
}

namespace {

bool matches_at(const compiled_pattern &p, const char *word, std::size_t length, std::size_t at)
{
    if (p.anchored && at != 0)
        return false;
    if (p.letters.size() > length - at)
        return false;
    return std::memcmp(p.letters.data(), word + at, p.letters.size()) == 0;
}

// The first match in table order, replaced by a later one only when that is
// longer and breaks somewhere, or keeps together what the best would break.
const std::string *best_pattern(const char *word, std::size_t length, std::size_t at)
{
    const std::string *best = nullptr;
    for (const compiled_pattern *p : patterns_by_letter().bucket[static_cast<unsigned char>(word[at])]) {
        if (at == 0 && p->leading_one)
            continue;
        if (!matches_at(*p, word, length, at))
            continue;
        if (!best)
            best = p->text;
        else if (p->text->size() > best->size() && (p->has_one || two_over_one(*best, *p->text)))
            best = p->text;
    }
    return best;
}

}  // namespace

std::string hyphenate_word(const char *word)
{
    const std::size_t length = std::strlen(word);
    std::string out;
    out.reserve(length + length / 2);
    std::size_t at = 0;
    while (at < length) {
        const std::string *best = best_pattern(word, length, at);
        if (!best) {
            out.push_back(word[at++]);
            continue;
        }
        // A "1" after the last letter breaks only when the word goes on. A
        // break where the text already has a hyphen (the word's own, or one
        // that ended the previous pattern) is that same break.
        for (std::size_t k = 0; k < best->size() && at < length; k++) {
            const char c = (*best)[k];
            if (c == '1') {
                if (out.empty() || out.back() != '-')
                    out.push_back('-');
            } else if (!is_pattern_mark(c)) {
                out.push_back(word[at++]);
            }
        }
    }
    return out;
}

int hyphenate_field(root_handle root, const char *f, const char *fout)
{
    int type = TYPE_STRING;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, f, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    char *const *items = static_cast<char *const *>(data);
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    field_vector hyphenated(TYPE_STRING);
    if ((rc = hyphenated.allocate(count)) != 0)
        return rc;
    for (int k = 0; k < count; k++) {
        const std::string h = hyphenate_word(items[k] ? items[k] : "");
        if (!(hyphenated.strings()[k] = copy_text(h.data(), h.size())))
            return ERR_NO_MEMORY;
    }
    return hyphenated.insert(root, nullptr, fout);
}

}  // namespace ril
