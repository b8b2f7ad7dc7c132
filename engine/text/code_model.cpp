// "condprob": first-order transition probabilities of integer code
// sequences. The K x K output is inherent; the counting is O(n + K): the
// transitions are bucketed by their previous code, and each row is tallied
// in one reused array of K counts.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "text/field_vector.h"
#include "text/transition_models.h"

namespace ril {
namespace {

// One sequence: a run of record indices into the code field, or the whole
// field when indexes is null.
struct code_sequence {
    const int32_t *indexes = nullptr;
    int count = 0;
};

struct code_input {
    const int32_t *codes = nullptr;
    int n = 0;
    std::vector<code_sequence> sequences;
    int64_t members = 0;  // class members over all classes
};

int32_t code_of(const code_input &in, const code_sequence &s, int k)
{
    return in.codes[s.indexes ? s.indexes[k] : k];
}

// The classes as sequences: -203 without classes, -208 for a member that is
// no record of the code field, -203 when no class has a member.
int read_classes(root_handle root, const char *classes, code_input &in)
{
    data_frame frame;
    int rc = read_frame_members(root, classes, USAGE_CLDATA, frame);
    if (rc != 0)
        return rc;
    if (frame.count() == 0)
        return ERR_LENGTH_MISMATCH;
    for (int c = 0; c < frame.count(); c++) {
        if (frame.fields[c]->type != TYPE_INT)
            return ERR_TYPE_OR_USAGE;
        code_sequence s{static_cast<const int32_t *>(frame.fields[c]->data), frame.fields[c]->count};
        for (int k = 0; k < s.count; k++)
            if (s.indexes[k] < 0 || s.indexes[k] >= in.n)
                return ERR_CLASS_INDEX;
        in.sequences.push_back(s);
        in.members += s.count;
    }
    return in.members == 0 ? ERR_LENGTH_MISMATCH : 0;
}

// K = largest code + 2 over the codes the sequences use. -212, -203.
int model_size(const code_input &in, int *K)
{
    int32_t smallest = INT32_MAX;
    int32_t largest = INT32_MIN;
    for (const code_sequence &s : in.sequences) {
        for (int k = 0; k < s.count; k++) {
            const int32_t c = code_of(in, s, k);
            smallest = std::min(smallest, c);
            largest = std::max(largest, c);
        }
    }
    if (smallest < 0)
        return ERR_BAD_FIELD_VALUE;
    const int64_t size = static_cast<int64_t>(largest) + 2;
    if (size > max_code_model_size)
        return ERR_LENGTH_MISMATCH;
    *K = static_cast<int>(size);
    return 0;
}

// The transitions of every sequence, from the marker K - 1 through its codes
// back to the marker, bucketed by the previous code: next codes of row i lie
// at next[start[i] .. start[i + 1]).
struct transition_rows {
    std::vector<int64_t> start;
    std::vector<int32_t> next;
};

template <class Visit>
void for_each_code_transition(const code_input &in, int K, Visit visit)
{
    const int32_t marker = K - 1;
    for (const code_sequence &s : in.sequences) {
        int32_t prev = marker;
        for (int k = 0; k < s.count; k++) {
            const int32_t c = code_of(in, s, k);
            visit(prev, c);
            prev = c;
        }
        visit(prev, marker);
    }
}

void bucket_transitions(const code_input &in, int K, transition_rows &t)
{
    t.start.assign(static_cast<std::size_t>(K) + 1, 0);
    for_each_code_transition(in, K, [&](int32_t prev, int32_t) { t.start[static_cast<std::size_t>(prev) + 1]++; });
    for (int i = 0; i < K; i++)
        t.start[static_cast<std::size_t>(i) + 1] += t.start[static_cast<std::size_t>(i)];
    t.next.resize(static_cast<std::size_t>(t.start[static_cast<std::size_t>(K)]));
    std::vector<int64_t> at(t.start.begin(), t.start.end() - 1);
    for_each_code_transition(in, K, [&](int32_t prev, int32_t next) {
        t.next[static_cast<std::size_t>(at[static_cast<std::size_t>(prev)]++)] = next;
    });
}

// Row i of the model: each next code's count divided by the row's count.
void fill_row(const transition_rows &t, int i, std::vector<uint32_t> &tally, float *out)
{
    const int64_t first = t.start[static_cast<std::size_t>(i)];
    const int64_t end = t.start[static_cast<std::size_t>(i) + 1];
    const double of = static_cast<double>(end - first);
    for (int64_t k = first; k < end; k++)
        tally[static_cast<std::size_t>(t.next[static_cast<std::size_t>(k)])]++;
    for (int64_t k = first; k < end; k++) {
        uint32_t &c = tally[static_cast<std::size_t>(t.next[static_cast<std::size_t>(k)])];
        if (c != 0) {
            out[t.next[static_cast<std::size_t>(k)]] = static_cast<float>(static_cast<double>(c) / of);
            c = 0;
        }
    }
}

}  // namespace

int code_transition_probabilities(root_handle root, const char *dout, const char *codes, const char *classes,
                                  const char *aout)
{
    if (check_name_free(root, dout) != 0)
        return ERR_ENTRY_EXISTS;
    code_input in;
    int type = TYPE_INT;
    int usage = USAGE_FIELD;
    void *data = nullptr;
    int rc = get_entry_data(root, codes, &type, &usage, &in.n, &data);
    if (rc != 0)
        return rc;
    in.codes = static_cast<const int32_t *>(data);
    if (in.n <= 1)
        return ERR_LENGTH_MISMATCH;
    if (classes) {
        if ((rc = read_classes(root, classes, in)) != 0)
            return rc;
    } else {
        in.sequences.push_back(code_sequence{nullptr, in.n});
    }
    int K = 0;
    if ((rc = model_size(in, &K)) != 0)
        return rc;

    std::vector<field_vector> rows;
    rows.reserve(static_cast<std::size_t>(K));
    for (int i = 0; i < K; i++) {
        rows.emplace_back(TYPE_FLOAT);
        if ((rc = rows.back().allocate(K)) != 0)
            return rc;
    }
    transition_rows t;
    bucket_transitions(in, K, t);
    std::vector<uint32_t> tally(static_cast<std::size_t>(K), 0);
    for (int i = 0; i < K; i++)
        fill_row(t, i, tally, rows[static_cast<std::size_t>(i)].floats());

    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    char name[16];
    for (int i = 0; i < K; i++) {
        std::snprintf(name, sizeof name, "p%d", i);
        if ((rc = rows[static_cast<std::size_t>(i)].insert(root, dout, name)) != 0)
            return rc;
    }
    if (classes && aout)
        return store_average_length(root, aout, in.members, static_cast<int64_t>(in.sequences.size()));
    return 0;
}

}  // namespace ril
