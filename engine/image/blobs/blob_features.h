// Features of blobs (blob_points.h): the mean and covariance of the member
// coordinates, the singular values and right singular vectors of the raw
// coordinate matrix, the member count, the summed darkness of the members in
// a grey image and its spread, and the members on the blob's outline in a
// binary image. immarks writes them, one record per blob. The functions take
// any number of axes so that the volume twin can share them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "image/blobs/blob_points.h"
#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// Feature groups of immarks, one flag bit each.
constexpr int32_t feature_avgvar = 1;
constexpr int32_t feature_eig = 2;
constexpr int32_t feature_card = 4;
constexpr int32_t feature_mass = 8;
constexpr int32_t feature_stdmass = 16;
constexpr int32_t feature_border = 32;

// Means of each axis and the sample covariance (divided by n - 1; all zero
// for n = 1) of blob i, the sums exact (coordinates) or in double
// (deviations from the means); cov is k x k, row-major.
// A blob without members gives zeros.
void blob_moments(const blob_input &blobs, int i, float *means, float *cov);

// The singular value decomposition of blob i's raw (uncentred) coordinate
// matrix, one row per member, padded with zero rows up to as many rows as
// axes (which changes neither the values nor the right vectors). Its buffers
// are kept from blob to blob and grow only with the largest blob.
class coordinate_svd {
public:
    // values: k singular values, descending; vectors: k x k in column order,
    // column c the c-th right singular vector (vectors[c * k + r] is its
    // component on axis r). 0, -2, or svd_decompose's -1301.
    int decompose(const blob_input &blobs, int i, float *values, float *vectors);

private:
    std::vector<float> a_, u_, w_, v_;
};

// coordinate_svd's result for blob i as the feature fields want it: a blob
// without members, or one whose decomposition does not converge, gets zero
// values and vectors. 0, or -2 when the decomposition ran out of memory.
int blob_eigen(coordinate_svd &svd, const blob_input &blobs, int i, float *values, float *vectors);

// Summed darkness of members with 32-bit values v_j: mass = sum of
// (2^32 - 1 - v_j) * 2^-24, spread = sum of (max v - v_j) * 2^-24, each sum
// exact and rounded once to a float.
struct blob_darkness {
    float mass, spread;
};
blob_darkness darkness_of(const uint32_t *values, int n);

// Members of blob i with an 8-neighbour that reads above 2^31 (a set pixel)
// in `binary`, read through im_get_pixel (mirrored and clamped at the edges).
int32_t border_count(const blob_input &blobs, int i, const im_image *binary);

// The groups given on an immarks line (-avgvar, -eig, -card, -mass,
// -stdmass, -border), one bit each.
int32_t given_feature_groups(const command_args &a);

// The most fields one blob's record has: both shape groups of three axes
// (12 and 15) and the four single fields.
constexpr int max_blob_features = 31;

// The shape groups the mask selects for blob i, written into row from
// row[*c] on (*c advanced), for blobs of any number of axes: -avgvar, for
// each axis a, its mean and row a of the covariance; -eig, for each a, the
// a-th singular value, its share of their sum and the a-th right singular
// vector. 0 or -2 (the decomposition's memory).
int shape_features(coordinate_svd &svd, const blob_input &blobs, int i, int32_t mask, float *row, int *c);

// Runs features(i, row, &count) for blobs 0..n-1 and gathers the rows as
// columns[f][i]; the first error answered stops the run.
template <size_t RowSize, class Features>
int gather_feature_columns(size_t n, Features &&features, std::vector<std::vector<float>> &columns)
{
    for (size_t i = 0; i < n; i++) {
        float row[RowSize];
        int count = 0;
        if (const int rc = features(static_cast<int>(i), row, &count); rc != 0)
            return rc;
        columns.resize(static_cast<size_t>(count));
        for (int f = 0; f < count; f++) {
            columns[static_cast<size_t>(f)].resize(n);
            columns[static_cast<size_t>(f)][i] = row[f];
        }
    }
    return 0;
}

// Per-blob feature rows (columns[f][i]: field f of blob i, fields of the
// selected groups in group order) added to `frame` as float fields of n
// records, named for blobs of `axes` axes: "mean1", "var1_1" .. "var1_k",
// "mean2", ...; "eigvalue1", "stdeigvalue1", "eigvector1_1" ..
// "eigvector1_k", "eigvalue2", ...; "card"; "mass"; "stdmass"; "border".
// Stops at the first insert error; the fields before it remain.
int insert_feature_columns(root_handle root, const char *frame, int axes, int32_t mask,
                           const std::vector<std::vector<float>> &columns, size_t n);

// immarks -i grey -bwi binary -c cldata -d frame -dout frame [-avgvar] [-eig]
// [-card] [-mass] [-stdmass] [-border]
int cmd_immarks(const module_call &call, const command_args &a);

}  // namespace ril
