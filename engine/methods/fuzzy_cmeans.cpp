// Fuzzy c-means steps.
#include "methods/fuzzy_cmeans.h"

#include <math.h>
#include <stddef.h>

#include "kernel/numbers/random.h"

namespace ril {
namespace {

// u^m; the common fuzzifiers 1 and 2 skip powf (same values).
inline float membership_weight(float u, float m)
{
    if (m == 1.0f)
        return u;
    if (m == 2.0f)
        return u * u;
    return powf(u, m);
}

// d^(-e); e = 1 (fuzzifier 2, or 0 taken as 1) is a plain division.
inline float inverse_power(float d, float e)
{
    return e == 1.0f ? 1.0f / d : powf(d, -e);
}

}  // namespace

// Fills u with random memberships that sum to 1 for each record: draws of 8192 and 24576 become
// 0.25 and 0.75. The draws run through all clusters of one record before the next record, so
// swapping the loops would give other start values from the same random sequence.
void draw_start_memberships(float_matrix &u, int clusters, int records)
{
    for (int i = 0; i < records; i++) {
        float sum = 0.0f;
        for (int j = 0; j < clusters; j++) {
            u[j][i] = static_cast<float>(next_random()) / 32768.0f;
            sum += u[j][i];
        }
        // Every draw 0 (possible with one cluster): the record is shared equally.
        for (int j = 0; j < clusters; j++)
            u[j][i] = sum > 0.0f ? u[j][i] / sum : 1.0f / static_cast<float>(clusters);
    }
}

void fcm_centres(const float_matrix &x, const float_matrix &u, int records, int fields, int clusters, float m,
                 float_matrix &centres)
{
    std::vector<float> sums(static_cast<size_t>(fields));
    for (int j = 0; j < clusters; j++) {
        float weight = 0.0f;
        // One buffer serves all clusters, so it has to be cleared before each.
        for (float &s : sums)
            s = 0.0f;
        const float *uj = u[j];
        for (int i = 0; i < records; i++) {
            const float w = membership_weight(uj[i], m);
            weight += w;
            const float *xi = x[i];
            for (int f = 0; f < fields; f++)
                sums[static_cast<size_t>(f)] += w * xi[f];
        }
        // No weight at all (every record sits on another centre): nothing moves it.
        if (!(weight > 0.0f))
            continue;
        for (int f = 0; f < fields; f++)
            centres[j][f] = sums[static_cast<size_t>(f)] / weight;
    }
}

// Must succeed before fcm_memberships runs, with the same clusters and records, since that
// function indexes these buffers without checking their size. The two vectors are sized only once
// both matrices exist.
int make_fcm_work(fcm_work &work, int clusters, int records)
{
    work.distance = alloc_float_matrix(clusters, records);
    work.power = alloc_float_matrix(clusters, records);
    if (!work.distance || !work.power)
        return ERR_NO_MEMORY;
    work.sum.assign(static_cast<size_t>(records), 0.0f);
    work.coincides.assign(static_cast<size_t>(records), -1);
    return 0;
}

// Recomputes u from the centres and returns the objective, the sum of u^m times squared distance.
// Each membership is d^(-e) divided by the record's sum of such powers: squared distances 1 and 3
// with e = 1 give powers 1 and 1/3, hence memberships 0.75 and 0.25, and with m = 2 an objective
// of 0.5625 + 0.1875 = 0.75.
float fcm_memberships(const float_matrix &x, const float_matrix &centres, int records, int fields, int clusters,
                      float m, float e, float_matrix &u, fcm_work &work)
{
    for (int l = 0; l < clusters; l++) {
        float *dl = work.distance[l];
        float *pl = work.power[l];
        for (int i = 0; i < records; i++) {
            dl[i] = squared_distance(x[i], centres[l], fields);
            // A distance of 0 makes this power infinite; the record is then marked in coincides
            // and its powers are not used for u.
            pl[i] = inverse_power(dl[i], e);
        }
    }
    // Per record, the sum over clusters in cluster order.
    for (int i = 0; i < records; i++) {
        // work is reused between calls, so sums and marks of the previous step must go first.
        work.sum[static_cast<size_t>(i)] = 0.0f;
        work.coincides[static_cast<size_t>(i)] = -1;
    }
    for (int l = 0; l < clusters; l++) {
        const float *dl = work.distance[l];
        const float *pl = work.power[l];
        for (int i = 0; i < records; i++) {
            work.sum[static_cast<size_t>(i)] += pl[i];
            // The first cluster at distance 0 keeps the record; when two centres coincide there,
            // the later one gets membership 0.
            if (dl[i] == 0.0f && work.coincides[static_cast<size_t>(i)] < 0)
                work.coincides[static_cast<size_t>(i)] = l;
        }
    }
    float objective = 0.0f;
    for (int j = 0; j < clusters; j++) {
        const float *dj = work.distance[j];
        const float *pj = work.power[j];
        float *uj = u[j];
        for (int i = 0; i < records; i++) {
            const int32_t hit = work.coincides[static_cast<size_t>(i)];
            if (hit >= 0)
                uj[i] = hit == j ? 1.0f : 0.0f;
            else
                uj[i] = pj[i] / work.sum[static_cast<size_t>(i)];
            objective += membership_weight(uj[i], m) * dj[i];
        }
    }
    return objective;
}

// Gives each record the cluster of its largest membership. The strict comparison leaves ties with
// the lowest index: 0.4, 0.4, 0.2 gives cluster 0.
std::vector<int32_t> fcm_hard_clusters(const float_matrix &u, int clusters, int records)
{
    std::vector<int32_t> best(static_cast<size_t>(records), 0);
    for (int i = 0; i < records; i++) {
        for (int j = 1; j < clusters; j++) {
            if (u[j][i] > u[best[static_cast<size_t>(i)]][i])
                best[static_cast<size_t>(i)] = j;
        }
    }
    return best;
}

}  // namespace ril
