/*
 * Counts how often each pair of grey values occurs at a fixed displacement in an image, stores the
 * counts as a frame, and reduces the "real" matrix of a frame to a grey picture or to a single
 * number. Building runs from the fetched image through count_pairs to two 256 x 256 row blocks
 * that are entered as members. The picture and the features both start from read_real_member, so
 * they accept matrices of other sizes and origins too. Apart from the maximum, the features add up
 * in double and narrow to float at the end. No state is kept between calls.
 */
#include "image/file_images/texture_features.h"

#include <math.h>
#include <float.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/file_images/feature_fields.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "image/file_images/spectrum_frames.h"
#include "kernel/images/image.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

constexpr int32_t grey_values = 256;

// The reference positions c for which c and c + d both lie in 0..n-1.
void paired_range(int32_t n, int32_t d, int64_t &first, int64_t &last)
{
    // For n = 5, d = -2 leaves 2..4 and d = 2 leaves 0..2. When d reaches n or beyond in either
    // direction, first ends up above last and the caller's loops do not run. The widening comes
    // before the negation because the lowest int32_t has no positive counterpart.
    first = d < 0 ? -static_cast<int64_t>(d) : 0;
    last = d > 0 ? static_cast<int64_t>(n) - 1 - d : static_cast<int64_t>(n) - 1;
}

// The pair counts of the image, [displaced][reference].
std::vector<uint64_t> count_pairs(const image_record *image, int32_t dx, int32_t dy, bool sign)
{
    // One flat table: the displaced byte selects the run of 256 and the reference byte the place
    // in it, so displaced 2 over reference 5 is counted at 2 * 256 + 5 = 517. co_occurrence_frame
    // reads it back with the same formula.
    std::vector<uint64_t> counts(grey_values * grey_values, 0);
    // A signed byte -128..127 plus 128 is the byte with its top bit flipped.
    const unsigned flip = sign ? 0x80u : 0u;
    int64_t i0, i1, j0, j1;
    // The ranges keep both pixels of a pair inside the image, so the loops below index without
    // further checks. Pixels whose partner would fall outside are left out, not wrapped round.
    paired_range(image->height, dy, i0, i1);
    paired_range(image->width, dx, j0, j1);
    for (int64_t i = i0; i <= i1; i++) {
        const unsigned char *reference = image->rows[i];
        const unsigned char *displaced = image->rows[i + dy];
        for (int64_t j = j0; j <= j1; j++)
            counts[(displaced[j + dx] ^ flip) * grey_values + (reference[j] ^ flip)]++;
    }
    return counts;
}

// Takes over rows; 0 or the code of create_float_matrix_member.
int make_member(root_handle root, const char *frame, const char *member, float **rows)
{
    return create_float_matrix_member(root, frame, member, rows, grey_values, grey_values);
}

// The frame `in` and its member "real" as a dense matrix.
int read_real_member(root_handle root, const char *in, dense_matrix &m)
{
    data_frame frame;
    // The order fixes which code the caller sees: first the frame's, then the matrix's, and the
    // scan for the name comes last.
    int rc = read_frame_members(root, in, 0, frame);
    if (rc != 0)
        return rc;
    const std::string real = std::string(in) + ".real";
    if ((rc = read_dense_matrix(root, real.c_str(), m)) != 0)
        return rc;
    for (int k = 0; k < frame.count(); k++)
        if (frame.fields[k] && frame.fields[k]->name && std::string(frame.fields[k]->name) == "real")
            return 0;
    return ERR_NO_CALLBACK;  // -1000: the frame holds no member of that name
}

// The sum of squares: two elements of 0.5 give 0.5, a single 1 gives 1, so concentrated matrices
// score higher.
float energy_of(const dense_matrix &m)
{
    double sum = 0;
    for (float v : m.values)
        sum += pow(v, 2.0);
    return static_cast<float>(sum);
}

// No sign change: a matrix of probabilities gives 0 or below. Only elements
// above 0 have a logarithm.
float entropy_of(const dense_matrix &m)
{
    // Base 10 logarithm: two elements of 0.5 give 2 * 0.5 * log10(0.5), about -0.301. Without the
    // test a 0 would contribute 0 times minus infinity, a NaN that spoils the whole sum.
    double sum = 0;
    for (float v : m.values)
        if (v > 0)
            sum += static_cast<double>(v) * log10(static_cast<double>(v));
    return static_cast<float>(sum);
}

float largest_of(const dense_matrix &m)
{
    float top = FLT_MIN;  // 2^-126
    for (float v : m.values)
        if (v > top)
            top = v;
    return top;
}

// Weighs each element by its distance from the diagonal. With kappa 2 and lambda 1, 0.5 at (3, 1)
// adds 2^2 * 0.5 = 2. The diagonal adds nothing while kappa is positive, but with kappa 0 it
// counts fully, because pow(0, 0) is 1.
float contrast_of(const dense_matrix &m, int32_t kappa, int32_t lambda)
{
    double sum = 0;
    for (int32_t i = 0; i < m.rows; i++)
        for (int32_t j = 0; j < m.columns; j++)
            sum += pow(fabs(static_cast<double>(i) - j), kappa) * pow(m.at(i, j), lambda);
    return static_cast<float>(sum);
}

// The counterpart of contrast_of, with the distance as divisor: with kappa 2 and lambda 1, 0.5 at
// (3, 1) adds 0.5 / 4 = 0.125. The diagonal is skipped because its distance 0 would be a zero
// divisor for positive kappa, so a purely diagonal matrix gives 0.
float inverse_difference_of(const dense_matrix &m, int32_t kappa, int32_t lambda)
{
    double sum = 0;
    for (int32_t i = 0; i < m.rows; i++)
        for (int32_t j = 0; j < m.columns; j++)
            if (i != j)
                sum += pow(m.at(i, j), lambda) / pow(fabs(static_cast<double>(i) - j), kappa);
    return static_cast<float>(sum);
}

// The moments as this system has always computed them: mux weighs column
// sums by k, muy row sums by k^2, and the denominator is vx * vy itself.
float correlation_of(const dense_matrix &m)
{
    // Rows stand for both dimensions, so the matrix must be square; texture_feature_field checks
    // that before calling.
    const int32_t n = m.rows;
    std::vector<double> column_sum(static_cast<size_t>(n), 0.0), row_sum(static_cast<size_t>(n), 0.0);
    for (int32_t i = 0; i < n; i++)
        for (int32_t k = 0; k < n; k++) {
            column_sum[static_cast<size_t>(k)] += m.at(i, k);
            row_sum[static_cast<size_t>(i)] += m.at(i, k);
        }
    double mux = 0, muy = 0;
    for (int32_t k = 0; k < n; k++) {
        mux += static_cast<double>(k) * column_sum[static_cast<size_t>(k)];
        muy += pow(k, 2.0) * row_sum[static_cast<size_t>(k)];
    }
    double vx = 0, vy = 0;
    for (int32_t k = 0; k < n; k++) {
        vx += column_sum[static_cast<size_t>(k)] * pow(k - mux, 2.0);
        vy += column_sum[static_cast<size_t>(k)] * pow(k - muy, 2.0);
    }
    double s = 0;
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++)
            s += static_cast<double>(i) * j * m.at(i, j);
    // No square root is taken, so the result is not confined to -1..1: a 2 x 2 matrix with 0.5 on
    // the diagonal has both means 0.5, vx = vy = 0.25 and s = 0.5, which gives 0.25 / 0.0625 = 4.
    const double denominator = vy * vx;
    // Reached for example when a single 1 at (1, 1) holds all the weight: mux is 1 and vx is 0.
    if (denominator == 0)
        return 0;
    return static_cast<float>((s - mux * muy) / denominator);
}

}  // namespace

int co_occurrence_frame(root_handle root, const char *in, const char *out, int32_t dx, int32_t dy, bool sign)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    if (image->kind != IMAGE_GREY)
        return refuse_image(ERR_GRAPH_TYPE, in, image, "grey images");
    // The frame is made before the counting, so a later failure leaves it behind, with whatever
    // members were already entered.
    if ((rc = create_frame_path(root, out, USAGE_VDATA)) != 0)
        return rc;
    const std::vector<uint64_t> counts = count_pairs(image, dx, dy, sign);
    // The divisor is the whole image, not the number of pairs found: a 4 x 4 image with dx = 1 and
    // dy = 0 has 12 pairs over 16 pixels, so the elements sum to 0.75.
    const double pixels = static_cast<double>(image->width) * image->height;
    float **real = alloc_float_row_block(grey_values, grey_values, true);
    if (!real)
        return ERR_NO_MEMORY;
    // An empty image would divide 0 by 0 here and fill the matrix with NaN.
    if (pixels > 0)
        for (int32_t a = 0; a < grey_values; a++)
            for (int32_t b = 0; b < grey_values; b++)
                real[a][b] = static_cast<float>(static_cast<double>(counts[static_cast<size_t>(a * grey_values + b)]) / pixels);
    if ((rc = make_member(root, out, "real", real)) != 0) {
        free_float_row_block(real, grey_values);
        return rc;
    }
    float **imag = alloc_float_row_block(grey_values, grey_values, true);
    if (!imag)
        return ERR_NO_MEMORY;
    if ((rc = make_member(root, out, "imag", imag)) != 0)
        free_float_row_block(imag, grey_values);
    return rc;
}

int co_occurrence_image(root_handle root, const char *in, const char *out)
{
    dense_matrix m;
    int rc = read_real_member(root, in, m);
    if (rc != 0)
        return rc;
    // Starting at 0 means a matrix without positive elements leaves top at 0, and the scaling
    // below, which divides by top, is skipped.
    float top = 0;
    for (float v : m.values)
        if (v > top)
            top = v;
    image_record *image = nullptr;
    if ((rc = create_image_record(out, m.columns, m.rows, IMAGE_GREY, &image)) != 0)
        return rc;
    if (top > 0)
        for (int32_t i = 0; i < m.rows; i++)
            for (int32_t j = 0; j < m.columns; j++) {
                // 255 * M / top in extended precision: the largest element gives exactly 255.
                const long double scaled = truncl(255.0L * m.at(i, j) / top);
                // The fraction is already cut off, not rounded: with top 0.2 an element of 0.1
                // scales to 127.5 and is stored as 127.
                image->rows[i][j] = static_cast<unsigned char>(integer_part(static_cast<double>(scaled)) & 0xFF);
            }
    return enter_image(root, out, image);
}

int texture_feature_field(root_handle root, const char *in, const char *out, texture_feature feature,
                          int32_t kappa, int32_t lambda)
{
    dense_matrix m;
    int rc = read_real_member(root, in, m);
    if (rc != 0)
        return rc;
    // The value is computed in full before anything is entered, so a failed read or a matrix that
    // is not square leaves out untouched.
    float value = 0;
    switch (feature) {
    case feature_energy: value = energy_of(m); break;
    case feature_entropy: value = entropy_of(m); break;
    case feature_mmax: value = largest_of(m); break;
    case feature_contrast: value = contrast_of(m, kappa, lambda); break;
    case feature_idm: value = inverse_difference_of(m, kappa, lambda); break;
    case feature_correlation:
        // The variance of the columns reads the first C rows of each column.
        if (m.rows != m.columns)
            return ERR_LENGTH_MISMATCH;
        value = correlation_of(m);
        break;
    }
    return enter_float_field(root, out, &value, 1);
}

}  // namespace ril
