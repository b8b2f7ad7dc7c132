// Map-command tests: maps with hand-made weights, class data read back as
// lists, and a map in training whose neurons a test can set.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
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

    // The member names of a frame of that usage (0: any), in order; none when
    // there is no such frame.
    std::vector<std::string> member_names(const std::string &path, int usage)
    {
        std::vector<std::string> out;
        data_frame frame;
        if (read_frame_members(sys(), path.c_str(), usage, frame) == 0)
            for (const name_entry *member : frame.fields)
                out.emplace_back(member->name);
        return out;
    }

    // The classes of a class data, in member order.
    class_lists classes(const std::string &path)
    {
        class_lists out;
        data_frame cldata;
        if (read_frame_members(sys(), path.c_str(), USAGE_CLDATA, cldata) != 0)
            return out;
        for (const name_entry *member : cldata.fields) {
            const int32_t *v = static_cast<const int32_t *>(member->data);
            out.emplace_back(v, v + (v ? member->count : 0));
        }
        return out;
    }

    std::vector<std::string> class_names(const std::string &path)
    {
        return member_names(path, USAGE_CLDATA);
    }

    std::vector<std::string> field_names(const std::string &frame)
    {
        return member_names(frame, USAGE_ANY);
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
