// Batch k-means.
#include "numeric/kmeans_clustering.h"

#include <math.h>
#include <stddef.h>

#include "numeric/centre_distances.h"

namespace ril {

void kmeans_centres(const float_matrix &x, const std::vector<int32_t> &cluster_of, int fields, int k,
                    float_matrix &centres)
{
    std::vector<int32_t> count(static_cast<size_t>(k), 0);
    for (int32_t g : cluster_of) {
        if (g >= 0)
            count[static_cast<size_t>(g)]++;
    }
    for (int g = 0; g < k; g++)
        for (int f = 0; f < fields; f++)
            centres[g][f] = 0.0f;
    // Records in order: each centre adds its members in list order.
    for (size_t i = 0; i < cluster_of.size(); i++) {
        const int32_t g = cluster_of[i];
        if (g < 0)
            continue;
        const float n = static_cast<float>(count[static_cast<size_t>(g)]);
        const float *xi = x[static_cast<int>(i)];
        float *c = centres[g];
        for (int f = 0; f < fields; f++)
            c[f] += xi[f] / n;
    }
}

int kmeans_assign(const float_matrix &x, const float_matrix &centres, int records, int fields, int k,
                  std::vector<int32_t> &cluster_of)
{
    std::vector<float> by_field;
    centres_by_field(centres, k, fields, by_field);
    std::vector<float> squared(static_cast<size_t>(k));
    int changed = 0;
    for (int i = 0; i < records; i++) {
        squared_distances(x[i], by_field.data(), fields, k, squared.data());
        int32_t best = 0;
        float nearest = sqrtf(squared[0]);
        for (int g = 1; g < k; g++) {
            const float d = sqrtf(squared[static_cast<size_t>(g)]);
            if (d < nearest) {
                nearest = d;
                best = g;
            }
        }
        if (cluster_of[static_cast<size_t>(i)] != best) {
            cluster_of[static_cast<size_t>(i)] = best;
            changed++;
        }
    }
    return changed;
}

int run_kmeans(const float_matrix &x, int records, int fields, int k, int max_passes,
               std::vector<int32_t> &cluster_of, float_matrix &centres)
{
    cluster_of.assign(static_cast<size_t>(records), -1);
    for (int g = 0; g < k && g < records; g++)
        cluster_of[static_cast<size_t>(g)] = g;
    int passes = 0;
    while (passes < max_passes) {
        passes++;
        kmeans_centres(x, cluster_of, fields, k, centres);
        if (kmeans_assign(x, centres, records, fields, k, cluster_of) == 0)
            break;
    }
    return passes;
}

}  // namespace ril
