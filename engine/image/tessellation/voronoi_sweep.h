// The sweep-line engine behind imvoronoi: Voronoi edges and vertices, or
// Delaunay triangle edges, of planar sites, in 32-bit floats. The front is
// hashed over x and the events sit in a heap, so that evenly spread sites
// cost near constant time each; nodes come from pools that grow in blocks.
#pragma once

#include <stdint.h>

#include <vector>

namespace ril {

// A site in sweep order; `number` is its record index.
struct voronoi_site {
    float x;
    float y;
    int32_t number;
};

struct voronoi_bounds {
    float xmin;
    float xmax;
    float ymin;
    float ymax;
};

// What the recording hooks keep.
enum class voronoi_output {
    voronoi_edges,   // finished edges (end vertex numbers) and the vertices
    triangle_edges,  // three site-number pairs per triangle
    nothing,         // plotting mode: the hooks record nothing
};

struct voronoi_result {
    std::vector<int32_t> v1;  // edge pairs
    std::vector<int32_t> v2;
    std::vector<float> x;  // vertices, without triangles
    std::vector<float> y;
};

// Sorts by y, then x, and keeps the first of sites with equal x and y: a
// bisector of two equal sites is undefined. The sites must be finite.
void sort_sites_for_sweep(std::vector<voronoi_site> &sites);

// Whether the sites stand in sweep order (ascending y, then x).
bool sites_in_sweep_order(const std::vector<voronoi_site> &sites);

// Keeps the first of each run of sites with equal x and y (sites in sweep order).
void drop_coincident_sites(std::vector<voronoi_site> &sites);

// Bounds of sorted sites: x from the extremes, y from the first and last.
voronoi_bounds bounds_of_sorted_sites(const std::vector<voronoi_site> &sites);

// Runs the sweep over sites in sweep order without coincident ones.
// 0, or -2 when memory runs out (the message names the sites taken and the
// bytes in use; `result` is then emptied).
int run_voronoi_sweep(const std::vector<voronoi_site> &sites, const voronoi_bounds &bounds, voronoi_output output,
                      voronoi_result &result);

}  // namespace ril
