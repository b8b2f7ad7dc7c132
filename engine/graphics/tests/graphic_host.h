// A name space for graphics tests (KernelHost) with the structures, maps,
// frames and images they work on.
#pragma once

#include <string>
#include <vector>

#include "graphics/graphic_structure.h"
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
};

}  // namespace ril
