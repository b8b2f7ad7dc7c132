// Map-command tests: maps with hand-made weights, class data read back as
// lists, and a map in training whose neurons a test can set.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "som/tests/som_training_fixture.h"

namespace ril {

using class_lists = std::vector<ints>;

class SomCommands : public SomTraining {
protected:
    // A built map (no training) of `layers` layers and D = `dim` and a
    // frame `weights` of float fields "w0", "w1", ... holding one value per
    // neuron from `columns` (column j is field j).
    void hand_made_map(const std::string &name, int layers, int dim, const std::string &weights,
                       const std::vector<floats> &columns)
    {
        ASSERT_EQ(0, code("som build -l " + std::to_string(layers) + " -D " + std::to_string(dim) + " -sout " + name));
        for (size_t j = 0; j < columns.size(); j++)
            add_field(weights, "w" + std::to_string(j), columns[j]);
    }

    // The classes of a class data, in member order.
    class_lists classes(const std::string &path)
    {
        class_lists out;
        int usage = USAGE_CLDATA;
        int count = 0;
        name_entry **members = nullptr;
        if (get_frame_items(sys(), path.c_str(), &usage, &count, &members) != 0)
            return out;
        for (int c = 0; c < count; c++) {
            const int32_t *v = static_cast<const int32_t *>(members[c]->data);
            out.emplace_back(v, v + (v ? members[c]->count : 0));
        }
        return out;
    }

    std::vector<std::string> class_names(const std::string &path)
    {
        std::vector<std::string> out;
        int usage = USAGE_CLDATA;
        int count = 0;
        name_entry **members = nullptr;
        if (get_frame_items(sys(), path.c_str(), &usage, &count, &members) == 0)
            for (int c = 0; c < count; c++)
                out.emplace_back(members[c]->name);
        return out;
    }

    std::vector<std::string> field_names(const std::string &frame)
    {
        std::vector<std::string> out;
        int usage = USAGE_ANY;
        int count = 0;
        name_entry **members = nullptr;
        if (get_frame_items(sys(), frame.c_str(), &usage, &count, &members) == 0)
            for (int c = 0; c < count; c++)
                out.emplace_back(members[c]->name);
        return out;
    }

    // Gives an existing class (of class data made by create_cldata_classes) its members.
    void set_class(const std::string &path, const ints &members)
    {
        int *block = static_cast<int *>(std::malloc((members.size() + 1) * sizeof(int)));
        ASSERT_NE(nullptr, block);
        std::copy(members.begin(), members.end(), block);
        ASSERT_EQ(0, set_class_indexes(sys(), path.c_str(), static_cast<int>(members.size()), block));
    }

    static ints range(int from, int to)
    {
        ints out;
        for (int i = from; i < to; i++)
            out.push_back(i);
        return out;
    }
};

}  // namespace ril
