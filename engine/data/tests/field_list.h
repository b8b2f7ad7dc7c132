// Field entries built in the test itself, outside any name space, for the
// routines that take a field list and record indexes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// Each adder moves its values into a store and links an entry to them, in the order of the calls.
// The stores are deques because adding at the end leaves earlier elements where they are; in a
// vector they could move and the entries would point nowhere. The entries are valid only while
// this object lives.
class field_list {
public:
    field_list() = default;
    // The entries point into this object's own stores, so those of a copy would still point into
    // the source.
    field_list(const field_list &) = delete;
    field_list &operator=(const field_list &) = delete;

    field_list &ints(std::vector<int32_t> values, const char *name = "i")
    {
        int_store_.push_back(std::move(values));
        return add(name, TYPE_INT, int_store_.back().data(), int_store_.back().size());
    }

    field_list &floats(std::vector<float> values, const char *name = "f")
    {
        float_store_.push_back(std::move(values));
        return add(name, TYPE_FLOAT, float_store_.back().data(), float_store_.back().size());
    }

    // std::nullopt is a null string.
    field_list &strings(std::vector<std::optional<std::string>> values, const char *name = "s")
    {
        text_store_.push_back(std::move(values));
        // The pointers are taken once the texts are in their final place, since a short string may
        // keep its characters inside the object itself.
        std::vector<char *> pointers;
        for (auto &text : text_store_.back())
            pointers.push_back(text ? text->data() : nullptr);
        pointer_store_.push_back(std::move(pointers));
        return add(name, TYPE_STRING, pointer_store_.back().data(), pointer_store_.back().size());
    }

    // A field of another type (a frame), which the routines pass over.
    field_list &other(int count, const char *name = "o")
    {
        return add(name, TYPE_FRAME, nullptr, static_cast<size_t>(count));
    }

    // Fetch this again after adding a field: the list is a plain vector and may move as it grows.
    name_entry **data() { return list_.data(); }
    int size() const { return static_cast<int>(list_.size()); }
    name_entry *operator[](int k) { return list_[static_cast<size_t>(k)]; }

private:
    field_list &add(const char *name, int type, void *data, size_t count)
    {
        names_.emplace_back(name);
        name_entry entry{};
        entry.name = names_.back().data();
        entry.type = type;
        entry.usage = USAGE_FIELD;
        entry.count = static_cast<int32_t>(count);
        entry.data = data;
        entries_.push_back(entry);
        // The address must be that of the stored entry; the local one ends with this call.
        list_.push_back(&entries_.back());
        return *this;
    }

    std::deque<std::string> names_;
    std::deque<std::vector<int32_t>> int_store_;
    std::deque<std::vector<float>> float_store_;
    std::deque<std::vector<std::optional<std::string>>> text_store_;
    std::deque<std::vector<char *>> pointer_store_;
    std::deque<name_entry> entries_;
    std::vector<name_entry *> list_;
};

}  // namespace ril
