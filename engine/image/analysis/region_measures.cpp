// Region measures on object masks, the feature scaling of each command, and
// the histogram moments.
#include "image/analysis/region_measures.h"

#include <math.h>

#include <algorithm>

#include "image/core/integer_part.h"

namespace ril {

// Computes eight shape and grey-level features of one region from its object mask, and five
// moments of a histogram given as weighted bins. A mask is first filled by fill_object_mask;
// measure_object then takes all eight measures, sharing one set of second-order moments between
// area, eccentricity and orientation. plain_features and scaled_features lay the result out as an
// array. These names, those arrays and the scale tables share one feature order, so a feature can
// be moved only in all of them together. The histogram functions do not use masks.
const char *const feature_names[feature_count] = {"are", "per", "vol", "rou", "rad", "ecc", "ste", "ori"};
// Same order as hist_moments writes its five results.
const char *const moment_names[moment_count] = {"mea", "var", "ske", "kur", "ent"};

namespace {

constexpr double pi = 3.14159265358979323846;

// Does no range check, so i and j must lie inside the mask. Grey 0 belongs to the region; only
// negative entries are outside.
bool in_region(const object_mask &mask, int32_t i, int32_t j) { return mask.at(i, j) >= 0; }

// Interior: off the mask's border, and the pixel and its eight neighbours
// all belong to the region.
bool is_interior(const object_mask &mask, int32_t i, int32_t j)
{
    // Tested first so that the nine reads below stay inside the mask. A mask less than 3 cells
    // wide or high therefore has no interior at all.
    if (i < 1 || j < 1 || i > mask.width - 2 || j > mask.height - 2)
        return false;
    for (int32_t dj = -1; dj <= 1; dj++)
        for (int32_t di = -1; di <= 1; di++)
            if (!in_region(mask, i + di, j + dj))
                return false;
    return true;
}

// Sums of the column and row indexes over the region, and its area.
struct index_sums {
    int64_t area = 0;
    int64_t sum_i = 0;
    int64_t sum_j = 0;
};

// The indexes count from the corner of the box, not of the image. The sums are integers and so
// exact, whatever the order of the scan.
index_sums sum_indexes(const object_mask &mask)
{
    index_sums s;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++)
            if (in_region(mask, i, j)) {
                s.area++;
                s.sum_i += i;
                s.sum_j += j;
            }
    return s;
}

// Exponent 0 gives 1 even for base 0, which the moments rely on when p or q is 0.
double power(double base, int exponent)
{
    double result = 1.0;
    for (int k = 0; k < exponent; k++)
        result *= base;
    return result;
}

// -0 from a negated zero angle reads as 0.
float without_negative_zero(float value) { return value == 0.0f ? 0.0f : value; }

}  // namespace

// The box includes both its ends: x_min 4 and x_max 6 give a width of 3. It must lie inside the
// image, because the rows are indexed without a check.
void fill_object_mask(const image_record &image, const region_labels &labels, uint32_t region,
                      const region_box &box, object_mask &mask)
{
    mask.width = box.x_max - box.x_min + 1;
    mask.height = box.y_max - box.y_min + 1;
    // Resets every cell, as the mask may still hold the previous region; only pixels of this
    // region are written afterwards.
    mask.cells.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), -1);
    int16_t *cell = mask.cells.data();
    for (int32_t y = box.y_min; y <= box.y_max; y++) {
        const unsigned char *grey = image.rows[y];
        // cell advances with x even where nothing is written, so pixels of other regions in the
        // box keep their -1.
        for (int32_t x = box.x_min; x <= box.x_max; x++, cell++)
            if (labels.region_at(x, y) == region)
                *cell = grey[x];
    }
}

int64_t object_area(const object_mask &mask)
{
    int64_t area = 0;
    for (int16_t cell : mask.cells)
        area += cell >= 0;
    return area;
}

// The edge of a hole counts as well, since its pixels have a neighbour outside the region. A solid
// 5 by 5 square has 9 interior pixels and so a rim of 16.
int64_t rim_count(const object_mask &mask)
{
    int64_t rim = 0;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++)
            if (in_region(mask, i, j) && !is_interior(mask, i, j))
                rim++;
    return rim;
}

int64_t object_volume(const object_mask &mask)
{
    // Above every grey value, so the first region pixel replaces it.
    int32_t lowest = 256;
    for (int16_t cell : mask.cells)
        if (cell >= 0)
            lowest = std::min<int32_t>(lowest, cell);
    int64_t volume = 0;
    // The 1 added per pixel lets the lowest pixels count too: greys 10, 12 and 15 give 1 + 3 + 6 =
    // 10.
    for (int16_t cell : mask.cells)
        if (cell >= 0)
            volume += cell - lowest + 1;
    return volume;
}

// Counts the rim in the same scan that finds the distances, which saves measure_object a call of
// rim_count. rim may be null.
float radius_ratio(const object_mask &mask, int64_t *rim)
{
    const index_sums s = sum_indexes(mask);
    int64_t rim_pixels = 0;
    if (s.area == 0) {
        if (rim)
            *rim = 0;
        return 0.0f;
    }
    // Integer division puts the centre on a whole cell: a column sum of 7 over 2 pixels gives 3.
    // The moments below use the exact mean instead.
    const int64_t cx = s.sum_i / s.area, cy = s.sum_j / s.area;
    float nearest = 0.0f, farthest = 0.0f;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++) {
            if (!in_region(mask, i, j) || is_interior(mask, i, j))
                continue;
            const float di = static_cast<float>(i - cx), dj = static_cast<float>(j - cy);
            const float d = sqrtf(dj * dj + di * di);
            // The first rim pixel always sets nearest, whose starting 0 would otherwise never be
            // undercut.
            if (rim_pixels == 0 || d < nearest)
                nearest = d;
            farthest = std::max(farthest, d);
            rim_pixels++;
        }
    if (rim)
        *rim = rim_pixels;
    // A rim pixel can lie on the centre itself, and the floor of 1 avoids dividing by 0. A region
    // of one pixel gives 0 / 1 = 0.
    if (nearest < 1.0f)
        nearest = 1.0f;
    return farthest / nearest;
}

// Averages over the region pixels the product of the column and row offsets from the mean, raised
// to p and q. Grey values play no part; mu(0, 0) is 1.
float central_moment(const object_mask &mask, int p, int q)
{
    const index_sums s = sum_indexes(mask);
    if (s.area == 0)
        return 0.0f;
    const double area = static_cast<double>(s.area);
    const double mx = static_cast<double>(s.sum_i) / area, my = static_cast<double>(s.sum_j) / area;
    double sum = 0.0;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++)
            if (in_region(mask, i, j))
                sum += power(i - mx, p) * power(j - my, q);
    return static_cast<float>(sum / area);
}

namespace {

// The three second-order central moments, summed in one pass over the mask
// (each in its own double sum, as central_moment sums it: a float sum over
// the pixels of a large region drifts).
struct second_moments {
    int64_t area = 0;
    double mu20 = 0.0, mu02 = 0.0, mu11 = 0.0;
};

second_moments second_order_moments(const object_mask &mask)
{
    second_moments m;
    const index_sums s = sum_indexes(mask);
    m.area = s.area;
    if (s.area == 0)
        return m;
    const double area = static_cast<double>(s.area);
    const double mx = static_cast<double>(s.sum_i) / area, my = static_cast<double>(s.sum_j) / area;
    double s20 = 0.0, s02 = 0.0, s11 = 0.0;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++)
            if (in_region(mask, i, j)) {
                const double di = i - mx, dj = j - my;
                // Factors with exponent 0 are 1; they keep the three terms in the form
                // central_moment uses.
                s20 += power(di, 2) * power(dj, 0);
                s02 += power(di, 0) * power(dj, 2);
                s11 += power(di, 1) * power(dj, 1);
            }
    m.mu20 = s20 / area;
    m.mu02 = s02 / area;
    m.mu11 = s11 / area;
    return m;
}

// Four times mu(1,1) itself, not its square: the measure as the features
// have always been computed.
float eccentricity_of(const second_moments &m)
{
    if (m.area == 0)
        return 0.0f;
    // The spread is squared but mu11 keeps its sign, so the result can be negative: mu20 = mu02 =
    // 2, mu11 = -1 and area 10 give -0.4.
    const double spread = m.mu20 - m.mu02;
    return static_cast<float>((spread * spread + 4.0 * m.mu11) / static_cast<double>(m.area));
}

float orientation_of(const second_moments &m)
{
    // With equal spreads and no mixed moment, as for a square or a single pixel, no axis stands
    // out and the angle is set to 0.
    if (m.mu11 == 0.0 && m.mu20 == m.mu02)
        return 0.0f;
    // The axis lies at half of this angle, hence 90 / pi and not 180 / pi, and the result stays
    // within -90 to 90. A horizontal bar gives 0, a vertical one atan2(0, negative) = pi and so
    // -90.
    const double angle = atan2(2.0 * m.mu11, m.mu20 - m.mu02);
    return without_negative_zero(static_cast<float>(-(90.0 / pi) * angle));
}

// A rim of 16 and an area of 25 give 256 / (100 pi), about 0.81.
float roundness_of(int64_t rim, int64_t area)
{
    if (area == 0)
        return 0.0f;
    const float p = static_cast<float>(rim);
    return p * p / (4.0f * static_cast<float>(pi) * static_cast<float>(area));
}

}  // namespace

// rim must have been counted on the same mask; only the area is taken here.
float roundness(const object_mask &mask, int64_t rim)
{
    return roundness_of(rim, object_area(mask));
}

float eccentricity(const object_mask &mask)
{
    return eccentricity_of(second_order_moments(mask));
}

float orientation(const object_mask &mask)
{
    return orientation_of(second_order_moments(mask));
}

// Averages over all region pixels the angle whose tangent is the drop from the top grey over the
// distance to the top's position. Two neighbours of grey 30 and 20 give angles of 0 and atan(10),
// about 84.3 degrees; the mean is 42.1 and the stored half 21.1.
float steepness(const object_mask &mask)
{
    int32_t top = -1;
    for (int16_t cell : mask.cells)
        top = std::max<int32_t>(top, cell);
    int64_t tops = 0, top_i = 0, top_j = 0, area = 0;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++) {
            area += in_region(mask, i, j);
            // Several pixels may share the highest grey; their mean position serves as the top and
            // can fall between cells.
            if (mask.at(i, j) == top) {
                tops++;
                top_i += i;
                top_j += j;
            }
        }
    // Without region pixels top is still -1 and the outside cells were counted as tops, so this
    // return must come before the sums are used. With a region, tops is at least 1.
    if (area == 0)
        return 0.0f;
    const float tx = static_cast<float>(top_i) / static_cast<float>(tops);
    const float ty = static_cast<float>(top_j) / static_cast<float>(tops);
    double angles = 0.0;
    for (int32_t j = 0; j < mask.height; j++)
        for (int32_t i = 0; i < mask.width; i++) {
            const int32_t g = mask.at(i, j);
            if (g < 0)
                continue;
            const float dj = static_cast<float>(j) - ty, di = static_cast<float>(i) - tx;
            float d = sqrtf(dj * dj + di * di);
            // Distances under 1 arise at the top and around a top that falls between cells. The
            // floor bounds the angle by the arctangent of the grey difference.
            if (d < 1.0f)
                d = 1.0f;
            angles += atan2f(static_cast<float>(top - g), d);
        }
    const double mean = angles / static_cast<double>(area);
    return static_cast<float>((90.0 / pi) * mean);
}

object_measures measure_object(const object_mask &mask)
{
    object_measures m{};
    const second_moments moments = second_order_moments(mask);
    m.area = moments.area;
    m.volume = object_volume(mask);
    // Also sets m.rim, which the roundness on the next line needs.
    m.radius_ratio = radius_ratio(mask, &m.rim);
    m.roundness = roundness_of(m.rim, m.area);
    m.eccentricity = eccentricity_of(moments);
    m.steepness = steepness(mask);
    m.orientation = orientation_of(moments);
    return m;
}

// ---- Scaling -----------------------------------------------------------------

namespace {

struct scale_offset {
    double scale, offset;
};

// Per command, per feature in feature order: stored as trunc(scale * measure + offset).
constexpr scale_offset imgfeat_scaling[feature_count] = {{1, 0},   {1, 0},  {0.01, 0}, {100, 0},
                                                         {10, 0},  {1, 0},  {10, 0},   {10, 0}};
// The offset 900 shifts an orientation of -90 to 90 degrees to 0 to 1800, which keeps it free of
// negative values.
constexpr scale_offset uad_scaling[feature_count] = {{1, 0},   {1, 0},   {0.01, 0}, {100, 0},
                                                     {10, 0},  {10, 10}, {60, 0},   {10, 900}};

}  // namespace

// Counts above 2^24 may be rounded here, as a float no longer holds every integer beyond that.
void plain_features(const object_measures &m, float out[feature_count])
{
    out[0] = static_cast<float>(m.area);
    out[1] = static_cast<float>(m.rim);
    out[2] = static_cast<float>(m.volume);
    out[3] = m.roundness;
    out[4] = m.radius_ratio;
    out[5] = m.eccentricity;
    out[6] = m.steepness;
    out[7] = m.orientation;
}

void scaled_features(const object_measures &m, feature_scaling scaling, int64_t out[feature_count])
{
    // Every scaling other than imgfeat takes the uad table, tsipix included.
    const scale_offset *table = scaling == feature_scaling::imgfeat ? imgfeat_scaling : uad_scaling;
    const double values[feature_count] = {static_cast<double>(m.area),   static_cast<double>(m.rim),
                                          static_cast<double>(m.volume), m.roundness,
                                          m.radius_ratio,                m.eccentricity,
                                          m.steepness,                   m.orientation};
    // The fraction is dropped only after the offset is added: a volume of 250 gives 2.5 and is
    // stored as 2.
    for (int f = 0; f < feature_count; f++)
        out[f] = integer_part(table[f].scale * values[f] + table[f].offset);
}

// ---- Histogram moments ------------------------------------------------------------

double hist_mean(const histogram_bin *bins, size_t count)
{
    // Nothing is divided by the total, so the shares must already sum to 1; raw counts would give
    // a weighted sum and not a mean.
    double mean = 0.0;
    for (size_t b = 0; b < count; b++)
        mean += bins[b].value * bins[b].share;
    return mean;
}

// Each bin adds its share times k factors of its distance from the mean. Values 1 and 3 with
// shares of 0.5 have mean 2 and a second moment of 1.
double hist_central_moment(const histogram_bin *bins, size_t count, int k)
{
    const double mean = hist_mean(bins, count);
    double sum = 0.0;
    for (size_t b = 0; b < count; b++) {
        double term = bins[b].share;
        for (int e = 0; e < k; e++)
            term *= bins[b].value - mean;
        sum += term;
    }
    return sum;
}

double hist_variance(const histogram_bin *bins, size_t count)
{
    return hist_central_moment(bins, count, 2);
}

double hist_skewness(const histogram_bin *bins, size_t count)
{
    return hist_central_moment(bins, count, 3) / pow(hist_variance(bins, count), 1.5);
}

// The 3 taken off is the value of a normal distribution. Values 1 and 3 with equal shares give 1 /
// 1 - 3 = -2.
double hist_kurtosis(const histogram_bin *bins, size_t count)
{
    const double variance = hist_variance(bins, count);
    return hist_central_moment(bins, count, 4) / (variance * variance) - 3.0;
}

double hist_entropy(const histogram_bin *bins, size_t count)
{
    double entropy = 0.0;
    // An empty bin must be skipped, since log(0) is minus infinity and its product with 0 is NaN.
    for (size_t b = 0; b < count; b++)
        if (bins[b].share > 0.0)
            entropy -= bins[b].share * log(bins[b].share);
    return entropy;
}

void hist_moments(const histogram_bin *bins, size_t count, double out[moment_count])
{
    out[0] = hist_mean(bins, count);
    out[1] = hist_variance(bins, count);
    out[2] = hist_skewness(bins, count);
    out[3] = hist_kurtosis(bins, count);
    out[4] = hist_entropy(bins, count);
}

// Bins come out in increasing order of value: with lo = -3, a share at index 5 becomes a bin of
// value 2.
std::vector<histogram_bin> histogram_bins(const float *shares, size_t count, int64_t lo)
{
    std::vector<histogram_bin> bins;
    for (size_t b = 0; b < count; b++)
        if (shares[b] != 0.0f)
            bins.push_back(histogram_bin{static_cast<double>(lo) + static_cast<double>(b), shares[b]});
    return bins;
}

}  // namespace ril
