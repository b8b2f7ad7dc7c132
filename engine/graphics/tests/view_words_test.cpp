// The view, picture and query words as a host sees them: reply item types,
// the background image's query, the kind list's limit and the picture kept
// or dropped by a refused setimg.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphic_host.h"
#include "graphics/graphics_module.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

class ViewWords : public GraphicHost {
protected:
    void SetUp() override
    {
        GraphicHost::SetUp();
        data_graph({0.25f, 0.75f, 0.25f}, {0.25f, 0.25f, 0.75f});
        ASSERT_EQ(0, run("viewp g -dz 100").result);
        ASSERT_EQ(0, run("setimg g").result);
    }
    void TearDown() override
    {
        ret_buffer_free(&reply);
        GraphicHost::TearDown();
    }

    // The word's answer; its reply stays in `reply`.
    int word(const std::string &line)
    {
        ret_buffer_free(&reply);
        values.clear();
        strings.clear();
        if (ret_buffer_init(&reply))
            return ERR_NO_MEMORY;
        return run_word_line(graphics_table, sys(), line.c_str(), &reply);
    }
    // The tags of the reply's items.
    std::vector<int> tags()
    {
        std::vector<int> out;
        int32_t pos = ret_buffer_header_size;
        for (int tag = ret_buffer_read_tag(reply, &pos); tag > 0; tag = ret_buffer_read_tag(reply, &pos)) {
            out.push_back(tag);
            if (tag == RET_INT) {
                int32_t v;
                ret_buffer_read_int(reply, &pos, &v);
                values.push_back(v);
            } else if (tag == RET_INT_VECTOR) {
                int32_t count = 0;
                int32_t *ids = nullptr;
                ret_buffer_read_ints(reply, &pos, &count, &ids);
                values.assign(ids, ids + count);
                std::free(ids);
            } else if (tag == RET_STRING) {
                char *text = nullptr;
                ret_buffer_read_string(reply, &pos, &text);
                strings.push_back(text);
                std::free(text);
            }
        }
        return out;
    }

    ret_buffer *reply = nullptr;
    std::vector<int32_t> values;
    std::vector<std::string> strings;
};

TEST_F(ViewWords, HitTestsReplyOneIntOrOneIntVector)
{
    ASSERT_EQ(0, word("fndpnt g 0.75 0.25"));
    EXPECT_EQ(std::vector<int>{RET_INT}, tags());
    EXPECT_EQ(std::vector<int32_t>{1}, values);
    ASSERT_EQ(0, word("fndreg g 0.5 0 1 0 1 0.5"));
    EXPECT_EQ(std::vector<int>{RET_INT_VECTOR}, tags());
    EXPECT_EQ(std::vector<int32_t>{1}, values);
    EXPECT_EQ(ERR_NO_OBJECT_IN_REGION, word("fndreg g"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("fndreg g 0 0 1"));
    EXPECT_TRUE(tags().empty());
}

TEST_F(ViewWords, ARefusedSetimgKeepsThePictureAWrongTypeDropsIt)
{
    ImageItem *before = structure()->image.head;
    ASSERT_NE(nullptr, before);
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("setimg g -t net -x"));
    EXPECT_EQ(before, structure()->image.head);
    EXPECT_EQ(ERR_GRAPH_TYPE, word("setimg g -t xyz"));
    EXPECT_EQ(nullptr, structure()->image.head);
    EXPECT_EQ(ERR_NO_OBJECT_AT_POINT, word("fndpnt g 0.25 0.25"));
    EXPECT_EQ(0, word("setimg g -t vec -t"));  // a -t without value: the structure's own view
    EXPECT_EQ(0, word("fndpnt g 0.25 0.25"));
}

TEST_F(ViewWords, TheBackgroundQueryRepliesTheNameAndStillUpdates)
{
    make_image("pic", 4, 3);
    ASSERT_EQ(0, word("bgimg g"));
    EXPECT_EQ(std::vector<int>{RET_STRING}, tags());
    EXPECT_EQ(std::vector<std::string>{""}, strings);
    ASSERT_EQ(0, word("bgimg g -img pic -x0 1 -w 2"));
    EXPECT_TRUE(tags().empty());
    EXPECT_EQ(2, structure()->bg_width);
    EXPECT_EQ(3, structure()->bg_height);
    // The update runs after the query: a spec flagged for a rebuild is built.
    structure()->specs.front()->flags = SPEC_REBUILD;
    ASSERT_EQ(0, word("bgimg g"));
    EXPECT_EQ(0, structure()->specs.front()->flags);
    tags();
    EXPECT_EQ(std::vector<std::string>{"pic"}, strings);
    ASSERT_EQ(0, word("bgimg g -rm"));
    EXPECT_FALSE(structure()->bg_image_name.has_value());
    EXPECT_EQ(ERR_NOT_FOUND, word("bgimg nosuch"));
    EXPECT_TRUE(tags().empty());
}

// The joined list may hold 2047 characters: a word that with the list so far
// and 2 exceeds it is refused.
TEST_F(ViewWords, TheKindListOfUpdgrIsCapped)
{
    const std::string first(1000, 'b');
    EXPECT_EQ(0, word("updgr g " + first + " " + std::string(1045, 'b')));
    EXPECT_EQ(ERR_LINE_TOO_LONG, word("updgr g " + first + " " + std::string(1046, 'b')));
    EXPECT_EQ(ERR_BAD_PARAMETERS, word("updgr g"));
}

}  // namespace
}  // namespace ril
