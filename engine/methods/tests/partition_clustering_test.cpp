// Fuzzy c-means and k-means: their refusals and messages, the outputs they
// write, and the membership and pass steps on their own.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"
#include "numeric/centre_distances.h"
#include "numeric/float_matrix.h"
#include "numeric/fuzzy_cmeans.h"
#include "numeric/kmeans_clustering.h"
#include "methods/family/method_errors.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"
#include "testing/seeded_draws.h"
#include "testing/simd_paths.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

class Clustering : public FieldHost {
protected:
    Clustering() : FieldHost(method_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // Two groups of three records, far apart.
        add_floats("X", "a", {0, 1, 0, 10, 11, 10});
        add_ints("X", "b", {0, 0, 1, 10, 10, 11});
    }
    // Two groups of unit spread around (mean - apart / 2) and (mean + apart / 2)
    // on both axes, times scale: fields a and b of frame.
    void add_two_groups(const char *frame, int records, double apart, double mean, double scale)
    {
        seeded_draws draws(2024);
        floats a, b;
        for (int i = 0; i < records; i++) {
            const double side = i % 2 ? apart / 2 : -apart / 2;
            a.push_back(static_cast<float>(mean + scale * (side + draws.normal())));
            b.push_back(static_cast<float>(mean + scale * (side + draws.normal())));
        }
        add_floats(frame, "a", a);
        add_floats(frame, "b", b);
    }
    void TearDown() override
    {
        warnings_flag = 0;
        verbose_flag = 0;
        FieldHost::TearDown();
    }
};

// ---- fcm --------------------------------------------------------------------

TEST_F(Clustering, FcmRefusesMissingRequiredOptionsWithTheirTexts)
{
    struct row {
        const char *line;
        const char *text;
    };
    const row rows[] = {
        {"fcm -cout C -nclu 2", "-Missing input frame (-d <data>)."},
        {"fcm -d X -nclu 2", "-Missing output frame (-dout <data>)."},
        {"fcm -d X -dout C", "-Missing number of clusters (-nclu <int>)."},
    };
    for (const row &r : rows) {
        clear_printed();
        EXPECT_EQ(ERR_REPORTED, run(r.line)) << r.line;
        EXPECT_EQ(texts{r.text}, printed()) << r.line;
        EXPECT_FALSE(exists("C")) << r.line;
    }
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fcm -d X -dout C -nclu 0 -fi 2 -eps 0.001 -imax 5"));
    EXPECT_EQ(ERR_NOT_FOUND, run("fcm -d Nothing -dout C -nclu 2 -fi 2 -eps 0.001 -imax 5"));
    // A field is no frame, a string field no number: the reader gives nothing.
    EXPECT_EQ(ERR_NO_MEMORY, run("fcm -d X.a -dout C -nclu 2 -fi 2 -eps 0.001 -imax 5"));
    add_strings("S", "s", {"x", "y"});
    clear_printed();
    EXPECT_EQ(ERR_NO_MEMORY, run("fcm -d S -dout C -nclu 2 -fi 2 -eps 0.001 -imax 5"));
    EXPECT_EQ(texts{"Invalid field type."}, printed());
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, FcmDefaultsWarnOnlyWhileWarningsAreOn)
{
    ASSERT_EQ(0, run("fcm -d X -dout C -nclu 2"));
    EXPECT_EQ(texts{}, printed());
    warnings_flag = 1;
    ASSERT_EQ(0, run("fcm -d X -dout D -nclu 2"));
    EXPECT_EQ((texts{"-Missing fuzzyness index (-fi <float>) . Using default.",
                     "-No stopping criteria (-eps <float>). Using default.",
                     "-No maximum iterations given (-imax <int>). Using default."}),
              printed());
}

TEST_F(Clustering, FcmFuzzifierOneIsRefused)
{
    EXPECT_EQ(ERR_REPORTED, run("fcm -d X -dout C -nclu 2 -fi 1 -eps 0.001 -imax 5"));
    EXPECT_EQ(texts{"Fuzzyness index must be 0 (k-means) or 1<="}, printed());
    warnings_flag = 1;
    clear_printed();
    EXPECT_EQ(ERR_REPORTED, run("fcm -d X -dout C -nclu 2 -fi 1.0000001 -eps 0.001 -imax 5"));
    EXPECT_EQ((texts{"Fuzzyness index must be 0 (k-means) or 1<=", "-Divide by zero."}), printed());
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, FcmVerboseCountsPassesDownToOne)
{
    verbose_flag = 1;
    random_state = 77;
    ASSERT_EQ(0, run("fcm -d X -dout C -nclu 2 -fi 2 -eps 0 -imax 3"));
    ASSERT_EQ(3u, printed().size());
    for (int k = 0; k < 3; k++) {
        const std::string &line = printed()[static_cast<size_t>(k)];
        EXPECT_EQ(0u, line.find("Object function = ")) << line;
        EXPECT_NE(std::string::npos, line.find(" at iter " + std::to_string(3 - k))) << line;
    }
}

TEST_F(Clustering, FcmFindsTheTwoGroupsAndRepeatsWhenSeeded)
{
    for (const char *fi : {"2", "0", "1.5"}) {
        SCOPED_TRACE(fi);
        random_state = 1234;
        ASSERT_EQ(0, run((std::string("fcm -d X -dout C -cout CL -nclu 2 -eps 0.000001 -imax 100 -fi ") + fi).c_str()));
        EXPECT_EQ((texts{"W_a", "W_b"}), members_of("C"));
        EXPECT_EQ((texts{"class_0", "class_1"}), members_of("CL"));
        const floats a = floats_at("C.W_a");
        ASSERT_EQ(2u, a.size());
        // Whichever cluster took the low group, its class holds records 0..2.
        const size_t low = a[0] < a[1] ? 0 : 1;
        EXPECT_EQ((ints{0, 1, 2}), ints_at(("CL.class_" + std::to_string(low)).c_str()));
        EXPECT_EQ((ints{3, 4, 5}), ints_at(("CL.class_" + std::to_string(1 - low)).c_str()));
        EXPECT_NEAR(1.0f / 3.0f, a[low], 0.05f);
        EXPECT_NEAR(10.0f + 1.0f / 3.0f, a[1 - low], 0.05f);
        // The same seed gives the same centres, bit for bit.
        random_state = 1234;
        ASSERT_EQ(0, run((std::string("fcm -d X -dout C2 -nclu 2 -eps 0.000001 -imax 100 -fi ") + fi).c_str()));
        EXPECT_EQ(a, floats_at("C2.W_a"));
        EXPECT_EQ(floats_at("C.W_b"), floats_at("C2.W_b"));
        run_lines({"rm C", "rm CL", "rm C2"});
    }
}

TEST_F(Clustering, FcmFindsTheGroupsAtAnyOffset)
{
    // At mean 1e6 the float centres of the first pass, a few hundredths
    // apart, fell on one float: both centres stayed on the grand mean.
    for (const int seed : {1, 2}) {
        std::vector<floats> at_zero;
        for (const double mean : {0.0, 3e4, 1e6}) {
            SCOPED_TRACE("srand " + std::to_string(seed) + ", mean " + std::to_string(mean));
            run_lines({"rm G", "rm C"});
            add_two_groups("G", 20000, 4.0, mean, 1.0);
            random_state = seed;
            ASSERT_EQ(0, run("fcm -d G -dout C -nclu 2"));
            std::vector<floats> centres{floats_at("C.W_a"), floats_at("C.W_b")};
            ASSERT_EQ(2u, centres[0].size());
            EXPECT_GT(fabs(centres[0][0] - centres[0][1]), 3.0);
            if (mean == 0.0) {
                at_zero = centres;
                continue;
            }
            // A float near 1e6 holds sixteenths.
            for (size_t f = 0; f < 2; f++)
                for (size_t j = 0; j < 2; j++)
                    EXPECT_NEAR(at_zero[f][j], centres[f][j] - mean, 0.05) << "field " << f << " centre " << j;
        }
    }
}

TEST_F(Clustering, FcmStopsAtTheSameRelativeChangeAtEveryScale)
{
    // Scaled by powers of two every step scales exactly: the same passes,
    // and the same centres scaled. -eps was an absolute change of J, so
    // small data stopped after two passes, large data ran to -imax.
    std::vector<std::string> lines;
    floats centres;
    for (const int power : {0, -20, 20}) {
        SCOPED_TRACE("scale 2^" + std::to_string(power));
        run_lines({"rm G", "rm C"});
        add_two_groups("G", 500, 4.0, 0.0, ldexp(1.0, power));
        random_state = 7;
        verbose_flag = 1;
        clear_printed();
        ASSERT_EQ(0, run("fcm -d G -dout C -nclu 2 -eps 0.0001 -imax 200"));
        verbose_flag = 0;
        const floats a = floats_at("C.W_a");
        if (power == 0) {
            lines = printed();
            centres = a;
            EXPECT_LT(lines.size(), 100u);
            continue;
        }
        EXPECT_EQ(lines.size(), printed().size());
        ASSERT_EQ(2u, a.size());
        for (size_t j = 0; j < 2; j++)
            EXPECT_EQ(ldexp(centres[j], power), a[j]) << "centre " << j;
    }
}

TEST_F(Clustering, FcmWithoutPassesWritesTheCentresOfTheStartMemberships)
{
    random_state = 5;
    ASSERT_EQ(0, run("fcm -d X -dout C -nclu 2 -fi 2 -eps 0 -imax 0"));
    // The start memberships, drawn as the command draws them.
    random_state = 5;
    float_matrix u = alloc_float_matrix(2, 6);
    draw_start_memberships(u, 2, 6);
    float_matrix x = alloc_float_matrix(6, 2);
    const floats a{0, 1, 0, 10, 11, 10}, b{0, 0, 1, 10, 10, 11};
    for (int i = 0; i < 6; i++) {
        x[i][0] = a[static_cast<size_t>(i)];
        x[i][1] = b[static_cast<size_t>(i)];
    }
    fcm_centre_table centres(4, 0.0);
    fcm_centres(x, u, 6, 2, 2, 2.0f, centres);
    // The command works on the records less their middle: the same to float rounding.
    const floats a_centres = floats_at("C.W_a"), b_centres = floats_at("C.W_b");
    ASSERT_EQ(2u, a_centres.size());
    for (size_t j = 0; j < 2; j++) {
        EXPECT_NEAR(centres[2 * j], a_centres[j], 1e-5);
        EXPECT_NEAR(centres[2 * j + 1], b_centres[j], 1e-5);
    }
}

TEST(FcmSteps, StartMembershipsSumToOneAndAZeroDrawIsShared)
{
    random_state = 42;
    float_matrix u = alloc_float_matrix(3, 4);
    draw_start_memberships(u, 3, 4);
    random_state = 42;
    for (int i = 0; i < 4; i++) {
        floats draws;
        for (int j = 0; j < 3; j++)
            draws.push_back(static_cast<float>(next_random()) / 32768.0f);
        const float sum = draws[0] + draws[1] + draws[2];
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(draws[static_cast<size_t>(j)] / sum, u[j][i]);
    }
    // The state before a draw of 0: with one cluster the sum is 0.
    int32_t before_zero = -1;
    for (int32_t s = 0; s < 32768 && before_zero < 0; s++) {
        random_state = s;
        if (next_random() == 0)
            before_zero = s;
    }
    ASSERT_GE(before_zero, 0);
    random_state = before_zero;
    float_matrix one = alloc_float_matrix(1, 1);
    draw_start_memberships(one, 1, 1);
    EXPECT_EQ(1.0f, one[0][0]);
    reset_random_state();
}

TEST(FcmSteps, MembershipsFollowInverseDistancesAndACoincidingRecordTakesOneCluster)
{
    // Records at 0, 1, 3 and 4; centres at 1 and 3 (record 1 and 2 on them).
    float_matrix x = alloc_float_matrix(4, 1);
    const floats values{0, 1, 3, 4};
    for (int i = 0; i < 4; i++)
        x[i][0] = values[static_cast<size_t>(i)];
    fcm_centre_table centres{1.0, 3.0};
    float_matrix u = alloc_float_matrix(2, 4);
    fcm_work work;
    ASSERT_EQ(0, make_fcm_work(work, 2, 4));
    // m = 2, e = 1: record 0 at squared distances 1 and 9.
    const double j = fcm_memberships(x, centres, 4, 1, 2, 2.0f, 1.0f, u, work);
    EXPECT_FLOAT_EQ(0.9f, u[0][0]);
    EXPECT_FLOAT_EQ(0.1f, u[1][0]);
    EXPECT_EQ(1.0f, u[0][1]);
    EXPECT_EQ(0.0f, u[1][1]);
    EXPECT_EQ(0.0f, u[0][2]);
    EXPECT_EQ(1.0f, u[1][2]);
    EXPECT_FLOAT_EQ(0.1f, u[0][3]);
    EXPECT_TRUE(isfinite(j));
    EXPECT_NEAR(2 * (0.81 * 1 + 0.01 * 9), j, 1e-6);
    // Both centres on one record: the first cluster takes it.
    centres[1] = 1.0;
    fcm_memberships(x, centres, 4, 1, 2, 1.0f, 1.0f, u, work);
    EXPECT_EQ(1.0f, u[0][1]);
    EXPECT_EQ(0.0f, u[1][1]);
    EXPECT_EQ((ints{0, 0, 0, 0}), fcm_hard_clusters(u, 2, 4));  // equal memberships: the first
}

TEST(FcmSteps, CentresWeighByMembershipPowerAndAnUnweightedCentreStays)
{
    float_matrix x = alloc_float_matrix(2, 1);
    x[0][0] = 0.0f;
    x[1][0] = 4.0f;
    float_matrix u = alloc_float_matrix(2, 2);
    u[0][0] = 0.75f;
    u[0][1] = 0.25f;
    u[1][0] = 0.0f;
    u[1][1] = 0.0f;
    fcm_centre_table centres{0.0, 7.0};
    fcm_centres(x, u, 2, 1, 2, 2.0f, centres);
    EXPECT_DOUBLE_EQ(4.0 * 0.0625 / (0.5625 + 0.0625), centres[0]);
    EXPECT_EQ(7.0, centres[1]);
    fcm_centres(x, u, 2, 1, 2, 1.0f, centres);
    EXPECT_DOUBLE_EQ(1.0, centres[0]);
}

// ---- kmeans -----------------------------------------------------------------

TEST_F(Clustering, KmeansRefusesMissingOptionsSilently)
{
    for (const char *line : {"kmeans -cout K -k 2", "kmeans -d X -dout C -k 2", "kmeans -d X -cout K -k 2",
                             "kmeans -d X -cout K -dout C", "kmeans -d X -cout K -dout C -k 0",
                             "kmeans -d X -cout K -dout C -k -2"}) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    }
    EXPECT_EQ(texts{}, printed());
    EXPECT_FALSE(exists("K"));
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, KmeansReadsItsInputAsADataFrame)
{
    add_floats("Short", "a", {1, 2, 3});
    add_floats("Short", "b", {1, 2, 3});
    // A member shorter than the first, as a field given new data elsewhere leaves it.
    void *two = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 2, &two));
    ASSERT_EQ(0, replace_field_data(sys(), "Short.b", TYPE_FLOAT, 2, two));
    ASSERT_EQ(0, create_data_frame(sys(), "Empty"));
    struct row {
        const char *line;
        int code;
    };
    const row rows[] = {
        {"kmeans -d Nothing -cout K -dout C -k 1", ERR_NOT_FOUND},
        {"kmeans -d X.a -cout K -dout C -k 1", ERR_TYPE_OR_USAGE},
        {"kmeans -d Short -cout K -dout C -k 1", ERR_LENGTH_MISMATCH},
        {"kmeans -d Empty -cout K -dout C -k 1", ERR_NO_FIELDS},
    };
    for (const row &r : rows)
        EXPECT_EQ(r.code, run(r.line)) << r.line;
    EXPECT_FALSE(exists("K"));
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, KmeansWithMoreClustersThanRecordsSaysSo)
{
    add_floats("Four", "v", {0, 1, 10, 11});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("kmeans -d Four -cout K -dout C -k 5"));
    EXPECT_EQ(texts{"Cannot make more clusters than data points. "}, printed());
    EXPECT_FALSE(exists("K"));
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, KmeansSplitsTwoPairs)
{
    add_floats("Four", "v", {0, 1, 10, 11});
    ASSERT_EQ(0, run("kmeans -d Four -cout K -dout C -k 2"));
    EXPECT_EQ((texts{"0", "1"}), members_of("K"));
    EXPECT_EQ((ints{0, 1}), ints_at("K.0"));
    EXPECT_EQ((ints{2, 3}), ints_at("K.1"));
    EXPECT_EQ((texts{"0"}), members_of("C"));
    EXPECT_EQ((floats{0.5f, 10.5f}), floats_at("C.0"));
    EXPECT_EQ(texts{}, printed());
}

// Squared distances between values near the float range overflow a float
// and every centre would tie at infinity: they are taken in double.
TEST_F(Clustering, KmeansNearTheFloatRange)
{
    add_floats("Far", "v", {3.0e37f, 3.2e37f, 3.01e37f, 3.21e37f});
    ASSERT_EQ(0, run("kmeans -d Far -cout K -dout C -k 2"));
    EXPECT_EQ((ints{0, 2}), ints_at("K.0"));
    EXPECT_EQ((ints{1, 3}), ints_at("K.1"));
    EXPECT_EQ((floats{static_cast<float>((static_cast<double>(3.0e37f) + static_cast<double>(3.01e37f)) / 2),
                      static_cast<float>((static_cast<double>(3.2e37f) + static_cast<double>(3.21e37f)) / 2)}),
              floats_at("C.0"));
    // Two groups of records near 3e37 and 3.3e37 in two fields, alternating:
    // each centre is its group's mean.
    floats a, b;
    double sums[2][2] = {{0, 0}, {0, 0}};
    for (int r = 0; r < 200; r++) {
        const int g = r % 2;
        a.push_back((g ? 3.3e37f : 3.0e37f) + 1e35f * static_cast<float>(r % 7));
        b.push_back((g ? -3.3e37f : -3.0e37f) - 1e35f * static_cast<float>(r % 5));
        sums[g][0] += a.back();
        sums[g][1] += b.back();
    }
    add_floats("Two", "a", a);
    add_floats("Two", "b", b);
    ASSERT_EQ(0, run("kmeans -d Two -cout L -dout D -k 2"));
    EXPECT_EQ(100u, ints_at("L.0").size());
    EXPECT_EQ((floats{static_cast<float>(sums[0][0] / 100), static_cast<float>(sums[1][0] / 100)}), floats_at("D.0"));
    EXPECT_EQ((floats{static_cast<float>(sums[0][1] / 100), static_cast<float>(sums[1][1] / 100)}), floats_at("D.1"));
}

// A NaN would make its centre NaN and leave a cluster empty: refused,
// naming its field and record, with nothing made.
TEST_F(Clustering, KmeansRefusesAValueThatIsNoNumber)
{
    add_floats("N", "v", {0, 1, 10, 11});
    add_floats("N", "w", {0, 1, NAN, 11});
    EXPECT_EQ(ERR_BAD_FIELD_VALUE, run("kmeans -d N -cout K -dout C -k 2"));
    EXPECT_EQ("Field w holds nan in its 3rd record: kmeans clusters numbers only",
              take_error_detail(ERR_BAD_FIELD_VALUE));
    EXPECT_FALSE(exists("K"));
    EXPECT_FALSE(exists("C"));
}

TEST_F(Clustering, KmeansEmptyClusterGetsTheZeroCentre)
{
    // Two equal records: both join cluster 0, cluster 1 is left empty.
    add_floats("Twin", "v", {5, 5});
    add_ints("Twin", "w", {2, 2});
    ASSERT_EQ(0, run("kmeans -d Twin -cout K -dout C -k 2"));
    EXPECT_EQ((ints{0, 1}), ints_at("K.0"));
    EXPECT_EQ(ints{}, ints_at("K.1"));
    EXPECT_EQ((floats{5, 0}), floats_at("C.0"));
    EXPECT_EQ((floats{2, 0}), floats_at("C.1"));
}

TEST_F(Clustering, KmeansStopsOnlyWhenNoRecordMoves)
{
    // Record 1 equals record 0 and starts no centre: the starts are records
    // 0, 2 and 3 (2, 0, 7). Record 5 moves in pass 2, none in pass 3, where
    // the centres are the means of their classes.
    add_floats("Eight", "v", {2, 2, 0, 7, 4, 5, 12, 0});
    ASSERT_EQ(0, run("kmeans -d Eight -cout K -dout C -k 3"));
    EXPECT_EQ((ints{0, 1, 4, 5}), ints_at("K.0"));
    EXPECT_EQ((ints{2, 7}), ints_at("K.1"));
    EXPECT_EQ((ints{3, 6}), ints_at("K.2"));
    EXPECT_EQ((floats{3.25f, 0.0f, 9.5f}), floats_at("C.0"));
    float_matrix x = alloc_float_matrix(8, 1);
    const floats v{2, 2, 0, 7, 4, 5, 12, 0};
    for (int i = 0; i < 8; i++)
        x[i][0] = v[static_cast<size_t>(i)];
    float_matrix centres = alloc_float_matrix(3, 1);
    ints cluster_of;
    EXPECT_EQ(3, run_kmeans(x, 8, 1, 3, kmeans_pass_limit, cluster_of, centres));
}

TEST(KmeansSteps, AsManyClustersAsRecordsStopAfterOnePass)
{
    float_matrix x = alloc_float_matrix(3, 2);
    const floats values{3, 1, 0, 0, 9, 9};
    for (int i = 0; i < 6; i++)
        x[i / 2][i % 2] = values[static_cast<size_t>(i)];
    float_matrix centres = alloc_float_matrix(3, 2);
    ints cluster_of;
    EXPECT_EQ(1, run_kmeans(x, 3, 2, 3, kmeans_pass_limit, cluster_of, centres));
    EXPECT_EQ((ints{0, 1, 2}), cluster_of);
    EXPECT_EQ(9.0f, centres[2][1]);
}

// Equal records among the first start one centre: the next record that
// differs starts the next, so that no cluster is left without members
// (duplicated records are common in survey data). Only when fewer records
// differ than there are clusters do equal records start centres.
TEST(KmeansSteps, EqualRecordsStartOneCentre)
{
    const struct {
        floats values;
        int k;
        ints start;
    } cases[] = {
        {{5, 5, 5, 9, 5, 1}, 3, {0, -1, -1, 1, -1, 2}},
        {{2, 2, 7, 7}, 2, {0, -1, 1, -1}},
        {{4, 4, 4}, 2, {0, 1, -1}},
    };
    for (const auto &c : cases) {
        const int records = static_cast<int>(c.values.size());
        float_matrix x = alloc_float_matrix(records, 1);
        for (int i = 0; i < records; i++)
            x[i][0] = c.values[static_cast<size_t>(i)];
        ints start;
        kmeans_start(x, records, 1, c.k, start);
        EXPECT_EQ(c.start, start) << c.values.size();
    }
}

// Every record twice, the copies next to each other: two clusters of its
// two groups, where starting from records 0 and 1 (equal) left one empty.
TEST_F(Clustering, KmeansOfDuplicatedRecords)
{
    add_floats("Twice", "v", {1, 1, 10, 10, 2, 2, 11, 11});
    ASSERT_EQ(0, run("kmeans -d Twice -cout K -dout C -k 2"));
    EXPECT_EQ((ints{0, 1, 4, 5}), ints_at("K.0"));
    EXPECT_EQ((ints{2, 3, 6, 7}), ints_at("K.1"));
    EXPECT_EQ((floats{1.5f, 10.5f}), floats_at("C.0"));
}

TEST(KmeansSteps, TiesGoToTheFirstCentreAndMeansAreSummedInDouble)
{
    float_matrix x = alloc_float_matrix(3, 1);
    x[0][0] = 1.0f;
    x[1][0] = 3.0f;
    x[2][0] = 2.0f;  // as far from 1 as from 3
    float_matrix centres = alloc_float_matrix(2, 1);
    centres[0][0] = 1.0f;
    centres[1][0] = 3.0f;
    ints cluster_of{-1, -1, -1};
    EXPECT_EQ(3, kmeans_assign(x, centres, 3, 1, 2, cluster_of));
    EXPECT_EQ((ints{0, 1, 0}), cluster_of);
    EXPECT_EQ(0, kmeans_assign(x, centres, 3, 1, 2, cluster_of));
    // The sum of the floats in double, divided once: not 0.1 / 3 + 0.2 / 3 +
    // 0.4 / 3 in floats.
    float_matrix y = alloc_float_matrix(3, 1);
    y[0][0] = 0.1f;
    y[1][0] = 0.2f;
    y[2][0] = 0.4f;
    kmeans_centres(y, ints{0, 0, 0}, 1, 1, centres);
    EXPECT_EQ(static_cast<float>((static_cast<double>(0.1f) + 0.2f + 0.4f) / 3), centres[0][0]);
    EXPECT_NE(0.1f / 3.0f + 0.2f / 3.0f + 0.4f / 3.0f, centres[0][0]);
}

// ---- the distance helper ----------------------------------------------------

// The plain loops the helper replaces: each distance summed over the fields
// in order, and the scan that keeps the first strictly smaller root.
float plain_squared_distance(const float *record, const float_matrix &centres, int g, int fields)
{
    float sum = 0.0f;
    for (int f = 0; f < fields; f++) {
        const float d = record[f] - centres[g][f];
        sum += d * d;
    }
    return sum;
}

int plain_nearest(const float *record, const float_matrix &centres, int k, int fields)
{
    int best = 0;
    float nearest = sqrtf(plain_squared_distance(record, centres, 0, fields));
    for (int g = 1; g < k; g++) {
        const float d = sqrtf(plain_squared_distance(record, centres, g, fields));
        if (d < nearest) {
            nearest = d;
            best = g;
        }
    }
    return best;
}

bool same_float(float a, float b)
{
    return (isnan(a) && isnan(b)) || memcmp(&a, &b, sizeof a) == 0;
}

// The smallest squared distance of any centre but `best`, NaN ones left
// out; +infinity when there is none.
float plain_runner_up(const float *record, const float_matrix &centres, int k, int fields, int best)
{
    float smallest = INFINITY;
    for (int g = 0; g < k; g++) {
        const float s = plain_squared_distance(record, centres, g, fields);
        if (g != best && s < smallest)
            smallest = s;
    }
    return smallest;
}

// The helper runs blocks of centres side by side in vector registers (SSE2,
// AVX or AVX-512, on every vector path the machine has): every distance,
// every nearest centre and the squared distances of the nearest and the
// runner-up that bound a record must be the plain loops', to the bit, for
// centre counts around the block and tile sizes and past 64, random values,
// values full of exact ties (equal centres, small integers), and NaN and
// infinities in records or centres.
TEST(CentreDistances, VectorPathsMatchThePlainLoops)
{
    const struct {
        const char *name;
        float (*value)(int row, int f, uint32_t &seed);
    } inputs[] = {
        {"random",
         [](int, int, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) / 4096.0f - 8.0f;
         }},
        {"ties", [](int row, int f, uint32_t &) { return static_cast<float>((row / 2 + f) % 3); }},
        {"nan and infinity",
         [](int row, int f, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             const int pick = static_cast<int>((seed >> 16) % 23);
             if (pick == 0)
                 return NAN;
             if (pick == 1)
                 return row % 2 ? INFINITY : -INFINITY;
             return static_cast<float>((row + f) % 5);
         }},
    };
    const int records = 40;
    on_every_simd_path([&](simd_path path) {
        for (const auto &in : inputs)
            for (int k : {1, 3, 7, 8, 9, 20, 32, 33, 40, 70})
                for (int fields : {1, 5, 20}) {
                    uint32_t seed = static_cast<uint32_t>(k * 100 + fields);
                    float_matrix x = alloc_float_matrix(records, fields);
                    float_matrix centres = alloc_float_matrix(k, fields);
                    for (int i = 0; i < records; i++)
                        for (int f = 0; f < fields; f++)
                            x[i][f] = in.value(i, f, seed);
                    for (int g = 0; g < k; g++)
                        for (int f = 0; f < fields; f++)
                            centres[g][f] = in.value(g, f, seed);
                    floats by_field;
                    centres_by_field(centres, k, fields, by_field);
                    floats out(padded_centres(k)), scratch(padded_centres(k));
                    const std::string where = std::string(in.name) + " k " + std::to_string(k) + " fields " +
                                              std::to_string(fields) + " " + on_path(path);
                    for (int i = 0; i < records; i++) {
                        squared_distances(x[i], by_field.data(), fields, k, out.data());
                        for (int g = 0; g < k; g++)
                            ASSERT_TRUE(same_float(plain_squared_distance(x[i], centres, g, fields),
                                                   out[static_cast<size_t>(g)]))
                                << where << " record " << i << " centre " << g;
                        const int best = plain_nearest(x[i], centres, k, fields);
                        ASSERT_EQ(best, nearest_centre(x[i], by_field.data(), fields, k, scratch.data()))
                            << where << " record " << i;
                        float nearest = 0, runner_up = 0;
                        ASSERT_EQ(best, nearest_centre_and_runner_up(x[i], by_field.data(), fields, k, scratch.data(),
                                                                     &nearest, &runner_up))
                            << where << " record " << i;
                        EXPECT_TRUE(same_float(plain_squared_distance(x[i], centres, best, fields), nearest))
                            << where << " record " << i;
                        EXPECT_TRUE(same_float(plain_runner_up(x[i], centres, k, fields, best), runner_up))
                            << where << " record " << i;
                    }
                }
    });
}

// Squared distances 1 + 2^-23 and 1 differ but have the same root (1): the
// nearest centre is the first of the two wherever they stand, as comparing
// the roots decides, not the one of the smaller square.
TEST(CentreDistances, EqualRootsOfUnequalSquaresGoToTheFirst)
{
    const float just_over[2] = {1.0f, 3.0f * 0x1p-13f};  // squared: 1 + 2^-23
    const float exactly[2] = {1.0f, 0.0f};                // squared: 1
    const float record[2] = {0.0f, 0.0f};
    ASSERT_EQ(1.0f + 0x1p-23f, just_over[0] * just_over[0] + just_over[1] * just_over[1]);
    ASSERT_EQ(sqrtf(1.0f + 0x1p-23f), 1.0f);
    on_every_simd_path([&](simd_path path) {
        for (int k : {2, 5, 9, 20, 33})
            for (int first = 0; first + 1 < k; first += 3)
                for (int second = first + 1; second < k; second += 4)
                    for (bool over_first : {true, false}) {
                        float_matrix centres = alloc_float_matrix(k, 2);
                        for (int g = 0; g < k; g++) {
                            centres[g][0] = 2.0f + static_cast<float>(g);  // farther than both
                            centres[g][1] = 0.0f;
                        }
                        const float *a = over_first ? just_over : exactly, *b = over_first ? exactly : just_over;
                        centres[first][0] = a[0];
                        centres[first][1] = a[1];
                        centres[second][0] = b[0];
                        centres[second][1] = b[1];
                        floats by_field, scratch(padded_centres(k));
                        centres_by_field(centres, k, 2, by_field);
                        EXPECT_EQ(first, plain_nearest(record, centres, k, 2));
                        EXPECT_EQ(first, nearest_centre(record, by_field.data(), 2, k, scratch.data()))
                            << "k " << k << " at " << first << " and " << second << " " << on_path(path);
                    }
    });
}

// run_kmeans skips the records whose bounds show that their centre cannot
// change: every label, centre and the pass count must be those of
// evaluating every record on every pass, on data made to test the bounds:
// overlapping groups (records keep moving for many passes), small integers
// and duplicates (exact ties), values around 1e-20 and 1e17 (near underflow
// and at large scales: the largest whose squared distances a float holds,
// beyond which they are taken in double), NaN and infinities, one centre,
// and records that sit at equal roots of unequal squared distances.
TEST(KmeansSteps, SkippingSettledRecordsChangesNothing)
{
    const struct {
        const char *name;
        int records, fields, k;
        float (*value)(int row, int f, uint32_t &seed);
    } cases[] = {
        {"overlapping groups", 3000, 5, 12,
         [](int row, int f, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((row * 7 + f) % 6) + static_cast<float>((seed >> 8) & 0xFFFF) / 8192.0f;
         }},
        {"small integers", 2000, 3, 9,
         [](int row, int f, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>(((seed >> 16) + static_cast<uint32_t>(row * f)) % 4);
         }},
        {"tiny", 1500, 4, 7,
         [](int, int, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) * 1e-25f;
         }},
        {"huge", 1500, 4, 7,
         [](int, int, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) * 1e13f;
         }},
        {"nan and infinity", 1500, 3, 6,
         [](int row, int f, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             const int pick = static_cast<int>((seed >> 16) % 97);
             if (pick == 0 && row > 40)
                 return NAN;
             if (pick == 1 && row > 40)
                 return row % 2 ? INFINITY : -INFINITY;
             return static_cast<float>((row + f) % 5) + static_cast<float>((seed >> 8) & 0xFF) / 64.0f;
         }},
        {"one centre", 500, 2, 1,
         [](int, int, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) / 4096.0f;
         }},
        {"equal roots", 1200, 2, 5,
         [](int row, int f, uint32_t &) {
             // (1, 3 * 2^-13) and (1, 0) from the origin: squares 1 + 2^-23
             // and 1, one root.
             const int kind = row % 3;
             if (kind == 0)
                 return 0.0f;
             return f == 0 ? 1.0f : kind == 1 ? 3.0f * 0x1p-13f : 0.0f;
         }},
    };
    for (const auto &c : cases) {
        uint32_t seed = 99;
        float_matrix x = alloc_float_matrix(c.records, c.fields);
        for (int i = 0; i < c.records; i++)
            for (int f = 0; f < c.fields; f++)
                x[i][f] = c.value(i, f, seed);
        // Every record on every pass, as the loop read before skipping.
        ints plain;
        kmeans_start(x, c.records, c.fields, c.k, plain);
        float_matrix plain_centres = alloc_float_matrix(c.k, c.fields);
        int plain_passes = 0;
        while (plain_passes < kmeans_pass_limit) {
            plain_passes++;
            kmeans_centres(x, plain, c.fields, c.k, plain_centres);
            if (kmeans_assign(x, plain_centres, c.records, c.fields, c.k, plain) == 0)
                break;
        }
        ints cluster_of;
        float_matrix centres = alloc_float_matrix(c.k, c.fields);
        EXPECT_EQ(plain_passes, run_kmeans(x, c.records, c.fields, c.k, kmeans_pass_limit, cluster_of, centres))
            << c.name;
        EXPECT_EQ(plain, cluster_of) << c.name;
        for (int g = 0; g < c.k; g++)
            for (int f = 0; f < c.fields; f++)
                ASSERT_TRUE(same_float(plain_centres[g][f], centres[g][f])) << c.name << " centre " << g;
    }
}

}  // namespace
}  // namespace ril
