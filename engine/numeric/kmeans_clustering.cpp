// Batch k-means.
#include "numeric/kmeans_clustering.h"

#include <stddef.h>

#include "numeric/centre_distances.h"

namespace ril {
namespace {

// c[f] += x[f] / n field by field; the arrays never overlap, which lets the
// compiler run the fields side by side (each value's arithmetic unchanged).
void add_member_share(float *__restrict c, const float *__restrict x, float n, int fields)
{
    for (int f = 0; f < fields; f++)
        c[f] += x[f] / n;
}

}  // namespace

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
        add_member_share(centres[g], x[static_cast<int>(i)], static_cast<float>(count[static_cast<size_t>(g)]),
                         fields);
    }
}

int kmeans_assign(const float_matrix &x, const float_matrix &centres, int records, int fields, int k,
                  std::vector<int32_t> &cluster_of)
{
    std::vector<float> by_field;
    centres_by_field(centres, k, fields, by_field);
    std::vector<float> scratch(padded_centres(k));
    int changed = 0;
    for (int i = 0; i < records; i++) {
        const int32_t best = nearest_centre(x[i], by_field.data(), fields, k, scratch.data());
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
