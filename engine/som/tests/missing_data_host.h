// A name space for tests of the missing-data module: builds frames, fields
// and class data, reads them back, and runs one line through the module.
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

// Puts typed vectors into a kernel name space, runs a command line against them and copies the
// results out as standard containers. The int and float writers share add_field(), and all field
// writers end in insert(), which makes the frame when needed. The field readers go through
// data_of(), which returns the items and leaves their number in count_, so each reader must use
// count_ before the next lookup. run() calls the module directly, so its own code comes back.
class MissingDataHost : public KernelHost {
protected:
    using texts = std::vector<std::optional<std::string>>;
    using lists = std::vector<std::vector<int32_t>>;

    // Fields of a data frame (made when missing); "" as the frame puts the
    // field at the path name itself.
    void add_ints(const char *frame, const char *name, const std::vector<int32_t> &values)
    {
        add_field(frame, name, TYPE_INT, values.data(), values.size());
    }
    void add_floats(const char *frame, const char *name, const std::vector<float> &values)
    {
        add_field(frame, name, TYPE_FLOAT, values.data(), values.size());
    }
    // std::nullopt is a null string.
    void add_strings(const char *frame, const char *name, const texts &values)
    {
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(TYPE_STRING, static_cast<int>(values.size()), &data));
        char **items = static_cast<char **>(data);
        for (size_t k = 0; k < values.size(); k++) {
            // The slot stays as alloc_typed_vector() left it, so a null string relies on that
            // vector starting out zeroed.
            if (!values[k])
                continue;
            // One byte more than size() makes room for the terminator, which c_str() supplies to
            // the copy.
            items[k] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, values[k]->size() + 1));
            std::memcpy(items[k], values[k]->c_str(), values[k]->size() + 1);
        }
        insert(frame, name, TYPE_STRING, data, values.size());
    }
    // Class data with classes "c0", "c1", ...
    void add_classes(const char *cldata, const lists &classes)
    {
        ASSERT_EQ(0, create_cldata(sys(), cldata));
        for (size_t k = 0; k < classes.size(); k++) {
            void *data = nullptr;
            ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, static_cast<int>(classes[k].size()), &data));
            // An empty vector may return a null data(), which memcpy must not be given even for
            // zero bytes.
            if (!classes[k].empty())
                std::memcpy(data, classes[k].data(), classes[k].size() * sizeof(int32_t));
            std::string name = "c" + std::to_string(k);
            ASSERT_EQ(0, insert_class(sys(), cldata, name.c_str(), static_cast<int>(classes[k].size()),
                                      static_cast<int *>(data)));
        }
    }

    std::vector<int32_t> ints_at(const char *path)
    {
        // data_of() has to run first, as it sets the count_ used for the end of the range. If the
        // lookup fails and leaves count_ at 0, the result is empty.
        const int32_t *values = static_cast<const int32_t *>(data_of(path, TYPE_INT));
        return std::vector<int32_t>(values, values + count_);
    }
    std::vector<float> floats_at(const char *path)
    {
        const float *values = static_cast<const float *>(data_of(path, TYPE_FLOAT));
        return std::vector<float>(values, values + count_);
    }
    // Null strings read as "(null)".
    std::vector<std::string> strings_at(const char *path)
    {
        char *const *values = static_cast<char *const *>(data_of(path, TYPE_STRING));
        std::vector<std::string> out;
        // Building a std::string from a null pointer is undefined, so nulls are replaced before
        // they reach the vector.
        for (int k = 0; k < count_; k++)
            out.emplace_back(values[k] ? values[k] : "(null)");
        return out;
    }
    // Member names of a frame, in order.
    std::vector<std::string> members_of(const char *path)
    {
        int usage = 0;
        int count = 0;
        name_entry **members = nullptr;
        // EXPECT lets the function go on after a failure; the zero count set above then keeps the
        // loop from touching members, unless the call changed it.
        EXPECT_EQ(0, get_frame_items(sys(), path, &usage, &count, &members)) << path;
        std::vector<std::string> names;
        for (int k = 0; k < count; k++)
            names.emplace_back(members[k]->name);
        return names;
    }
    // The classes of class data, in order (usage 200 checked).
    lists classes_of(const char *path)
    {
        int usage = USAGE_CLDATA;
        int count = 0;
        name_entry **members = nullptr;
        EXPECT_EQ(0, get_frame_items(sys(), path, &usage, &count, &members)) << path;
        lists out;
        for (int k = 0; k < count; k++) {
            // The type of a member is not checked here: its data is read as int32_t, so this fits
            // int classes only.
            const int32_t *items = static_cast<const int32_t *>(members[k]->data);
            out.emplace_back(items, items + members[k]->count);
        }
        return out;
    }
    int type_of(const char *path)
    {
        name_entry *entry = nullptr;
        // 0 stands for a path that is not found, so a test can compare the result with a type
        // without a separate check.
        return find_entry(sys(), path, &entry) == 0 ? entry->type : 0;
    }
    bool exists(const char *path)
    {
        name_entry *entry = nullptr;
        return find_entry(sys(), path, &entry) == 0;
    }

    // Runs one line through the missing-data module alone (its own answer
    // comes back); scratch blocks are freed after it, as the executor does.
    int run(const char *line)
    {
        const char *args = nullptr;
        // A line the tokenizer refuses returns its code at once, and the module is never called.
        int code = tokenize_line(line, &args, list_option_words, list_option_ends);
        if (code != 0)
            return code;
        // first_token() reads what tokenize_line() has just stored, so the two calls must keep
        // this order.
        code = missing_data_commands(sys(), first_token(), nullptr);
        scratch_free_all(&command_scratch, nullptr);
        return code;
    }

private:
    void add_field(const char *frame, const char *name, int type, const void *values, size_t count)
    {
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(type, static_cast<int>(count), &data));
        // The factor 4 is the size of both int32_t and float. Strings need pointers and their own
        // copies, which is why add_strings() does not come through here.
        if (count > 0)
            std::memcpy(data, values, count * 4);
        insert(frame, name, type, data, count);
    }
    void insert(const char *frame, const char *name, int type, void *data, size_t count)
    {
        // The result is ignored on purpose: from the second field on, the frame already exists. A
        // frame that could not be made shows up in the insert_field() check below.
        if (*frame)
            create_data_frame(sys(), frame);
        ASSERT_EQ(0, insert_field(sys(), *frame ? frame : nullptr, name, type, USAGE_FIELD,
                                  static_cast<int>(count), data));
    }
    const void *data_of(const char *path, int type)
    {
        // The lookup takes type and usage by address, so it gets local copies holding the expected
        // values.
        int t = type;
        int usage = USAGE_FIELD;
        void *data = nullptr;
        count_ = 0;
        EXPECT_EQ(0, get_entry_data(sys(), path, &t, &usage, &count_, &data)) << path;
        // A field without items may have no data. The static zero gives callers a valid pointer
        // that outlives the call, and its eight bytes are aligned for ints, floats and string
        // pointers alike.
        static const int64_t none = 0;
        return data ? data : &none;
    }
    // Number of items found by the latest data_of() call; it is reset to 0 before each lookup, so
    // an old length cannot be taken for a new one.
    int count_ = 0;
};

}  // namespace ril
