// Co-occurrence matrices and their texture features.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "image/toolbox/im_cooccurrence.h"
#include "image/tests/im_fixture.h"

namespace ril {
namespace {

// Runs the co-occurrence word and the feature word as command lines and checks the images and
// float fields they leave in the name space. The matrix tests enter small level images, whose
// pairs can be counted by hand, and read elements back from the resulting matrix. The feature
// tests skip that step and enter small float matrices directly, so each expected value follows
// from a few known probabilities. Source names must be entered before the command that reads them,
// and each successful command needs a fresh destination name.
class Cooccurrence : public ImHost {
protected:
    float element(const char *name, int64_t column, int64_t row)
    {
        return im_float_of(im_get_pixel(image(name), column, row));
    }

    float sum_of(const char *name)
    {
        float sum = 0.0f;
        for (const auto &row : floats(name))
            for (float v : row)
                sum += v;
        return sum;
    }
};

// One grey level: the single element counts the pairs inside the image,
// divided by the pixels, for displacements either way.
TEST_F(Cooccurrence, OneGreyLevel)
{
    // Four columns by three rows, so the divisor is 12. With -dx -1 -dy 2, three columns and one
    // row still have a partner inside: 3 / 12.
    put_levels("g", std::vector<std::vector<uint32_t>>(3, std::vector<uint32_t>(4, 90)));
    const struct {
        const char *line;
        float value;
    } cases[] = {
        {"imcooccurence -src g -dest m0", 1.0f},
        {"imcooccurence -src g -dest m1 -dx 1", 9.0f / 12.0f},  // three columns of pairs per row
        {"imcooccurence -src g -dest m2 -dx -1 -dy 2", 3.0f / 12.0f},
        {"imcooccurence -src g -dest m3 -dx 4", 0.0f},
        {"imcooccurence -src g -dest m4 -dy -1 -sign", 8.0f / 12.0f},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        // Takes exactly two characters after "-dest ", so every destination in the table must have
        // a two-character name.
        const std::string name = std::string(c.line).substr(std::string(c.line).find("-dest ") + 6, 2);
        const im_image *m = image(name.c_str());
        EXPECT_EQ(IM_FLOAT, m->pixel_type);
        EXPECT_EQ(256, m->width);
        EXPECT_EQ(256, m->height);
        EXPECT_EQ(0, m->time_index);
        EXPECT_EQ(c.value, element(name.c_str(), 90, 90)) << c.line;
        // The sum equals the element at (90, 90) only if the other elements add nothing; adding
        // zeros keeps the float comparison exact.
        EXPECT_EQ(c.value, sum_of(name.c_str())) << c.line;
    }
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imcooccurence -src g -dest x -sign 1"));
}

// Column b is the pixel's level, row a the displaced pixel's.
TEST_F(Cooccurrence, ColumnIsTheReferenceLevel)
{
    put_levels("p", {{10, 20, 10, 20}});
    ASSERT_EQ(0, run("imcooccurence -src p -dest m -dx 1"));
    // The divisor is the four pixels, not the three pairs, so this matrix sums to 0.75.
    EXPECT_EQ(2.0f / 4.0f, element("m", 10, 20));  // 10 then 20, twice
    EXPECT_EQ(1.0f / 4.0f, element("m", 20, 10));
    EXPECT_EQ(0.0f, element("m", 20, 20));
}

TEST_F(Cooccurrence, FeaturesOfASmallMatrix)
{
    put_floats("one", {{1.0f}});
    ASSERT_EQ(0, run("imcofeatures -src one -dout f"));
    EXPECT_EQ((std::vector<std::string>{"contrast", "correlation", "energy", "entropy", "idm", "mmax"}),
              members_of("f"));
    EXPECT_EQ(std::vector<float>{0.0f}, floats_at("f.entropy"));
    EXPECT_EQ(std::vector<float>{1.0f}, floats_at("f.energy"));
    EXPECT_EQ(std::vector<float>{1.0f}, floats_at("f.mmax"));

    // P = [[0.5, 0.1], [0.2, 0.2]] (rows y, columns x).
    put_floats("p", {{0.5f, 0.1f}, {0.2f, 0.2f}});
    ASSERT_EQ(0, run("imcofeatures -src p -dout g -l 1 -k 2"));
    // Only the off-diagonal elements count, 0.1 + 0.2; both lie at distance 1, so a power of the
    // distance changes nothing.
    EXPECT_NEAR(0.3, floats_at("g.contrast").at(0), 1e-6);
    EXPECT_NEAR(0.34, floats_at("g.energy").at(0), 1e-6);
    // No sign change is applied: the expected entropy is negative, about -0.53.
    EXPECT_NEAR(0.5 * log10(0.5) + 0.1 * log10(0.1) + 2 * 0.2 * log10(0.2), floats_at("g.entropy").at(0), 1e-6);
    EXPECT_NEAR(0.3, floats_at("g.idm").at(0), 1e-6);
    EXPECT_NEAR(0.5, floats_at("g.mmax").at(0), 1e-6);
    // colsum (0.7, 0.3), rowsum (0.6, 0.4): mu_x 0.3, mu_y 0.4, var_x 0.21,
    // var_y 0.24, sum x y P 0.2: (0.2 - 0.12) / (0.21 * 0.24).
    EXPECT_NEAR(0.08 / (0.21 * 0.24), floats_at("g.correlation").at(0), 1e-4);

    // Without switches all six features are written; naming some limits the output to those.
    ASSERT_EQ(0, run("imcofeatures -src p -dout h -con"));
    EXPECT_EQ(std::vector<std::string>{"contrast"}, members_of("h"));
    ASSERT_EQ(0, run("imcofeatures -src p -dout k -ene -max"));
    EXPECT_EQ((std::vector<std::string>{"energy", "mmax"}), members_of("k"));
}

TEST_F(Cooccurrence, FeatureRefusals)
{
    put_levels("bytes", {{1, 2}});
    put_floats("p", {{0.5f, 0.5f}});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imcofeatures -src bytes -dout f"));
    EXPECT_FALSE(exists("f"));
    EXPECT_EQ(-104, run("imcofeatures -src none -dout f"));

    // An "energy" already there ends the word after the fields before it.
    add_floats("d", "energy", {7.0f});
    EXPECT_EQ(-100, run("imcofeatures -src p -dout d"));
    // Fields written before the failure stay. The existing "energy" comes first because members
    // are listed in the order they were entered.
    EXPECT_EQ((std::vector<std::string>{"energy", "contrast", "correlation"}), members_of("d"));
    EXPECT_EQ(std::vector<float>{7.0f}, floats_at("d.energy"));
}

}  // namespace
}  // namespace ril
