// Data-command tests over class data: builds class data directly in the name
// space and reads classes back.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/tests/data_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {

class ClassHost : public DataHost {
protected:
    using classes = std::vector<std::pair<std::string, std::vector<int32_t>>>;

    // Class data of the given classes (made when missing).
    void add_cldata(const char *cldata, const classes &content)
    {
        create_cldata(sys(), cldata);
        for (const auto &[name, values] : content)
            add_class(cldata, name.c_str(), values);
    }
    // Unlike FieldHost::add_class: the class data must exist, and an empty
    // class gets no block.
    void add_class(const char *cldata, const char *name, const std::vector<int32_t> &values)
    {
        int32_t *data = nullptr;
        if (!values.empty()) {
            data = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, values.size() * 4));
            std::memcpy(data, values.data(), values.size() * 4);
        }
        ASSERT_EQ(0, insert_class(sys(), cldata, name, static_cast<int>(values.size()), data));
    }
    // Every class of a class data, in member order.
    classes cldata_at(const char *path)
    {
        classes out;
        data_frame cldata;
        EXPECT_EQ(0, read_frame_members(sys(), path, USAGE_CLDATA, cldata)) << path;
        for (const name_entry *member : cldata.fields) {
            const int32_t *items = static_cast<const int32_t *>(member->data);
            out.emplace_back(member->name, items ? std::vector<int32_t>(items, items + member->count)
                                                 : std::vector<int32_t>());
        }
        return out;
    }
    int usage_of(const char *path)
    {
        name_entry *entry = nullptr;
        return find_entry(sys(), path, &entry) == 0 ? entry->usage : -1;
    }
};

}  // namespace ril
