// Squared distances from one record to every centre at once, for the
// clusterers' hot loops: the centres are stored field-major so the distances
// build up side by side (and vectorise), while each distance still sums its
// fields in field order, exactly as squared_distance does.
#pragma once

#include <stddef.h>

#include <vector>

#include "numeric/float_matrix.h"

namespace ril {

// Value f of centre g at f * k + g.
inline void centres_by_field(const float_matrix &centres, int k, int fields, std::vector<float> &out)
{
    out.resize(static_cast<size_t>(fields) * static_cast<size_t>(k));
    for (int g = 0; g < k; g++)
        for (int f = 0; f < fields; f++)
            out[static_cast<size_t>(f) * static_cast<size_t>(k) + static_cast<size_t>(g)] = centres[g][f];
}

// out[g] = sum over f of (record[f] - centre g's value f)^2, f in order.
inline void squared_distances(const float *__restrict record, const float *__restrict by_field, int fields, int k,
                              float *__restrict out)
{
    for (int g = 0; g < k; g++)
        out[g] = 0.0f;
    for (int f = 0; f < fields; f++) {
        const float v = record[f];
        const float *__restrict cf = by_field + static_cast<size_t>(f) * static_cast<size_t>(k);
        for (int g = 0; g < k; g++) {
            const float d = v - cf[g];
            out[g] += d * d;
        }
    }
}

}  // namespace ril
