// The blob words: their handlers (rows of the toolbox's word table).
#include "image/segmentation_words.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <memory>
#include <vector>

#include "data/class_access.h"
#include "image/im_image.h"
#include "image/segmentation.h"
#include "kernel/namespace/frames.h"
#include "ril.h"

namespace ril {
namespace {

// A missing option comes back as null and counts as no; the comparison is case sensitive, so
// "True" is no as well.
bool blob_index_wanted(const command_args &a)
{
    const char *v = a.text("-blobindex");
    return v && strcmp(v, "true") == 0;
}

// Copies the values into a vector from alloc_typed_vector and hands that one to the frame, since
// the records belong to the calling handler and go when it returns. An empty field is still
// inserted, with nothing copied.
int insert_int_field(root_handle root, const char *frame, const char *name, const std::vector<int32_t> &values)
{
    void *data = nullptr;
    const int count = static_cast<int>(values.size());
    int rc = alloc_typed_vector(TYPE_INT, count, &data);
    if (rc != 0)
        return rc;
    if (count > 0)
        memcpy(data, values.data(), values.size() * sizeof(int32_t));
    return insert_field(root, frame, name, TYPE_INT, USAGE_FIELD, count, data);
}

// The class data, its classes, then the data frame and its fields.
int write_blobs(const module_call &call, const command_args &a, const blob_records &r, bool with_z)
{
    // Record numbers and field lengths are ints, so this bound keeps the narrowing below and in
    // insert_int_field lossless; it comes before anything is created.
    if (r.x.size() > static_cast<size_t>(INT_MAX))
        return ERR_NO_MEMORY;
    const char *cout = a.text("-cout"), *dout = a.text("-dout");
    int rc = create_cldata(call.root, cout);
    if (rc != 0)
        return rc;
    if ((rc = create_data_frame(call.root, dout)) != 0)
        return rc;
    std::vector<int32_t> members;
    // starts holds one entry more than there are blobs: {0, 3, 5} gives c0 the records 0 to 2 and
    // c1 the records 3 and 4. Testing b + 1 keeps an empty starts from wrapping round.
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
    if (with_z)
        rc = insert_int_field(call.root, dout, "z", r.z);
    return rc;
}

}  // namespace

int cmd_imsegment(const module_call &call, const command_args &a)
{
    im_image *im = nullptr;
    int rc = im_lookup(call.root, a.text("-src"), &im);
    if (rc != 0)
        return rc;
    if (im->pixel_type != IM_BINARY)
        return ERR_BAD_PARAMETERS;
    blob_records records;
    if ((rc = segment_binary(im, records)) != 0)
        return rc;
    return write_blobs(call, a, records, false);
}

int cmd_imfloodsegment(const module_call &call, const command_args &a)
{
    im_image *grey = nullptr;
    int rc = im_fetch(call.root, a.text("-src"), IM_PACKED, 8, &grey);
    if (rc != 0)
        return rc;
    // From here on im_free runs at every return; the records hold plain numbers and do not point
    // into the image.
    const std::unique_ptr<im_image, int (*)(im_image *)> owned(grey, im_free);
    blob_records records;
    flood_segment(grey, records);
    // z is 255 minus the pixel's grey, so grey 200 is written as 55.
    return write_blobs(call, a, records, true);
}

}  // namespace ril
