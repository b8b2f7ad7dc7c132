// "fldcovm" and "emnd": covariance over pairwise-present records and the EM
// iterations of the means.
#include "som/tests/som_commands_fixture.h"

#include <cstdio>

namespace ril {
namespace {

// Checks the two commands on records small enough to work out by hand, with 0 as the missing code
// in some runs and as an ordinary value in others. A test builds its fields, runs command lines
// through code() and then reads back the frame written, the means or the printed lines. The
// covariance runs are judged through matrix(), the EM runs through iteration_lines(), where the
// number of kept lines tells how many iterations ran. The last test holds refused input and checks
// that the means stay as they were.
class MissingCovariance : public SomCommands {
protected:
    // The n x n matrix written by fldcovm, row j from field j.
    std::vector<floats> matrix(const std::string &frame)
    {
        std::vector<floats> rows;
        for (const std::string &name : field_names(frame))
            rows.push_back(float_values(frame + "." + name));
        return rows;
    }

    std::vector<std::string> iteration_lines() const
    {
        std::vector<std::string> out;
        // rfind from position 0 matches at the start of a line only, so other output is dropped.
        // Two iterations leave three lines: two of figures and the closing one.
        for (const std::string &text : last_.printed)
            if (text.rfind(" : mean = ", 0) == 0 || text.rfind("iteration completed", 0) == 0)
                out.push_back(text);
        return out;
    }
};

TEST_F(MissingCovariance, PairwisePresentRecordsAroundPresentValueMeans)
{
    add_field("d", "x", {1, 2, 0, 4});
    add_field("d", "y", {0, 5, 6, 7}, true);
    ASSERT_EQ(0, code("fldcovm -d d -dout c -md 0"));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), field_names("c"));
    const std::vector<floats> c = matrix("c");
    // Means 7/3 and 6; records 1 and 3 have both values.
    EXPECT_FLOAT_EQ(14.0f / 9.0f, c[0][0]);  // population variance of 1, 2, 4
    // Deviations of x are -1/3 and 5/3, those of y are -1 and 1: (1/3 + 5/3) / 2 = 1. The divisor
    // is the number of shared records, not of all four.
    EXPECT_FLOAT_EQ(1.0f, c[0][1]);
    EXPECT_FLOAT_EQ(1.0f, c[1][0]);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, c[1][1]);

    // Without a code the zeros are values.
    ASSERT_EQ(0, code("fldcovm -dout plain -d d"));
    const std::vector<floats> p = matrix("plain");
    EXPECT_FLOAT_EQ((0.5625f + 0.0625f + 3.0625f + 5.0625f) / 4.0f, p[0][0]);  // mean 1.75
    // The mean of y is now 18 / 4 = 4.5, and all four records enter the sum and the divisor.
    EXPECT_FLOAT_EQ((-0.75f * -4.5f + 0.25f * 0.5f + -1.75f * 1.5f + 2.25f * 2.5f) / 4.0f, p[0][1]);

    // One record with both values: the product of its deviations from the
    // fields' own means; none: 0.
    add_field("one", "x", {1, 0, 3, 9});
    add_field("one", "y", {0, 2, 5, 0});
    ASSERT_EQ(0, code("fldcovm -d one -dout c1 -md 0"));
    // Only record 2 (3 and 5) is complete, but the means come from every present value: 13/3 from
    // 1, 3, 9 and 3.5 from 2, 5. The result is -4/3 * 1.5 = -2.
    EXPECT_FLOAT_EQ((3.0f - 13.0f / 3.0f) * (5.0f - 3.5f), matrix("c1")[0][1]);
    add_field("none", "x", {1, 0});
    add_field("none", "y", {0, 2});
    ASSERT_EQ(0, code("fldcovm -d none -dout c0 -md 0"));
    EXPECT_EQ(0.0f, matrix("c0")[0][1]);
    // y has the single present value 2, which is its own mean, so its variance is 0 as well.
    EXPECT_EQ(0.0f, matrix("c0")[1][1]);

    // The frame c is left from the first run of this test.
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("fldcovm -d d -dout c"));
    EXPECT_EQ(ERR_NOT_FOUND, code("fldcovm -d nothing -dout c9"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, code("fldcovm -d d.x -dout c9"));
}

TEST_F(MissingCovariance, EmFromThePresentValueMeansStopsInTheSecondIteration)
{
    add_field("d", "x", {1, 2, 0, 4});
    add_field("d", "y", {0, 5, 6, 7});
    // The start is already the mean of the present values of each field, so the first iteration
    // has nothing to move.
    add_field("m", "mf", {7.0f / 3.0f, 6.0f});
    ASSERT_EQ(0, code("fldcovm -d d -dout cov -md 0"));
    ASSERT_EQ(0, code("emnd -d d -covd cov -mf m.mf -md 0"));
    const std::vector<std::string> lines = iteration_lines();
    ASSERT_EQ(3u, lines.size());
    double b = -1.0;
    double k = -1.0;
    ASSERT_EQ(2, std::sscanf(lines[0].c_str(), " : mean = %lf\t\t covariance = %lf ", &b, &k)) << lines[0];
    EXPECT_NEAR(0.0, b, 1e-6);
    // This is the square of the summed means: (7/3 + 6)^2 = (25/3)^2, about 69.44. The figure
    // printed as mean is 0 although the means are not, so it follows their change.
    EXPECT_NEAR(7.0 / 3.0 * 7.0 / 3.0 + 2 * 7.0 / 3.0 * 6.0 + 36.0, k, 1e-4);
    // The second iteration repeats the figures of the first, and the run ends there.
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(0u, lines[2].rfind("iteration completed: 0.0000", 0)) << lines[2];
    EXPECT_NEAR(7.0f / 3.0f, float_values("m.mf")[0], 1e-6);
    EXPECT_NEAR(6.0f, float_values("m.mf")[1], 1e-6);
}

TEST_F(MissingCovariance, EmWithoutACodeReachesThePlainMeansInTheThirdIteration)
{
    add_field("d", "x", {1, 2, 0, 5});
    add_field("m", "mf", {0});
    add_field("c", "x", {1});
    ASSERT_EQ(0, code("emnd -d d -covd c -mf m.mf"));
    const std::vector<std::string> lines = iteration_lines();
    ASSERT_EQ(4u, lines.size());
    // All four values count, so the mean is 8 / 4 = 2; leaving out the zero would give 8 / 3. From
    // the start at 0 the change is 2, and 2 squared gives the 4.
    EXPECT_EQ(0u, lines[0].rfind(" : mean = 2.000000\t\t covariance = 4.000000 ", 0)) << lines[0];
    // The mean has arrived at 2, so its change falls to 0 while the second figure stays at 4.
    EXPECT_EQ(0u, lines[1].rfind(" : mean = 0.000000\t\t covariance = 4.000000 ", 0)) << lines[1];
    EXPECT_EQ("iteration completed: 0.000000 4.000000", lines[3]);
    EXPECT_EQ(floats{2.0f}, float_values("m.mf"));
}

TEST_F(MissingCovariance, IntMeansAreTruncatedCopiesOfTheFloatMeans)
{
    // Available-case means 7/3 and 0 (y has no present value: it keeps its start).
    add_field("d", "x", {1, 2, 0, 4});
    add_field("d", "y", {0, 0, 0, 0});
    add_field("m", "mf", {-3, 5}, true);
    add_field("m", "ff", {-3, 5});
    ASSERT_EQ(0, create_float_frame(sys(), "cov", 2, 2));
    ASSERT_EQ(0, code("emnd -d d -covd cov -mf m.mf -md 0"));
    EXPECT_EQ((ints{2, 5}), int_values("m.mf"));
    // The same run on a float field shows the value before truncation: 7/3 here, 2 in the int
    // field.
    ASSERT_EQ(0, code("emnd -d d -covd cov -mf m.ff -md 0"));
    const floats f = float_values("m.ff");
    EXPECT_NEAR(7.0 / 3.0, f[0], 1e-5);
    // Exact equality is right here, because the start value is kept and not computed again.
    EXPECT_EQ(5.0f, f[1]);
}

TEST_F(MissingCovariance, EmShapesAndTypes)
{
    add_field("d", "x", {1, 2});
    add_field("d", "y", {3, 4});
    add_field("m", "mf", {0, 0});
    add_field("m3", "mf", {0, 0, 0});
    add_strings("s", "mf", {"a", "b"});
    // Two fields match cov and m.mf in number, so the missing records are the only misfit.
    add_field("empty", "x", {});
    add_field("empty", "y", {});
    ASSERT_EQ(0, create_float_frame(sys(), "cov", 2, 2));
    ASSERT_EQ(0, create_float_frame(sys(), "wide", 2, 3));
    ASSERT_EQ(0, create_float_frame(sys(), "three", 3, 2));
    ASSERT_EQ(0, create_frame_path(sys(), "nofields", USAGE_DATA));
    ASSERT_EQ(0, create_frame_path(sys(), "noneagain", USAGE_DATA));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"emnd -d d -covd cov -mf s.mf", ERR_DATA_TYPES},
        {"emnd -d d -covd cov -mf m3.mf", ERR_LENGTH_MISMATCH},
        {"emnd -d d -covd wide -mf m.mf", ERR_LENGTH_MISMATCH},
        {"emnd -d d -covd three -mf m.mf", ERR_LENGTH_MISMATCH},
        {"emnd -d empty -covd cov -mf m.mf -md 0", ERR_LENGTH_MISMATCH},  // no records
        {"emnd -d nofields -covd noneagain -mf m.mf", ERR_LENGTH_MISMATCH},
        {"emnd -d d -covd cov -mf m.nothing", ERR_NOT_FOUND},
        {"emnd -d d -covd cov -mf m", ERR_TYPE_OR_USAGE},
        {"emnd -d d -covd cov", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, code(c.line)) << c.line;
        // No iteration line may appear: the input is refused before the first iteration.
        EXPECT_EQ(0u, iteration_lines().size()) << c.line;
    }
    // One check after the loop covers all the cases, since they share m.mf and none may write to
    // it.
    EXPECT_EQ((floats{0, 0}), float_values("m.mf"));
}

}  // namespace
}  // namespace ril
