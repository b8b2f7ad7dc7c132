// A volume is a frame whose members are im images, the slices. The slices
// are taken in ascending layer_index (frame order among equal indexes);
// slice i is plane z = i. The first slice in that order gives the width
// and height, the member count the depth.
#pragma once

#include <stdint.h>

#include <vector>

#include "image/core/im_image.h"
#include "ril.h"

namespace ril {

struct im_volume {
    std::vector<im_image *> slices;  // borrowed from the name space, in plane order
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
};

// Reads the frame at path as a volume. The frame look-up's error unchanged
// (-104, -118); a member that is not an im image -3. An empty frame is a
// volume of depth 0 and size 0 x 0.
int read_volume(root_handle root, const char *path, im_volume *out);

// Whether every slice has the first slice's size and slice i has layer
// index i; -3 when not, else 0.
int check_consistent_volume(const im_volume &volume);

// read_volume followed by check_consistent_volume.
int read_consistent_volume(root_handle root, const char *path, im_volume *out);

}  // namespace ril
