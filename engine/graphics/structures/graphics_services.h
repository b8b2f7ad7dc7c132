// What the kernel, the host interface, "wrps" and the fuzzy-set module call
// of the graphics engine.
#pragma once

#include <cstdint>
#include <vector>

#include "ril.h"

namespace ril {

// Pictures of graphic structures. Each looks the structure up first and
// answers the lookup's code (-104, -118, ...) when that fails.
// The head of the current picture (null when none was built). 0.
int get_graphic_image(root_handle root, const char *path, ImageItem **head);
// Frees the picture and builds it again: "net" or "vec", or by the
// structure's view mode without a word. -502 for any other word or an
// unset mode (the picture stays empty); else the renderer's answer.
int render_graphic_image(root_handle root, const char *path, const char *view);
// Frees the picture. 0.
int clear_graphic_image(root_handle root, const char *path);
// The hit tests over the current picture (stale until the next render):
// 0 and the id; -530 (*id -1) when nothing is hit.
int find_graphic_point(root_handle root, const char *path, float x, float y, int32_t *id);
// 0 and the ids inside the region of count (x, y) pairs; -531 (no ids); -2.
int find_graphic_region(root_handle root, const char *path, const float *points, int count,
                        std::vector<int32_t> &ids);
int get_frame_image(root_handle root, const char *frame_path, ImageItem **head);
int render_graphic_frame(root_handle root, const char *frame_path);
int get_frame_member_place(root_handle root, const char *frame_path, const char *member,
                           float *x0, float *y0, float *x1, float *y1);
int write_graphic_postscript(root_handle root, const char *name, const char *file,
                             const char *view, int x0, int y0, int width, int height,
                             int font_height);

// Graphic structures (graphic_structure.h, graphic_settings.h, update_cycle.h
// tell the rest). A new structure (usage 500) at path: 0; -100 when the name
// is taken; -2 (no entry made); the insertion's code.
int create_graphic_structure(root_handle root, const char *path);
// Binds a structure to vectors (view mode 1), data_name (null: unchanged) as
// its data source, with the default node settings; no subgraphs.
int init_vector_graphic(root_handle root, const char *path, const char *data_name);
// Appends a subgraph (id and index its position, stored in *index) and
// rebuilds the kinds "all". 0; the lookup's code; -2.
int add_subgraph(root_handle root, const char *path, int *index);
// Merges a sub-axis setting for one subgraph (-1: every subgraph).
int set_saxis_spec(root_handle root, const char *path, int subgraph, const char *axis,
                   int scaling, const char *field, const char *min_text,
                   const char *max_text, int steps);
// Builds the specs flagged for a rebuild and deletes those flagged for
// deletion; the first failure's code.
int update_graphic(root_handle root, const char *path);

int register_graphics_window_class(void *instance);
int register_rotator_window_class(void *instance);
void reset_graphics_windows();

// Asks for a repaint of a window the host registered as the engine's message
// window (an opaque handle; unknown handles are ignored). erase: clear the
// background first.
void platform_invalidate_window(void *window, int erase);
// How many repaints of known windows were asked for so far (for tests).
long invalidated_window_count();

}  // namespace ril
