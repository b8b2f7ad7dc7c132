// "nlargest": the numbers of each record's nn largest fields, by value or by
// the weight of the fields above a threshold. A candidate goes to the first
// place that is free or holds a smaller key, so an equal key stays behind
// the earlier field; a stable order that std::sort does not give.
//
// Fields are columns: records are taken in blocks, and each field's block
// is read once, in field order, against the places of every record of the
// block. A key that does not beat a record's last place is dropped with one
// comparison, which is nearly every key once the places have filled; the
// comparisons of a field's block are made in one pass of their own, which
// runs as vector instructions, and only the few keys that pass go on to
// their places.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "text/field_vector.h"
#include "text/sentence_coding.h"

namespace ril {
namespace {

// Long blocks read each field in long runs; the places of a block are kept
// to about a quarter of a megabyte.
int block_records(int nn)
{
    return std::clamp(32768 / nn, 64, 1024);
}

// The places of the records of one block.
struct place_lists {
    int nn;
    int capacity;                 // records per block
    std::vector<float> keys;      // nn per record, the best first
    std::vector<int32_t> fields;  // the field numbers beside them
    std::vector<int> filled;      // places taken, per record
    // The key of the last place when all are taken, else NaN: a candidate
    // is dropped when bar >= key, which NaN never is.
    std::vector<float> bar;
    // Per record: a NaN key has been placed. Until then the keys stand in
    // falling order, and a new key finds its place from the last one up,
    // moving the smaller keys down as it goes.
    std::vector<char> unordered;

    explicit place_lists(int n)
        : nn(n), capacity(block_records(n)), keys(static_cast<size_t>(n) * static_cast<size_t>(capacity)),
          fields(keys.size()), filled(static_cast<size_t>(capacity)), bar(static_cast<size_t>(capacity)),
          unordered(static_cast<size_t>(capacity))
    {
    }

    void clear()
    {
        std::fill(filled.begin(), filled.end(), 0);
        std::fill(bar.begin(), bar.end(), std::nanf(""));
        std::fill(unordered.begin(), unordered.end(), 0);
    }

    // Places key, which beats the bar of record j: at the first place that
    // is free or holds a smaller key.
    void insert(int j, float key, int32_t field)
    {
        float *k = keys.data() + static_cast<size_t>(j) * static_cast<size_t>(nn);
        int32_t *f = fields.data() + static_cast<size_t>(j) * static_cast<size_t>(nn);
        int &taken = filled[static_cast<size_t>(j)];
        if (!std::isnan(key) && !unordered[static_cast<size_t>(j)]) {
            int q;
            if (taken < nn)
                q = taken++;
            else if (k[nn - 1] < key)
                q = nn - 1;
            else
                return;
            for (; q > 0 && k[q - 1] < key; q--) {
                k[q] = k[q - 1];
                f[q] = f[q - 1];
            }
            k[q] = key;
            f[q] = field;
        } else {
            int p = 0;
            while (p < taken && !(k[p] < key))
                p++;
            if (p == nn)
                return;  // a NaN in the last place lets every key get here
            for (int q = taken < nn ? taken : nn - 1; q > p; q--) {
                k[q] = k[q - 1];
                f[q] = f[q - 1];
            }
            k[p] = key;
            f[p] = field;
            if (taken < nn)
                taken++;
            if (std::isnan(key))
                unordered[static_cast<size_t>(j)] = 1;
        }
        if (taken == nn)
            bar[static_cast<size_t>(j)] = k[nn - 1];
    }
};

// Places the keys of field k whose records are marked in passed (one byte
// per record, count of them, and 8 bytes readable past the end).
void place_marked(place_lists &places, const uint8_t *passed, int count, const float *key, bool one_key, int32_t k)
{
    for (int j = 0; j < count; j += 8) {
        uint64_t marks;
        memcpy(&marks, passed + j, sizeof marks);
        if (count - j < 8)
            marks &= ~uint64_t{0} >> (8 * (8 - (count - j)));
        while (marks) {
            const int i = j + std::countr_zero(marks) / 8;
            places.insert(i, one_key ? key[0] : key[i], k);
            marks &= marks - 1;
        }
    }
}

// The lists of records first..first+count-1 into cout, a free place as 0.
int insert_lists(root_handle root, const char *cout, const place_lists &places, int first, int count)
{
    const int nn = places.nn;
    for (int j = 0; j < count; j++) {
        field_vector list(TYPE_INT);
        int rc = list.allocate(nn);
        if (rc != 0)
            return rc;
        const int32_t *f = places.fields.data() + static_cast<size_t>(j) * static_cast<size_t>(nn);
        for (int p = 0; p < places.filled[static_cast<size_t>(j)]; p++)
            list.ints()[p] = f[p];
        if ((rc = list.insert(root, cout, std::to_string(first + j).c_str())) != 0)
            return rc;
    }
    return 0;
}

}  // namespace

int largest_fields(root_handle root, const char *d, const char *weights, const char *cout, int nn, float thres)
{
    data_frame frame;
    int rc = open_data_frame(root, d, frame_has_fields | frame_covers, frame);
    if (rc != 0)
        return rc;
    const int records = frame.records;
    if (records <= 0 || nn <= 0 || frame.count() < nn)
        return ERR_LENGTH_MISMATCH;
    for (const name_entry *field : frame.fields)
        if (field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
    const float *weight = nullptr;
    if (weights) {
        int type = 0;
        int usage = USAGE_FIELD;
        int count = 0;
        void *data = nullptr;
        if ((rc = get_entry_data(root, weights, &type, &usage, &count, &data)) != 0)
            return rc;
        if (type != TYPE_FLOAT || count != frame.count())
            return ERR_LENGTH_MISMATCH;
        weight = static_cast<const float *>(data);
    }
    if ((rc = create_cldata(root, cout)) != 0)
        return rc;

    place_lists places(nn);
    std::vector<uint8_t> passed(static_cast<size_t>(places.capacity) + 8);
    for (int first = 0; first < records; first += places.capacity) {
        const int count = records - first < places.capacity ? records - first : places.capacity;
        places.clear();
        for (int k = 0; k < frame.count(); k++) {
            const float *value = static_cast<const float *>(frame.fields[static_cast<size_t>(k)]->data) + first;
            const float *bar = places.bar.data();
            uint8_t *const pass = passed.data();
            if (!weight) {
                for (int j = 0; j < count; j++)
                    pass[j] = !(bar[j] >= value[j]);
                place_marked(places, pass, count, value, false, k);
            } else {
                const float key = weight[k];
                for (int j = 0; j < count; j++)
                    pass[j] = (value[j] > thres) & !(bar[j] >= key);
                place_marked(places, pass, count, &key, true, k);
            }
        }
        if ((rc = insert_lists(root, cout, places, first, count)) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
