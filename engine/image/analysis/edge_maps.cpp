// negative, log and grad.
#include "image/analysis/edge_maps.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Negative sizes become 0 before the size_t product. The zero fill matters: the operators write
// only part of the plane, and the border keeps these zeros.
void clear_plane(const image_record &image, edge_plane &plane)
{
    plane.width = std::max(image.width, 0);
    plane.height = std::max(image.height, 0);
    plane.values.assign(static_cast<size_t>(plane.width) * static_cast<size_t>(plane.height), 0);
}

// The 3 x 3 neighbourhood of an inner pixel, named as the masks use it.
struct neighbours {
    int32_t ul, u, ur, l, c, r, dl, d, dr;
};

// The pixel must be an inner one, with 1 <= x <= width - 2 and the same for y, or the reads leave
// the image; the loops of the callers ensure this. The initialiser is positional and must follow
// the member order of neighbours.
neighbours around(const image_record &image, int32_t x, int32_t y)
{
    const unsigned char *up = image.rows[y - 1], *row = image.rows[y], *down = image.rows[y + 1];
    return {up[x - 1], up[x], up[x + 1], row[x - 1], row[x], row[x + 1], down[x - 1], down[x], down[x + 1]};
}

// The weights of each mask sum to 0, so a flat area gives 0. A centre of 100 among neighbours of
// 90 gives 40, 80 and 40 for masks 1, 2 and 3. Results stay within -2040 to 2040, so they fit the
// 16-bit plane. Any mask other than 1 or 2 is computed as 3, so laplacian_plane checks the number
// first.
int32_t laplacian_at(const neighbours &n, int32_t mask)
{
    switch (mask) {
    case 1:
        return 4 * n.c - n.u - n.d - n.l - n.r;
    case 2:
        return 8 * n.c - (n.ul + n.u + n.ur + n.l + n.r + n.dl + n.d + n.dr);
    default:
        return n.ul + n.ur + n.dl + n.dr - 2 * (n.u + n.l + n.r + n.d) + 4 * n.c;
    }
}

// The largest input comes from Sobel, at most 1020 per axis, so the root stays below 1443 and fits
// 16 bits. Gradients of 3 and 4 give 5; 1 and 1 give 1, since the fraction is cut off.
int16_t magnitude(int64_t gx, int64_t gy)
{
    return static_cast<int16_t>(integer_part(sqrt(static_cast<double>(gx * gx + gy * gy))));
}

// The three operators differ in the weight of the middle row and column: 1, 2 or the root of 2.
// With a left column of 0 and a right column of 100, gy is 0 and the results are 300, 400 and 341.
// An unknown letter would be treated as isotropic, so gradient_plane filters letters beforehand.
int16_t inner_gradient(const neighbours &n, char letter)
{
    switch (letter) {
    case 'p':
        return magnitude(n.ur + n.r + n.dr - n.ul - n.l - n.dl, n.dl + n.d + n.dr - n.ul - n.u - n.ur);
    case 's':
        return magnitude(n.ur + 2 * n.r + n.dr - n.ul - 2 * n.l - n.dl, n.dl + 2 * n.d + n.dr - n.ul - 2 * n.u - n.ur);
    default: {
        const double root2 = sqrt(2.0);
        // Each component is truncated to an integer before the magnitude is taken, so the
        // isotropic result is rounded down twice.
        const int64_t gx = integer_part(n.ur - n.ul + root2 * (n.r - n.l) + n.dr - n.dl);
        const int64_t gy = integer_part(n.dl - n.ul + root2 * (n.d - n.u) + n.dr - n.ur);
        return magnitude(gx, gy);
    }
    }
}

}  // namespace

bool laplacian_plane(const image_record &image, int32_t mask, edge_plane &plane)
{
    // An unknown mask returns before the plane is touched, leaving its old contents.
    if (mask < 1 || mask > 3)
        return false;
    clear_plane(image, plane);
    // Writing the bound as y + 1 < height keeps the last row out and also skips the loop for
    // images with fewer than three rows, whose plane stays zero.
    for (int32_t y = 1; y + 1 < plane.height; y++) {
        int16_t *out = plane.values.data() + static_cast<size_t>(y) * static_cast<size_t>(plane.width);
        for (int32_t x = 1; x + 1 < plane.width; x++)
            out[x] = static_cast<int16_t>(laplacian_at(around(image, x, y), mask));
    }
    return true;
}

void mark_zero_crossings(const edge_plane &laplacian, image_record &out)
{
    const int32_t w = laplacian.width, h = laplacian.height;
    for (int32_t y = 0; y + 1 < h; y++) {
        const int16_t *row = laplacian.values.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        const int16_t *below = row + w;
        for (int32_t x = 0; x + 1 < w; x++) {
            const int32_t v = row[x];
            // Only a strict sign change counts: 5 beside -5 is marked, while in 5, 0, -5 neither
            // step along the row is, because the products are 0. For the same reason the zero
            // border never produces a mark. Pixels without a crossing aren't written and keep the
            // value they had.
            if (v * below[x] < 0 || v * row[x + 1] < 0 || v * below[x + 1] < 0)
                out.rows[y][x] = 255;
        }
    }
}

bool gradient_plane(const image_record &image, char letter, edge_plane &plane)
{
    if (letter != 'r' && letter != 'p' && letter != 's' && letter != 'i')
        return false;
    clear_plane(image, plane);
    const int32_t w = plane.width, h = plane.height;
    // Roberts needs only the pixel and its right, lower and lower-right neighbours, so it starts
    // at row and column 0 and leaves just the last row and column at zero.
    if (letter == 'r') {
        for (int32_t y = 0; y + 1 < h; y++) {
            const unsigned char *row = image.rows[y], *down = image.rows[y + 1];
            int16_t *out = plane.values.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int32_t x = 0; x + 1 < w; x++)
                out[x] = magnitude(row[x + 1] - down[x], row[x] - down[x + 1]);
        }
        return true;
    }
    for (int32_t y = 1; y + 1 < h; y++) {
        int16_t *out = plane.values.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int32_t x = 1; x + 1 < w; x++)
            out[x] = inner_gradient(around(image, x, y), letter);
    }
    return true;
}

// Walks down from the top bin until enough pixels have been collected. A 10 x 10 plane has 64
// inner pixels, so 10 percent needs 7 of them (700 >= 640). The caller marks values strictly above
// t, so pixels equal to t stay unmarked. A percent of 0 is met at once and returns 999.
int32_t gradient_threshold(const edge_plane &gradient, int32_t percent, int32_t *largest)
{
    std::array<int64_t, 1000> counts{};
    int32_t top = 0;
    for (int32_t y = 1; y + 1 < gradient.height; y++)
        for (int32_t x = 1; x + 1 < gradient.width; x++) {
            const int32_t g = gradient.at(x, y);
            // Magnitudes above 999 share the last bin, which keeps the index in range; the maximum
            // below is taken from the unclamped value.
            counts[static_cast<size_t>(std::clamp(g, 0, 999))]++;
            top = std::max(top, g);
        }
    *largest = top;
    // Compared as sum * 100 >= percent * area, exactly, rather than as two rounded quotients.
    const int64_t area = static_cast<int64_t>(gradient.width - 2) * (gradient.height - 2);
    int64_t sum = 0;
    int32_t t = 999;
    for (;;) {
        sum += counts[static_cast<size_t>(t)];
        if (sum * 100 >= static_cast<int64_t>(percent) * area)
            break;
        // Stopping at 0 keeps the index from running below the array when the share is never
        // reached, as with a percent above 100.
        if (--t == 0)
            break;
    }
    return t;
}

namespace {

// The detail of an image without inner pixels, which the edge words need.
int refuse_small_image(const char *name, const image_record &image, const char *word)
{
    note_error_detail(ERR_BAD_PARAMETERS, std::string(name) + " is " + std::to_string(image.width) + " x " +
                                              std::to_string(image.height) + " pixels: " + word +
                                              " needs at least 3 x 3");
    return ERR_BAD_PARAMETERS;
}

}  // namespace

// The output is entered under its name first and filled through the returned record, with each
// byte b becoming 255 - b: 0 turns into 255 and 200 into 55.
int negative_image(root_handle root, const char *in, const char *out)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    // Checked before the output is made, so a refused image leaves no entry behind.
    if (image->bytes_per_pixel < 1)
        return ERR_IMAGE_NO_BYTES;
    image_record *made = nullptr;
    if ((rc = enter_derived_image(root, image, out, &made)) != 0)
        return rc;
    // Every byte, so an indexed image has its indexes inverted and a true colour image all three channels.
    const size_t bytes = static_cast<size_t>(std::max(image->width, 0)) * static_cast<size_t>(image->bytes_per_pixel);
    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *from = image->rows[y];
        unsigned char *to = made->rows[y];
        for (size_t i = 0; i < bytes; i++)
            to[i] = static_cast<unsigned char>(255 - from[i]);
    }
    return 0;
}

// The whole plane is computed before the output image is registered, so an unknown mask is refused
// without creating anything.
int laplacian_edges(root_handle root, const char *in, const char *out, int32_t mask)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    edge_plane laplacian;
    if (!laplacian_plane(*image, mask, laplacian)) {
        note_error_detail(ERR_BAD_PARAMETERS, "Unknown mask " + std::to_string(mask) + " for -mask of log: 1, 2 or 3");
        return ERR_BAD_PARAMETERS;
    }
    image_record *made = nullptr;
    if ((rc = insert_output_image(root, out, *image, &made)) != 0)
        return rc;
    mark_zero_crossings(laplacian, *made);
    return 0;
}

// Produces the edge image and, if tmp is given, a second image of the gradient scaled to grey.
// Operator and size are checked before either is registered. If registering the second one fails,
// the edge image is already complete and stays.
int gradient_edges(root_handle root, const char *in, const char *out, const char *tmp, const char *mask,
                   int32_t percent)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    // Only the first character counts, and a null or empty mask selects Roberts. The error text
    // below can use mask directly, since a null one has already become the valid letter r.
    const char letter = mask && mask[0] ? mask[0] : 'r';
    if (letter != 'r' && letter != 'p' && letter != 's' && letter != 'i') {
        note_error_detail(ERR_BAD_PARAMETERS, std::string("Unknown operator ") + mask +
                                                  " for -mask of grad: r, p, s or i (Roberts, Prewitt, Sobel, isotropic)");
        return ERR_BAD_PARAMETERS;
    }
    // The threshold divides by the inner area (w - 2)(h - 2): an image without inner pixels has none.
    if (image->width < 3 || image->height < 3)
        return refuse_small_image(in, *image, "grad");
    edge_plane gradient;
    // The result needs no test because the letter was checked above.
    gradient_plane(*image, letter, gradient);
    image_record *edges = nullptr;
    if ((rc = insert_output_image(root, out, *image, &edges)) != 0)
        return rc;
    int32_t largest = 0;
    const int32_t t = gradient_threshold(gradient, percent, &largest);
    const int32_t w = gradient.width, h = gradient.height;
    for (int32_t y = 0; y + 1 < h; y++)
        for (int32_t x = 0; x + 1 < w; x++)
            if (gradient.at(x, y) > t)
                edges->rows[y][x] = 255;
    if (!tmp)
        return 0;
    image_record *scaled = nullptr;
    if ((rc = insert_output_image(root, tmp, *image, &scaled)) != 0)
        return rc;
    // A gradient of 0 at every inner pixel would make the scaling below divide by zero, so the
    // second image is left as it was created.
    if (largest == 0)
        return 0;
    // The inner pixels' largest gradient maps to 255 and the others in proportion, rounded down:
    // 100 with a largest value of 400 gives 63.
    for (int32_t y = 0; y + 1 < h; y++)
        for (int32_t x = 0; x + 1 < w; x++)
            scaled->rows[y][x] =
                static_cast<unsigned char>(integer_part(static_cast<double>(gradient.at(x, y)) * 255.0 / largest) & 0xff);
    return 0;
}

}  // namespace ril
