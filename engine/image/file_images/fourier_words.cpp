// The words that make spectra: convmatrix, fft, fft2 and conv.
#include "image/file_images/fourier_words.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "image/core/fourier.h"
#include "image/core/image_entries.h"
#include "image/file_images/spectrum_frames.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Null stands for both a missing entry and one that is no matrix; read_fft_inputs looks at the
// entry itself to tell the two apart.
const matrix_record *matrix_of(const name_entry *entry)
{
    return entry && entry->type == TYPE_STRUCT && entry->usage == USAGE_MATRIX && entry->data
               ? static_cast<const matrix_record *>(entry->data)
               : nullptr;
}

// A member that fft2 or conv reads: a float matrix of exactly W x H.
int read_member(root_handle root, const char *frame, const char *member, int32_t columns, int32_t rows,
                const matrix_record **out)
{
    int rc = matrix_member_rows(root, frame, member, out);
    return rc != 0 ? rc : check_matrix_size(*out, columns, rows);
}

// The pair of padded arrays one transform works on; frees what it still owns.
struct padded_pair {
    // A non-null pointer means the pair still owns that array. Code that hands one array to the
    // namespace sets its pointer to null; release() does so for both.
    float **real = nullptr;
    float **imag = nullptr;
    int32_t rows = 0;

    // Zero-filled, for callers that copy in only a block and rely on zeros around it. When only
    // one of the two allocations succeeds, the destructor frees it.
    bool allocate(int32_t n, int32_t m)
    {
        rows = n;
        real = alloc_float_row_block(n, m, true);
        imag = alloc_float_row_block(n, m, true);
        return real && imag;
    }
    // For a caller that writes every value (zero_outside_block and the block).
    bool allocate_unset(int32_t n, int32_t m)
    {
        rows = n;
        real = alloc_float_row_block(n, m, false);
        imag = alloc_float_row_block(n, m, false);
        return real && imag;
    }
    // Gives up ownership without freeing. It follows write_spectrum_frame whatever that returned,
    // so the destructor does not touch arrays already handed over.
    void release()
    {
        real = imag = nullptr;
    }
    ~padded_pair()
    {
        free_float_row_block(real, rows);
        free_float_row_block(imag, rows);
    }
};

// A null reply means that the caller wants no text, which counts as success.
int put_size_string(ret_buffer **reply, int32_t width, int32_t height)
{
    if (!reply)
        return 0;
    char text[64];
    snprintf(text, sizeof text, " Width: %d, Height: %d", width, height);
    return ret_buffer_put_string(reply, text);
}

// Where the W x H block starts in the N x M arrays.
void block_start(int placement, int32_t columns, int32_t rows, int32_t m, int32_t n, int32_t *row0,
                 int32_t *column0)
{
    *row0 = *column0 = 0;
    // With 5 rows in 8, the end placement starts at row 3 and the centred one at row 1, the odd
    // spare row falling after the block. Any other placement keeps the block at 0, 0.
    if (placement == place_at_end) {
        *row0 = n - rows;
        *column0 = m - columns;
    } else if (placement == place_centred) {
        *row0 = (n - rows) / 2;
        *column0 = (m - columns) / 2;
    }
}

// A 1-D float matrix entry of n values that takes over `values`.
int make_vector_matrix(root_handle root, const std::string &path, float *values, int32_t n)
{
    // The dimensions live on the heap because the entry takes them over along with the values. On
    // failure this function frees only dims; the values remain the caller's to free.
    int32_t *dims = static_cast<int32_t *>(malloc(sizeof(int32_t)));
    if (!dims)
        return ERR_NO_MEMORY;
    dims[0] = n;
    int rc = create_matrix_entry(root, path.c_str(), values, dims, 1, MATRIX_FLOAT);
    if (rc != 0)
        free(dims);
    return rc;
}

// fft's "spec" or "angle" from the transformed values.
int make_fft_part(root_handle root, const std::string &path, const float *real, const float *imag, int32_t n,
                  int part)
{
    float *values = static_cast<float *>(malloc(static_cast<size_t>(n) * sizeof(float)));
    if (!values)
        return ERR_NO_MEMORY;
    for (int32_t k = 0; k < n; k++) {
        // Doubles keep the squares in range: a float part of 1e30 squares to 1e60, far beyond what
        // a float holds.
        const double re = real[k], im = imag[k];
        if (part == fft_part_spec)
            values[k] = static_cast<float>(sqrt(re * re + im * im));
        else
            values[k] = re == 0 ? right_angle : static_cast<float>(atan(im / re));
    }
    int rc = make_vector_matrix(root, path, values, n);
    if (rc != 0)
        free(values);
    return rc;
}

// fft's inputs: "real" and the optional "imag", judged.
int read_fft_inputs(root_handle root, const char *frame, const matrix_record **real, const matrix_record **imag)
{
    name_entry *f = nullptr;
    // Any lookup failure, and an entry that is no frame, end in the same code.
    if (find_entry(root, frame, &f) != 0 || f->type != TYPE_FRAME)
        return ERR_ENTRY_NOT_FOUND;
    const name_entry *real_entry = find_member(f, "real"), *imag_entry = find_member(f, "imag");
    if (!real_entry)
        return ERR_SPECTRUM_MEMBERS;
    *real = matrix_of(real_entry);
    *imag = imag_entry ? matrix_of(imag_entry) : nullptr;
    // An "imag" that exists but is no matrix is refused rather than treated as absent.
    if (!*real || (imag_entry && !*imag))
        return ERR_DATA_TYPES;
    const matrix_record *re = *real, *im = *imag;
    // Both parts must agree in value type and rank before either is judged alone; that is why the
    // float test at the end needs to look at the real part only.
    if (im && (im->value_type != re->value_type || im->ndims != re->ndims))
        return ERR_LENGTH_MISMATCH;
    // Equal lengths matter because fft_matrices sizes both of its buffers from the real part's
    // length.
    if (re->ndims != 1 || !re->dims || (im && (!im->dims || im->dims[0] != re->dims[0])))
        return ERR_NOT_2D_MATRIX;
    return re->value_type == MATRIX_FLOAT ? 0 : ERR_NOT_FLOAT_MATRIX;
}

// fft2's refusal of a frame that holds the members of neither path.
int refuse_polar_members(const char *frame)
{
    note_error_detail(ERR_POLAR_MEMBERS,
                      std::string(frame) + " has neither a member \"real\" nor both \"spec\" and \"angle\"");
    return ERR_POLAR_MEMBERS;
}

// fft2's inputs, judged before anything is allocated: the members of the
// real path, or "spec" and "angle" of the polar one.
struct fft2_inputs {
    // Which pointers are set selects the path: real, with or without imag, or else spec and angle
    // together. real_input and place_fft2_inputs branch on this.
    const matrix_record *real = nullptr, *imag = nullptr, *spec = nullptr, *angle = nullptr;
};

int read_fft2_inputs(root_handle root, const char *frame, int32_t columns, int32_t rows, fft2_inputs &in)
{
    name_entry *f = nullptr;
    int rc = find_spectrum_frame(root, frame, &f);
    if (rc != 0)
        return rc;
    // "real" takes precedence: a frame that also holds "spec" and "angle" is read by its real
    // path, and the polar members are not looked at.
    if (find_member(f, "real")) {
        if ((rc = read_member(root, frame, "real", columns, rows, &in.real)) != 0)
            return rc;
        if (find_member(f, "imag"))
            rc = read_member(root, frame, "imag", columns, rows, &in.imag);
        // An imaginary part of zeros alone, as convmatrix makes, is none:
        // the transform for real values then does half the work, and one
        // pass to see it costs little beside the transform.
        if (rc == 0 && in.imag && matrix_block_is_zero(in.imag, rows, columns))
            in.imag = nullptr;
        return rc;
    }
    if (!find_member(f, "spec") || !find_member(f, "angle"))
        return refuse_polar_members(frame);
    if ((rc = read_member(root, frame, "spec", columns, rows, &in.spec)) != 0)
        return rc;
    return read_member(root, frame, "angle", columns, rows, &in.angle);
}

// Zeros in n rows of m values outside the block of `rows` x `columns` at
// row0, column0.
void zero_outside_block(float **to, int32_t n, int32_t m, int32_t rows, int32_t columns, int32_t row0,
                        int32_t column0)
{
    // The two margins and the block make up a full row: with m = 8, columns = 5 and column0 = 1,
    // one value is cleared before the block and two after it.
    const size_t before = static_cast<size_t>(column0), after = static_cast<size_t>(m - column0 - columns);
    for (int32_t i = 0; i < n; i++) {
        if (i < row0 || i >= row0 + rows) {
            memset(to[i], 0, static_cast<size_t>(m) * sizeof(float));
            continue;
        }
        memset(to[i], 0, before * sizeof(float));
        memset(to[i] + column0 + columns, 0, after * sizeof(float));
    }
}

// Whether the input has no imaginary part, or one of zeros: the transform
// for real values takes it, and the imaginary arrays are its output alone.
bool real_input(const fft2_inputs &in)
{
    // For polar inputs real is null, so this is false and both arrays get filled.
    return in.real && !in.imag;
}

// The inputs placed in the padded arrays of n rows of m values, every value
// the transform reads written once: zeros around the block.
void place_fft2_inputs(const fft2_inputs &in, int32_t columns, int32_t rows, int32_t row0, int32_t column0,
                       int32_t n, int32_t m, padded_pair &a)
{
    // The arrays come from allocate_unset, so whatever is not cleared or copied here holds
    // indeterminate values. For a real input the imaginary array is left that way on purpose.
    zero_outside_block(a.real, n, m, rows, columns, row0, column0);
    if (!real_input(in))
        zero_outside_block(a.imag, n, m, rows, columns, row0, column0);
    if (in.real) {
        copy_matrix_block(in.real, rows, columns, a.real, row0, column0);
        if (in.imag)
            copy_matrix_block(in.imag, rows, columns, a.imag, row0, column0);
        return;
    }
    copy_matrix_block(in.spec, rows, columns, a.real, row0, column0);
    copy_matrix_block(in.angle, rows, columns, a.imag, row0, column0);
    // The polar parts were copied into the arrays they are to become, so the conversion runs in
    // place. Both values are read before either is overwritten: magnitude 2 at angle 0 becomes
    // real 2, imaginary 0.
    for (int32_t i = row0; i < row0 + rows; i++)
        for (int32_t j = column0; j < column0 + columns; j++) {
            const double magnitude = a.real[i][j], angle = a.imag[i][j];
            a.real[i][j] = static_cast<float>(magnitude * cos(angle));
            a.imag[i][j] = static_cast<float>(magnitude * sin(angle));
        }
}

// One input of conv: "real" and the optional "imag" of its own size.
struct conv_input {
    int32_t columns = 0, rows = 0;
    const matrix_record *real = nullptr, *imag = nullptr;
};

int read_conv_imag(root_handle root, const char *frame, conv_input &in)
{
    name_entry *f = nullptr;
    int rc = find_spectrum_frame(root, frame, &f);
    // When the frame is found but has no "imag", rc is 0 here: the part is optional and in.imag
    // stays null.
    if (rc != 0 || !find_member(f, "imag"))
        return rc;
    return read_member(root, frame, "imag", in.columns, in.rows, &in.imag);
}

}  // namespace

// Makes a frame whose "real" holds the first byte of each pixel and whose "imag" is all zeros,
// both of the image's own size without padding.
int image_to_spectrum(root_handle root, const char *in, const char *out, int sign)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    if (image->kind != IMAGE_GREY)
        return refuse_image(ERR_GRAPH_TYPE, in, image, "grey images");
    if (image->bytes_per_pixel < 1)
        return refuse_image(ERR_IMAGE_NO_BYTES, in, image, "grey images of one byte per pixel");
    const int32_t width = image->width, height = image->height;
    padded_pair a;
    if (!a.allocate(height, width))
        return ERR_NO_MEMORY;
    const size_t step = static_cast<size_t>(image->bytes_per_pixel);
    for (int32_t i = 0; i < height; i++)
        for (int32_t j = 0; j < width; j++) {
            const unsigned char byte = image->rows[i][static_cast<size_t>(j) * step];
            // With sign set the byte is read as two's complement, so 200 becomes -56; otherwise it
            // stays 200.
            a.real[i][j] = sign ? static_cast<float>(static_cast<signed char>(byte)) : static_cast<float>(byte);
        }
    // The frame is created only after the image has been judged and converted, so a refused image
    // leaves no new frame behind.
    if ((rc = create_frame_path(root, out, USAGE_VDATA)) != 0)
        return rc;
    if ((rc = create_float_matrix_member(root, out, "real", a.real, width, height)) != 0)
        return rc;
    // The member owns the array now; without this the destructor would free it a second time. If
    // the call failed instead, the pointer is kept and the destructor frees the array.
    a.real = nullptr;
    if ((rc = create_float_matrix_member(root, out, "imag", a.imag, width, height)) != 0)
        return rc;
    a.imag = nullptr;
    return 0;
}

// Transforms a 1-D signal padded with zeros to n values. "real" and "imag" are always written,
// while parts adds "spec" and "angle", computed from the transformed values.
int fft_matrices(root_handle root, const char *frame, const char *out, int direction, int parts)
{
    const matrix_record *real = nullptr, *imag = nullptr;
    int rc = read_fft_inputs(root, frame, &real, &imag);
    if (rc != 0)
        return rc;
    const int32_t n = next_power_of_two(real->dims[0]);
    if (n < 0)
        return ERR_NO_MEMORY;
    // calloc supplies both the padding and a missing imaginary part: 5 input values in a buffer of
    // 8 are followed by three zeros.
    float *re = static_cast<float *>(calloc(static_cast<size_t>(n), sizeof(float)));
    float *im = static_cast<float *>(calloc(static_cast<size_t>(n), sizeof(float)));
    if (re && im) {
        matrix_copy_floats(real, re, 1, 0);
        if (imag)
            matrix_copy_floats(imag, im, 1, 0);
        rc = fft_complex(re, im, n, direction);
    } else {
        rc = ERR_NO_MEMORY;
    }
    // Created after the transform, so a failed transform adds no frame.
    if (rc == 0)
        rc = create_data_frame(root, out);
    // The entries take the values over; spec and angle read them there.
    const float *real_out = re, *imag_out = im;
    const std::string base(out);
    // Each buffer is set to null as soon as its entry owns it, so the cleanup below frees just
    // what was not handed over; free accepts null.
    if (rc == 0 && (rc = make_vector_matrix(root, base + ".real", re, n)) == 0)
        re = nullptr;
    if (rc == 0 && (rc = make_vector_matrix(root, base + ".imag", im, n)) == 0)
        im = nullptr;
    if (rc != 0) {
        free(re);
        free(im);
        return rc;
    }
    // Nothing is left to free from here on, and a failure leaves the entries made so far in place.
    if (parts & fft_part_spec)
        rc = make_fft_part(root, base + ".spec", real_out, imag_out, n, fft_part_spec);
    if (rc == 0 && (parts & fft_part_angle))
        rc = make_fft_part(root, base + ".angle", real_out, imag_out, n, fft_part_angle);
    return rc;
}

int fft2_frame(root_handle root, const char *in, const char *out, int direction, int parts, int placement,
               ret_buffer **reply)
{
    int32_t columns = 0, rows = 0;
    int rc = spectrum_size(root, in, &columns, &rows);
    // A frame without "real" and "spec" has no size to take.
    if (rc == ERR_NOT_FOUND)
        return refuse_polar_members(in);
    if (rc != 0)
        return rc;
    // m counts columns and n counts rows, each padded on its own.
    const int32_t m = next_power_of_two(columns), n = next_power_of_two(rows);
    if (m < 0 || n < 0)
        return ERR_NO_MEMORY;
    fft2_inputs inputs;
    if ((rc = read_fft2_inputs(root, in, columns, rows, inputs)) != 0)
        return rc;
    padded_pair a;
    // No zero fill is needed, since place_fft2_inputs writes every value that the chosen transform
    // reads.
    if (!a.allocate_unset(n, m))
        return ERR_NO_MEMORY;
    int32_t row0, column0;
    block_start(placement, columns, rows, m, n, &row0, &column0);
    place_fft2_inputs(inputs, columns, rows, row0, column0, n, m, a);
    rc = real_input(inputs) ? fft_2d_real(a.real, a.imag, direction, m, n) : fft_2d(a.real, a.imag, direction, m, n);
    if (rc == 0) {
        // The arrays are handed over only after a successful transform; otherwise the pair keeps
        // them and frees them on return.
        rc = write_spectrum_frame(root, a.real, a.imag, out, parts, m, n);
        a.release();
    }
    // The reply gives the size of the input, not the padded one, and is written even when the
    // transform or the writing failed. That earlier error takes precedence over one from the
    // reply.
    const int put = put_size_string(reply, columns, rows);
    return rc != 0 ? rc : put;
}

// Convolves by multiplying spectra: both inputs go forward, their product comes back. The grid is
// the larger padded size of the two, not the sum of the sizes, so the result wraps around: on a
// width of 8, columns 6 and 3 meet in column 1.
int convolve_spectra(root_handle root, const char *in1, const char *in2, const char *out, ret_buffer **reply)
{
    conv_input x, y;
    int rc = spectrum_size(root, in1, &x.columns, &x.rows);
    if (rc == 0)
        rc = spectrum_size(root, in2, &y.columns, &y.rows);
    if (rc != 0)
        return rc;
    const int32_t mx = next_power_of_two(x.columns), my = next_power_of_two(y.columns);
    const int32_t nx = next_power_of_two(x.rows), ny = next_power_of_two(y.rows);
    if (mx < 0 || my < 0 || nx < 0 || ny < 0)
        return ERR_NO_MEMORY;
    const int32_t m = mx > my ? mx : my, n = nx > ny ? nx : ny;
    // The order decides which error is reported: a bad "real" in either input comes before a bad
    // "imag".
    if ((rc = read_member(root, in1, "real", x.columns, x.rows, &x.real)) != 0 ||
        (rc = read_member(root, in2, "real", y.columns, y.rows, &y.real)) != 0 ||
        (rc = read_conv_imag(root, in1, x)) != 0 || (rc = read_conv_imag(root, in2, y)) != 0)
        return rc;
    padded_pair a, b;
    // The zero fill is needed here: only the blocks are copied in, and an absent "imag" must read
    // as zeros.
    if (!a.allocate(n, m) || !b.allocate(n, m))
        return ERR_NO_MEMORY;
    const struct {
        const conv_input *input;
        padded_pair *arrays;
    } both[] = {{&x, &a}, {&y, &b}};
    for (const auto &p : both) {
        copy_matrix_block(p.input->real, p.input->rows, p.input->columns, p.arrays->real, 0, 0);
        if (p.input->imag)
            copy_matrix_block(p.input->imag, p.input->rows, p.input->columns, p.arrays->imag, 0, 0);
        // Both transforms use the common m and n, so that the spectra match point by point.
        if ((rc = fft_2d(p.arrays->real, p.arrays->imag, 1, m, n)) != 0)
            return rc;
    }
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < m; j++) {
            // All four parts are copied first because the product overwrites a. As a check, (1 +
            // 2i)(3 + 4i) gives 3 - 8 = -5 and 4 + 6 = 10.
            const float re1 = a.real[i][j], im1 = a.imag[i][j], re2 = b.real[i][j], im2 = b.imag[i][j];
            a.real[i][j] = re1 * re2 - im1 * im2;
            a.imag[i][j] = re1 * im2 + re2 * im1;
        }
    if ((rc = fft_2d(a.real, a.imag, -1, m, n)) != 0)
        return rc;
    rc = write_spectrum_frame(root, a.real, a.imag, out, spectrum_real | spectrum_imag, m, n);
    // Only a was handed over; b is still owned and is freed on return.
    a.release();
    // Unlike fft2_frame, this reports the padded size, which is the size of the result.
    const int put = put_size_string(reply, m, n);
    return rc != 0 ? rc : put;
}

}  // namespace ril
