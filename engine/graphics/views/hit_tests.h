// Hit tests on a rendered low level image, in its projected coordinates:
// which subgraph a point or a region of the drawing belongs to. Only items
// with a shape and an object id other than -1 take part.
#pragma once

#include <cstdint>
#include <vector>

#include "ril_graphics.h"

namespace ril {

// The id of the last item in list order (the one drawn in front) whose
// ellipse, polygon or text box holds the point; lines, polylines and images
// are never hit. 0; -530 and *id -1 when nothing is hit.
int find_object_at_point(float x, float y, int32_t *id, const ImageItem *first);
// The ids of the items whose anchor lies inside the region (count x, y
// pairs), each once, in list order. 0; -531 and no ids when none lies
// inside; -2.
int find_objects_in_region(const float *region, int count, std::vector<int32_t> &ids, const ImageItem *first);
// Whether (x, y) lies inside the polygon of count (x, y) pairs: crossings
// counted on both sides along y and then along x; a point on an edge counts
// as crossed once on each side of that pass. 1 inside, 0 outside.
int point_in_polygon(const double *polygon, int count, double x, double y);

}  // namespace ril
