// Graphic frames: several graphic structures laid out on one page. A frame
// is a structure entry of usage 520 holding its members (a structure's name
// and its rectangle of the unit square) and a picture of its own composed
// from the members' pictures. Members are found again by name at every use,
// so a removed structure makes the composition fail instead of reading
// freed memory.
//
// The composition and the member places a host asks for
// (get_frame_image, render_graphic_frame, get_frame_member_place) are
// declared in graphics_services.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/structures/graphic_structure.h"

namespace ril {

struct frame_member {
    std::string name;  // the structure, as given to addgf
    float x0 = 0;      // left, bottom, right and top edge
    float y0 = 0;
    float x1 = 1;
    float y1 = 1;
    int32_t title = 1;  // 1: the structure's name is drawn as a title
};

struct graphic_frame {
    std::vector<frame_member> members;  // in the order they were added
    owned_image image;                  // the last composition
};

// A new empty frame at path. 0; the insertion's code; -2.
int create_graphic_frame(root_handle root, const char *path);
// The delete function of usage-520 entries.
int free_graphic_frame(void *record);
// Appends the structure (which must exist, usage 500) with the rectangle
// 0, 0, 1, 1; a structure already a member changes nothing. 0; lookup
// codes; -2.
int add_frame_member(root_handle root, const char *path, const char *structure, int title);
// Stores the rectangle as given (no test), and the title flag when it is
// 0 or more. 0; -515 for a structure not in the frame; lookup codes.
int set_frame_member_place(root_handle root, const char *path, const char *structure, float x0, float y0,
                           float x1, float y1, int title);
// Appends a title item for the member (its name at its lower left corner)
// at the end of the list. 0; -2.
int add_frame_title(const frame_member &member, ImageItem **list);

}  // namespace ril
