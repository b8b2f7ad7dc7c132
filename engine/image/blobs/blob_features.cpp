// Blob features and immarks.
#include "image/blobs/blob_features.h"

#include <algorithm>
#include <memory>
#include <string>

#include "image/core/analysis_entries.h"
#include "image/core/im_results.h"
#include "kernel/platform/invariants.h"
#include "numeric/singular_values.h"

namespace ril {

// Sums in double: a large blob far from the image's corner sums coordinates
// beyond what a float holds exactly.
void blob_moments(const blob_input &blobs, int i, float *means, float *cov)
{
    constexpr size_t most_axes = 3;
    const size_t k = blobs.axes.size();
    // mean has room for three axes only, so more would write past its end; means and cov must hold
    // k and k * k floats.
    RIL_ASSERT(k <= most_axes);
    const int32_t *members = blobs.members(i);
    const int n = blobs.size(i);
    double mean[most_axes] = {};
    for (size_t a = 0; a < k; a++) {
        int64_t sum = 0;
        for (int j = 0; j < n; j++)
            sum += blobs.axes[a][members[j]];
        mean[a] = n > 0 ? static_cast<double>(sum) / n : 0.0;
        means[a] = static_cast<float>(mean[a]);
    }
    for (size_t a = 0; a < k; a++)
        for (size_t b = 0; b < k; b++) {
            double sum = 0.0;
            // One member has no spread and would divide by zero, so its covariance stays 0.
            // Coordinates 1, 2, 6 on one axis have mean 3 and deviations -2, -1, 3, whose squares
            // sum to 14, giving a variance of 14 / 2 = 7.
            if (n > 1) {
                for (int j = 0; j < n; j++) {
                    // Deviations use the double mean, not the float already stored in means, so
                    // that rounding does not enter the covariance.
                    const double da = blobs.axes[a][members[j]] - mean[a];
                    const double db = blobs.axes[b][members[j]] - mean[b];
                    sum += da * db;
                }
                sum /= n - 1;
            }
            cov[a * k + b] = static_cast<float>(sum);
        }
}

int coordinate_svd::decompose(const blob_input &blobs, int i, float *values, float *vectors)
{
    const size_t k = blobs.axes.size();
    const int32_t *members = blobs.members(i);
    const size_t n = static_cast<size_t>(blobs.size(i));
    // A blob with fewer members than axes still needs k rows: one member on two axes becomes a 2 x
    // 2 matrix whose second row is zero.
    const size_t m = std::max(n, k);
    // The buffers may be longer than this blob needs, so offsets are computed from m and k;
    // whatever an earlier, larger blob left beyond m * k is not read.
    if (a_.size() < m * k) {
        a_.resize(m * k);
        u_.resize(m * k);
    }
    // Unlike a_ and u_, these are sized to exactly k * k, which the copy of the whole of v_ into
    // vectors relies on.
    w_.resize(k * k);
    v_.resize(k * k);
    // Column order: every x, then every y (then every z); padding rows are zero.
    for (size_t c = 0; c < k; c++) {
        float *column = a_.data() + c * m;
        for (size_t j = 0; j < n; j++)
            column[j] = static_cast<float>(blobs.axes[c][members[j]]);
        std::fill(column + n, column + m, 0.0f);
    }
    const int rc =
        svd_decompose(a_.data(), static_cast<int>(m), static_cast<int>(k), u_.data(), w_.data(), v_.data());
    if (rc != 0)
        return rc;
    // The singular values lie on the diagonal of the k x k matrix w_.
    for (size_t c = 0; c < k; c++)
        values[c] = w_[c * k + c];
    std::copy(v_.begin(), v_.end(), vectors);
    return 0;
}

int blob_eigen(coordinate_svd &svd, const blob_input &blobs, int i, float *values, float *vectors)
{
    const size_t k = blobs.axes.size();
    if (blobs.size(i) > 0) {
        const int rc = svd.decompose(blobs, i, values, vectors);
        // Only lack of memory ends the command. Another nonzero code falls through to the zero
        // fill, so one blob without a decomposition does not cost the others their records.
        if (rc == ERR_NO_MEMORY)
            return rc;
        if (rc == 0)
            return 0;
    }
    std::fill(values, values + k, 0.0f);
    std::fill(vectors, vectors + k * k, 0.0f);
    return 0;
}

blob_darkness darkness_of(const uint32_t *values, int n)
{
    // The sums are exact in 64 bits; scaled once at the end.
    constexpr double step = 0x1p-24;
    uint32_t top = 0;
    // The maximum must be known before the second pass can sum distances from it. Values
    // 0x80000000 and 0xC0000000 give a mass of about 192 and a spread of 2^30 * 2^-24 = 64.
    for (int j = 0; j < n; j++)
        top = std::max(top, values[j]);
    uint64_t mass = 0, spread = 0;
    for (int j = 0; j < n; j++) {
        mass += 0xFFFFFFFFu - values[j];
        spread += top - values[j];
    }
    return blob_darkness{static_cast<float>(static_cast<double>(mass) * step),
                         static_cast<float>(static_cast<double>(spread) * step)};
}

int32_t border_count(const blob_input &blobs, int i, const im_image *binary)
{
    const int32_t *members = blobs.members(i);
    int32_t count = 0;
    for (int j = 0; j < blobs.size(i); j++) {
        // Held in 64 bits so that stepping to x - 1 or x + 1 cannot overflow at the ends of the
        // int32_t range.
        const int64_t x = blobs.axes[0][members[j]], y = blobs.axes[1][members[j]];
        bool outline = false;
        for (int64_t dy = -1; dy <= 1 && !outline; dy++)
            for (int64_t dx = -1; dx <= 1 && !outline; dx++)
                outline = (dx != 0 || dy != 0) && im_get_pixel(binary, x + dx, y + dy) > 0x80000000u;
        // Adds 0 or 1: a member counts once however many of its neighbours are set, and the loops
        // stop at the first one found.
        count += outline;
    }
    return count;
}

namespace {

using working_copy = std::unique_ptr<im_image, int (*)(im_image *)>;

const char *const plane_axes[] = {"x", "y"};

int32_t selected_groups(const command_args &a)
{
    // Some groups bring others along. -mass alone gives 8 | 1 | 2 = 11, and -border alone gives 32
    // | 1 = 33, so the frame then holds the mean and covariance fields too.
    int32_t mask = given_feature_groups(a);
    if (mask & feature_mass)
        mask |= feature_avgvar | feature_eig;
    if (mask & feature_border)
        mask |= feature_avgvar;
    return mask;
}

// What one blob's record needs beside the blobs themselves.
struct mark_context {
    // The blobs and both images are borrowed and must outlive the context; svd is held by value so
    // its buffers serve blob after blob.
    const blob_input &blobs;
    const im_image *grey;
    const im_image *binary;
    int32_t mask;
    coordinate_svd svd;
    std::vector<uint32_t> values;  // grey values of the current blob's members
};

// One blob's features in field order into row; *count receives how many.
// 0 or -2 (the decomposition's memory).
int blob_features(mark_context &ctx, int i, float *row, int *count)
{
    const int n = ctx.blobs.size(i);
    int c = 0;
    // The order in which fields are written here, shapes first, then card, mass, stdmass and
    // border, must match feature_names, since values and names are paired by position alone.
    if (const int rc = shape_features(ctx.svd, ctx.blobs, i, ctx.mask, row, &c); rc != 0)
        return rc;
    if (ctx.mask & feature_card)
        row[c++] = static_cast<float>(n);
    // Both darkness fields come from one reading of the grey values, so the pixels are fetched
    // once even when both are selected.
    if (ctx.mask & (feature_mass | feature_stdmass)) {
        const int32_t *members = ctx.blobs.members(i);
        ctx.values.resize(static_cast<size_t>(n));
        for (int j = 0; j < n; j++)
            ctx.values[static_cast<size_t>(j)] =
                im_get_pixel(ctx.grey, ctx.blobs.axes[0][members[j]], ctx.blobs.axes[1][members[j]]);
        const blob_darkness d = darkness_of(ctx.values.data(), n);
        if (ctx.mask & feature_mass)
            row[c++] = d.mass;
        if (ctx.mask & feature_stdmass)
            row[c++] = d.spread;
    }
    if (ctx.mask & feature_border)
        row[c++] = static_cast<float>(border_count(ctx.blobs, i, ctx.binary));
    *count = c;
    return 0;
}

}  // namespace

int cmd_immarks(const module_call &call, const command_args &a)
{
    const int32_t mask = selected_groups(a);
    im_image *fetched = nullptr;
    int rc = im_fetch(call.root, a.text("-i"), IM_PACKED, 32, &fetched);
    if (rc != 0)
        return rc;
    // The owner takes the pointer before fetched is reused for the binary image, so later returns
    // free the grey copy.
    const working_copy grey(fetched, im_free);
    if ((rc = im_fetch(call.root, a.text("-bwi"), IM_BINARY, 1, &fetched)) != 0)
        return rc;
    const working_copy binary(fetched, im_free);

    blob_input blobs;
    // The points must be read first: read_blob_classes checks the class elements against the
    // record count that read_point_axes stores in blobs.
    if ((rc = read_point_axes(call.root, a.text("-d"), plane_axes, 2, blobs)) != 0 ||
        (rc = use_or_make_frame(call.root, a.text("-dout"))) != 0 ||
        (rc = read_blob_classes(call.root, a.text("-c"), blobs)) != 0)
        return rc;

    const size_t n = static_cast<size_t>(blobs.classes.count());
    std::vector<std::vector<float>> columns;
    mark_context ctx{blobs, grey.get(), binary.get(), mask, coordinate_svd(), {}};
    // The row of 31 floats is sized for three axes. With two axes at most 6 + 8 + 4 = 18 are
    // filled.
    rc = gather_feature_columns<max_blob_features>(
        n, [&ctx](int i, float *row, int *count) { return blob_features(ctx, i, row, count); }, columns);
    if (rc != 0)
        return rc;

    return insert_feature_columns(call.root, a.text("-dout"), 2, mask, columns, n);
}

int32_t given_feature_groups(const command_args &a)
{
    // Listed in the order of the feature_ constants, from 1 for -avgvar to 32 for -border; a new
    // flag must keep both in step.
    static const char *const flags[] = {"-avgvar", "-eig", "-card", "-mass", "-stdmass", "-border"};
    return feature_mask(a, flags, 6);
}

int shape_features(coordinate_svd &svd, const blob_input &blobs, int i, int32_t mask, float *row, int *c)
{
    constexpr int most_axes = 3;
    const int k = static_cast<int>(blobs.axes.size());
    RIL_ASSERT(k <= most_axes);
    if (mask & feature_avgvar) {
        float means[most_axes], cov[most_axes * most_axes];
        blob_moments(blobs, i, means, cov);
        for (int a = 0; a < k; a++) {
            // Fields are appended through *c, so the caller's row needs k * (1 + k) free places
            // for this group and k * (2 + k) for the next.
            row[(*c)++] = means[a];
            for (int b = 0; b < k; b++)
                row[(*c)++] = cov[a * k + b];
        }
    }
    if (mask & feature_eig) {
        float s[most_axes], v[most_axes * most_axes];
        const int rc = blob_eigen(svd, blobs, i, s, v);
        if (rc != 0)
            return rc;
        float total = 0.0f;
        for (int a = 0; a < k; a++)
            total += s[a];
        for (int a = 0; a < k; a++) {
            row[(*c)++] = s[a];
            // The total is 0 for a blob whose values were zeroed or whose members all sit at the
            // origin, and the share is then 0 instead of a NaN. Values 3 and 1 give shares 0.75
            // and 0.25.
            row[(*c)++] = total != 0.0f ? s[a] / total : 0.0f;
            for (int r = 0; r < k; r++)
                row[(*c)++] = v[a * k + r];
        }
    }
    return 0;
}

namespace {

// The field names of the groups the mask selects, in field order.
std::vector<std::string> feature_names(int axes, int32_t mask)
{
    std::vector<std::string> names;
    // The mask test in the loop condition skips the whole group when its bit is clear. Names count
    // axes from 1, while shape_features counts them from 0.
    for (int a = 1; a <= axes && (mask & feature_avgvar); a++) {
        const std::string n = std::to_string(a);
        names.push_back("mean" + n);
        for (int b = 1; b <= axes; b++)
            names.push_back("var" + n + "_" + std::to_string(b));
    }
    for (int a = 1; a <= axes && (mask & feature_eig); a++) {
        const std::string n = std::to_string(a);
        names.push_back("eigvalue" + n);
        names.push_back("stdeigvalue" + n);
        for (int r = 1; r <= axes; r++)
            names.push_back("eigvector" + n + "_" + std::to_string(r));
    }
    // The table order fixes the field order after the shape groups and must follow the order in
    // which blob_features appends its values.
    const struct {
        int32_t bit;
        const char *name;
    } single[] = {{feature_card, "card"}, {feature_mass, "mass"}, {feature_stdmass, "stdmass"},
                  {feature_border, "border"}};
    for (const auto &field : single)
        if (mask & field.bit)
            names.push_back(field.name);
    return names;
}

}  // namespace

int insert_feature_columns(root_handle root, const char *frame, int axes, int32_t mask,
                           const std::vector<std::vector<float>> &columns, size_t n)
{
    // Name f belongs to columns[f], so mask and axes must be those the rows were computed with.
    const std::vector<std::string> names = feature_names(axes, mask);
    for (size_t f = 0; f < names.size(); f++) {
        // No blob, no columns: the fields are made empty.
        const float *values = f < columns.size() ? columns[f].data() : nullptr;
        const int rc = insert_float_field(root, frame, names[f].c_str(), values, n);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
