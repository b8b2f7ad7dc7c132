// A name space with small data frames for the tests of the perceptron words:
// frames put as columns, network frames read back, printed lines searched.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "methods/methods_modules.h"
#include "methods/networks/network_frames.h"
#include "perceptron_fixtures.h"
#include "testing/field_fixtures.h"
#include "testing/field_host.h"

namespace ril {

// Lines run through one module (the method family unless said otherwise),
// so that its own answer comes back, not the executor's report.
class PerceptronWordsHost : public FieldHost {
protected:
    explicit PerceptronWordsHost(command_module module = method_commands) : FieldHost(module, 0) {}

    line_run run(const std::string &line)
    {
        const size_t first = printed().size();
        line_run r;
        r.result = FieldHost::run(line.c_str());
        r.printed.assign(printed().begin() + static_cast<std::ptrdiff_t>(first), printed().end());
        return r;
    }

    // A data frame of float fields "c0", "c1", ... holding the columns.
    void put_frame(const std::string &name, const float_rows &columns)
    {
        ASSERT_EQ(0, create_data_frame(sys(), name.c_str()));
        for (size_t c = 0; c < columns.size(); c++)
            ASSERT_EQ(0, put_float_field(sys(), name + ".c" + std::to_string(c), columns[c]));
    }

    // The values of a field (ints as floats); empty when there is none.
    std::vector<float> field(const std::string &path)
    {
        name_entry *e = find(path.c_str());
        std::vector<float> values;
        if (!e)
            return values;
        for (int k = 0; k < e->count; k++) {
            if (e->type == TYPE_INT)
                values.push_back(static_cast<float>(static_cast<int32_t *>(e->data)[k]));
            else
                values.push_back(static_cast<float *>(e->data)[k]);
        }
        return values;
    }

    // Member names of a frame in order (none when it is missing).
    std::vector<std::string> members(const std::string &path)
    {
        std::vector<std::string> names;
        name_entry *frame = find(path.c_str());
        if (!frame)
            return names;
        name_entry **items = static_cast<name_entry **>(frame->data);
        for (int i = 0; i < frame->count; i++)
            names.push_back(items[i]->name);
        return names;
    }

    // Every weight of a stored network, layer by layer.
    std::vector<float> stored_weights(const std::string &path)
    {
        std::vector<float> all;
        for (int i = 0;; i++) {
            const std::vector<float> w = field(path + ".Weights" + std::to_string(i));
            if (w.empty())
                return all;
            all.insert(all.end(), w.begin(), w.end());
        }
    }

    static bool said(const line_run &run, const std::string &text)
    {
        for (const std::string &line : run.printed) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
};

}  // namespace ril
