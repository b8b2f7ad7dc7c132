// A name space whose lines go straight to the image module, so a test sees
// each word's own result code, with readers for the fields the words make.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_modules.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/frames.h"
#include "testing/kernel_host.h"

namespace ril {

class ImageWordHost : public KernelHost {
protected:
    void TearDown() override
    {
        ret_buffer_free(&reply_);
        KernelHost::TearDown();
    }

    // Tokenises the line and offers its word to the module, as the executor does.
    int word(const std::string &line)
    {
        const char *args;
        EXPECT_EQ(0, tokenize_line(line.c_str(), &args, list_option_words, list_option_ends)) << line;
        const char *w = first_token();
        ret_buffer_free(&reply_);
        EXPECT_EQ(0, ret_buffer_init(&reply_));
        return image_commands(module_call{sys(), w, &reply_, args, nullptr, 0});
    }

    // The items of a float (or int) field of usage 101; a missing one fails the test.
    std::vector<float> floats(const char *path)
    {
        int type = TYPE_FLOAT, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, &usage, &count, &data)) << path;
        const float *v = static_cast<const float *>(data);
        return v ? std::vector<float>(v, v + count) : std::vector<float>{};
    }
    std::vector<int32_t> ints(const char *path)
    {
        int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(sys(), path, &type, &usage, &count, &data)) << path;
        const int32_t *v = static_cast<const int32_t *>(data);
        return v ? std::vector<int32_t>(v, v + count) : std::vector<int32_t>{};
    }
    float first_float(const char *path)
    {
        const std::vector<float> v = floats(path);
        return v.empty() ? -12345.0f : v[0];
    }

    ret_buffer *reply_ = nullptr;
};

}  // namespace ril
