// A name space for data-command tests: builds frames of fields, reads them
// back and runs one command line through the data command module.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/command_modules.h"
#include "kernel/frames.h"
#include "kernel/namespace.h"
#include "kernel/scratch.h"
#include "kernel/tokens.h"
#include "testing/kernel_host.h"

namespace ril {

class DataHost : public KernelHost {
protected:
    // Fields of a data frame (created when missing).
    void add_ints(const char *frame, const char *name, const std::vector<int32_t> &values)
    {
        add_field(frame, name, TYPE_INT, values.data(), values.size());
    }
    void add_floats(const char *frame, const char *name, const std::vector<float> &values)
    {
        add_field(frame, name, TYPE_FLOAT, values.data(), values.size());
    }
    void add_strings(const char *frame, const char *name,
                     const std::vector<std::optional<std::string>> &values)
    {
        create_data_frame(sys(), frame);
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(TYPE_STRING, static_cast<int>(values.size()), &data));
        char **texts = static_cast<char **>(data);
        for (size_t k = 0; k < values.size(); k++) {
            if (!values[k])
                continue;
            texts[k] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, values[k]->size() + 1));
            std::memcpy(texts[k], values[k]->c_str(), values[k]->size() + 1);
        }
        ASSERT_EQ(0, insert_field(sys(), frame, name, TYPE_STRING, USAGE_FIELD,
                                  static_cast<int>(values.size()), data));
    }

    std::vector<int32_t> ints_at(const char *path)
    {
        int type = TYPE_INT;
        int count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, nullptr, &count, &data)) << path;
        const int32_t *values = static_cast<const int32_t *>(data);
        return values ? std::vector<int32_t>(values, values + count) : std::vector<int32_t>();
    }
    std::vector<float> floats_at(const char *path)
    {
        int type = TYPE_FLOAT;
        int count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, nullptr, &count, &data)) << path;
        const float *values = static_cast<const float *>(data);
        return values ? std::vector<float>(values, values + count) : std::vector<float>();
    }
    // Null strings read as "(null)".
    std::vector<std::string> strings_at(const char *path)
    {
        int type = TYPE_STRING;
        int count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, nullptr, &count, &data)) << path;
        std::vector<std::string> out;
        for (int k = 0; k < count; k++) {
            const char *text = static_cast<char *const *>(data)[k];
            out.emplace_back(text ? text : "(null)");
        }
        return out;
    }
    // Member names of a frame, in order.
    std::vector<std::string> members_of(const char *path)
    {
        int usage = 0;
        int count = 0;
        name_entry **members = nullptr;
        EXPECT_EQ(0, get_frame_items(sys(), path, &usage, &count, &members)) << path;
        std::vector<std::string> names;
        for (int k = 0; k < count; k++)
            names.emplace_back(members[k]->name);
        return names;
    }
    bool exists(const char *path)
    {
        name_entry *entry = nullptr;
        return find_entry(sys(), path, &entry) == 0;
    }

    // Runs one line through the data command module (no executor: the
    // module's own answer comes back). Scratch blocks are freed after it, as
    // the executor would.
    int run(const char *line)
    {
        const char *args = nullptr;
        int code = tokenize_line(line, &args, list_option_words, list_option_ends);
        if (code != 0)
            return code;
        const char *word = first_token();
        code = data_commands(sys(), word, nullptr);
        scratch_free_all(&command_scratch, nullptr);
        return code;
    }

private:
    void add_field(const char *frame, const char *name, int type, const void *values, size_t count)
    {
        create_data_frame(sys(), frame);
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(type, static_cast<int>(count), &data));
        if (count > 0)
            std::memcpy(data, values, count * 4);
        ASSERT_EQ(0, insert_field(sys(), frame, name, type, USAGE_FIELD, static_cast<int>(count), data));
    }
};

}  // namespace ril
