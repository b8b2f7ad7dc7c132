// "fldcovm": the covariance matrix of a frame's fields, each entry over the
// records where both fields are present, around each field's present-value
// mean; and the readers of values shared with "emnd".
#include <cmath>
#include <vector>

#include "data/statistics/field_stats.h"
#include "kernel/namespace/frames.h"
#include "survey/missing_covariance.h"
#include "survey/missing_data_module.h"
#include "data/frames/scratch_fields.h"
#include "survey/sequence_statistics.h"

namespace ril {

// Computes the covariance of each pair of fields from the records where both hold a value, and
// writes the matrix out as a frame of float fields. cmd_fldcovm opens the frame, takes one mean
// per field, lets pairwise_covariance fill a row-major matrix in double, and rounds to float only
// when it stores the rows. field_value_missing decides presence here and in em_moments_step; only
// int and float fields can be missing, so a value of another type counts as present.
bool field_value_missing(const missing_code &code, const name_entry *field, int32_t i)
{
    return (field->type == TYPE_INT || field->type == TYPE_FLOAT) && is_missing(code, item_float(field, i));
}

// The means come from the caller and are not taken again over the shared records. With a = 1, 3,
// missing and b = 2, 4, 9 the means are 2 and 5; the first two records give (-1)(-3) + (1)(-1) =
// 2, and 2 over 2 shared records is 1. The divisor is the number of shared records, not one less.
void pairwise_covariance(name_entry *const *fields, int n, int32_t records, const double *means,
                         const missing_code &code, std::vector<double> &out)
{
    const size_t width = static_cast<size_t>(n);
    std::vector<double> sums(width * width, 0.0);
    std::vector<double> counts(width * width, 0.0);
    std::vector<double> deviation(width);
    std::vector<double> present(width);
    for (int32_t r = 0; r < records; r++) {
        for (size_t k = 0; k < width; k++) {
            const bool missing = field_value_missing(code, fields[k], r);
            present[k] = missing ? 0.0 : 1.0;
            deviation[k] = missing ? 0.0 : static_cast<double>(item_float(fields[k], r)) - means[k];
        }
        // Upper triangle only: the matrix is symmetric.
        for (size_t a = 0; a < width; a++) {
            if (present[a] == 0.0)
                continue;
            const double da = deviation[a];
            double *sum = sums.data() + a * width;
            double *count = counts.data() + a * width;
            for (size_t b = a; b < width; b++) {
                // A missing b has deviation 0 and present 0, so it changes neither sum and needs
                // no test of its own.
                sum[b] += da * deviation[b];
                count[b] += present[b];
            }
        }
    }
    out.assign(width * width, 0.0);
    for (size_t a = 0; a < width; a++) {
        for (size_t b = a; b < width; b++) {
            const double count = counts[a * width + b];
            // Two fields without a shared record would divide 0 by 0 and put a NaN into the
            // matrix.
            const double c = count > 0.0 ? sums[a * width + b] / count : 0.0;
            out[a * width + b] = c;
            out[b * width + a] = c;
        }
    }
}

int cmd_fldcovm(root_handle root, const char *data, const char *dout, const char *md)
{
    data_frame frame;
    int code = open_data_frame(root, data, frame_equal, frame);
    if (code != 0)
        return code;
    name_entry **fields = frame.fields.data();
    const int n = frame.count();
    const int32_t records = frame.records;
    // The means in double: a float mean near 1e6 is off by up to 0.03, and
    // every product of the deviations with it.
    std::vector<double> means(static_cast<size_t>(n), 0.0);
    for (int j = 0; j < n; j++)
        means[static_cast<size_t>(j)] = field_mean_value(fields[j], md);
    std::vector<double> covariance;
    pairwise_covariance(fields, n, records, means.data(), make_missing_code(md), covariance);

    if ((code = create_data_frame(root, dout)) != 0)
        return code;
    // Row j becomes a field of n values named after input field j, so the result has as many
    // records as fields, the shape cmd_emnd demands of its covariance frame.
    for (int j = 0; j < n; j++) {
        void *block = nullptr;
        if ((code = alloc_typed_vector(TYPE_FLOAT, n, &block)) != 0)
            return code;
        float *row = static_cast<float *>(block);
        for (int b = 0; b < n; b++)
            row[b] = static_cast<float>(covariance[static_cast<size_t>(j) * n + b]);
        code = insert_scratch_field(root, dout, fields[j]->name, TYPE_FLOAT, n, row);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
