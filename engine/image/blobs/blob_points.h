// Blobs reduced to points, and the image's own extreme points.
//
// A blob is a class of class data whose members are record numbers of a
// point frame with integer coordinate fields ("x", "y", as imsegment writes
// them). The words here add one record per blob (or per extreme point) to a
// data frame that they use when it exists and make otherwise:
//   imtopbottompoints  local maxima and minima of an im image ("x", "y", "c");
//   immasspoints       each blob's centre of mass ("blob", "x", "y");
//   imgundersen        each blob's side of a counting frame ("frame").
// The blob input and the output frame are shared with the blob features
// (blob_features.h) and serve the volume twins with a third axis.
#pragma once

#include <stdint.h>

#include <vector>

#include "data/frames/class_access.h"
#include "image/core/im_image.h"
#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// ---- Blob input -----------------------------------------------------------------

// The coordinate fields of a point frame and the blobs that index them.
struct blob_input {
    std::vector<const int32_t *> axes;  // one int field per axis, all `records` long
    int records = 0;
    class_data classes;

    const int32_t *members(int i) const { return classes.items(i); }
    int size(int i) const { return classes.size(i); }
};

// The int fields "<frame>.<axis>" (usage 101) of each axis name into
// out.axes. The look-up's code (-104, -118); -203 when their lengths differ,
// since they are read with one index.
int read_point_axes(root_handle root, const char *frame, const char *const *axis_names, int count, blob_input &out);

// The class data at `path` into out.classes: -3 when it cannot be read as
// class data of record-number lists; -208 when a member lies outside the
// axes' records. Call after read_point_axes.
int read_blob_classes(root_handle root, const char *path, blob_input &out);

// The data frame at `path` when one exists (usage 100), else a new one; the
// creation's code (-100 when the name holds another kind of entry).
int use_or_make_frame(root_handle root, const char *path);

// ---- Extreme points ----------------------------------------------------------------

// Marker grid values.
constexpr uint8_t mark_none = 128;
constexpr uint8_t mark_top = 255;
constexpr uint8_t mark_bottom = 0;

struct extreme_search {
    int64_t half_size = 3;  // s: the window spans rows max(y-s,0) .. min(h-1,y+s)-1
    bool allow_equal = false;
    bool top = true;
    bool bottom = true;
};

// A float plane, row after row.
struct float_plane {
    int32_t width = 0, height = 0;
    std::vector<float> values;

    float at(int64_t x, int64_t y) const { return values[static_cast<size_t>(y * width + x)]; }
};

// The plane of an IM_FLOAT image (no view: a working copy).
float_plane plane_of(const im_image *float_copy);

// The marker grid after marking and thinning: a surviving top point holds
// mark_top, a surviving bottom point mark_bottom, every other pixel mark_none.
std::vector<uint8_t> extreme_marks(const float_plane &plane, const extreme_search &search);

// The points of a marker grid in raster order: x, y and the kind (1 top, 0 bottom).
struct point_list {
    std::vector<float> x, y;
    std::vector<int32_t> kind;
};
point_list extreme_points(const std::vector<uint8_t> &marks, int32_t width, const extreme_search &search);

// ---- Centres and counting frames ---------------------------------------------------

// Means of each axis over blob i, the coordinates summed exactly and divided
// in double; 0 for a blob without members.
void blob_centre(const blob_input &blobs, int i, float *centre);

// An unbiased counting frame in pixel coordinates (y grows downwards).
struct blob_counting_frame {
    int64_t left, top, right, bottom;
};

// mode 0: a margin of `value` percent (clamped to 0..50) of width and
// height; mode 1: a margin of `value` pixels. false for another mode.
bool counting_frame_of(int32_t mode, int32_t value, int64_t width, int64_t height, blob_counting_frame &frame);

// 1 on the inclusion side, 2 on the exclusion side, 0 inside.
int32_t frame_side(const blob_counting_frame &frame, int64_t x, int64_t y);

// The code of blob i: that of its last member; 2 for a blob without members,
// so that it never counts.
int32_t blob_frame_side(const blob_input &blobs, const blob_counting_frame &frame, int i);

// ---- Words -------------------------------------------------------------------------

// The blob input of the centre and frame words: the int fields `axis_names`
// of -d, the frame -dout (used or made), then the class data -c.
int read_blob_words_input(root_handle root, const command_args &a, const char *const *axis_names, int count,
                          blob_input &blobs);

// immasspoints over any number of axes: "blob" and one float mean per axis,
// named as the axis, one record per blob of -c.
int write_mass_points(const module_call &call, const command_args &a, const char *const *axis_names, int count);

// imgundersen over a width x height frame: "frame", one record per blob of
// -c, coded by the first two axes of its last member; any further axis is
// read (and checked) but not used.
int write_frame_codes(const module_call &call, const command_args &a, int64_t width, int64_t height,
                      const char *const *axis_names, int count);

// imtopbottompoints -i im -dout frame [-s 3] [-neq] [-t] [-b]
int cmd_imtopbottompoints(const module_call &call, const command_args &a);
// immasspoints -i im -c cldata -d frame -dout frame
int cmd_immasspoints(const module_call &call, const command_args &a);
// imgundersen -i im -c cldata -d frame -dout frame [-m 0] [-v 10]
int cmd_imgundersen(const module_call &call, const command_args &a);

}  // namespace ril
