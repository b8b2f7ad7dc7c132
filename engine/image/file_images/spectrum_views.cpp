// The words that show or rearrange spectra: visualfft, shiftspec and balance.
#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "image/file_images/fourier_words.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "image/file_images/spectrum_frames.h"
#include "kernel/images/image.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// The values of a 2-D float matrix of either layout, row after row.
std::vector<float> dense_values(const matrix_record *m)
{
    std::vector<float> values(static_cast<size_t>(matrix_value_count(m)));
    matrix_copy_floats(m, values.data(), static_cast<size_t>(m->dims[1]), 1);
    return values;
}

const matrix_record *matrix_at(root_handle root, const std::string &path)
{
    name_entry *entry = nullptr;
    if (find_entry(root, path.c_str(), &entry) != 0)
        return nullptr;
    return static_cast<const matrix_record *>(entry->data);
}

// The magnitudes, as ln(m + 1) scaled so that the largest becomes 255; all 0
// when the largest is 0. The ratio is taken first, so the largest gives
// exactly 255.
void scale_logarithmically(std::vector<float> &magnitudes)
{
    float top = 0;
    for (float m : magnitudes)
        if (m > top)
            top = m;
    const double denominator = log(static_cast<double>(top) + 1);
    for (float &m : magnitudes)
        m = top > 0 ? static_cast<float>(255.0 * (log(static_cast<double>(m) + 1) / denominator)) : 0.0f;
}

unsigned char low_byte(float value)
{
    return static_cast<unsigned char>(integer_part(value) & 0xFF);
}

// The h x w image from the W-wide magnitudes: with shift, the quadrant copy
// (pixels it does not reach stay 0); else the block chosen by placement.
void fill_spectrum_image(image_record *image, const std::vector<float> &m, int32_t columns, int32_t rows, int shift,
                         int placement)
{
    const int32_t w = image->width, h = image->height;
    auto at = [&](int32_t i, int32_t j) { return m[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)]; };
    if (shift) {
        const int32_t h2 = h / 2, w2 = w / 2;
        for (int32_t t = 0; t < h2; t++)
            for (int32_t v = 0; v < w2; v++) {
                image->rows[t][v] = low_byte(at(rows - h2 + t, columns - w2 + v));
                image->rows[h2 + t][w2 + v] = low_byte(at(t, v));
                image->rows[h2 + t][v] = low_byte(at(t, columns - w2 + v));
                image->rows[t][w2 + v] = low_byte(at(rows - h2 + t, v));
            }
        return;
    }
    int32_t row0 = 0, column0 = 0;
    if (placement == place_at_end) {
        row0 = rows - h;
        column0 = columns - w;
    } else if (placement == place_centred) {
        row0 = (rows - h) / 2;
        column0 = (columns - w) / 2;
    }
    for (int32_t i = 0; i < h; i++)
        for (int32_t j = 0; j < w; j++)
            image->rows[i][j] = low_byte(at(row0 + i, column0 + j));
}

// The matrix at path for shiftspec and balance: a 2-D float matrix (-1702),
// copied into a new row block.
int fetch_float_rows(root_handle root, const char *path, float ***rows, int32_t *row_count, int32_t *columns)
{
    int usage = USAGE_MATRIX;
    void *record = nullptr;
    int rc = get_struct_data(root, path, &usage, &record);
    if (rc != 0)
        return rc;
    const matrix_record *m = static_cast<const matrix_record *>(record);
    if (m->ndims != 2 || !m->dims || m->value_type != MATRIX_FLOAT)
        return ERR_NOT_2D_MATRIX;
    *row_count = m->dims[0];
    *columns = m->dims[1];
    if (!(*rows = alloc_float_row_block(*row_count, *columns, true)))
        return ERR_NO_MEMORY;
    copy_matrix_block(m, *row_count, *columns, *rows, 0, 0);
    return 0;
}

// Enters rows as a 2-D float matrix at path (parents made as data frames);
// the rows are the entry's or freed.
int enter_float_rows(root_handle root, const char *path, float **rows, int32_t row_count, int32_t columns)
{
    const int rc = create_float_row_block_entry(root, path, rows, columns, row_count);
    if (rc != 0)
        free_float_row_block(rows, row_count);
    return rc;
}

}  // namespace

int spectrum_image(root_handle root, const char *in, const char *out, int32_t width, int32_t height, int shift,
                   int scale, int placement)
{
    if (width < 0 || height < 0)
        return ERR_BAD_PARAMETERS;
    name_entry *frame = nullptr;
    int rc = find_spectrum_frame(root, in, &frame);
    if (rc != 0)
        return rc;
    const std::string real_path = std::string(in) + ".real", imag_path = std::string(in) + ".imag";
    int32_t columns = 0, rows = 0, imag_columns = 0, imag_rows = 0;
    if ((rc = matrix_2d_size(root, real_path.c_str(), &columns, &rows)) != 0)
        return rc;
    const bool has_imag = find_member(frame, "imag") != nullptr;
    if (has_imag && (rc = matrix_2d_size(root, imag_path.c_str(), &imag_columns, &imag_rows)) != 0)
        return rc;
    if (width > columns || height > rows)
        return ERR_LENGTH_MISMATCH;
    if (width == 0 || height == 0) {
        width = columns;
        height = rows;
    }
    if (has_imag && (imag_columns != columns || imag_rows != rows))
        return ERR_LENGTH_MISMATCH;
    if (!has_imag && !find_member(frame, "spec"))
        return ERR_SPECTRUM_MEMBERS;
    // "real" is always there (it gave the size), so the magnitudes come from
    // it; a "spec" only stands in for a missing "imag" in the check above.
    std::vector<float> magnitudes = dense_values(matrix_at(root, real_path));
    if (has_imag) {
        const std::vector<float> imag = dense_values(matrix_at(root, imag_path));
        for (size_t k = 0; k < magnitudes.size(); k++) {
            const double re = magnitudes[k], im = imag[k];
            magnitudes[k] = static_cast<float>(sqrt(re * re + im * im));
        }
    } else {
        for (float &m : magnitudes)
            m = static_cast<float>(sqrt(static_cast<double>(m) * m));
    }
    if (scale)
        scale_logarithmically(magnitudes);
    image_record *image = nullptr;
    if ((rc = create_image_record(out, width, height, IMAGE_GREY, &image)) != 0)
        return rc;
    fill_spectrum_image(image, magnitudes, columns, rows, shift, placement);
    return enter_image(root, out, image);
}

int shift_quadrants(root_handle root, const char *in, const char *out)
{
    float **from = nullptr;
    int32_t n = 0, columns = 0;
    int rc = fetch_float_rows(root, in, &from, &n, &columns);
    if (rc != 0)
        return rc;
    if (n != columns) {
        free_float_row_block(from, n);
        return ERR_LENGTH_MISMATCH;
    }
    float **to = alloc_float_row_block(n, n, true);
    if (!to) {
        free_float_row_block(from, n);
        return ERR_NO_MEMORY;
    }
    const int32_t h = n / 2;
    for (int32_t i = 0; i < h; i++)
        for (int32_t j = 0; j < h; j++) {
            to[i + h][j + h] = from[i][j];
            to[i][j] = from[i + h][j + h];
            to[i][j + h] = from[i + h][j];
            to[i + h][j] = from[i][j + h];
        }
    if (n % 2 != 0)
        for (int32_t k = 0; k < n; k++) {
            to[n - 1][k] = from[n - 1][k];
            to[k][n - 1] = from[k][n - 1];
        }
    free_float_row_block(from, n);
    return enter_float_rows(root, out, to, n, n);
}

int balance_matrix(root_handle root, const char *in, const char *out)
{
    float **rows = nullptr;
    int32_t n = 0, columns = 0;
    int rc = fetch_float_rows(root, in, &rows, &n, &columns);
    if (rc != 0)
        return rc;
    double sum = 0;
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < columns; j++)
            sum += rows[i][j];
    const double count = static_cast<double>(n) * static_cast<double>(columns);
    const double mean = count > 0 ? sum / count : 0;
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < columns; j++)
            rows[i][j] = static_cast<float>(rows[i][j] - mean);
    return enter_float_rows(root, out, rows, n, columns);
}

}  // namespace ril
