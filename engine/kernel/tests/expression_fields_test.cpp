// Expressions over fields of the name space: binding, record counts,
// broadcasting, entry queries, the result vector, failure values and the
// verbose trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "testing/kernel_host.h"
#include "kernel/tests/expression_probe.h"

namespace ril {
namespace {

// Fixture that puts fields into the name space and evaluates expressions over them. The add_
// helpers are void because a gtest ASSERT returns from its function; a failure there ends the
// helper, not the test that called it.
class ExpressionFields : public KernelHost {
protected:
    // An empty list is allowed and makes a field of 0 records; the allocation of 0 bytes must
    // still give a non-null pointer.
    void add_ints(const char *path, const std::vector<int32_t> &values)
    {
        void *data = scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(int32_t));
        ASSERT_NE(nullptr, data);
        // data() of an empty vector may be null, which memcpy does not accept even for 0 bytes.
        if (!values.empty())
            std::memcpy(data, values.data(), values.size() * sizeof(int32_t));
        ASSERT_EQ(0, insert_entry(sys(), path, TYPE_INT, USAGE_FIELD, static_cast<int>(values.size()), data));
    }

    void add_floats(const char *path, const std::vector<float> &values)
    {
        void *data = scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(float));
        ASSERT_NE(nullptr, data);
        std::memcpy(data, values.data(), values.size() * sizeof(float));
        ASSERT_EQ(0, insert_entry(sys(), path, TYPE_FLOAT, USAGE_FIELD, static_cast<int>(values.size()), data));
    }

    // A null entry of values stands for a null string item.
    void add_strings(const char *path, const std::vector<const char *> &values)
    {
        // The field's data is an array of pointers, with a separate block for each non-null
        // string.
        char **data = static_cast<char **>(
            scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(char *)));
        ASSERT_NE(nullptr, data);
        for (size_t i = 0; i < values.size(); i++) {
            data[i] = nullptr;
            if (values[i] != nullptr) {
                data[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, std::strlen(values[i]) + 1));
                std::strcpy(data[i], values[i]);
            }
        }
        ASSERT_EQ(0, insert_entry(sys(), path, TYPE_STRING, USAGE_FIELD, static_cast<int>(values.size()), data));
    }

    // What one evaluation gave back. Type 1 fills ints, 2 floats and 3 strings; the other vectors
    // stay empty. A count of -1 means the call did not set it.
    struct Result {
        int rc = 0;
        int type = 0;
        int count = -1;
        bool has_vector = false;
        std::vector<int32_t> ints;
        std::vector<float> floats;
        std::vector<std::string> strings;
    };

    // Evaluates text for all records and copies the result out. On success the vector belongs to
    // the caller: it is released with free, and for strings each item is freed before the array
    // that holds it.
    Result evaluate(const char *text, const char *failure_text = nullptr, int verbose = 0)
    {
        Result r;
        // A non-null start value that is no real address: has_vector can turn false only if the
        // call itself stores null, which the failure tests rely on. It must not be read or freed,
        // hence the early return on an error.
        void *vector = reinterpret_cast<void *>(1);
        r.rc = eval_expression_vector(sys(), text, &r.type, &r.count, &vector, verbose, failure_text);
        r.has_vector = vector != nullptr;
        if (r.rc != 0 || vector == nullptr)
            return r;
        for (int i = 0; i < r.count; i++) {
            if (r.type == 1)
                r.ints.push_back(static_cast<int32_t *>(vector)[i]);
            else if (r.type == 2)
                r.floats.push_back(static_cast<float *>(vector)[i]);
            else {
                char *s = static_cast<char **>(vector)[i];
                r.strings.emplace_back(s);
                std::free(s);
            }
        }
        std::free(vector);
        return r;
    }
};

// A field of one record is repeated to the length of the other, so 10 multiplies all five values
// of x. With no longer field present the result has a single record.
TEST_F(ExpressionFields, LengthOneFieldsAreBroadcast)
{
    add_ints("x", {1, 2, 3, 4, 5});
    add_ints("one", {10});
    Result r = evaluate("'x' * 'one'");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(1, r.type);
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30, 40, 50}), r.ints);

    r = evaluate("'one' + 1");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(std::vector<int32_t>{11}, r.ints);

    r = evaluate("3 * 2");  // no field: one record
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(std::vector<int32_t>{6}, r.ints);
}

// Differing lengths give -408 in either order. An empty field gets no exception: 0 against 5
// records is a mismatch, not an empty result. A failed call must also hand back a null vector.
TEST_F(ExpressionFields, BindingErrors)
{
    add_ints("five", {1, 2, 3, 4, 5});
    add_ints("three", {1, 2, 3});
    add_ints("none", {});
    ASSERT_EQ(0, create_data_frame(sys(), "frame"));
    const struct {
        const char *text;
        int rc;
    } cases[] = {
        {"'five' + 'three'", -408},
        {"'three' + 'five'", -408},
        {"'none' + 'five'", -408},
        {"'five' + 'none'", -408},
        {"'missing' + 1", -407},
        {"'frame' + 1", -407},  // a frame is no field
        {"'' + 1", -406},
        {"'five' AND TRUE", -409},
        {"'five' : 'five'", -410},  // a pair is no result
    };
    for (const auto &c : cases) {
        Result r = evaluate(c.text);
        EXPECT_EQ(c.rc, r.rc) << c.text;
        EXPECT_FALSE(r.has_vector) << c.text;
    }
}

TEST_F(ExpressionFields, FrameMembersAndResultTypes)
{
    // These values and their doubles are exact in binary, so the float vectors can be compared
    // with plain equality.
    add_floats("f", {0.5f, 1.5f, 2.5f});
    add_strings("s", {"a", nullptr, "ccc"});
    add_ints("x", {0, 1, 2});
    Result r = evaluate("'x' > 1 ? (2) : (3)");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<int32_t>{3, 3, 2}), r.ints);

    r = evaluate("'f' * 2");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(2, r.type);
    EXPECT_EQ((std::vector<float>{1.0f, 3.0f, 5.0f}), r.floats);

    r = evaluate("'f' > 1");  // booleans come back as ints 1/0
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(1, r.type);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1}), r.ints);

    // A null string item reads as "" everywhere.
    r = evaluate("'s' + \"!\"");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(3, r.type);
    EXPECT_EQ((std::vector<std::string>{"a!", "!", "ccc!"}), r.strings);
    // The lengths are 1, 0 and 3; the null item adds 1 because it equals "", which gives 1, 1, 3.
    r = evaluate("STRLEN 's' + INT ('s' = \"\")");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 3}), r.ints);
    r = evaluate("'s'");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<std::string>{"a", "", "ccc"}), r.strings);
}

// No records is a success, told from a failure by a non-null vector with count 0. The constant 1
// takes the field's length and does not force a record.
TEST_F(ExpressionFields, EmptyFieldGivesEmptyVector)
{
    add_ints("none", {});
    Result r = evaluate("'none' + 1");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(0, r.count);
    EXPECT_TRUE(r.has_vector);

    // "if" evaluates record 0, which an empty field does not have.
    EXPECT_EQ("error -411", probe(sys(), "'none' = 1"));
}

// The queries take the entry's name as a string in double quotes, not a field reference in single
// quotes. A name that is not found therefore answers -1, where a reference to a missing field
// fails with -407.
TEST_F(ExpressionFields, EntryQueries)
{
    add_ints("x", {1, 2, 3, 4, 5});
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    EXPECT_EQ("int 5", probe(sys(), "LEN \"x\""));
    EXPECT_EQ("int 101", probe(sys(), "USAGE \"x\""));
    EXPECT_EQ("int 1", probe(sys(), "TYPE \"x\""));
    EXPECT_EQ("int 100", probe(sys(), "usage \"d\""));
    EXPECT_EQ("int 4", probe(sys(), "type \"d\""));
    EXPECT_EQ("int -1", probe(sys(), "LEN \"nothing\""));
    EXPECT_EQ("int -1", probe(sys(), "TYPE \"\""));
    EXPECT_EQ("int -1", probe(sys(), "USAGE \"x/\""));
}

TEST_F(ExpressionFields, FailureValueOnlyForBooleanExpressions)
{
    add_ints("x", {1, 0, 2});
    // The records are 10 > 1, a division by zero and 5 > 1. The failure text replaces just the
    // failing record, giving 1, -7, 1; without it the whole call fails with -403.
    Result r = evaluate("10 / 'x' > 1", "-7");
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<int32_t>{1, -7, 1}), r.ints);

    r = evaluate("10 / 'x' > 1");
    EXPECT_EQ(-403, r.rc);
    EXPECT_FALSE(r.has_vector);

    // The same division with an int result: the failure text is not used and the error comes
    // through.
    r = evaluate("10 / 'x'", "-7");
    EXPECT_EQ(-403, r.rc);
    EXPECT_FALSE(r.has_vector);

    add_strings("s", {"a", "b", "c"});
    // Record 0 starts at 1 - 1 = 0 and yields a string, then record 1 starts at -1 and fails.
    r = evaluate("'s' + \"x\" SUBSTR 'x' - 1 : 1", "0");  // strings made before the failure are freed
    EXPECT_EQ(-411, r.rc);
}

TEST_F(ExpressionFields, VerboseTracePrintsEveryRecord)
{
    add_ints("a", {2, 5});
    Result r = evaluate("'a' + 1", nullptr, 1);
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<std::string>{" {{2} + {1} => 3}", " {{5} + {1} => 6}"}), printed());

    clear_printed();
    // A pair has no value of its own, so the trace shows nothing after its "=>".
    r = evaluate("'a' > 3 ? \"big\" : \"small\"", nullptr, 1);
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ((std::vector<std::string>{
                  " {{{2} > {3} => FALSE} ? {{big} : {small} => } => small}",
                  " {{{5} > {3} => TRUE} ? {{big} : {small} => } => big}"}),
              printed());

    clear_printed();
    // For the first record 2 * 1.5 is 3, not above 4, so NOT turns FALSE into TRUE. The keyword is
    // traced in capitals however it was typed.
    r = evaluate("not ('a' * 1.5 > 4.0)", "0", 1);
    ASSERT_EQ(0, r.rc);
    EXPECT_EQ(" { NOT {{{2} * {1.500000} => 3.000000} > {4.000000} => FALSE} => TRUE}", printed()[0]);
}

}  // namespace
}  // namespace ril
