// "prob2str", "3d2str" and "pd2cld": typical sequences of transition models.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/c_locale.h"
#include "text/field_vector.h"
#include "text/model_generation.h"
#include "text/text_chars.h"
#include "text/transition_models.h"

namespace ril {
namespace {

// Walks transition tables greedily to produce typical sequences: strings from a first-order or
// second-order letter model, integer codes from a model of K codes. Each entry function checks the
// fields, copies them into a table of its own, fixes the number of sequences from the start values
// and then runs one walk per sequence. The walks of one call share that table and lower its cells
// as they go, so each result depends on the walks before it. Working on a copy keeps this damping
// out of the stored model.
constexpr int S = transition_symbol_count;

// A square table of n x n values, row i holding field i of the model.
struct square_table {
    int n = 0;
    std::vector<float> cell;

    // Both factors are widened before the product, which could pass the range of int for a large
    // n.
    float *row(int i) { return cell.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(n); }
};

// The largest of row[0 .. allowed), the lowest column on a tie; -1 for no column.
int best_column(const float *row, int allowed)
{
    // Stays -1 only when allowed is not positive, which code_sequence can meet with a table of one
    // code.
    int at = -1;
    for (int k = 0; k < allowed; k++)
        if (at < 0 || row[k] > row[at])
            at = k;
    return at;
}

bool worth_a_step(float t)
{
    return static_cast<double>(t) > static_cast<double>(smallest_step);
}

// A transition taken is damped to (1 - t) t.
void damp(float &cell)
{
    // For t from 0 to 1 the result is never above t and at most 0.25: 0.9 becomes 0.09, 0.5
    // becomes 0.25, 0.1 becomes 0.09. A certain transition, 1, becomes 0 and is not taken again.
    cell = (1.0f - cell) * cell;
}

// How many start values lie above half the largest one (which starts at 0).
int sequence_count(const float *start, int n)
{
    float largest = 0.0f;
    for (int k = 0; k < n; k++)
        if (start[k] > largest)
            largest = start[k];
    // The test is strict: start values 0.5, 0.3, 0.25 and 0.1 give 2, as 0.25 is not above half of
    // 0.5. A row without a positive value gives 0, so no sequence is made.
    int h = 0;
    for (int k = 0; k < n; k++)
        if (start[k] > largest / 2)
            h++;
    return h;
}

// The length a sequence must pass before it may end.
long long end_allowed_after(int avg)
{
    // Widened before 1 is added, so the largest int does not overflow. An avg of 5 gives 3, and as
    // the walks compare with >, the end opens once 4 items stand.
    return (static_cast<long long>(avg) + 1) / 2;
}

// The fields of d, at least one, as float fields of `records` records each.
// -104, -118, -210, -209, -203.
int model_fields(root_handle root, const char *d, data_frame &out)
{
    return open_data_frame(root, d, frame_has_fields, out);
}

int check_field(const name_entry *field, int records)
{
    // Passing both tests is what lets the callers read the data as float and copy S values from
    // it.
    if (field->type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    return field->count == records ? 0 : ERR_LENGTH_MISMATCH;
}

// The new string field fout, its parent frames made as data frames.
int store_strings(root_handle root, const char *fout, const std::vector<std::string> &texts)
{
    field_vector strings(TYPE_STRING);
    int rc = strings.allocate(static_cast<int>(texts.size()));
    if (rc != 0)
        return rc;
    for (std::size_t k = 0; k < texts.size(); k++)
        if (!(strings.strings()[k] = copy_text(texts[k].data(), texts[k].size())))
            return ERR_NO_MEMORY;
    // The parents are made after every text has been copied, so running out of memory above leaves
    // no new frames behind.
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    return strings.insert(root, nullptr, fout);
}

// The letter model's corner (rows and columns 0-5 with the end column 31,
// and the start row) on stdout, outside the print path.
void print_summary(square_table &T)
{
    c_locale_scope numbers_in_c;
    for (int i = 0; i < 6; i++) {
        const float *r = T.row(i);
        for (int k = 0; k < 6; k++)
            std::printf(" %5.3f", static_cast<double>(r[k]));
        std::printf(" %5.3f\n", static_cast<double>(r[symbol_space]));
    }
    const float *start = T.row(symbol_space);
    std::printf(" %5.3f %5.3f %5.3f %5.3f %5.3f %5.3f %5.3f\n\n", static_cast<double>(start[0]),
                static_cast<double>(start[1]), static_cast<double>(start[2]), static_cast<double>(start[3]),
                static_cast<double>(start[4]), static_cast<double>(start[5]),
                static_cast<double>(start[symbol_space]));
    std::fflush(stdout);
}

std::string letter_string(square_table &T, int avg)
{
    std::string out;
    const long long may_end_after = end_allowed_after(avg);
    int s = symbol_space;
    for (;;) {
        // Leaving out the last column bars the end symbol even where it is the most probable; the
        // best of the other symbols is taken instead.
        const int allowed = static_cast<long long>(out.size()) > may_end_after ? S : S - 1;
        float *row = T.row(s);
        const int i = best_column(row, allowed);
        if (!worth_a_step(row[i]))
            break;
        out.push_back(symbol_char(i));
        // Damped before the length and end tests, so the transition that finishes a string counts
        // as taken too.
        damp(row[i]);
        if (out.size() >= static_cast<std::size_t>(max_generated_length))
            break;
        s = i;
        if (s == symbol_space)
            break;
    }
    return out;
}

// "fIIJJ": i and j two two-digit numbers of 0..31.
bool read_slice_name(const char *name, int *i, int *j)
{
    if (name[0] != 'f')
        return false;
    int v[2];
    for (int n = 0; n < 2; n++) {
        // The terminating null is not a digit, so a short name is refused before anything past its
        // end is read.
        const unsigned char hi = static_cast<unsigned char>(name[1 + 2 * n]);
        if (!is_ascii_digit(hi))
            return false;
        const unsigned char lo = static_cast<unsigned char>(name[2 + 2 * n]);
        if (!is_ascii_digit(lo))
            return false;
        // "f0731" gives 7 and 31, while "f0732" is refused because 32 is no valid index.
        v[n] = (hi - '0') * 10 + (lo - '0');
        if (v[n] >= S)
            return false;
    }
    *i = v[0];
    *j = v[1];
    return true;
}

// Second-order cells: T[(i * 32 + j) * 32 + k].
struct cube_table {
    std::vector<float> cell = std::vector<float>(static_cast<std::size_t>(S) * S * S, 0.0f);

    // The rows (i, 0) to (i, 31) lie one after another, so a pointer to row (31, 0) can be read as
    // one run of all 1024 start values.
    float *row(int i, int j) { return cell.data() + static_cast<std::size_t>(i * S + j) * S; }
};

std::string letter_string_3d(cube_table &T)
{
    // The first letter: the current symbol of the largest start value.
    const float *start = T.row(symbol_space, 0);
    // The index packs a pair as j * 32 + k, and dividing by S gives j back: a largest value at 70
    // means first letter 2 with successor 6. The first step below finds and damps that same cell,
    // so the next string starts from a changed table.
    int first = 0;
    for (int jk = 1; jk < S * S; jk++)
        if (start[jk] > start[first])
            first = jk;
    int f = symbol_space;
    int r = first / S;
    std::string out;
    for (;;) {
        float *row = T.row(f, r);
        // The end column is open from the first step; this walk has no least length.
        const int i = best_column(row, S);
        if (!worth_a_step(row[i]))
            break;
        // What is written is the current symbol r, not the successor i just found. When i is the
        // end symbol the loop stops before writing it, hence no trailing blank.
        out.push_back(symbol_char(r));
        damp(row[i]);
        if (out.size() >= static_cast<std::size_t>(max_generated_length))
            break;
        f = r;
        r = i;
        if (i == symbol_space)
            break;
    }
    return out;
}

std::vector<int32_t> code_sequence(square_table &T, int avg)
{
    std::vector<int32_t> out;
    // The last code has two roles: its row holds the start values and its column is the end.
    const int marker = T.n - 1;
    const long long may_end_after = end_allowed_after(avg);
    int s = marker;
    for (;;) {
        const int allowed = static_cast<long long>(out.size()) > may_end_after ? T.n : T.n - 1;
        float *row = T.row(s);
        const int i = best_column(row, allowed);
        // With K = 1 and the end still barred there is no column to choose, and the -1 must be
        // caught before it indexes the row.
        if (i < 0 || !worth_a_step(row[i]))
            break;
        // The end code is not stored, but its transition is damped like the others.
        if (i < marker)
            out.push_back(i);
        damp(row[i]);
        if (out.size() >= static_cast<std::size_t>(max_generated_length))
            break;
        s = i;
        if (s == marker)
            break;
    }
    return out;
}

int insert_code_class(root_handle root, const char *cout, int c, const std::vector<int32_t> &codes)
{
    void *data = nullptr;
    const int count = static_cast<int>(codes.size());
    int rc = alloc_typed_vector(TYPE_INT, count, &data);
    if (rc != 0)
        return rc;
    int32_t *items = static_cast<int32_t *>(data);
    for (int k = 0; k < count; k++)
        items[k] = codes[static_cast<std::size_t>(k)];
    char name[16];
    std::snprintf(name, sizeof name, "%d", c);
    // On success the vector belongs to the class data; after a failure it is still owned here and
    // has to be freed.
    if ((rc = insert_class(root, cout, name, count, items)) != 0)
        free_typed_vector(TYPE_INT, count, data);
    return rc;
}

}  // namespace

int model_to_strings(root_handle root, const char *d, const char *fout, int avg)
{
    data_frame frame;
    int rc = model_fields(root, d, frame);
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (rc != 0)
        return rc;
    if (count != S)
        return ERR_LENGTH_MISMATCH;
    square_table T;
    T.n = S;
    T.cell.resize(static_cast<std::size_t>(S) * S);
    for (int i = 0; i < S; i++) {
        if ((rc = check_field(fields[i], S)) != 0)
            return rc;
        const float *v = static_cast<const float *>(fields[i]->data);
        std::copy(v, v + S, T.row(i));
    }

    // Counted once, before the first walk: damping lowers start values, so a count taken inside
    // the loop would shift.
    const int h = sequence_count(T.row(symbol_space), S);
    std::vector<std::string> strings;
    for (int n = 0; n < h; n++) {
        print_summary(T);
        strings.push_back(letter_string(T, avg));
    }
    return store_strings(root, fout, strings);
}

int model_3d_to_strings(root_handle root, const char *d, const char *fout)
{
    data_frame frame;
    int rc = model_fields(root, d, frame);
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (rc != 0)
        return rc;
    if (count != S * S)
        return ERR_LENGTH_MISMATCH;
    cube_table T;
    // The name, not the position, selects the row, so the fields may come in any order. A name
    // given twice overwrites its row and leaves some other row at zero.
    for (int f = 0; f < count; f++) {
        if ((rc = check_field(fields[f], S)) != 0)
            return rc;
        int i = 0;
        int j = 0;
        if (!read_slice_name(fields[f]->name, &i, &j))
            return ERR_DATA_TYPES;
        const float *v = static_cast<const float *>(fields[f]->data);
        std::copy(v, v + S, T.row(i, j));
    }

    const int h = sequence_count(T.row(symbol_space, 0), S * S);
    std::vector<std::string> strings;
    for (int n = 0; n < h; n++)
        strings.push_back(letter_string_3d(T));
    return store_strings(root, fout, strings);
}

int model_to_classes(root_handle root, const char *d, const char *cout, int avg)
{
    data_frame frame;
    int rc = model_fields(root, d, frame);
    const int K = frame.count();
    name_entry *const *fields = frame.data();
    if (rc != 0)
        return rc;
    // The first field must have exactly K records; later ones may be longer, and just their first
    // K values are copied.
    if (fields[0]->count != K)
        return ERR_LENGTH_MISMATCH;
    for (int i = 0; i < K; i++) {
        if (fields[i]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (fields[i]->count < K)
            return ERR_LENGTH_MISMATCH;
    }
    square_table T;
    T.n = K;
    T.cell.resize(static_cast<std::size_t>(K) * static_cast<std::size_t>(K));
    for (int i = 0; i < K; i++) {
        const float *v = static_cast<const float *>(fields[i]->data);
        std::copy(v, v + K, T.row(i));
    }

    const int h = sequence_count(T.row(K - 1), K);
    // Made after all checks on the model, so a refused model leaves no class data behind.
    if ((rc = create_cldata(root, cout)) != 0)
        return rc;
    for (int c = 0; c < h; c++)
        if ((rc = insert_code_class(root, cout, c, code_sequence(T, avg))) != 0)
            return rc;
    return 0;
}

}  // namespace ril
