/*
 * Builds test data directly in the name space under sys(), reads it back as plain vectors and
 * passes single lines to one command module. The add functions get their path from field_path,
 * which makes the frame first, and the three typed readers share data_of. Trouble is reported
 * through gtest and not returned. An ASSERT leaves only the helper it stands in, so the calling
 * test goes on after a failed add.
 */
#include "testing/field_host.h"

#include <cstring>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"
#include "testing/field_fixtures.h"

namespace ril {

void FieldHost::add_ints(const char *frame, const char *name, const std::vector<int32_t> &values)
{
    ASSERT_EQ(0, put_int_field(sys(), field_path(frame, name), values));
}

void FieldHost::add_floats(const char *frame, const char *name, const std::vector<float> &values)
{
    ASSERT_EQ(0, put_float_field(sys(), field_path(frame, name), values));
}

void FieldHost::add_strings(const char *frame, const char *name,
                            const std::vector<std::optional<std::string>> &values)
{
    ASSERT_EQ(0, put_string_field(sys(), field_path(frame, name), values));
}

void FieldHost::add_class(const char *cldata, const char *name, const std::vector<int32_t> &members)
{
    // Called for each class added, so the class data may already be there; a failure to insert
    // shows in the assertion below.
    create_cldata(sys(), cldata);
    void *data = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, static_cast<int>(members.size()), &data));
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!members.empty())
        std::memcpy(data, members.data(), members.size() * 4);
    ASSERT_EQ(0, insert_class(sys(), cldata, name, static_cast<int>(members.size()),
                              static_cast<int *>(data)));
}

std::vector<int32_t> FieldHost::ints_at(const char *path)
{
    int count = 0;
    const int32_t *values = static_cast<const int32_t *>(data_of(path, TYPE_INT, &count));
    // Null data reads as an empty vector; a failed lookup looks the same to the caller but has
    // already been recorded by data_of.
    return values ? std::vector<int32_t>(values, values + count) : std::vector<int32_t>();
}

std::vector<float> FieldHost::floats_at(const char *path)
{
    int count = 0;
    const float *values = static_cast<const float *>(data_of(path, TYPE_FLOAT, &count));
    return values ? std::vector<float>(values, values + count) : std::vector<float>();
}

std::vector<std::string> FieldHost::strings_at(const char *path)
{
    int count = 0;
    char *const *values = static_cast<char *const *>(data_of(path, TYPE_STRING, &count));
    std::vector<std::string> out;
    for (int k = 0; values && k < count; k++)
        out.emplace_back(values[k] ? values[k] : "(null)");
    return out;
}

void FieldHost::shorten(const char *path)
{
    int type = 0, count = 0;
    ASSERT_EQ(0, get_entry_data(sys(), path, &type, nullptr, &count, nullptr)) << path;
    // An empty field has no record to give up: without this stop the allocation below would be
    // asked for -1 records.
    ASSERT_GT(count, 0) << path;
    void *data = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(type, count - 1, &data));
    // The old values are not copied over, so after this call a test can rely on the field's type
    // and count but not on its contents.
    ASSERT_EQ(0, replace_field_data(sys(), path, type, count - 1, data));
}

std::vector<std::string> FieldHost::members_of(const char *path)
{
    data_frame frame;
    EXPECT_EQ(0, read_frame_members(sys(), path, 0, frame)) << path;
    std::vector<std::string> names;
    for (int k = 0; k < frame.count(); k++)
        names.emplace_back(frame.fields[k]->name);
    return names;
}

int FieldHost::run(const char *line)
{
    const char *args = nullptr;
    int code = tokenize_line(line, &args, list_option_words, list_option_ends);
    // A line that does not tokenize never reaches the module; the tokenizer's code is the answer.
    if (code != 0)
        return code;
    code = module_(module_call{sys(), first_token(), nullptr, args, nullptr, 0});
    scratch_free_all(&command_scratch, nullptr);
    return code;
}

std::string FieldHost::field_path(const char *frame, const char *name)
{
    if (!*frame)
        return name;
    // Runs for every field added, so from a frame's second field on the frame is already there.
    create_data_frame(sys(), frame);
    return std::string(frame) + "." + name;
}

const void *FieldHost::data_of(const char *path, int type, int *count)
{
    int usage = read_usage_;
    void *data = nullptr;
    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value. The
    // usage is passed only when read_usage_ is nonzero; a null pointer leaves it unchecked.
    EXPECT_EQ(0, get_entry_data(sys(), path, &type, read_usage_ ? &usage : nullptr, count, &data)) << path;
    return data;
}

}  // namespace ril
