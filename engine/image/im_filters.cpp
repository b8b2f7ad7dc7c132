// imfilter, imconvolution and imedge.
#include "image/im_filters.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "image/im_results.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Word x of row y of a type-2, depth-32 working copy (inside the image).
inline uint32_t word_at(const im_image *im, int64_t x, int64_t y)
{
    return im_load_word(im->rows[y] + 4 * static_cast<size_t>(x));
}

// Neither bounds nor type are checked here. The caller must know that x and y lie inside the image
// and that it holds 32-bit floats, as im_edges establishes before asking for direct reads.
inline float float_at(const im_image *im, int64_t x, int64_t y)
{
    return im_float_of(im_load_word(im->rows[y] + 4 * static_cast<size_t>(x)));
}

// Row yy read from x = -b to width - 1 + b (mirrored beyond the edges).
void read_wide_row(const im_image *im, int64_t yy, int64_t b, std::vector<uint32_t> &out)
{
    // The size of out sets the range, so the caller makes it width + 2b long. With b = 2, entry 0
    // holds column -2 and entry 2 holds column 0.
    for (size_t i = 0; i < out.size(); i++)
        out[i] = im_get_pixel(im, static_cast<int64_t>(i) - b, yy);
}

// Running window sums: column sums over the 2b + 1 rows of the window, slid
// along the row. Unsigned 64-bit sums wrap alike in any order, so the result
// equals the window's direct sum.
int mean_filter(const im_image *work, int64_t b, im_image *result)
{
    const int64_t width = work->width, height = work->height;
    const int64_t wide = width + 2 * b, side = 2 * b + 1;
    // Checked before either vector is allocated, since b comes from the command line and may be
    // huge. The 24 bytes asked per entry cover the 12 that columns and row take together.
    if (!request_fits(static_cast<double>(wide), 3 * sizeof(uint64_t)))
        return ERR_NO_MEMORY;
    // Multiplied as unsigned: the largest b makes side 2^32 - 1, whose square still fits 64
    // unsigned bits but would overflow a signed product.
    const uint64_t n = static_cast<uint64_t>(side) * static_cast<uint64_t>(side);
    std::vector<uint64_t> columns(static_cast<size_t>(wide), 0);
    std::vector<uint32_t> row(static_cast<size_t>(wide));
    // Primes the column sums for the window of row 0, rows -b to b. From here on columns[i]
    // belongs to image column i - b.
    for (int64_t dy = -b; dy <= b; dy++) {
        read_wide_row(work, dy, b, row);
        for (size_t i = 0; i < row.size(); i++)
            columns[i] += row[i];
    }
    for (int64_t y = 0; y < height; y++) {
        uint64_t sum = 0;
        for (int64_t i = 0; i < side; i++)
            sum += columns[static_cast<size_t>(i)];
        for (int64_t x = 0; x < width; x++) {
            // The window of x covers columns[x] to columns[x + 2b]. With b = 1, going from x = 0
            // to x = 1 adds columns[3] and drops columns[0].
            if (x > 0)
                sum += columns[static_cast<size_t>(x + 2 * b)] - columns[static_cast<size_t>(x - 1)];
            // The whole 32-bit word is averaged as one unsigned number and the quotient is cut,
            // not rounded: nine words summing to 44 give 4.
            im_store_word(result->rows[y] + 4 * static_cast<size_t>(x), static_cast<uint32_t>(sum / n));
        }
        if (y + 1 == height)
            break;
        // Moves the column sums from row y to row y + 1: row y - b leaves and row y + b + 1
        // enters. A row is read again for its removal, so work must stay unchanged while the
        // filter runs; that is why the output goes to a separate image.
        read_wide_row(work, y - b, b, row);
        for (size_t i = 0; i < row.size(); i++)
            columns[i] -= row[i];
        read_wide_row(work, y + b + 1, b, row);
        for (size_t i = 0; i < row.size(); i++)
            columns[i] += row[i];
    }
    return 0;
}

// The middle of the window in descending unsigned order, by selection. Levels
// of 128 and up have the top bit set: a signed order would rank them lowest.
int median_filter(const im_image *work, int64_t b, im_image *result)
{
    const int64_t width = work->width, height = work->height, side = 2 * b + 1;
    // Held in double so that squaring a huge side cannot overflow before the memory check has
    // refused it.
    const double n = static_cast<double>(side) * static_cast<double>(side);
    if (!request_fits(n, sizeof(uint32_t)))
        return ERR_NO_MEMORY;
    std::vector<uint32_t> window(static_cast<size_t>(n));
    // The side is odd, so the count is odd and there is one true middle: 9 values for b = 1 give
    // index 4, with four values on each side.
    const size_t middle = window.size() / 2;
    for (int64_t y = 0; y < height; y++) {
        const bool rows_inside = y - b >= 0 && y + b < height;
        for (int64_t x = 0; x < width; x++) {
            size_t k = 0;
            // A window wholly inside the image is read straight from the rows; the others go
            // through im_get_pixel for the mirrored positions. With width 5 and b = 1, columns 1
            // to 3 can take the direct path.
            if (rows_inside && x - b >= 0 && x + b < width) {
                for (int64_t dy = -b; dy <= b; dy++) {
                    const unsigned char *p = work->rows[y + dy] + 4 * static_cast<size_t>(x - b);
                    for (int64_t i = 0; i < side; i++)
                        window[k++] = im_load_word(p + 4 * static_cast<size_t>(i));
                }
            } else {
                for (int64_t dy = -b; dy <= b; dy++)
                    for (int64_t dx = -b; dx <= b; dx++)
                        window[k++] = im_get_pixel(work, x + dx, y + dy);
            }
            // Only the middle element has to land in its sorted place, which is cheaper than a
            // full sort. The call shuffles window, so it is refilled from index 0 for each pixel.
            std::nth_element(window.begin(), window.begin() + static_cast<ptrdiff_t>(middle), window.end(),
                             std::greater<uint32_t>());
            im_store_word(result->rows[y] + 4 * static_cast<size_t>(x), window[middle]);
        }
    }
    return 0;
}

// Sums for `lanes` neighbouring pixels of one row at once: each pixel keeps
// its own sum in the mask's order, so the result is the per-pixel one.
template <int lanes>
void correlate_interior(const im_image *source, const std::vector<float> &mask, int64_t mw, int64_t mh,
                        int64_t x0, int64_t y0, float *out)
{
    float acc[lanes] = {};
    for (int64_t i = 0; i < mh; i++) {
        const unsigned char *row = source->rows[y0 + i] + 4 * static_cast<size_t>(x0);
        const float *m = mask.data() + i * mw;
        for (int64_t j = 0; j < mw; j++) {
            float s[lanes];
            // Loads the source pixels under mask cell j for all lanes, lane k being k columns
            // further right. memcpy avoids any alignment or aliasing demand on the row bytes. The
            // last column read is x0 + mw + lanes - 2, which im_correlate keeps inside the row.
            memcpy(s, row + 4 * static_cast<size_t>(j), sizeof s);
            const float mj = m[j];
            for (int k = 0; k < lanes; k++)
                acc[k] += s[k] * mj;
        }
    }
    for (int k = 0; k < lanes; k++)
        out[k] = acc[k];
}

// Computes one output pixel, with (x, y) as the source position under the mask's top left cell.
// The mask is applied unflipped, and positions beyond the edges are read through im_get_pixel.
float correlate_at(const im_image *source, const std::vector<float> &mask, int64_t mw, int64_t mh, int64_t x,
                   int64_t y)
{
    float sum = 0.0f;
    for (int64_t i = 0; i < mh; i++)
        for (int64_t j = 0; j < mw; j++)
            sum += im_float_of(im_get_pixel(source, x + j, y + i)) * mask[static_cast<size_t>(i * mw + j)];
    return sum;
}

// The 3 x 3 neighbourhood of (x, y): n[dy + 1][dx + 1].
struct neighbourhood {
    float v[3][3];
};

// Pass inside as true only if all nine positions are in the image and its pixels can be read
// directly as floats; otherwise each one takes the slower im_get_pixel route.
inline void read_neighbourhood(const im_image *im, int64_t x, int64_t y, bool inside, neighbourhood &n)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            n.v[dy + 1][dx + 1] =
                inside ? float_at(im, x + dx, y + dy) : im_float_of(im_get_pixel(im, x + dx, y + dy));
}

float edge_value(const neighbourhood &n, edge_operator op)
{
    const float nw = n.v[0][0], north = n.v[0][1], ne = n.v[0][2];
    const float w = n.v[1][0], m = n.v[1][1], e = n.v[1][2];
    const float sw = n.v[2][0], south = n.v[2][1], se = n.v[2][2];
    switch (op) {
    // In g1, g2 and g3 the weights add up to zero, so a flat area gives 0. The results are signed:
    // a lone 1 among zeros gives -4, -8 and -4 at its own position.
    case edge_operator::g1:
        return north + south + e + w - 4.0f * m;
    case edge_operator::g2:
        return north + south + e + w + ne + nw + se + sw - 8.0f * m;
    case edge_operator::g3:
        return 2.0f * (north + south + e + w) - (ne + nw + se + sw) - 4.0f * m;
    // Uses only the 2 x 2 block of m, e, south and se, taking the length of its two diagonal
    // differences.
    case edge_operator::roberts: {
        const float a = m - se, b = e - south;
        return sqrtf(a * a + b * b);
    }
    default: {
        // Prewitt, Sobel and the isotropic gradient differ in the weight of
        // the direct neighbours.
        const float k = op == edge_operator::sobel ? 2.0f : op == edge_operator::isotropic ? sqrtf(2.0f) : 1.0f;
        // gx is the right column minus the left, gy the top row minus the bottom. For a right
        // column of ones beside zeros, Sobel gives gx = 1 + 2 + 1 = 4 and gy = 1 - 1 = 0, so 4;
        // Prewitt gives 3.
        const float gx = (ne + k * e + se) - (nw + k * w + sw);
        const float gy = (nw + k * north + ne) - (sw + k * south + se);
        return sqrtf(gx * gx + gy * gy);
    }
    }
}

}  // namespace

// Filters a packed 32-bit working copy into a new image of the same size and indexes. On success
// the caller owns *out; on an error it stays null and the partial result is freed with its
// working_image.
int im_filter(const im_image *work, int32_t kind, int32_t b, im_image **out)
{
    *out = nullptr;
    if (b < 0)
        return ERR_BAD_PARAMETERS;
    working_image result(im_create(static_cast<int32_t>(IM_PACKED), 32, work->width, work->height,
                                   work->time_index, work->colour_index, work->layer_index));
    if (!result)
        return ERR_NO_MEMORY;
    int rc = 0;
    // An image without pixels has no window to fill, so it skips the filters and comes back as an
    // empty result with code 0.
    if (work->width > 0 && work->height > 0) {
        if (kind == im_filter_mean)
            rc = mean_filter(work, b, result.get());
        else if (kind == im_filter_median)
            rc = median_filter(work, b, result.get());
    }
    if (rc != 0)
        return rc;
    *out = result.release();
    return 0;
}

// (px, py) is the mask cell that lies over the output pixel: 1, 1 centres a 3 x 3 mask. Both
// images must hold 32-bit floats, as cmd_imconvolution fetches them. Null means the result could
// not be created; otherwise the caller owns it.
im_image *im_correlate(const im_image *source, const im_image *mask, int32_t px, int32_t py)
{
    working_image result(im_create(static_cast<int32_t>(IM_FLOAT), 32, source->width, source->height,
                                   source->time_index, source->colour_index, source->layer_index));
    if (!result)
        return nullptr;
    const int64_t mw = mask->width, mh = mask->height;
    // The mask is unpacked once into a row-major array, so the inner loops need no pixel call per
    // weight.
    std::vector<float> weights(static_cast<size_t>(mw * mh));
    for (int64_t i = 0; i < mh; i++)
        for (int64_t j = 0; j < mw; j++)
            weights[static_cast<size_t>(i * mw + j)] = im_float_of(im_get_pixel(mask, j, i));
    constexpr int lanes = 8;
    const int64_t width = source->width, height = source->height;
    for (int64_t y = 0; y < height; y++) {
        float *out = reinterpret_cast<float *>(result->rows[y]);
        const int64_t y0 = y - py;
        const bool rows_inside = y0 >= 0 && y0 + mh <= height && im_plain_view(source);
        int64_t x = 0;
        while (x < width) {
            const int64_t x0 = x - px;
            // A block needs all its outputs and every source column under them inside the row.
            // With width 20, mw = 3 and px = 1, x = 0 is done singly, blocks start at 1 and 9, and
            // 17 to 19 are done singly again.
            if (rows_inside && x0 >= 0 && x + lanes <= width && x0 + lanes - 1 + mw <= width) {
                correlate_interior<lanes>(source, weights, mw, mh, x0, y0, out + x);
                x += lanes;
            } else {
                out[x] = correlate_at(source, weights, mw, mh, x0, y0);
                x++;
            }
        }
    }
    return result.release();
}

// The match is exact and case-sensitive. A null or unlisted word gives unknown, which callers must
// reject, because edge_value would treat it like Prewitt.
edge_operator edge_operator_of(const char *word)
{
    static const struct {
        const char *word;
        edge_operator op;
    } operators[] = {{"g1", edge_operator::g1},     {"g2", edge_operator::g2},     {"g3", edge_operator::g3},
                     {"r", edge_operator::roberts}, {"p", edge_operator::prewitt}, {"s", edge_operator::sobel},
                     {"i", edge_operator::isotropic}};
    for (const auto &o : operators)
        if (word && strcmp(word, o.word) == 0)
            return o.op;
    return edge_operator::unknown;
}

im_image *im_edges(const im_image *source, edge_operator op)
{
    working_image result(im_create(static_cast<int32_t>(IM_FLOAT), 32, source->width, source->height,
                                   source->time_index, source->colour_index, source->layer_index));
    if (!result)
        return nullptr;
    const int64_t width = source->width, height = source->height;
    // Direct float reads need both a plain view and float pixels; without either, the whole image
    // goes through im_get_pixel.
    const bool plain = im_plain_view(source) && source->pixel_type == IM_FLOAT;
    neighbourhood n;
    for (int64_t y = 0; y < height; y++) {
        float *out = reinterpret_cast<float *>(result->rows[y]);
        const bool rows_inside = plain && y >= 1 && y + 1 < height;
        for (int64_t x = 0; x < width; x++) {
            // The outermost rows and columns have neighbours beyond the edge, so they never take
            // the direct path. An image under three pixels wide or high has no inside pixel at
            // all.
            read_neighbourhood(source, x, y, rows_inside && x >= 1 && x + 1 < width, n);
            out[x] = edge_value(n, op);
        }
    }
    return result.release();
}

int cmd_imfilter(const module_call &call, const command_args &a)
{
    const int32_t b = a.integer("-s");
    if (b < 0)
        return ERR_BAD_PARAMETERS;
    // The stored image is looked up besides the working copy because register_like_source needs
    // its original type, depth and indexes, which the conversion to packed 32-bit may change.
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work;
    rc = fetch_working(call.root, a.text("-src"), IM_PACKED, 32, work);
    if (rc != 0)
        return rc;
    im_image *filtered = nullptr;
    rc = im_filter(work.get(), a.integer("-o"), b, &filtered);
    if (rc != 0)
        return rc;
    // Takes ownership at once, so the filtered image is freed on return; what gets registered is a
    // converted image of its own.
    working_image result(filtered);
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

int cmd_imconvolution(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    working_image work, mask;
    rc = fetch_working(call.root, a.text("-src"), IM_FLOAT, 32, work);
    if (rc != 0)
        return rc;
    // The mask is fetched last, so an error with the source is reported ahead of one with the
    // mask.
    rc = fetch_working(call.root, a.text("-mask"), IM_FLOAT, 32, mask);
    if (rc != 0)
        return rc;
    working_image result(im_correlate(work.get(), mask.get(), a.integer("-px"), a.integer("-py")));
    if (!result)
        return ERR_NO_MEMORY;
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

int cmd_imedge(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    // The operator is checked before the float copy is made, so a bad word costs no conversion. A
    // failed source lookup still takes precedence over it.
    const edge_operator op = edge_operator_of(a.text("-o"));
    if (op == edge_operator::unknown)
        return ERR_BAD_PARAMETERS;
    working_image work;
    rc = fetch_working(call.root, a.text("-src"), IM_FLOAT, 32, work);
    if (rc != 0)
        return rc;
    working_image result(im_edges(work.get(), op));
    if (!result)
        return ERR_NO_MEMORY;
    return register_like_source(call.root, source, result.get(), a.text("-dest"));
}

}  // namespace ril
