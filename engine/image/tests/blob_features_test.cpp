// Blob features: which fields immarks writes, the moments, the decomposition
// of the raw coordinates, the darkness and the outline count.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "image/blobs/blob_features.h"
#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using names = std::vector<std::string>;

class BlobFeatures : public FieldHost {
protected:
    BlobFeatures() : FieldHost(toolbox_commands, 0) {}

    // grey: 8-bit, 8 x 8, pixel (x, y) at level 10 y + x; bw: 1-bit, 8 x 8,
    // all set but a clear 3 x 3 square at 2..4.
    void SetUp() override
    {
        FieldHost::SetUp();
        im_image *grey = im_create(IM_PACKED, 8, 8, 8, 0, 0, 0);
        im_image *bw = im_create(IM_BINARY, 1, 8, 8, 0, 0, 0);
        ASSERT_TRUE(grey && bw);
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++) {
                im_put_pixel(grey, x, y, static_cast<uint32_t>(10 * y + x) << 24);
                const bool square = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                im_put_pixel(bw, x, y, square ? 0u : 0xFFFFFFFFu);
            }
        ASSERT_EQ(0, im_register(sys(), "grey", grey));
        ASSERT_EQ(0, im_register(sys(), "bw", bw));
    }

    // Points "pts" and one class per member list in "cl".
    void make_blobs(const std::vector<int32_t> &x, const std::vector<int32_t> &y,
                    const std::vector<std::vector<int32_t>> &classes)
    {
        add_ints("pts", "x", x);
        add_ints("pts", "y", y);
        int k = 0;
        for (const auto &members : classes)
            add_class("cl", ("c" + std::to_string(k++)).c_str(), members);
    }

    int marks(const std::string &options)
    {
        return run(("immarks -i grey -bwi bw -c cl -d pts -dout m " + options).c_str());
    }
};

const names avgvar_fields = {"mean1", "var1_1", "var1_2", "mean2", "var2_1", "var2_2"};
const names eig_fields = {"eigvalue1",    "stdeigvalue1", "eigvector1_1", "eigvector1_2",
                          "eigvalue2",    "stdeigvalue2", "eigvector2_1", "eigvector2_2"};

names joined(std::initializer_list<names> parts)
{
    names all;
    for (const names &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(BlobFeatures, FlagsChooseTheFieldsInTableOrder)
{
    make_blobs({0, 2}, {0, 0}, {{0, 1}});
    const struct {
        const char *flags;
        names fields;
    } cases[] = {
        {"-card", {"card"}},
        {"-mass", joined({avgvar_fields, eig_fields, {"mass"}})},
        {"-border", joined({avgvar_fields, {"border"}})},
        {"-border -card", joined({avgvar_fields, {"card", "border"}})},
        {"-stdmass -eig", joined({eig_fields, {"stdmass"}})},
        {"", joined({avgvar_fields, eig_fields, {"card", "mass", "stdmass", "border"}})},
    };
    int k = 0;
    for (const auto &c : cases) {
        const std::string out = "m" + std::to_string(k++);
        ASSERT_EQ(0, run(("immarks -i grey -bwi bw -c cl -d pts -dout " + out + " " + c.flags).c_str())) << c.flags;
        EXPECT_EQ(c.fields, members_of(out.c_str())) << c.flags;
    }
}

TEST_F(BlobFeatures, MomentsAndDecomposition)
{
    // Blob 0: (0,0) and (2,0). Blob 1: three on a diagonal. Blob 2: (3,4)
    // alone, after a larger blob, so padding must not see the old rows.
    // Blob 3: (1,0) and (0,2), singular values 2 and 1.
    make_blobs({0, 2, 1, 2, 3, 3, 1, 0}, {0, 0, 1, 2, 3, 4, 0, 2}, {{0, 1}, {2, 3, 4}, {5}, {6, 7}});
    ASSERT_EQ(0, marks("-avgvar -eig -card"));
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f, 0.5f}), floats_at("m.mean1"));
    EXPECT_EQ((std::vector<float>{0.0f, 2.0f, 4.0f, 1.0f}), floats_at("m.mean2"));
    EXPECT_EQ((std::vector<float>{2.0f, 1.0f, 0.0f, 0.5f}), floats_at("m.var1_1"));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, -1.0f}), floats_at("m.var1_2"));
    EXPECT_EQ(floats_at("m.var1_2"), floats_at("m.var2_1"));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, 2.0f}), floats_at("m.var2_2"));
    EXPECT_EQ((std::vector<float>{2.0f, 3.0f, 1.0f, 2.0f}), floats_at("m.card"));

    const std::vector<float> s1 = floats_at("m.eigvalue1"), s2 = floats_at("m.eigvalue2");
    const std::vector<float> std1 = floats_at("m.stdeigvalue1"), std2 = floats_at("m.stdeigvalue2");
    const std::vector<float> v11 = floats_at("m.eigvector1_1"), v12 = floats_at("m.eigvector1_2");
    const std::vector<float> v21 = floats_at("m.eigvector2_1"), v22 = floats_at("m.eigvector2_2");
    ASSERT_EQ(4u, s1.size());
    const float expected_s1[] = {2.0f, sqrtf(28.0f), 5.0f, 2.0f}, expected_s2[] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float expected_v1[4][2] = {{1.0f, 0.0f}, {0.70710678f, 0.70710678f}, {0.6f, 0.8f}, {0.0f, 1.0f}};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_NEAR(expected_s1[i], s1[i], 1e-5) << i;
        EXPECT_NEAR(expected_s2[i], s2[i], 1e-5) << i;
        EXPECT_NEAR(expected_s1[i] / (expected_s1[i] + expected_s2[i]), std1[i], 1e-6) << i;
        EXPECT_NEAR(expected_s2[i] / (expected_s1[i] + expected_s2[i]), std2[i], 1e-6) << i;
        // Right singular vectors, up to sign; the second is orthogonal to the first.
        const float sign = v11[i] * expected_v1[i][0] + v12[i] * expected_v1[i][1] < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(expected_v1[i][0], sign * v11[i], 1e-5) << i;
        EXPECT_NEAR(expected_v1[i][1], sign * v12[i], 1e-5) << i;
        EXPECT_NEAR(0.0f, v11[i] * v21[i] + v12[i] * v22[i], 1e-5) << i;
        EXPECT_NEAR(1.0f, v21[i] * v21[i] + v22[i] * v22[i], 1e-5) << i;
    }
}

TEST_F(BlobFeatures, MassWeighsDarkPixelsMost)
{
    // (0,0) is level 0, (5,2) level 25, (1,0) level 1.
    make_blobs({0, 5, 1}, {0, 2, 0}, {{0}, {0, 1}, {0, 2}});
    ASSERT_EQ(0, marks("-mass -stdmass"));
    // Level g counts 255.5 - g on the 2^-24 scale of a 32-bit value.
    EXPECT_EQ((std::vector<float>{255.5f, 255.5f + 230.5f, 255.5f + 254.5f}), floats_at("m.mass"));
    EXPECT_EQ((std::vector<float>{0.0f, 25.0f, 1.0f}), floats_at("m.stdmass"));
}

// The darkness of a blob of many members is their exact sum rounded once:
// a float sum of 200 000 members of 201 came to 40 083 468.
TEST(BlobDarkness, ManyMembersSumExactly)
{
    const uint32_t level = 0xFFFFFFFFu - (201u << 24);  // 2^32 - 1 - v is 201 * 2^24
    const std::vector<uint32_t> values(200000, level);
    const blob_darkness d = darkness_of(values.data(), static_cast<int>(values.size()));
    EXPECT_EQ(201.0f * 200000, d.mass);
    EXPECT_EQ(0.0f, d.spread);
}

TEST_F(BlobFeatures, BorderCountsMembersNextToSetPixels)
{
    // The clear square of bw; then one on the clear corner of a second image,
    // whose mirrored reads beyond the edge see clear pixels.
    std::vector<int32_t> x, y, square, corner;
    for (int32_t j = 2; j <= 4; j++)
        for (int32_t i = 2; i <= 4; i++) {
            square.push_back(static_cast<int32_t>(x.size()));
            x.push_back(i);
            y.push_back(j);
        }
    for (int32_t j = 0; j <= 2; j++)
        for (int32_t i = 0; i <= 2; i++) {
            corner.push_back(static_cast<int32_t>(x.size()));
            x.push_back(i);
            y.push_back(j);
        }
    make_blobs(x, y, {square, corner});
    ASSERT_EQ(0, marks("-border"));
    EXPECT_EQ(8.0f, floats_at("m.border")[0]);

    im_image *bw2 = im_create(IM_BINARY, 1, 5, 5, 0, 0, 0);
    ASSERT_TRUE(bw2);
    for (int32_t j = 0; j < 5; j++)
        for (int32_t i = 0; i < 5; i++)
            im_put_pixel(bw2, i, j, i <= 2 && j <= 2 ? 0u : 0xFFFFFFFFu);
    ASSERT_EQ(0, im_register(sys(), "bw2", bw2));
    ASSERT_EQ(0, run("immarks -i grey -bwi bw2 -c cl -d pts -dout m2 -border"));
    EXPECT_EQ(5.0f, floats_at("m2.border")[1]);  // all but the four nearest the corner
}

// Members far outside the images read a mirrored, clamped pixel; a blob
// without members gives zeros throughout.
TEST_F(BlobFeatures, OutlyingMembersAndEmptyBlobs)
{
    make_blobs({5000, 3}, {-7, 1}, {{0}, {}, {1}});
    ASSERT_EQ(0, marks(""));
    im_image *grey = nullptr;
    ASSERT_EQ(0, im_lookup(sys(), "grey", &grey));
    const float far_mass = static_cast<float>(0xFFFFFFFFu - im_get_pixel(grey, 5000, -7)) * 0x1p-24f;
    EXPECT_EQ(far_mass, floats_at("m.mass")[0]);
    EXPECT_EQ(1.0f, floats_at("m.border")[0]);  // the clamped read lands on a set pixel
    for (const std::string &field : members_of("m"))
        EXPECT_EQ(0.0f, floats_at(("m." + field).c_str())[1]) << field;
    EXPECT_EQ(255.5f - 13.0f, floats_at("m.mass")[2]);
}

TEST_F(BlobFeatures, RefusalsLeaveWhatWasAddedBefore)
{
    make_blobs({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {{0, 1}});
    add_class("far", "c0", {4, 10});  // record 10 of 5-record fields
    add_ints("", "field", {1});
    add_ints("odd", "x", {1, 2});
    add_ints("odd", "y", {1, 2});
    shorten("odd.y");
    EXPECT_EQ(-208, run("immarks -i grey -bwi bw -c far -d pts -dout f"));
    EXPECT_TRUE(members_of("f").empty());
    EXPECT_EQ(-203, run("immarks -i grey -bwi bw -c cl -d odd -dout f"));
    EXPECT_EQ(-3, run("immarks -i grey -bwi bw -c none -d pts -dout f"));
    EXPECT_EQ(-3, run("immarks -i grey -bwi bw -c pts -d pts -dout f"));
    EXPECT_EQ(-3, run("immarks -i grey -c cl -d pts -dout f"));
    EXPECT_EQ(-104, run("immarks -i none -bwi bw -c cl -d pts -dout f"));
    EXPECT_EQ(-118, run("immarks -i grey -bwi field -c cl -d pts -dout f"));
    EXPECT_EQ(-104, run("immarks -i grey -bwi bw -c cl -d none -dout f"));
    EXPECT_EQ(-100, run("immarks -i grey -bwi bw -c cl -d pts -dout field"));
    // "card" is already there: the avgvar fields before it stay.
    add_floats("half", "card", {7.0f});
    EXPECT_EQ(-100, run("immarks -i grey -bwi bw -c cl -d pts -dout half -avgvar -card"));
    EXPECT_EQ(joined({{"card"}, avgvar_fields}), members_of("half"));
    EXPECT_EQ((std::vector<float>{7.0f}), floats_at("half.card"));
    // A frame of another record count: nothing added.
    add_ints("busy", "n", {1, 2});
    EXPECT_EQ(-203, run("immarks -i grey -bwi bw -c cl -d pts -dout busy -card"));
    EXPECT_EQ((names{"n"}), members_of("busy"));
}

}  // namespace
}  // namespace ril
