// Byte operations on images: the grey histogram, thresholds by value and by
// correlation, and histogram equalisation.
#include <math.h>
#include <string.h>

#include <string>

#include "image/core/image_entries.h"
#include "image/file_images/image_operations.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// How often each byte value occurs among the first `width` bytes of every row.
struct byte_counts {
    uint64_t of[256] = {};
    uint64_t pixels = 0;  // width x height
};

void count_bytes(const image_record *image, byte_counts &counts)
{
    const size_t width = static_cast<size_t>(image->width);
    for (int32_t y = 0; y < image->height; y++) {
        const unsigned char *row = image->rows[y];
        for (size_t x = 0; x < width; x++)
            counts.of[row[x]]++;
    }
    counts.pixels = static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height);
}

// Fetches the source of a byte operation that writes a derived image:
// bytes per pixel below 1 or above 1 are refused before a byte is read.
int fetch_byte_image(root_handle root, const char *name, image_record **out)
{
    int rc = fetch_image(root, name, out);
    if (rc != 0)
        return rc;
    if ((*out)->bytes_per_pixel < 1)
        return refuse_image(ERR_IMAGE_NO_BYTES, name, *out, "images of one byte per pixel");
    if ((*out)->bytes_per_pixel > 1)  // no 2^24-level tables for packed colours
        return refuse_image(ERR_GRAPH_TYPE, name, *out, "images of one byte per pixel");
    return 0;
}

// Writes table[b] for every byte b of the source into the derived image.
void map_bytes(const image_record *from, image_record *to, const unsigned char table[256])
{
    const size_t width = static_cast<size_t>(from->width);
    for (int32_t y = 0; y < from->height; y++) {
        const unsigned char *in = from->rows[y];
        unsigned char *out = to->rows[y];
        for (size_t x = 0; x < width; x++)
            out[x] = table[in[x]];
    }
}

int threshold_at(root_handle root, const image_record *source, const char *out, int64_t value)
{
    unsigned char table[256];
    for (int64_t b = 0; b < 256; b++) {
        if (value >= 0)
            table[b] = b > value ? 255 : 0;
        else
            table[b] = b > -value ? 0 : 255;
    }
    // The result is levels 0 and 255, whatever colours the source's bytes meant.
    image_record *target;
    int rc = enter_level_image(root, source, out, &target);
    if (rc != 0)
        return rc;
    map_bytes(source, target, table);
    return 0;
}

}  // namespace

int grey_histogram(root_handle root, const char *image_name, const char *out)
{
    image_record *image;
    int rc = fetch_image(root, image_name, &image);
    if (rc != 0)
        return rc;
    if (image->bytes_per_pixel < 1)
        return refuse_image(ERR_IMAGE_NO_BYTES, image_name, image, "grey images");
    if (image->kind != IMAGE_GREY)
        return refuse_image(ERR_IMAGE_NOT_GREY, image_name, image, "grey images");

    byte_counts counts;
    count_bytes(image, counts);
    const int32_t levels = grey_levels(image);
    int32_t *bins = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, sizeof(int32_t) * static_cast<size_t>(levels)));
    if (!bins)
        return ERR_NO_MEMORY;
    for (int32_t b = 0; b < levels; b++)
        bins[b] = static_cast<int32_t>(counts.of[b]);

    const std::string name = out ? std::string(out) : std::string(image_name) + "_grayhis";
    rc = insert_entry(root, name.c_str(), TYPE_INT, USAGE_FIELD, levels, bins);
    if (rc != 0)
        scratch_free_all(&command_scratch, bins);
    return rc;
}

int threshold_image(root_handle root, const char *in, const char *out, int32_t value)
{
    image_record *source;
    int rc = fetch_byte_image(root, in, &source);
    return rc != 0 ? rc : threshold_at(root, source, out, value);
}

int32_t correlation_level(const image_record *image)
{
    byte_counts counts;
    count_bytes(image, counts);
    if (counts.pixels == 0)
        return 0;
    const int32_t levels = grey_levels(image);

    // p[k] as floats, then every sum in double precision; bytes at or above
    // L take no part (the sums run over k < L).
    double p[256];
    for (int32_t k = 0; k < levels; k++)
        p[k] = static_cast<float>(static_cast<double>(counts.of[k]) / static_cast<double>(counts.pixels));
    double mu = 0, second = 0;
    for (int32_t k = 0; k < levels; k++) {
        mu += k * p[k];
        second += static_cast<double>(k) * k * p[k];
    }
    const double variance = second - mu * mu;

    // Sums of p[k] and k p[k] over the levels above t, for every t.
    double upper_p[257], upper_kp[257];
    upper_p[levels] = upper_kp[levels] = 0;
    for (int32_t k = levels - 1; k >= 0; k--) {
        upper_p[k] = upper_p[k + 1] + p[k];
        upper_kp[k] = upper_kp[k + 1] + k * p[k];
    }

    int32_t best_level = 0;
    double best = -1;
    double lower_p = 0, lower_kp = 0;
    for (int32_t t = 0; t < levels; t++) {
        lower_p += p[t];
        lower_kp += t * p[t];
        const double above_p = upper_p[t + 1], above_kp = upper_kp[t + 1];
        const double m0 = lower_p != 0 ? lower_kp / lower_p : 0;
        const double m1 = above_p != 0 ? above_kp / above_p : 0;
        const double mb = m0 * lower_p + m1 * above_p;
        const double xb = m0 * lower_kp + m1 * above_kp;
        const double bb = m0 * m0 * lower_p + m1 * m1 * above_p;
        double vb = bb - mb * mb;
        if (!(vb >= 0))
            vb = 0;
        const double spread = sqrt(variance * vb);
        const double r = spread >= 0.001 ? (xb - mu * mb) / spread : 0;
        if (fabs(r) > best) {  // a later level wins only when strictly better
            best = fabs(r);
            best_level = t;
        }
    }
    return best_level;
}

int threshold_by_correlation(root_handle root, const char *in, const char *out)
{
    image_record *source;
    int rc = fetch_byte_image(root, in, &source);
    return rc != 0 ? rc : threshold_at(root, source, out, correlation_level(source));
}

int equalise_histogram(root_handle root, const char *in, const char *out)
{
    image_record *source;
    int rc = fetch_byte_image(root, in, &source);
    if (rc != 0)
        return rc;

    byte_counts counts;
    count_bytes(source, counts);
    const int32_t levels = grey_levels(source);
    unsigned char table[256];
    memset(table, static_cast<int>(levels - 1), sizeof table);  // bytes at or above L
    if (counts.pixels > 0) {
        uint64_t below = 0;  // pixels of the levels under i
        for (int32_t i = 0; i < levels; i++) {
            const long double share = static_cast<long double>(below) / static_cast<long double>(counts.pixels);
            float level = static_cast<float>(floorl(share / (1.0L / levels)));
            if (level >= static_cast<float>(levels))
                level = static_cast<float>(levels - 1);
            table[i] = static_cast<unsigned char>(static_cast<int32_t>(level));
            below += counts.of[i];
        }
    }
    image_record *target;
    if ((rc = enter_derived_image(root, source, out, &target)) != 0)
        return rc;
    map_bytes(source, target, table);
    return 0;
}

}  // namespace ril
