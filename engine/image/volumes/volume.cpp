/*
 * Turns a frame of im images into a plane-ordered im_volume and, on request, checks that its
 * slices agree. The volume holds pointers to the members' own images, so it is usable only while
 * those stay in the name space. The plain read accepts slices of mixed sizes and layer indexes
 * that repeat or skip; the strict read runs the check after it and refuses both.
 */
#include "image/volumes/volume.h"

#include <algorithm>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"

namespace ril {

int read_volume(root_handle root, const char *path, im_volume *out)
{
    *out = im_volume{};
    data_frame frame;  // any frame: its members must be im images
    const int rc = read_frame_members(root, path, 0, frame);
    if (rc != 0)
        return rc;
    const int count = frame.count();
    std::vector<im_image *> slices;
    slices.reserve(static_cast<size_t>(count));
    for (const name_entry *member : frame.fields) {
        if (!member || member->type != TYPE_STRUCT || member->usage != USAGE_IM_IMAGE || !member->data)
            return ERR_BAD_PARAMETERS;
        slices.push_back(static_cast<im_image *>(member->data));
    }
    // Members A, B, C with indexes 2, 0, 2 become B, A, C.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const im_image *a, const im_image *b) { return a->layer_index < b->layer_index; });
    // out is filled only after every member has passed, so a refused frame leaves it empty.
    out->slices = std::move(slices);
    out->depth = count;
    if (count > 0) {
        out->width = out->slices[0]->width;
        out->height = out->slices[0]->height;
    }
    return 0;
}

int check_consistent_volume(const im_volume &volume)
{
    for (size_t i = 0; i < volume.slices.size(); i++) {
        const im_image *slice = volume.slices[i];
        // Layer indexes 0, 1, 3 fail at i = 2.
        if (slice->width != volume.width || slice->height != volume.height ||
            slice->layer_index != static_cast<int32_t>(i))
            return ERR_BAD_PARAMETERS;
    }
    return 0;
}

int read_consistent_volume(root_handle root, const char *path, im_volume *out)
{
    const int rc = read_volume(root, path, out);
    return rc != 0 ? rc : check_consistent_volume(*out);
}

}  // namespace ril
