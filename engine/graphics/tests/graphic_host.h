// A name space for graphics tests (KernelHost) with the structures, maps,
// frames and images they work on.
#pragma once

#include <string>
#include <vector>

#include "graphics/structures/graphic_structure.h"
#include "testing/kernel_host.h"

namespace ril {

class GraphicHost : public KernelHost {
protected:
    // A new structure at path, from the current directory.
    graphic_structure *make(const char *path = "g");
    // The structure at path, or null.
    graphic_structure *structure(const char *path = "g");
    // A map entry (usage 400) with these neuron numbers and layers.
    void make_map(const char *path, const std::vector<int32_t> &numbers, const std::vector<int32_t> &layers);
    // A map of `layers` full lattice layers of dimension dim (neurons
    // numbered in lattice order).
    void make_lattice_map(const char *path, int dim, int layers);
    // Class data of one int class per entry of members.
    void make_classes(const char *path, const std::vector<std::vector<int32_t>> &members);
    // A data frame of float fields named x, y, z, ... holding these columns.
    void make_frame(const char *path, const std::vector<std::vector<float>> &columns);
    // An image entry (usage 600) of that size.
    void make_image(const char *path, int width, int height);

    // The data graph "g" over the frame "d" of one record per place (x, y),
    // placed by the fields d.x and d.y on x and y axes of absolute scaling
    // 0 .. 1 with three ticks; rectangles of size 0.1 (the defaults).
    graphic_structure *data_graph(const std::vector<float> &xs, const std::vector<float> &ys);
    // The structure "g" bound to vectors (view mode 1) with that many
    // subgraphs, all at (0, 0, 0).
    graphic_structure *vector_graph(int subgraphs);
};

}  // namespace ril
