#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kernel/host/kernel_state.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

class Scratch : public ::testing::Test {
protected:
    void TearDown() override { scratch_free_all(&list, nullptr); free(list.slots); }
    scratch_list list = {nullptr, 0, 0};
};

TEST_F(Scratch, AllocGrowReleaseAndFree)
{
    char *a = static_cast<char *>(scratch_alloc(&list, nullptr, 0));  // 0 is taken as 4
    ASSERT_NE(nullptr, a);
    memcpy(a, "abc", 4);
    char *b = static_cast<char *>(scratch_alloc(&list, nullptr, 16));
    EXPECT_EQ(2u, scratch_count(&list));

    a = static_cast<char *>(scratch_alloc(&list, a, 100000));
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ("abc", a);
    EXPECT_EQ(2u, scratch_count(&list));

    char unlisted[8];
    EXPECT_EQ(nullptr, scratch_alloc(&list, unlisted, 64));  // only listed blocks grow
    scratch_release(&list, unlisted);                         // not listed: nothing happens
    scratch_free_all(&list, unlisted);
    EXPECT_EQ(2u, scratch_count(&list));

    scratch_release(&list, b);
    EXPECT_EQ(1u, scratch_count(&list));
    EXPECT_EQ(nullptr, scratch_alloc(&list, b, 32));  // released blocks are the owner's
    free(b);

    scratch_free_all(&list, a);
    EXPECT_EQ(0u, scratch_count(&list));
}

TEST_F(Scratch, ManyBlocksReleasedInAnyOrder)
{
    std::vector<void *> blocks;
    for (int i = 0; i < 5000; i++)
        blocks.push_back(scratch_alloc(&list, nullptr, 1 + i % 40));
    ASSERT_EQ(5000u, scratch_count(&list));
    // Release every third block (ownership moves to us), in a scattered order.
    std::vector<void *> kept;
    for (int i = 0; i < 5000; i += 3) {
        void *block = blocks[(i * 7919) % 5000];
        scratch_release(&list, block);
        kept.push_back(block);
    }
    size_t released = kept.size();
    // Releasing twice changes nothing.
    for (void *block : kept)
        scratch_release(&list, block);
    EXPECT_EQ(5000u - released, scratch_count(&list));
    // Released blocks cannot be grown through the list any more.
    for (void *block : kept)
        EXPECT_EQ(nullptr, scratch_alloc(&list, block, 8));
    for (void *block : kept)
        free(block);
    scratch_free_all(&list, nullptr);
    EXPECT_EQ(0u, scratch_count(&list));
}

TEST(ScratchState, ResetFreesTheEngineList)
{
    scratch_alloc(&command_scratch, nullptr, 10);
    reset_kernel_state();
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

}  // namespace
}  // namespace ril
