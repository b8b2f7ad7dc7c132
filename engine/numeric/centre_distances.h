// Squared distances from one record to every centre at once, for the
// clusterers' hot loops: the centres are stored field-major, padded to whole
// blocks of centres, so the distances of a block build up side by side in
// vector registers, while each distance still sums its fields in field order,
// exactly as squared_distance does.
#pragma once

#include <stddef.h>

#include <vector>

#include "numeric/float_matrix.h"

namespace ril {

// Centres are taken this many at a time; the field-major copy is padded to
// a multiple of it.
constexpr int centre_block = 8;

inline size_t padded_centres(int k)
{
    return (static_cast<size_t>(k) + centre_block - 1) / centre_block * centre_block;
}

// Value f of centre g at f * padded_centres(k) + g; the padding is zero.
void centres_by_field(const float_matrix &centres, int k, int fields, std::vector<float> &out);

// out[g] = sum over f of (record[f] - centre g's value f)^2, f in order, for
// every g below padded_centres(k): out holds that many, and the values past
// k are those of the zero padding.
void squared_distances(const float *record, const float *by_field, int fields, int k, float *out);

// The centre at the smallest Euclidean distance (sqrtf of the squared one),
// the first among equals: what a scan over the centres in order that keeps
// the first strictly smaller distance answers, NaN distances included.
// scratch holds padded_centres(k) floats.
int nearest_centre(const float *record, const float *by_field, int fields, int k, float *scratch);

// nearest_centre's answer, with the squared distance of that centre and the
// smallest squared distance of any other (+infinity when k is 1), as the
// vector paths make them: for bounds that let a later pass skip the record.
int nearest_centre_and_runner_up(const float *record, const float *by_field, int fields, int k, float *scratch,
                                 float *nearest_square, float *runner_up_square);

}  // namespace ril
