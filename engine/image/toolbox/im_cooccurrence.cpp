// imcooccurence and imcofeatures.
#include "image/toolbox/im_cooccurrence.h"

#include <math.h>

#include <algorithm>
#include <vector>

#include "data/frames/data_frame.h"
#include "image/core/im_results.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// Counts pairs of 8-bit levels at a fixed displacement into a square float matrix, and reduces
// such a matrix to single numbers. One command builds the matrix from an image and registers it
// under a name; the other looks a matrix up by name and writes one float field per chosen feature
// into a frame. The two meet only through the registered image, so the feature command checks the
// pixel type itself. The feature functions take their bounds from the matrix they are given, not
// from the level count.
constexpr int levels = 256;

// Ties a feature bit to the name of its output field; the table's order is the order in which
// fields are inserted.
struct feature_name {
    int32_t bit;
    const char *field;
};
constexpr feature_name feature_names[] = {{co_contrast, "contrast"}, {co_correlation, "correlation"},
                                          {co_energy, "energy"},     {co_entropy, "entropy"},
                                          {co_idm, "idm"},           {co_max, "mmax"}};

// The pixel word is taken as the bits of a float, so the matrix has to be a float image.
inline float element(const im_image *m, int64_t x, int64_t y)
{
    return im_float_of(im_get_pixel(m, x, y));
}

// Weights each element by its distance from the diagonal: with l = 1 and k = 2, a share of 0.25 at
// row 2, column 5 adds 0.25 * 9 = 2.25. With l = 0 empty cells count too, since pow(0, 0) is 1.
float contrast_of(const im_image *m, double l, double k)
{
    double sum = 0.0;
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++)
            sum += pow(element(m, x, y), l) * pow(static_cast<double>(std::abs(y - x)), k);
    return static_cast<float>(sum);
}

// Divided by the product of the variances (not their roots), even when that
// is zero. The sums are in double: the cross moment less the product of the
// means cancels most of what a float sum would hold.
float correlation_of(const im_image *m)
{
    // The column and row sums are the marginal distributions; means and variances are taken from
    // them, so the matrix is read only once.
    std::vector<double> colsum(static_cast<size_t>(m->width), 0.0), rowsum(static_cast<size_t>(m->height), 0.0);
    double cross = 0.0;
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++) {
            const double p = element(m, x, y);
            colsum[static_cast<size_t>(x)] += p;
            rowsum[static_cast<size_t>(y)] += p;
            cross += static_cast<double>(x) * static_cast<double>(y) * p;
        }
    double mu_x = 0.0, mu_y = 0.0, var_x = 0.0, var_y = 0.0;
    for (int64_t x = 0; x < m->width; x++)
        mu_x += static_cast<double>(x) * colsum[static_cast<size_t>(x)];
    for (int64_t y = 0; y < m->height; y++)
        mu_y += static_cast<double>(y) * rowsum[static_cast<size_t>(y)];
    for (int64_t x = 0; x < m->width; x++) {
        const double d = static_cast<double>(x) - mu_x;
        var_x += colsum[static_cast<size_t>(x)] * d * d;
    }
    for (int64_t y = 0; y < m->height; y++) {
        const double d = static_cast<double>(y) - mu_y;
        var_y += rowsum[static_cast<size_t>(y)] * d * d;
    }
    // Shares of 0.5 at (0, 0) and (4, 4) give a cross moment of 8, means of 2 and variances of 4,
    // so (8 - 4) / 16 = 0.25. A single cell holding 1 gives 0 / 0, a NaN.
    return static_cast<float>((cross - mu_y * mu_x) / (var_x * var_y));
}

float energy_of(const im_image *m)
{
    double sum = 0.0;
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++)
            sum += pow(element(m, x, y), 2.0);
    return static_cast<float>(sum);
}

// Without a change of sign: zero or negative for a matrix of shares.
float entropy_of(const im_image *m)
{
    double sum = 0.0;
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++) {
            const double p = element(m, x, y);
            // log10(0) is minus infinity and 0 times it is NaN, so one empty cell would spoil the
            // whole sum. Two cells of 0.5 give about -0.301.
            if (p != 0.0)
                sum += p * log10(p);
        }
    return static_cast<float>(sum);
}

// The inverse of the contrast weighting: with l = 1 and k = 2, 0.25 at row 2, column 5 adds 0.25 /
// 9. The diagonal is left out because its distance of 0 would be the divisor.
float idm_of(const im_image *m, double l, double k)
{
    double sum = 0.0;
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++)
            if (x != y)
                sum += pow(element(m, x, y), l) / pow(static_cast<double>(std::abs(y - x)), k);
    return static_cast<float>(sum);
}

float max_of(const im_image *m)
{
    // Starting from an element instead of 0 keeps the result right when all values are negative.
    float best = element(m, 0, 0);
    for (int64_t y = 0; y < m->height; y++)
        for (int64_t x = 0; x < m->width; x++)
            best = std::max(best, element(m, x, y));
    return best;
}

}  // namespace

im_image *im_cooccurrence(const im_image *source, int32_t dx, int32_t dy)
{
    working_image matrix(im_create(static_cast<int32_t>(IM_FLOAT), 32, levels, levels, 0, 0, 0));
    if (!matrix)
        return nullptr;
    const int64_t width = source->width, height = source->height;
    // Counted exactly: a float count would stop growing at 2^24 pairs.
    std::vector<uint64_t> counts(static_cast<size_t>(levels * levels), 0);
    // Limits the loops to pixels whose partner is inside the image: at height 10, dy = 2 gives
    // rows 0 to 7 and dy = -3 gives rows 3 to 9. A displacement as large as the image leaves an
    // empty range and no counts.
    const int64_t y_from = std::max<int64_t>(0, -int64_t{dy}), y_to = std::min(height, height - dy);
    const int64_t x_from = std::max<int64_t>(0, -int64_t{dx}), x_to = std::min(width, width - dx);
    for (int64_t y = y_from; y < y_to; y++)
        for (int64_t x = x_from; x < x_to; x++) {
            // The shift leaves 0 to 255, which keeps the index below levels * levels.
            const uint32_t a = im_scaled_value(source, x + dx, y + dy) >> 24;
            const uint32_t b = im_scaled_value(source, x, y) >> 24;
            counts[a * levels + b]++;
        }
    // A 4 x 4 image with dx = 1 has 12 pairs over 16 pixels, so its elements sum to 0.75, not 1.
    // For an image without pixels this is 0, but then every count is 0 and nothing is divided.
    const float pixels = static_cast<float>(width * height);
    for (int64_t a = 0; a < levels; a++)
        for (int64_t b = 0; b < levels; b++) {
            const uint64_t c = counts[static_cast<size_t>(a * levels + b)];
            if (c != 0)
                im_put_pixel(matrix.get(), b, a, im_bits_of(static_cast<float>(c) / pixels));
        }
    return matrix.release();
}

// Takes exactly one feature bit; a combination of bits matches no case and gives 0.
float co_feature_value(const im_image *matrix, int32_t feature, double l, double k)
{
    switch (feature) {
    case co_contrast:
        return contrast_of(matrix, l, k);
    case co_correlation:
        return correlation_of(matrix);
    case co_energy:
        return energy_of(matrix);
    case co_entropy:
        return entropy_of(matrix);
    case co_idm:
        return idm_of(matrix, l, k);
    case co_max:
        return max_of(matrix);
    default:
        return 0.0f;
    }
}

int cmd_imcooccurence(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    const int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    im_image *matrix = im_cooccurrence(source, a.integer("-dx"), a.integer("-dy"));
    if (!matrix)
        return ERR_NO_MEMORY;
    return im_register(call.root, a.text("-dest"), matrix);
}

int cmd_imcofeatures(const module_call &call, const command_args &a)
{
    im_image *matrix = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &matrix);
    if (rc != 0)
        return rc;
    // Checked before the frame is touched, so a wrong source type does not create the output
    // frame.
    if (matrix->pixel_type != IM_FLOAT)
        return ERR_BAD_PARAMETERS;
    const char *frame = a.text("-dout");
    data_frame existing;
    // An existing frame is reused, so features can be added to it by separate calls.
    if (open_data_frame(call.root, frame, 0, existing) != 0) {
        rc = create_data_frame(call.root, frame);
        if (rc != 0)
            return rc;
    }
    static const char *const flags[] = {"-con", "-cor", "-ene", "-ent", "-idm", "-max"};
    const int32_t mask = feature_mask(a, flags, 6);
    const double l = a.integer("-l"), k = a.integer("-k");
    for (const feature_name &f : feature_names) {
        if (!(mask & f.bit))
            continue;
        void *data = nullptr;
        rc = alloc_typed_vector(TYPE_FLOAT, 1, &data);
        if (rc != 0)
            return rc;
        // The value is stored through data after the insert, so this relies on the field keeping
        // this same vector. A failure returns at once and leaves fields inserted earlier in place.
        rc = insert_field(call.root, frame, f.field, TYPE_FLOAT, USAGE_FIELD, 1, data);
        if (rc != 0)
            return rc;
        static_cast<float *>(data)[0] = co_feature_value(matrix, f.bit, l, k);
    }
    return 0;
}

}  // namespace ril
