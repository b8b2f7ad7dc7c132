// Blob features and immarks.
#include "image/blobs/blob_features.h"

#include <algorithm>
#include <memory>

#include "image/core/analysis_entries.h"
#include "image/core/im_results.h"
#include "numeric/singular_values.h"

namespace ril {

void blob_moments(const blob_input &blobs, int i, float *means, float *cov)
{
    const size_t k = blobs.axes.size();
    const int32_t *members = blobs.members(i);
    const int n = blobs.size(i);
    for (size_t a = 0; a < k; a++) {
        float sum = 0.0f;
        for (int j = 0; j < n; j++)
            sum += static_cast<float>(blobs.axes[a][members[j]]);
        means[a] = n > 0 ? sum / static_cast<float>(n) : 0.0f;
    }
    for (size_t a = 0; a < k; a++)
        for (size_t b = 0; b < k; b++) {
            float sum = 0.0f;
            if (n > 1) {
                for (int j = 0; j < n; j++) {
                    const float da = static_cast<float>(blobs.axes[a][members[j]]) - means[a];
                    const float db = static_cast<float>(blobs.axes[b][members[j]]) - means[b];
                    sum += da * db;
                }
                sum /= static_cast<float>(n - 1);
            }
            cov[a * k + b] = sum;
        }
}

int coordinate_svd::decompose(const blob_input &blobs, int i, float *values, float *vectors)
{
    const size_t k = blobs.axes.size();
    const int32_t *members = blobs.members(i);
    const size_t n = static_cast<size_t>(blobs.size(i));
    const size_t m = std::max(n, k);
    if (a_.size() < m * k) {
        a_.resize(m * k);
        u_.resize(m * k);
    }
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
    constexpr float step = 0x1p-24f;
    uint32_t top = 0;
    for (int j = 0; j < n; j++)
        top = std::max(top, values[j]);
    blob_darkness d{0.0f, 0.0f};
    for (int j = 0; j < n; j++) {
        d.mass += static_cast<float>(0xFFFFFFFFu - values[j]) * step;
        d.spread += static_cast<float>(top - values[j]) * step;
    }
    return d;
}

int32_t border_count(const blob_input &blobs, int i, const im_image *binary)
{
    const int32_t *members = blobs.members(i);
    int32_t count = 0;
    for (int j = 0; j < blobs.size(i); j++) {
        const int64_t x = blobs.axes[0][members[j]], y = blobs.axes[1][members[j]];
        bool outline = false;
        for (int64_t dy = -1; dy <= 1 && !outline; dy++)
            for (int64_t dx = -1; dx <= 1 && !outline; dx++)
                outline = (dx != 0 || dy != 0) && im_get_pixel(binary, x + dx, y + dy) > 0x80000000u;
        count += outline;
    }
    return count;
}

namespace {

using working_copy = std::unique_ptr<im_image, int (*)(im_image *)>;

const char *const mark_flags[] = {"-avgvar", "-eig", "-card", "-mass", "-stdmass", "-border"};
const char *const plane_axes[] = {"x", "y"};

const char *const avgvar_names[] = {"mean1", "var1_1", "var1_2", "mean2", "var2_1", "var2_2"};
const char *const eig_names[] = {"eigvalue1",    "stdeigvalue1", "eigvector1_1", "eigvector1_2",
                                 "eigvalue2",    "stdeigvalue2", "eigvector2_1", "eigvector2_2"};
const char *const card_names[] = {"card"};
const char *const mass_names[] = {"mass"};
const char *const stdmass_names[] = {"stdmass"};
const char *const border_names[] = {"border"};
const feature_group feature_groups[] = {
    {feature_avgvar, avgvar_names, 6}, {feature_eig, eig_names, 8},         {feature_card, card_names, 1},
    {feature_mass, mass_names, 1},     {feature_stdmass, stdmass_names, 1}, {feature_border, border_names, 1},
};
constexpr int max_features = 18;

int32_t selected_groups(const command_args &a)
{
    int32_t mask = feature_mask(a, mark_flags, 6);
    if (mask & feature_mass)
        mask |= feature_avgvar | feature_eig;
    if (mask & feature_border)
        mask |= feature_avgvar;
    return mask;
}

// What one blob's record needs beside the blobs themselves.
struct mark_context {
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
    if (ctx.mask & feature_avgvar) {
        float means[2], cov[4];
        blob_moments(ctx.blobs, i, means, cov);
        const float fields[] = {means[0], cov[0], cov[1], means[1], cov[2], cov[3]};
        for (float f : fields)
            row[c++] = f;
    }
    if (ctx.mask & feature_eig) {
        float s[2], v[4];
        const int rc = blob_eigen(ctx.svd, ctx.blobs, i, s, v);
        if (rc != 0)
            return rc;
        const float total = s[0] + s[1];
        const float fields[] = {s[0], total != 0.0f ? s[0] / total : 0.0f, v[0], v[1],
                                s[1], total != 0.0f ? s[1] / total : 0.0f, v[2], v[3]};
        for (float f : fields)
            row[c++] = f;
    }
    if (ctx.mask & feature_card)
        row[c++] = static_cast<float>(n);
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
    const working_copy grey(fetched, im_free);
    if ((rc = im_fetch(call.root, a.text("-bwi"), IM_BINARY, 1, &fetched)) != 0)
        return rc;
    const working_copy binary(fetched, im_free);

    blob_input blobs;
    if ((rc = read_point_axes(call.root, a.text("-d"), plane_axes, 2, blobs)) != 0 ||
        (rc = use_or_make_frame(call.root, a.text("-dout"))) != 0 ||
        (rc = read_blob_classes(call.root, a.text("-c"), blobs)) != 0)
        return rc;

    const size_t n = static_cast<size_t>(blobs.classes.count());
    std::vector<std::vector<float>> columns;
    mark_context ctx{blobs, grey.get(), binary.get(), mask, coordinate_svd(), {}};
    rc = gather_feature_columns<max_features>(
        n, [&ctx](int i, float *row, int *count) { return blob_features(ctx, i, row, count); }, columns);
    if (rc != 0)
        return rc;

    return insert_feature_columns(call.root, a.text("-dout"), feature_groups, 6, mask, columns, n);
}

int insert_feature_columns(root_handle root, const char *frame, const feature_group *groups, int group_count,
                           int32_t mask, const std::vector<std::vector<float>> &columns, size_t n)
{
    size_t f = 0;
    for (int g = 0; g < group_count; g++) {
        if (!(mask & groups[g].bit))
            continue;
        for (int k = 0; k < groups[g].count; k++, f++) {
            // No blob, no columns: the fields are made empty.
            const float *values = f < columns.size() ? columns[f].data() : nullptr;
            const int rc = insert_float_field(root, frame, groups[g].names[k], values, n);
            if (rc != 0)
                return rc;
        }
    }
    return 0;
}

}  // namespace ril
