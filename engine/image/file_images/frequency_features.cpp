#include "image/file_images/frequency_features.h"

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/fuzzy_sets/fuzzy_sets.h"
#include "image/file_images/feature_fields.h"
#include "image/core/integer_part.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

constexpr double pi = 3.14159265358979323846;

// The field at path as floats: 0, or the look-up's code (-118 for a field
// of another type or usage).
int float_field(root_handle root, const char *path, const float **values, int *count)
{
    int type = TYPE_FLOAT, usage = USAGE_FIELD;
    void *data = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, count, &data);
    *values = static_cast<const float *>(data);
    return rc;
}

// The distance of one coordinate from the centre h = n / 2: the central
// elements count 1.
int32_t centre_offset(int32_t i, int32_t n)
{
    const int32_t h = n / 2;
    if (n % 2 != 0)
        return abs(i - h) + 1;
    return i < h ? h - i : i - h + 1;
}

}  // namespace

double centre_distance(int32_t i, int32_t j, int32_t n)
{
    const double di = centre_offset(i, n), dj = centre_offset(j, n);
    return sqrt(di * di + dj * dj);
}

int32_t centre_angle(int32_t i, int32_t j, int32_t n)
{
    const int32_t h = n / 2;
    if (i == h)
        return j < h ? 90 : 270;
    if (j == h)
        return i < h ? 180 : 0;
    const double r = atan(fabs(static_cast<double>(j) - h) / fabs(static_cast<double>(i) - h)) * 180 / pi;
    const int32_t degrees = static_cast<int32_t>(integer_part(r));
    if (i > h && j > h)
        return 360 - degrees;
    if (i < h && j < h)
        return 180 - degrees;
    if (i < h && j > h)
        return degrees + 180;
    return degrees;
}

int frequency_profile(root_handle root, const char *in, const char *out, int mode)
{
    dense_matrix m;
    int rc = read_dense_matrix(root, in, m);
    if (rc != 0)
        return rc;
    if (mode == 2 ? m.rows != m.columns : m.rows < 2)
        return ERR_LENGTH_MISMATCH;
    std::vector<float> s(static_cast<size_t>(m.columns / 2), 0.0f);
    for (int32_t j = 0; j < m.columns / 2; j++) {
        double sum = 0;
        for (int32_t i = 0; i < m.rows / 2; i++)
            sum += m.at(i, j);
        // Mode 2 takes the same half twice over the whole row count.
        s[static_cast<size_t>(j)] = static_cast<float>(mode == 2 ? (sum + sum) / m.rows : sum / (m.rows / 2));
    }
    return enter_float_field(root, out, s.data(), static_cast<int32_t>(s.size()));
}

int frequency_variance(root_handle root, const char *in, const char *out)
{
    dense_matrix m;
    int rc = read_dense_matrix(root, in, m);
    if (rc != 0)
        return rc;
    std::vector<float> variance(static_cast<size_t>(m.columns), 0.0f);
    // Two passes in double: the mean of the squares less the square of the
    // mean cancels to nothing in floats once the mean lies far from zero.
    for (int32_t j = 0; j < m.columns && m.rows > 0; j++) {
        double sum = 0;
        for (int32_t i = 0; i < m.rows; i++)
            sum += m.at(i, j);
        const double mean = sum / m.rows;
        double squares = 0;
        for (int32_t i = 0; i < m.rows; i++) {
            const double d = m.at(i, j) - mean;
            squares += d * d;
        }
        variance[static_cast<size_t>(j)] = static_cast<float>(squares / m.rows);
    }
    return enter_float_field(root, out, variance.data(), m.columns);
}

int frequency_bins(root_handle root, const char *in, const char *out, int32_t method)
{
    dense_matrix m;
    int rc = read_dense_matrix(root, in, m);
    if (rc != 0)
        return rc;
    const int32_t n = m.rows < m.columns ? m.rows : m.columns;
    const int32_t radial_bins = n / 2;
    std::vector<double> bins(static_cast<size_t>(method == 0 ? radial_bins : 360), 0.0);
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < n; j++) {
            const double distance = centre_distance(i, j, n);
            if (method == 0) {
                const int64_t k = integer_part(distance) - 1;
                if (k < radial_bins)
                    bins[static_cast<size_t>(k)] += m.at(i, j);
            } else if (distance < radial_bins + 1) {
                const int32_t angle = centre_angle(i, j, n);
                bins[static_cast<size_t>(angle >= 360 ? 0 : angle)] += m.at(i, j);
            }
        }
    const std::vector<float> sums(bins.begin(), bins.end());
    return enter_float_field(root, out, sums.data(), static_cast<int32_t>(sums.size()));
}

int split_sums(root_handle root, const char *in, const char *out, int64_t parts)
{
    const float *values = nullptr;
    int count = 0;
    int rc = float_field(root, in, &values, &count);
    if (rc != 0)
        return rc;
    if (parts <= 0 || parts > INT32_MAX)
        return ERR_BAD_PARAMETERS;
    // The sums and the field made of them.
    if (!request_fits(static_cast<double>(parts), 2 * sizeof(float))) {
        const std::string k = std::to_string(parts);
        return refuse_option_value(ERR_NO_MEMORY, "splitvec", "-len", k.c_str(),
                                   "its sums are beyond the memory a command may take");
    }
    const int64_t p = count / parts;
    std::vector<float> sums(static_cast<size_t>(parts), 0.0f);
    for (int64_t k = 0; k < parts; k++) {
        double sum = 0;
        for (int64_t q = 0; q < p; q++)
            sum += values[k * p + q];
        sums[static_cast<size_t>(k)] = static_cast<float>(sum);
    }
    return enter_float_field(root, out, sums.data(), static_cast<int32_t>(parts));
}

int fuzzy_feature(root_handle root, const char *structure, const char *in, const char *out)
{
    const float *values = nullptr;
    int n = 0;
    int rc = float_field(root, in, &values, &n);
    if (rc != 0)
        return rc;
    const std::string max_path = std::string(structure) + ".ranges.max";
    const float *max = nullptr;
    int max_count = 0;
    if ((rc = float_field(root, max_path.c_str(), &max, &max_count)) != 0)
        return rc;
    const std::string sets_path = std::string(structure) + ".sets";
    data_frame frame;
    if ((rc = read_frame_members(root, sets_path.c_str(), 0, frame)) != 0)
        return rc;
    if (n < 2)
        return ERR_BAD_PARAMETERS;
    if (max_count < 1)
        return ERR_LENGTH_MISMATCH;
    const std::vector<name_entry *> &sets = frame.fields;
    const float step = max[0] / static_cast<float>(n - 1);
    std::vector<float> degrees(sets.size());
    std::vector<double> acc(sets.size(), 0.0);
    for (int i = 0; i < n; i++) {
        fuzzify_vector(sets.data(), frame.count(), static_cast<float>(i) * step, degrees.data());
        for (size_t s = 0; s < sets.size(); s++)
            acc[s] += static_cast<double>(values[i]) * degrees[s];
    }
    const double share = static_cast<double>(n) / frame.count();
    std::vector<float> weighed(sets.size());
    for (size_t s = 0; s < sets.size(); s++)
        weighed[s] = static_cast<float>(acc[s] / share);
    return enter_float_field(root, out, weighed.data(), frame.count());
}

namespace {

// out[i] = x[i] times the sum of its degrees in the frame of weights.
int weigh_by_degrees(root_handle root, const float *values, int n, const char *weights, const char *out)
{
    data_frame frame;
    int rc = read_frame_members(root, weights, 0, frame);
    if (rc != 0)
        return rc;
    if (frame.count() < 1 || frame.fields[0]->count != n)
        return ERR_LENGTH_MISMATCH;
    std::vector<float> weighted(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; i++) {
        float sum = 0;
        for (int s = 0; s < frame.count(); s++)
            if (frame.fields[s]->type == TYPE_FLOAT && frame.fields[s]->count == n)
                sum += static_cast<const float *>(frame.fields[s]->data)[i];
        weighted[static_cast<size_t>(i)] = values[i] * sum;
    }
    if ((rc = create_parent_frames(root, out, USAGE_DATA)) != 0)
        return rc;
    return enter_float_field(root, out, weighted.data(), n);
}

}  // namespace

int fuzzy_weighted_field(root_handle root, const char *field, const char *structure, const char *out)
{
    const float *values = nullptr;
    int n = 0;
    int rc = float_field(root, field, &values, &n);
    if (rc != 0)
        return rc;
    // The degrees go into a frame beside the field for the moment; one of
    // that name made by someone else is refused by calcfz and left alone.
    const std::string weights = std::string(field) + "_weights";
    const bool was_there = find_entry(root, weights.c_str(), nullptr) == 0;
    rc = cmd_calcfz(root, field, structure, weights.c_str());
    if (rc == 0)
        rc = weigh_by_degrees(root, values, n, weights.c_str(), out);
    if (!was_there)
        remove_entry_with_references(root, weights.c_str());  // nothing there is fine
    return rc;
}

int clear_first_item(root_handle root, const char *field)
{
    int type = 0, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, field, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    if (count > 0 && data) {
        if (type == TYPE_INT)
            static_cast<int32_t *>(data)[0] = 0;
        else if (type == TYPE_FLOAT)
            static_cast<float *>(data)[0] = 0;
    }
    return 0;
}

int histogram_threshold(root_handle root, const char *in, const char *out)
{
    int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, in, &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    const int32_t *bins = static_cast<const int32_t *>(data);
    int64_t peak = 0, last = -1;
    for (int k = 0; k < count; k++) {
        if (bins[k] > bins[peak])
            peak = k;
        if (bins[k] != 0)
            last = k;
    }
    if (last < 0)
        last = peak;  // an empty histogram: the threshold is its first bin
    const int32_t threshold = static_cast<int32_t>(peak + llabs(peak - last) / 2);
    return enter_int_field(root, out, &threshold, 1);
}

}  // namespace ril
