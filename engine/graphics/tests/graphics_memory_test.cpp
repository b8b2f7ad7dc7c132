// Running out of memory: every operation answers -2, no exception leaves it,
// and what it was making is not half there. The test executable's operator
// new fails on request (allocations_left), counting down from a number of
// allocations that still succeed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "graphic_dump.h"
#include "graphic_host.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/hit_tests.h"
#include "graphics/views/image_items.h"
#include "graphics/views/view_3d.h"

// GCC sees the replacement operator delete free() what the replacement
// operator new took from malloc() and warns; that pairing is the point.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

long allocations_left = -1;  // below 0: never fail

// A block from malloc, or null when the countdown says this one fails.
void *counted_block(std::size_t size)
{
    if (allocations_left == 0)
        return nullptr;
    if (allocations_left > 0)
        allocations_left--;
    return std::malloc(size ? size : 1);
}

void *throwing_block(std::size_t size)
{
    void *block = counted_block(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

// The whole unaligned family is replaced, so every block comes from malloc
// and goes back to free.
void *operator new(std::size_t size) { return throwing_block(size); }
void *operator new[](std::size_t size) { return throwing_block(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return counted_block(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return counted_block(size); }
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }

namespace ril {
namespace {

class OutOfMemory : public GraphicHost {
protected:
    void TearDown() override
    {
        allocations_left = -1;
        GraphicHost::TearDown();
    }

    // Runs work with 0, 1, 2, ... allocations allowed until it succeeds;
    // before each try reset() restores the starting state, after each failed
    // try check() sees what is left. failures counts the failed tries.
    template <class Work, class Check>
    void fail_each_allocation(Work work, Check check, const std::function<void()> &reset = [] {})
    {
        failures = 0;
        for (long allowed = 0; allowed < 10000; allowed++) {
            reset();
            allocations_left = allowed;
            int r = work();
            allocations_left = -1;
            if (r == 0)
                return;
            ASSERT_EQ(ERR_NO_MEMORY, r) << "after " << allowed << " allocations";
            failures++;
            check();
        }
        FAIL() << "never succeeded";
    }

    long failures = 0;
};

TEST_F(OutOfMemory, CreatingLeavesNoEntry)
{
    fail_each_allocation([&] { return create_graphic_structure(sys(), "g"); },
                         [&] { ASSERT_FALSE(exists("g")); });
    EXPECT_GT(failures, 0);
    EXPECT_NE(nullptr, structure("g"));
}

TEST_F(OutOfMemory, AFailedMergeLeavesTheListAsItWas)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, set_bar_spec(sys(), "g", "a", -1, 1, SCALING_DATA, nullptr, nullptr, nullptr));
    ASSERT_EQ(0, set_rlab_spec(sys(), "g", "r", "x>1"));
    const std::vector<std::string> before = dump_specs(*g);
    fail_each_allocation([&] { return set_bar_spec(sys(), "g", "b", 0, 2, SCALING_DATA, "lo", "hi", "x>2"); },
                         [&] { ASSERT_EQ(before, dump_specs(*g)); });
    EXPECT_GT(failures, 1);
    EXPECT_EQ(3u, g->specs.size());
    fail_each_allocation([&] { return set_rlab_spec(sys(), "g", "r", "a much longer expression than before"); },
                         [&] { ASSERT_EQ(3u, g->specs.size()); });
    EXPECT_EQ("a much longer expression than before", g->specs[1]->text);
}

TEST_F(OutOfMemory, SubgraphsAndDrawablesStayWhole)
{
    graphic_structure *g = make("g");
    ASSERT_EQ(0, add_subgraph(sys(), "g", nullptr));
    fail_each_allocation([&] { return add_subgraph(sys(), "g", nullptr); },
                         [&] { ASSERT_EQ(1u, g->subgraphs.size()); });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(2u, g->subgraphs.size());

    drawable d;
    ASSERT_EQ(0, set_drawable_value(d, 1, 1, 1.0f));
    const std::vector<std::vector<float>> values = d.values;
    fail_each_allocation([&] { return set_drawable_value(d, 3, 4, 2.0f); },
                         [&] {
                             ASSERT_EQ(values, d.values);
                             ASSERT_EQ(2, d.rows);
                             ASSERT_EQ(2, d.columns);
                         });
    EXPECT_GT(failures, 2);
    EXPECT_EQ(5, d.columns);
    EXPECT_EQ(2.0f, d.values[3][4]);

    EXPECT_EQ(ERR_NO_MEMORY, set_drawable_value(d, 0, 2147483647, 1.0f));
}

TEST_F(OutOfMemory, BindingAndOtherOperationsAnswerMinusTwo)
{
    make_frame("d", {{1, 2, 3}});
    make_frame("p", {{0, 1}, {0, 1}, {0, 1}});
    make_image("img", 4, 4);
    graphic_structure *g = make("g");
    fail_each_allocation([&] { return init_data_graphic(sys(), "g", "d"); }, [] {},
                         [&] { g->specs.clear(); });
    EXPECT_GT(failures, 2);
    EXPECT_EQ(3u, g->subgraphs.size());
    fail_each_allocation([&] { return add_free_polygon(sys(), *g, "poly", "p", 1, 2); },
                         [&] { ASSERT_TRUE(g->free_polygons.empty()); });
    fail_each_allocation([&] { return set_background_image(sys(), "g", "img", 0, 0, 0, 0); },
                         [&] { ASSERT_FALSE(g->bg_image_name.has_value()); });
    fail_each_allocation([&] { return set_ldgrv_spec(sys(), "g", 5, "v", SCALING_DATA, nullptr, nullptr, 1); }, [] {});
    std::vector<named_scale> scales;
    fail_each_allocation([&] { return get_primitive_scales(sys(), "g", PRIM_ANY, scales); }, [] {});
}

TEST_F(OutOfMemory, ARenderStopsAtTheFirstFailureAndKeepsTheItemsMadeSoFar)
{
    graphic_structure *g = data_graph({0.2f, 0.8f}, {0.3f, 0.6f});
    g->subgraphs[0].value_labels = {"a label long enough to need a block of its own"};
    ASSERT_EQ(0, render_graphic_image(sys(), "g", "net"));
    const size_t complete = count_image_items(g->image.head);
    size_t most = 0;
    // The next render or a clear frees what a failed render left.
    fail_each_allocation([&] { return render_graphic_image(sys(), "g", "net"); },
                         [&] { most = std::max(most, count_image_items(g->image.head)); });
    EXPECT_GT(failures, static_cast<long>(complete));
    EXPECT_EQ(complete, count_image_items(g->image.head));
    EXPECT_GT(most, 0u);
    fail_each_allocation([&] { return render_graphic_image(sys(), "g", "vec"); }, [] {});
    EXPECT_EQ(0, clear_graphic_image(sys(), "g"));

    // Sorting needs one array: without it the list stays as it was.
    owned_image list;
    for (float z : {0.1f, 0.9f}) {
        item_place at;
        at.z = z;
        ASSERT_EQ(0, push_bare_item(&list.head, at));
    }
    allocations_left = 0;
    EXPECT_EQ(ERR_NO_MEMORY, sort_image(&list.head));
    allocations_left = -1;
    EXPECT_EQ(0.9f, list.head->z);
    EXPECT_EQ(0, sort_image(&list.head));
}

TEST_F(OutOfMemory, RegionTestsAnswerMinusTwo)
{
    owned_image list;
    item_place at;
    at.object_id = 1;
    at.x = at.y = 0.5f;
    ASSERT_EQ(0, push_ellipse(&list.head, at, {}, 0.1f));
    const float region[] = {0, 0, 1, 0, 1, 1, 0, 1};
    std::vector<int32_t> ids;
    fail_each_allocation([&] { return find_objects_in_region(region, 4, ids, list.head); },
                         [&] { ASSERT_TRUE(ids.empty()); });
    EXPECT_EQ((std::vector<int32_t>{1}), ids);
}

}  // namespace
}  // namespace ril
