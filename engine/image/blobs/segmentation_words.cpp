// The blob words: their handlers (rows of the toolbox's word table).
#include "image/blobs/segmentation_words.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/frames/class_access.h"
#include "image/core/im_image.h"
#include "image/blobs/segmentation.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

// Handlers for the words that cut an image into blobs and paint blobs back. The two segmenting
// handlers obtain an image, fill a blob_records from it and pass that to write_blob_records, which
// stores class data under -cout and a data frame under -dout. The class members are record numbers
// of that frame, so both outputs must come from the same records in the same order. The colouring
// handler goes the other way: it joins a pixel frame and a colour frame on their blob numbers and
// paints the matches into a copy of the source. A nonzero code ends a handler at once and is its
// result.
bool blob_index_wanted(const command_args &a)
{
    const char *v = a.text("-blobindex");
    return v && strcmp(v, "true") == 0;
}

// The values are copied because the record arrays belong to the handler's blob_records and die
// with it.
int insert_int_field(root_handle root, const char *frame, const char *name, const record_array &values)
{
    void *data = nullptr;
    // The narrowing holds because write_blob_records has already refused more than INT_MAX
    // records.
    const int count = static_cast<int>(values.size());
    if (count == 0) {
        const int rc = alloc_typed_vector(TYPE_INT, count, &data);
        if (rc != 0)
            return rc;
    } else {
        // Every item is copied in, so the field is not zero-filled first:
        // a second pass over many megabytes of fresh memory.
        if (!request_fits(count, sizeof(int32_t)))
            return ERR_NO_MEMORY;
        data = scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(int32_t));
        if (!data)
            return ERR_NO_MEMORY;
        memcpy(data, values.data(), values.size() * sizeof(int32_t));
    }
    return insert_field(root, frame, name, TYPE_INT, USAGE_FIELD, count, data);
}

}  // namespace

// The class data, its classes, then the data frame and its fields.
int write_blob_records(const module_call &call, const command_args &a, const blob_records &r, bool with_z)
{
    // Record numbers and field lengths are 32-bit ints. Testing before the first create means an
    // oversized result makes neither output.
    if (r.x.size() > static_cast<size_t>(INT_MAX))
        return ERR_NO_MEMORY;
    const char *cout = a.text("-cout"), *dout = a.text("-dout");
    int rc = create_cldata(call.root, cout);
    if (rc != 0)
        return rc;
    if ((rc = create_data_frame(call.root, dout)) != 0)
        return rc;
    std::vector<int32_t> members;
    // starts holds one entry more than there are blobs. With starts 0, 3, 5, class c0 gets members
    // 0, 1, 2 and c1 gets 3, 4. Writing the test as b + 1 < size also keeps an empty starts from
    // wrapping below zero.
    for (size_t b = 0; b + 1 < r.starts.size(); b++) {
        members.clear();
        for (size_t m = r.starts[b]; m < r.starts[b + 1]; m++)
            members.push_back(static_cast<int32_t>(m));
        char name[32];
        snprintf(name, sizeof name, "c%zu", b);
        if ((rc = insert_class_copy(call.root, cout, name, members)) != 0)
            return rc;
    }
    if (blob_index_wanted(a) && (rc = insert_int_field(call.root, dout, "blob", r.blob)) != 0)
        return rc;
    if ((rc = insert_int_field(call.root, dout, "x", r.x)) != 0)
        return rc;
    if ((rc = insert_int_field(call.root, dout, "y", r.y)) != 0)
        return rc;
    // Only the flood fills z; after segment_binary it is empty and would not match the length of x
    // and y.
    if (with_z)
        rc = insert_int_field(call.root, dout, "z", r.z);
    return rc;
}

namespace {

// An int field of usage 101 at frame.name.
int read_int_field(root_handle root, const char *frame, const char *name, const int32_t **values, int *count)
{
    const std::string path = std::string(frame) + "." + name;
    int type = TYPE_INT, usage = USAGE_FIELD;
    void *data = nullptr;
    const int rc = get_entry_data(root, path.c_str(), &type, &usage, count, &data);
    *values = static_cast<const int32_t *>(data);
    return rc;
}

}  // namespace

int cmd_imsegment(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &im);
    if (rc != 0)
        return rc;
    // No conversion is tried here: another pixel type is refused before segment_binary reads its
    // object bits.
    if (im->pixel_type != IM_BINARY)
        return ERR_BAD_PARAMETERS;
    blob_records records;
    if ((rc = segment_binary(im, records)) != 0)
        return rc;
    return write_blob_records(call, a, records, false);
}

int cmd_imfloodsegment(const module_call &call, const command_args &a)
{
    im_image *grey = nullptr;
    int rc = im_fetch(call.root, a.text("-src"), IM_PACKED, 8, &grey);
    if (rc != 0)
        return rc;
    // The fetched image is released on every way out, including the bad_alloc that flood_segment
    // can throw.
    const std::unique_ptr<im_image, int (*)(im_image *)> owned(grey, im_free);
    blob_records records;
    flood_segment(grey, records);
    return write_blob_records(call, a, records, true);
}

int cmd_imsegmentcoloring(const module_call &call, const command_args &a)
{
    im_image *source = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &source);
    if (rc != 0)
        return rc;
    const char *s = a.text("-s"), *i = a.text("-i");
    if (!s)
        return ERR_BAD_PARAMETERS;
    const int32_t *s_blob = nullptr, *s_x = nullptr, *s_y = nullptr, *i_blob = nullptr, *i_colour = nullptr;
    int n_blob = 0, n_x = 0, n_y = 0, n_iblob = 0, n_colour = 0;
    if ((rc = read_int_field(call.root, s, "blob", &s_blob, &n_blob)) != 0 ||
        (rc = read_int_field(call.root, s, "x", &s_x, &n_x)) != 0 ||
        (rc = read_int_field(call.root, s, "y", &s_y, &n_y)) != 0)
        return rc;
    if (!i)
        return ERR_BAD_PARAMETERS;
    if ((rc = read_int_field(call.root, i, "blob", &i_blob, &n_iblob)) != 0 ||
        (rc = read_int_field(call.root, i, "color", &i_colour, &n_colour)) != 0)
        return rc;
    // Fields read together must be of one length, or the shorter is read past its end.
    if (n_x != n_blob || n_y != n_blob || n_colour != n_iblob)
        return ERR_LENGTH_MISMATCH;
    // Painting goes into an 8-bit working copy, so the source keeps its pixels and one byte write
    // serves for every source type.
    im_image *work = nullptr;
    if ((rc = im_convert(source, IM_PACKED, 8, &work)) != 0)
        return rc;
    const std::unique_ptr<im_image, int (*)(im_image *)> owned(work, im_free);
    // The -s records of each blob, in order: the same writes as comparing
    // every pair, without the product of the two lengths.
    std::unordered_map<int32_t, std::vector<int>> records_of;
    // Blob numbers 0, 0, 1 give the lists 0: {0, 1} and 1: {2}.
    for (int j = 0; j < n_blob; j++)
        records_of[s_blob[j]].push_back(j);
    // Colours apply in record order, so a blob listed twice ends with its later colour. Blobs
    // without a colour record keep the source's pixels.
    for (int r = 0; r < n_iblob; r++) {
        const auto found = records_of.find(i_blob[r]);
        if (found == records_of.end())
            continue;
        for (int j : found->second) {
            // Records outside the image name no pixel: skipped.
            if (s_x[j] < 0 || s_y[j] < 0 || s_x[j] >= work->width || s_y[j] >= work->height)
                continue;
            // Only the low byte of a colour is kept: 300 paints 44 and -1 paints 255.
            work->rows[s_y[j]][s_x[j]] = static_cast<unsigned char>(i_colour[r] & 0xff);
        }
    }
    im_image *result = nullptr;
    // The painted copy is converted back, so the result has the source's pixel type and depth.
    if ((rc = im_convert(work, source->pixel_type, source->depth, &result)) != 0)
        return rc;
    return im_register(call.root, a.text("-dest"), result);
}

}  // namespace ril
