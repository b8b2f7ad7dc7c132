// kernel and evalkern.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/namespace/frames.h"
#include "testing/field_host.h"
#include "text/model_evaluation.h"
#include "text/text_module.h"

namespace ril {
namespace {

// Runs the two commands as command lines and compares the fields they leave behind, or the code
// they return, with values worked out by hand. Each test fills its own host with input fields,
// calls run, then reads results back under dotted names such as k.avg. GoogleTest builds a fresh
// fixture per test, so names like d and k can return without colliding, while within one test an
// output name must still be free.
class KernelDensity : public FieldHost {
protected:
    KernelDensity() : FieldHost(text_commands, 0) {}
};

TEST_F(KernelDensity, CentresAtQuantilesAndWidthsFromNeighbours)
{
    // Shuffled on purpose, since the centres come from the sorted values. With 8 values and 3
    // kernels they sit at sorted indices 2, 4 and 6 (k * 8 / 4), giving 3, 5 and 7.
    add_floats("d", "a", {8, 1, 7, 2, 6, 3, 5, 4});
    ASSERT_EQ(0, run("kernel -d d -dout k -nkern 3"));
    EXPECT_EQ((std::vector<std::string>{"avg", "var"}), members_of("k"));
    EXPECT_EQ((std::vector<float>{3, 5, 7}), floats_at("k.avg"));
    EXPECT_EQ((std::vector<float>{1, 1, 1}), floats_at("k.var"));

    // Values of both fields (ints converted) sort together: 0 1 1.5 9 9.
    add_floats("e", "a", {9.0f, 1.5f, 0.0f});
    add_ints("e2", "a", {1, 9});
    add_floats("f", "a", {9.0f, 1.5f, 0.0f, 1.0f, 9.0f});
    // Five values and 4 kernels give sorted indices 1 to 4. An inner width is a quarter of the
    // distance between its two neighbours, (9 - 1) / 4 = 2, and an end width is half the distance
    // to its one neighbour, (1.5 - 1) / 2 = 0.25.
    ASSERT_EQ(0, run("kernel -d f -dout kf -nkern 4"));
    EXPECT_EQ((std::vector<float>{1.0f, 1.5f, 9.0f, 9.0f}), floats_at("kf.avg"));
    // The last width is 0 and takes the smallest positive one.
    EXPECT_EQ((std::vector<float>{0.25f, 2.0f, 1.875f, 0.25f}), floats_at("kf.var"));

    // With equal values no width is positive, so there is none to borrow and 1e30 stands in.
    add_floats("same", "a", {4, 4, 4, 4, 4, 4, 4, 4});
    ASSERT_EQ(0, run("kernel -d same -dout ks -nkern 3"));
    EXPECT_EQ((std::vector<float>{4, 4, 4}), floats_at("ks.avg"));
    EXPECT_EQ((std::vector<float>{1e30f, 1e30f, 1e30f}), floats_at("ks.var"));

    // The smallest positive width is found from the first on: beyond 1e30
    // it is the widths' own. Sorted 0 0 0 0 0 0 4e36 8e36: centres 0, 0,
    // 4e36, widths 0, 1e36, 2e36.
    add_floats("far", "a", {0, 0, 0, 0, 0, 0, 4e36f, 8e36f});
    ASSERT_EQ(0, run("kernel -d far -dout kw -nkern 3"));
    EXPECT_EQ((std::vector<float>{1e36f, 1e36f, 2e36f}), floats_at("kw.var"));
}

TEST_F(KernelDensity, MixedFieldsAreOneSample)
{
    // The ints 1 to 4 and floats 5 to 8 pool into eight values, so the centres match those of a
    // single field holding 1 to 8.
    add_ints("d", "i", {1, 2, 3, 4});
    add_floats("d", "f", {5, 6, 7, 8});
    ASSERT_EQ(0, run("kernel -d d -dout k -nkern 3"));
    EXPECT_EQ((std::vector<float>{3, 5, 7}), floats_at("k.avg"));
}

TEST_F(KernelDensity, KernelRefusals)
{
    add_floats("d", "a", {1, 2, 3});
    add_strings("s", "a", {"x", "y", "z"});
    add_floats("k", "avg", {1});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"kernel -d d -dout k -nkern 2", ERR_ENTRY_EXISTS},
        {"kernel -d empty -dout x -nkern 2", ERR_LENGTH_MISMATCH},
        {"kernel -d s -dout x -nkern 2", ERR_DATA_TYPES},
        {"kernel -d d -dout x -nkern 1", ERR_INDEX_OVERFLOW},
        {"kernel -d d -dout x -nkern -2", ERR_INDEX_OVERFLOW},
        {"kernel -d d -dout x -nkern 4", ERR_INDEX_OVERFLOW},
        {"kernel -d nothing -dout x -nkern 2", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // Checked before the last run, which makes x itself: 3 kernels for 3 values is the largest
    // count accepted, 4 is refused.
    EXPECT_FALSE(exists("x"));
    EXPECT_EQ(0, run("kernel -d d -dout x -nkern 3"));
}

TEST_F(KernelDensity, MixtureDensity)
{
    add_floats("k", "avg", {0.0f});
    add_floats("k", "var", {1.0f});
    add_floats("", "x", {0.0f, 1.0f});
    ASSERT_EQ(0, run("evalkern -f x -k k -fout out.dens"));
    const std::vector<float> dens = floats_at("out.dens");
    ASSERT_EQ(2u, dens.size());
    EXPECT_NEAR(1.0 / std::sqrt(2.0 * std::numbers::pi), dens[0], 1e-7);
    EXPECT_NEAR(gauss_density(0.0, 1.0, 1.0), dens[1], 1e-7);

    // Two kernels: the mean of the two densities.
    add_floats("k2", "c", {0.0f, 4.0f});
    add_floats("k2", "w", {1.0f, 2.0f});
    ASSERT_EQ(0, run("evalkern -f x -k k2 -fout two"));
    EXPECT_NEAR((gauss_density(0, 1, 1) + gauss_density(4, 2, 1)) / 2, floats_at("two")[1], 1e-7);
}

TEST_F(KernelDensity, EvaluationRefusals)
{
    add_floats("k", "avg", {0.0f});
    add_floats("k", "var", {1.0f});
    add_floats("k3", "a", {0.0f});
    add_floats("k3", "b", {1.0f});
    add_floats("k3", "c", {1.0f});
    add_floats("ki", "a", {0.0f});
    add_ints("ki", "b", {1});
    add_floats("k0", "a", {});
    add_floats("k0", "b", {});
    add_floats("", "x", {0.0f});
    add_floats("", "none", {});
    add_ints("", "ix", {0});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"evalkern -f x -k k -fout k", ERR_ENTRY_EXISTS},
        {"evalkern -f ix -k k -fout y", ERR_DATA_TYPES},
        {"evalkern -f x -k k3 -fout y", ERR_LENGTH_MISMATCH},
        {"evalkern -f x -k ki -fout y", ERR_DATA_TYPES},
        {"evalkern -f x -k k0 -fout y", ERR_LENGTH_MISMATCH},
        {"evalkern -f none -k k -fout y", ERR_LENGTH_MISMATCH},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("y"));
}

}  // namespace
}  // namespace ril
