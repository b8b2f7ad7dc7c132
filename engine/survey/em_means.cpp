// "emnd": EM iterations of the field means of data with missing values,
// from given means and a given covariance matrix. Missing values are filled
// with the current means and the covariance is added to the second moments
// only where both values are present, so the means converge to the
// available-case means.
//
// The sums are 32-bit floats in record order; the stop test takes its
// differences in double.
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "survey/missing_covariance.h"
#include "survey/missing_data_module.h"
#include "survey/sequence_statistics.h"

namespace ril {

namespace {

constexpr int max_iterations = 1000;
constexpr double stop_difference = 1e-6;

// The means go back into the "-mf" field after every iteration; an int field
// gets them truncated toward zero (the iterations go on with the floats).
void store_means(name_entry *field, const std::vector<float> &means)
{
    for (size_t j = 0; j < means.size(); j++) {
        if (field->type == TYPE_INT)
            static_cast<int32_t *>(field->data)[j] = md_truncate(means[j]);
        else
            static_cast<float *>(field->data)[j] = means[j];
    }
}

}  // namespace

void em_moments_step(name_entry *const *fields, int n, int32_t records, const float *means,
                     const float *covariance, float *new_means, float *moments, const missing_code &code)
{
    const size_t width = static_cast<size_t>(n);
    std::vector<float> y(width);
    std::vector<float> both(width);  // 1 where the value is present (with a code)
    for (size_t k = 0; k < width; k++)
        new_means[k] = 0.0f;
    for (size_t k = 0; k < width * width; k++)
        moments[k] = 0.0f;
    for (int32_t r = 0; r < records; r++) {
        for (size_t k = 0; k < width; k++) {
            const bool missing = field_value_missing(code, fields[k], r);
            y[k] = missing ? means[k] : item_float(fields[k], r);
            both[k] = code.active && !missing ? 1.0f : 0.0f;
        }
        for (size_t a = 0; a < width; a++) {
            new_means[a] += y[a];
            const float ya = y[a];
            const float pa = both[a];
            float *row = moments + a * width;
            const float *v = covariance + a * width;
            // The covariance counts where both values are present.
            if (pa != 0.0f) {
                for (size_t b = 0; b < width; b++)
                    row[b] += ya * y[b] + (both[b] != 0.0f ? v[b] : 0.0f);
            } else {
                for (size_t b = 0; b < width; b++)
                    row[b] += ya * y[b];
            }
        }
    }
    const float count = static_cast<float>(records);
    for (size_t k = 0; k < width; k++)
        new_means[k] /= count;
    for (size_t k = 0; k < width * width; k++)
        moments[k] /= count;
}

void em_covariance_step(int n, const float *new_means, const float *moments, float *means, float *covariance)
{
    const size_t width = static_cast<size_t>(n);
    for (size_t a = 0; a < width; a++)
        means[a] = new_means[a];
    for (size_t a = 0; a < width; a++)
        for (size_t b = 0; b < width; b++)
            covariance[a * width + b] = moments[a * width + b] - new_means[b] * new_means[a];
}

int cmd_emnd(root_handle root, const char *data, const char *mean_field, const char *covariance, const char *md)
{
    data_frame frame;
    int code = open_data_frame(root, data, 0, frame);
    if (code != 0)
        return code;
    int type = TYPE_ANY;
    int usage = USAGE_FIELD;
    int32_t mean_count = 0;
    if ((code = get_entry_data(root, mean_field, &type, &usage, &mean_count, nullptr)) != 0)
        return code;
    if (type != TYPE_INT && type != TYPE_FLOAT)
        return ERR_DATA_TYPES;
    if (mean_count != frame.count())
        return ERR_LENGTH_MISMATCH;
    data_frame cov;
    if ((code = open_data_frame(root, covariance, 0, cov)) != 0)
        return code;
    if (cov.count() != frame.count())
        return ERR_LENGTH_MISMATCH;
    for (int j = 0; j < frame.count(); j++)
        if (cov.fields[j]->count != frame.count())
            return ERR_LENGTH_MISMATCH;
    // Without records or fields there is nothing to average: refuse before anything is written.
    if (frame.count() < 1 || frame.records < 1)
        return ERR_LENGTH_MISMATCH;
    if ((code = check_data_frame(frame, frame_equal)) != 0)
        return code;
    name_entry *means_entry = nullptr;
    if ((code = find_entry(root, mean_field, &means_entry)) != 0)
        return code;

    const missing_code miss = make_missing_code(md);
    const size_t width = static_cast<size_t>(frame.count());
    std::vector<float> means(width);
    for (size_t j = 0; j < width; j++)
        means[j] = item_float(means_entry, static_cast<int32_t>(j));
    std::vector<float> v;
    frame_to_float_rows(cov.fields.data(), frame.count(), frame.count(), v);
    std::vector<float> new_means(width);
    std::vector<float> moments(width * width);

    float previous_b = 0.0f;
    float previous_k = 0.0f;
    for (int i = 0; i < max_iterations; i++) {
        em_moments_step(frame.fields.data(), frame.count(), frame.records, means.data(), v.data(), new_means.data(),
                        moments.data(), miss);
        float b = 0.0f;
        for (size_t j = 0; j < width; j++)
            b += std::fabs(means[j] - new_means[j]);
        em_covariance_step(frame.count(), new_means.data(), moments.data(), means.data(), v.data());
        store_means(means_entry, means);
        float k = 0.0f;
        for (size_t j = 0; j < width * width; j++)
            k += std::fabs(v[j] - moments[j]);
        msg_printf_long(" : mean = %6.6f\t\t covariance = %6.6f\n", static_cast<double>(b), static_cast<double>(k));
        if (i >= 1 && std::fabs(static_cast<double>(previous_b) - b) < stop_difference &&
            std::fabs(static_cast<double>(previous_k) - k) < stop_difference) {
            msg_printf("iteration completed: %6.6f %6.6f", static_cast<double>(b), static_cast<double>(k));
            break;
        }
        previous_b = b;
        previous_k = k;
    }
    return 0;
}

}  // namespace ril
