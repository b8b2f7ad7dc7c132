// Donor imputation on the last layer ("-donor"): a record takes each value
// it lacks from the nearest other member of its neuron that has that value,
// nearness being the squared difference over the fields both records have
// (scaled up for the fields left out).
//
// The order of the donors is that of sort_floats_with_items over the other
// members' distances; the sort is needed only where several members that
// have the value tie at the smallest distance, since otherwise the nearest
// one comes first in any ascending order. Records are filled one after
// another in member order: a record filled earlier may already lend its
// imputed values to the distances of a later one.
#include <cmath>
#include <vector>

#include "data/sorting/sorting.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

constexpr float no_overlap = 1e20f;

struct donor_scratch {
    std::vector<float> distance;   // per other member
    std::vector<int32_t> others;   // the other members, ascending
    std::vector<float> sorted_distance;
    std::vector<int32_t> sorted;   // the other members in sort order, once needed
    bool have_sorted = false;
    bool unordered = false;        // a distance is NaN: only the sort decides
};

// Overlap distance of record r to record q over the fields whose masks are
// at least m in both: with m <= 0 every field, with 0 < m <= 1 the fields
// present in both, with m > 1 none. Four lanes (field k to lane k mod 4),
// added pairwise at the end.
template <bool every_field>
float overlap_distance(const mdsomtr_state *md, int width, int32_t r, int32_t q)
{
    const float *a = md->vectors.data() + static_cast<size_t>(r) * width;
    const float *b = md->vectors.data() + static_cast<size_t>(q) * width;
    const uint8_t *ma = md->mask_of(r, width);
    const uint8_t *mb = md->mask_of(q, width);
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    int used = 0;
    auto term = [&](int k) {
        const bool both = every_field || (ma[k] & mb[k]) != 0;
        const float d = a[k] - b[k];
        used += both;
        return both ? d * d : 0.0f;
    };
    int k = 0;
    for (; k + 4 <= width; k += 4) {
        s0 += term(k);
        s1 += term(k + 1);
        s2 += term(k + 2);
        s3 += term(k + 3);
    }
    if (k < width)
        s0 += term(k++);
    if (k < width)
        s1 += term(k++);
    if (k < width)
        s2 += term(k++);
    if (used == 0)
        return no_overlap;
    return ((s0 + s1) + (s2 + s3)) * (static_cast<float>(width) / static_cast<float>(used));
}

float overlap_distance(const mdsomtr_state *md, int width, int32_t r, int32_t q, bool missing_counts,
                       bool present_counts)
{
    if (!present_counts)
        return no_overlap;
    return missing_counts ? overlap_distance<true>(md, width, r, q) : overlap_distance<false>(md, width, r, q);
}

int sort_others(donor_scratch &s)
{
    s.sorted_distance = s.distance;
    s.sorted = s.others;
    s.have_sorted = true;
    const int count = static_cast<int>(s.sorted.size());
    return sort_floats_with_items(s.sorted_distance.data(), s.sorted.data(), 0, count - 1);
}

// The donor of field k for the current record, or -1.
int32_t donor_of_field(const mdsomtr_state *md, int width, int k, donor_scratch &s, int *code)
{
    int32_t nearest = -1;
    float best = 0.0f;
    int ties = 0;
    if (!s.unordered) {
        for (size_t i = 0; i < s.others.size(); i++) {
            const int32_t q = s.others[i];
            if (!md->present_for_imputation(md->mask_of(q, width)[k]))
                continue;
            if (nearest < 0 || s.distance[i] < best) {
                nearest = q;
                best = s.distance[i];
                ties = 1;
            } else if (s.distance[i] == best) {
                ties++;
            }
        }
        if (ties <= 1)
            return nearest;
    }
    if (!s.have_sorted && (*code = sort_others(s)) != 0)
        return -1;
    for (int32_t q : s.sorted)
        if (md->present_for_imputation(md->mask_of(q, width)[k]))
            return q;
    return -1;
}

}  // namespace

int impute_from_donors(const som_training_state *state, const som_tree *tree, int layer,
                       mdsomtr_state *md)
{
    const int width = state->field_count;
    if (md->member_layer != layer)
        return 0;
    const bool missing_counts = 0.0f >= md->mask_threshold;
    const bool present_counts = 1.0f >= md->mask_threshold;
    const int32_t size = tree->layer_size[layer];
    donor_scratch s;
    for (int32_t i = 0; i < size; i++) {
        const int32_t *members = md->members.data() + md->member_first[static_cast<size_t>(i)];
        const int32_t count = md->member_first[static_cast<size_t>(i) + 1] - md->member_first[static_cast<size_t>(i)];
        for (int32_t j = 0; j < count; j++) {
            const int32_t r = members[j];
            if (!md->to_impute(r))
                continue;
            s.others.clear();
            s.distance.clear();
            s.have_sorted = false;
            s.unordered = false;
            for (int32_t o = 0; o < count; o++) {
                if (o == j)
                    continue;
                const float d = overlap_distance(md, width, r, members[o], missing_counts, present_counts);
                s.others.push_back(members[o]);
                s.distance.push_back(d);
                s.unordered |= std::isnan(d);
            }
            if (s.others.empty())
                continue;
            float *x = md->vector_of(r, width);
            const uint8_t *mask = md->mask_of(r, width);
            for (int k = 0; k < width; k++) {
                if (md->present_for_imputation(mask[k]))
                    continue;
                int code = 0;
                const int32_t donor = donor_of_field(md, width, k, s, &code);
                if (code != 0)
                    return code;
                if (donor >= 0)
                    x[k] = md->vector_of(donor, width)[k];
            }
        }
    }
    return 0;
}

}  // namespace ril
