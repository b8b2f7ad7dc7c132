// A name space for tests of the missing-data module: builds frames, fields
// and class data, reads them back, and runs one line through the module.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "survey/missing_data_module.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"
#include "testing/field_host.h"

namespace ril {

class MissingDataHost : public FieldHost {
protected:
    // Readers take fields (usage 101) only.
    MissingDataHost() : FieldHost(missing_data_commands, USAGE_FIELD) {}

    using texts = std::vector<std::optional<std::string>>;
    using lists = std::vector<std::vector<int32_t>>;

    // Class data with classes "c0", "c1", ...
    void add_classes(const char *cldata, const lists &classes)
    {
        ASSERT_EQ(0, create_cldata(sys(), cldata));
        for (size_t k = 0; k < classes.size(); k++)
            add_class(cldata, ("c" + std::to_string(k)).c_str(), classes[k]);
    }

    // The classes of class data, in order (usage 200 checked).
    lists classes_of(const char *path)
    {
        data_frame cldata;
        EXPECT_EQ(0, read_frame_members(sys(), path, USAGE_CLDATA, cldata)) << path;
        lists out;
        for (const name_entry *member : cldata.fields) {
            const int32_t *items = static_cast<const int32_t *>(member->data);
            out.emplace_back(items, items + member->count);
        }
        return out;
    }
    int type_of(const char *path)
    {
        name_entry *entry = nullptr;
        return find_entry(sys(), path, &entry) == 0 ? entry->type : 0;
    }
};

}  // namespace ril
