/*
 * Runs a fixed chain of interpreter command lines over numbered GIF files and tabulates the
 * results, and separately lists the pixels of a grey image that exceed a threshold. In the batch,
 * the lines hand their results on as named entries under the root, so their order matters. Each
 * file's features are copied into vectors in memory before its entries are removed. The data frame
 * is built from those vectors only after the last file.
 */
#include "image/file_images/image_batches.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "image/file_images/feature_fields.h"
#include "image/core/image_entries.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// The chain run on every file, in this order, after "loadimg <file> img1".
const char *const feature_chain[] = {
    "crop -in img1 -out img15 -x0 0 -y0 0 -w 64 -h 64",
    "cnvimg -in img15 -out img2 -gray",
    "histoeq -in img2 -out img3",
    "convmatrix -in img3 -out img4",
    "fft2 -in img4 -out img5 -spec",
    "freqstat -in img5.spec -out img6",
    "calcfuzzy -fuz pusi.sets -f img6 -fout img7",
};

// Removed after every file, so this list has to follow the names that the loadimg line and the
// chain write.
const char *const chain_entries[] = {"img1", "img15", "img2", "img3", "img4", "img5", "img6", "img7"};

constexpr int feature_count = 4;

// Parallel columns: index i in all five vectors belongs to the same file, so each file must add
// one item to every one.
struct batch_columns {
    std::vector<float> features[feature_count];
    std::vector<std::string> names;
};

int run_line(root_handle root, const std::string &line, ret_buffer **reply)
{
    return run_command(root, line.c_str(), reply, nullptr, 0, 0);
}

std::string numbered_file(int64_t i)
{
    char name[32];
    // Pads to at least three digits: 7 gives "007.gif" and 1000 gives "1000.gif".
    snprintf(name, sizeof name, "%03lld.gif", static_cast<long long>(i));
    return name;
}

// Items 0..3 of img7; an item img7 does not have (a narrow image gives a
// short profile) counts 0.
int collect_features(root_handle root, batch_columns &columns)
{
    int type = TYPE_FLOAT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, "img7", &type, &usage, &count, &data);
    if (rc != 0)
        return rc;
    const float *values = static_cast<const float *>(data);
    // With count 2 the four columns receive values[0], values[1], 0 and 0; pushing the zeros keeps
    // the columns equal in length.
    for (int k = 0; k < feature_count; k++)
        columns.features[k].push_back(k < count ? values[k] : 0.0f);
    return 0;
}

int insert_string_field(root_handle root, const char *frame, const char *name, const std::vector<std::string> &texts)
{
    char **data = nullptr;
    int rc = make_string_vector(texts, &data);
    if (rc != 0)
        return rc;
    // If data is still null after a success, a vector of length 0 takes its place, so insert_field
    // gets an allocated one.
    if (!data && (rc = alloc_typed_vector(TYPE_STRING, 0, reinterpret_cast<void **>(&data))) != 0)
        return rc;
    const int count = static_cast<int>(texts.size());
    // The vector is freed here only when the insertion fails; after a success it is left to the
    // field.
    if ((rc = insert_field(root, frame, name, TYPE_STRING, USAGE_FIELD, count, data)) != 0)
        free_typed_vector(TYPE_STRING, count, data);
    return rc;
}

int make_image_data(root_handle root, const batch_columns &columns)
{
    int rc = create_data_frame(root, "imagedata");
    if (rc != 0)
        return rc;
    const char *const names[feature_count] = {"freq1", "freq2", "freq3", "freq4"};
    for (int k = 0; k < feature_count; k++) {
        const std::vector<float> &f = columns.features[k];
        if ((rc = insert_float_member(root, "imagedata", names[k], f.data(), static_cast<int32_t>(f.size()))) != 0)
            return rc;
    }
    return insert_string_field(root, "imagedata", "name", columns.names);
}

}  // namespace

int texture_batch(root_handle root, ret_buffer **reply)
{
    int rc = run_line(root, "load fz_sets.dat", reply);
    if (rc < 0)
        return rc;
    batch_columns columns;
    for (int64_t i = 0;; i++) {
        const std::string file = numbered_file(i);
        // Any nonzero result ends the batch without an error: with 000, 001 and 003 present, two
        // files are tabulated.
        if (run_line(root, "loadimg " + file + " img1", reply) != 0)
            break;
        for (const char *line : feature_chain)
            if ((rc = run_line(root, line, reply)) < 0)
                return rc;
        // Must come before the removals below, which include img7.
        if ((rc = collect_features(root, columns)) != 0)
            return rc;
        columns.names.push_back(file);
        for (const char *entry : chain_entries)
            if ((rc = run_line(root, std::string("rm ") + entry, reply)) < 0)
                return rc;
    }
    return make_image_data(root, columns);
}

int bright_pixel_frame(root_handle root, const char *in, const char *threshold, const char *out)
{
    const int64_t limit = leading_integer(threshold);
    image_record *image = nullptr;
    int rc = fetch_image(root, in, &image);
    if (rc != 0)
        return rc;
    if (image->kind != IMAGE_GREY)
        return refuse_image(ERR_GRAPH_TYPE, in, image, "grey images");
    std::vector<int32_t> xs, ys, colours;
    // The comparison is strict, so a limit of 100 keeps 101 but not 100. Items run row by row from
    // the top.
    for (int32_t y = 0; y < image->height; y++)
        for (int32_t x = 0; x < image->width; x++)
            if (image->rows[y][x] > limit) {
                xs.push_back(x);
                ys.push_back(y);
                colours.push_back(image->rows[y][x]);
            }
    // Created after the scan, so a failed look-up or a wrong image kind leaves no frame behind.
    if ((rc = create_data_frame(root, out)) != 0)
        return rc;
    const struct {
        const char *name;
        // A reference, so the table copies no pixel list.
        const std::vector<int32_t> &values;
    } fields[] = {{"x-pixel", xs}, {"y-pixel", ys}, {"color", colours}};
    for (const auto &f : fields) {
        if ((rc = insert_int_member(root, out, f.name, f.values.data(), static_cast<int32_t>(f.values.size()))) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
