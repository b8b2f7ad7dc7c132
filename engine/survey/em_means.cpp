// "emnd": EM iterations of the field means of data with missing values,
// from given means and a given covariance matrix. Missing values are filled
// with the current means and the covariance is added to the second moments
// only where both values are present, so the means converge to the
// available-case means.
//
// The sums over records are taken in double about the current means, so
// that means far from zero keep what the float data hold; the stop test
// takes its differences in double.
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
                     const float *covariance, float *new_means, float *moments, float *centred,
                     const missing_code &code)
{
    const size_t width = static_cast<size_t>(n);
    // Sums of the deviations from the current means, in double: the means
    // may lie far from zero, where raw second moments lose the covariance to
    // cancellation. The matrix is symmetric: its upper triangle is summed.
    std::vector<double> deviation(width);
    std::vector<double> present(width);  // 1 where the value is present (with a code)
    std::vector<double> sums(width, 0.0);
    std::vector<double> products(width * width, 0.0);
    std::vector<double> both(width * width, 0.0);  // records with both values present
    for (int32_t r = 0; r < records; r++) {
        for (size_t k = 0; k < width; k++) {
            const bool missing = field_value_missing(code, fields[k], r);
            deviation[k] = missing ? 0.0 : item_double(fields[k], r) - means[k];
            present[k] = code.active && !missing ? 1.0 : 0.0;
        }
        for (size_t a = 0; a < width; a++) {
            const double da = deviation[a];
            sums[a] += da;
            double *row = products.data() + a * width;
            for (size_t b = a; b < width; b++)
                row[b] += da * deviation[b];
            if (present[a] != 0.0) {
                double *count = both.data() + a * width;
                for (size_t b = a; b < width; b++)
                    count[b] += present[b];
            }
        }
    }
    const double count = records;
    std::vector<double> shift(width);
    for (size_t k = 0; k < width; k++) {
        shift[k] = sums[k] / count;
        new_means[k] = static_cast<float>(means[k] + shift[k]);
    }
    // A covariance given unsymmetric adds each of its halves to its own side.
    for (size_t a = 0; a < width; a++) {
        for (size_t b = 0; b < width; b++) {
            const size_t upper = a <= b ? a * width + b : b * width + a;
            const size_t ab = a * width + b;
            const double c = (products[upper] + both[upper] * covariance[ab]) / count - shift[a] * shift[b];
            centred[ab] = static_cast<float>(c);
            moments[ab] = static_cast<float>(c + (means[a] + shift[a]) * (means[b] + shift[b]));
        }
    }
}

void em_covariance_step(int n, const float *new_means, const float *centred, float *means, float *covariance)
{
    const size_t width = static_cast<size_t>(n);
    for (size_t a = 0; a < width; a++)
        means[a] = new_means[a];
    for (size_t k = 0; k < width * width; k++)
        covariance[k] = centred[k];
}

int cmd_emnd(root_handle root, const char *data, const char *mean_field, const char *covariance, const char *md)
{
    data_frame frame;
    int code = open_data_frame(root, data, 0, frame);
    if (code != 0)
        return code;
    numeric_field start;
    if ((code = open_numeric_field(root, mean_field, USAGE_FIELD, ERR_DATA_TYPES, start)) != 0)
        return code;
    if (start.count != frame.count())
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

    // The means are written back into the field itself.
    name_entry *means_entry = nullptr;
    if ((code = find_entry(root, mean_field, &means_entry)) != 0)
        return code;

    const missing_code miss = make_missing_code(md);
    const size_t width = static_cast<size_t>(frame.count());
    std::vector<float> means(width);
    for (size_t j = 0; j < width; j++)
        means[j] = item_float(means_entry, static_cast<int32_t>(j));
    std::vector<float> v;
    field_rows(cov, frame.count(), v);
    std::vector<float> new_means(width);
    std::vector<float> moments(width * width);
    std::vector<float> centred(width * width);

    float previous_b = 0.0f;
    float previous_k = 0.0f;
    for (int i = 0; i < max_iterations; i++) {
        em_moments_step(frame.fields.data(), frame.count(), frame.records, means.data(), v.data(), new_means.data(),
                        moments.data(), centred.data(), miss);
        float b = 0.0f;
        for (size_t j = 0; j < width; j++)
            b += std::fabs(means[j] - new_means[j]);
        em_covariance_step(frame.count(), new_means.data(), centred.data(), means.data(), v.data());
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
