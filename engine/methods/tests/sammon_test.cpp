// The Sammon mapping: its start configurations, the iteration and its error
// trace, the numbers of one step, and the refusals.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "numeric/float_matrix.h"
#include "methods/methods_modules.h"
#include "numeric/sammon_mapping.h"
#include "testing/decimal_comma.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using texts = std::vector<std::string>;

class Sammon : public FieldHost {
protected:
    Sammon() : FieldHost(method_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // Six records in three dimensions: two loose groups.
        add_floats("X", "a", {0, 1, 0, 5, 6, 5});
        add_floats("X", "b", {0, 0, 1, 5, 5, 6});
        add_ints("X", "c", {0, 0, 0, 1, 2, 3});
    }
    // The output frame's fields as rows.
    std::vector<floats> columns(const char *frame)
    {
        std::vector<floats> out;
        for (const std::string &m : members_of(frame))
            out.push_back(floats_at((std::string(frame) + "." + m).c_str()));
        return out;
    }
    // Printed lines of the errors, as numbers.
    floats printed_errors()
    {
        floats out;
        for (const std::string &line : printed())
            out.push_back(std::stof(line));
        return out;
    }
};

TEST_F(Sammon, ZeroIterationsWriteTheRandomStart)
{
    random_state = 1234;
    ASSERT_EQ(0, run("sammon -d X -dout S -imax 0 -dim 3"));
    EXPECT_EQ((texts{"0", "1", "2"}), members_of("S"));
    // Drawn record by record, within a record field by field.
    random_state = 1234;
    std::vector<floats> want(3, floats(6));
    for (size_t r = 0; r < 6; r++)
        for (size_t f = 0; f < 3; f++)
            want[f][r] = static_cast<float>(next_random()) / 32768.0f;
    EXPECT_EQ(want, columns("S"));
    EXPECT_EQ(texts{}, printed());
}

TEST_F(Sammon, StartFromDinitKeepsItsFieldCount)
{
    add_floats("Y", "p", {0, 1, 2, 3, 4, 5, 6});  // one more record than X
    add_floats("Y", "q", {1, 0, 1, 0, 1, 0, 1});
    add_ints("Y", "r", {3, 3, 2, 2, 1, 1, 0});
    ASSERT_EQ(0, run("sammon -d X -dout S -dinit Y -dim 2 -imax 0"));
    EXPECT_EQ((texts{"0", "1", "2"}), members_of("S"));
    EXPECT_EQ((std::vector<floats>{floats_at("Y.p"), floats_at("Y.q"), {3, 3, 2, 2, 1, 1, 0}}), columns("S"));

    // Iterated, the extra record stays as copied.
    ASSERT_EQ(0, run("sammon -d X -dout S2 -dinit Y -imax 3"));
    std::vector<floats> s = columns("S2");
    ASSERT_EQ(3u, s.size());
    EXPECT_EQ(6.0f, s[0][6]);
    EXPECT_EQ(1.0f, s[1][6]);
    EXPECT_EQ(0.0f, s[2][6]);
    EXPECT_NE(0.0f, s[0][0] - 0.0f + s[1][0] - 1.0f);  // the others moved
}

TEST_F(Sammon, ErrorFallsAndIsPrintedEachStep)
{
    ASSERT_EQ(0, run("sammon -d X -dout S -imax 20"));
    const floats errors = printed_errors();
    ASSERT_EQ(20u, errors.size());
    EXPECT_LT(errors.back(), errors.front());
    EXPECT_LT(errors.back(), 0.05f);
    for (const std::string &line : printed()) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(' ', line.back()) << line;  // the line feed of "%f\n"
        EXPECT_EQ(6u, line.size() - line.find('.') - 2) << line;
    }
    // The configuration keeps the groups apart: the distance between the
    // groups exceeds every distance within one.
    std::vector<floats> s = columns("S");
    auto dist = [&](size_t i, size_t k) { return hypotf(s[0][i] - s[0][k], s[1][i] - s[1][k]); };
    EXPECT_GT(dist(0, 3), 3 * dist(0, 1));
    EXPECT_GT(dist(2, 5), 3 * dist(4, 5));
}

TEST_F(Sammon, EpsStopsEarly)
{
    ASSERT_EQ(0, run("sammon -d X -dout S -imax 500 -eps 1e-2"));
    const size_t steps = printed().size();
    EXPECT_GT(steps, 1u);
    EXPECT_LT(steps, 500u);
    const floats e = printed_errors();
    EXPECT_LT(fabsf(e[steps - 1] - e[steps - 2]), 1e-2f * e[steps - 1]);
}

TEST_F(Sammon, TraceFileTakesTheLowerCasedName)
{
    ScratchDir dir;
    dir.enter();
    ASSERT_EQ(0, run("SAMMON -D X -DOUT S -IMAX 5 -EF TRACE.TXT"));
    std::ifstream in(dir.file("trace.txt"));
    ASSERT_TRUE(in.good());
    // The trace holds each error as the shortest text that reads back as
    // the same float; the console prints it with six decimals.
    std::vector<std::string> traced;
    for (std::string line; std::getline(in, line);) {
        char six[64];
        std::snprintf(six, sizeof six, "%f", static_cast<double>(std::strtof(line.c_str(), nullptr)));
        traced.push_back(six);
    }
    std::vector<std::string> want;
    for (const std::string &line : printed())
        want.push_back(line.substr(0, line.size() - 1));
    EXPECT_EQ(5u, printed().size());
    EXPECT_EQ(want, traced);
    EXPECT_FALSE(std::ifstream(dir.file("TRACE.TXT")).good());

    // A trace that cannot be opened: the mapping goes on without it.
    ASSERT_EQ(0, run("sammon -d X -dout S2 -imax 2 -ef no/such/dir/t.txt"));
    EXPECT_EQ(2u, columns("S2").size());
}

TEST_F(Sammon, DuplicateAndEqualRecords)
{
    // Records 0 and 1 are equal: their pair takes no part; the result is finite.
    add_floats("D", "a", {1, 1, 2, 4});
    add_floats("D", "b", {1, 1, 0, 3});
    ASSERT_EQ(0, run("sammon -d D -dout S -imax 10"));
    for (const floats &col : columns("S"))
        for (float v : col)
            EXPECT_TRUE(std::isfinite(v));
    // All records equal: no step; the start is written.
    add_floats("E", "a", {3, 3, 3});
    random_state = 77;
    clear_printed();
    ASSERT_EQ(0, run("sammon -d E -dout SE -imax 10"));
    EXPECT_EQ(texts{}, printed());
    random_state = 77;
    floats want(3);
    for (float &v : want) {
        v = static_cast<float>(next_random()) / 32768.0f;
        next_random();
    }
    EXPECT_EQ(want, columns("SE")[0]);
    // No records at all: an output of no records.
    add_floats("N", "a", {});
    ASSERT_EQ(0, run("sammon -d N -dout SN"));
    EXPECT_EQ((std::vector<floats>{{}, {}}), columns("SN"));
}

TEST_F(Sammon, RefusalsCreateNothing)
{
    add_floats("", "loose", {1, 2, 3});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("short", "a", {1, 2, 3});
    add_floats("", "two", {1, 2});
    ASSERT_EQ(0, KernelHost::run("plus two two short.b").result);
    add_floats("Y2", "p", {1, 2});  // fewer records than X
    add_floats("Y", "p", {1, 2, 3, 4, 5, 6});
    add_floats("", "taken", {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"sammon", ERR_BAD_PARAMETERS},
        {"sammon -imax 3", ERR_BAD_PARAMETERS},
        {"sammon -d X -dout S -imax -1", ERR_BAD_PARAMETERS},
        {"sammon -d X -dout S -dim 0", ERR_BAD_PARAMETERS},
        {"sammon -d X -dout S -dim -3", ERR_BAD_PARAMETERS},
        {"sammon -d nothing -dout S", ERR_NOT_FOUND},
        {"sammon -d loose -dout S", ERR_TYPE_OR_USAGE},
        {"sammon -d empty -dout S", ERR_NO_FIELDS},
        {"sammon -d short -dout S", ERR_LENGTH_MISMATCH},
        {"sammon -d X -dout S -dinit Y2", ERR_LENGTH_MISMATCH},
        {"sammon -d X -dout S -dinit empty", ERR_NO_FIELDS},
        {"sammon -d X -dout S -dinit nothing", ERR_NOT_FOUND},
        {"sammon -dout S -dinit Y", ERR_NOT_FOUND},  // no -d: its look-up fails
        {"sammon -d nothing -dout taken -dinit Y", ERR_NOT_FOUND},  // -d is looked up first
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("S")) << c.line;
    }
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("sammon -d X -dout taken"));
    EXPECT_NE(0, run("sammon -d X"));  // no -dout: its creation fails
    // With -dinit its field count wins over a -dim of 0.
    EXPECT_EQ(0, run("sammon -d X -dout S -dinit Y -dim 0 -imax 1"));
}

class SammonHost : public FieldHost {
protected:
    SammonHost() : FieldHost(method_commands, 0) {}
};

class SammonInDecimalComma : public DecimalCommaHost<SammonHost> {};

TEST_F(SammonInDecimalComma, TraceAndOptionsKeepThePoint)
{
    ScratchDir dir;
    dir.enter();
    add_floats("X", "a", {0, 1, 0, 5, 6, 5});
    add_floats("X", "b", {0, 0, 1, 5, 5, 6});
    random_state = 1234;
    // -eps 0.9 read with its point stops long before the count; read as 0
    // it would run all 30 steps.
    ASSERT_EQ(0, run("sammon -d X -dout S -eps 0.9 -magic 0.25 -ef t.txt"));
    const std::vector<std::string> lines = printed();
    ASSERT_GE(lines.size(), 1u);
    EXPECT_LT(lines.size(), 30u);
    // The trace holds the shortest text of each error, the console six
    // decimals: both with a point, read and written here in no locale.
    std::ifstream in(dir.file("t.txt"));
    std::string line;
    for (const std::string &shown : lines) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(std::string::npos, line.find(','));
        float error = 0;
        const std::from_chars_result read = std::from_chars(line.data(), line.data() + line.size(), error);
        ASSERT_EQ(read.ec, std::errc()) << line;
        ASSERT_EQ(read.ptr, line.data() + line.size()) << line;
        char six[64];
        const std::to_chars_result written =
            std::to_chars(six, six + sizeof six, static_cast<double>(error), std::chars_format::fixed, 6);
        EXPECT_EQ(shown, std::string(six, written.ptr) + " ");
    }
}

TEST(SammonStep, MatchesTheFormulasPairByPair)
{
    // Three points of the plane; targets from three records of one field.
    float_matrix x = alloc_float_matrix(3, 1);
    x[0][0] = 0;
    x[1][0] = 3;
    x[2][0] = 5;
    sammon_targets t;
    compute_sammon_targets(x, 3, 1, t);
    EXPECT_EQ((floats{3, 5, 2}), t.upper);
    EXPECT_EQ(10.0f, t.c);

    sammon_config y;
    y.n = 3;
    y.p = 2;
    y.values = {0, 1, 3, 0, 0.5f, 2};  // points (0,0), (1,0.5), (3,2)
    const float pts[3][2] = {{0, 0}, {1, 0.5f}, {3, 2}};
    const float target[3][3] = {{0, 3, 5}, {3, 0, 2}, {5, 2, 0}};
    float want[2][3];
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 2; j++) {
            double g = 0, h = 0;
            for (int k = 0; k < 3; k++) {
                if (k == i)
                    continue;
                const double ds = target[i][k];
                const double d = hypot(pts[i][0] - pts[k][0], pts[i][1] - pts[k][1]);
                const double dy = pts[i][j] - pts[k][j];
                g += (ds - d) / (d * ds) * dy;
                h += 1 / (ds * d) * ((ds - d) - ((ds - d) / d + 1) * dy * dy / d);
            }
            g *= -2.0 / 10.0;
            h *= -2.0 / 10.0;
            want[j][i] = static_cast<float>(pts[i][j] - 0.3 * g / fabs(h));
        }
    }
    sammon_config next;
    sammon_work work;
    const float e = sammon_step(t, y, next, 0.3f, work);
    for (int j = 0; j < 2; j++)
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(want[j][i], next.values[static_cast<size_t>(j * 3 + i)], 1e-5) << j << " " << i;
    double err = 0;
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            if (k != i) {
                const double d = hypot(next.values[static_cast<size_t>(i)] - next.values[static_cast<size_t>(k)],
                                       next.values[static_cast<size_t>(3 + i)] - next.values[static_cast<size_t>(3 + k)]);
                err += (target[i][k] - d) * (target[i][k] - d) / 10.0;
            }
    EXPECT_NEAR(err, e, 1e-5);
    EXPECT_EQ(e, sammon_error(t, next, work));
}

// Sammon's stress (each pair's squared difference over d*, over c), in double.
double sammon_stress(const sammon_targets &t, const sammon_config &y)
{
    double sum = 0;
    for (int i = 0; i < y.n; i++)
        for (int k = i + 1; k < y.n; k++) {
            const double ds = t.row(i)[k - i - 1];
            if (ds == 0)
                continue;
            double d2 = 0;
            for (int j = 0; j < y.p; j++) {
                const double dy = static_cast<double>(y.component(j)[i]) - y.component(j)[k];
                d2 += dy * dy;
            }
            sum += (ds - sqrt(d2)) * (ds - sqrt(d2)) / ds;
        }
    return sum / t.c;
}

TEST(SammonStep, StressFallsUnderASmallFactor)
{
    // Each coordinate moves against the stress's gradient scaled by a
    // positive number, so a small enough step lowers the stress from any
    // start; a sign slip in either derivative or a lost absolute value
    // breaks this. Small sets of several shapes and scales, random starts.
    const struct {
        const char *name;
        int n, m;
        float scale;
        int clusters;  // records drawn around this many centres; 0: uniform
    } sets[] = {{"uniform 3-D", 12, 3, 1, 0},   {"two groups", 20, 4, 1, 2}, {"wide scale", 15, 5, 100, 0},
                {"small scale", 15, 2, 0.01f, 0}, {"three groups", 30, 6, 10, 3}, {"a line", 10, 1, 1, 0}};
    uint32_t seed = 12345;
    auto next_unit = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65536.0f;
    };
    for (const auto &set : sets) {
        float_matrix x = alloc_float_matrix(set.n, set.m);
        for (int i = 0; i < set.n; i++)
            for (int f = 0; f < set.m; f++) {
                const float centre = set.clusters ? static_cast<float>(i % set.clusters) * 4.0f : 0.0f;
                x[i][f] = set.scale * (centre + next_unit());
            }
        sammon_targets t;
        compute_sammon_targets(x, set.n, set.m, t);
        free_float_matrix(x);
        sammon_config y;
        y.n = set.n;
        y.p = 2;
        for (int v = 0; v < 2 * set.n; v++)
            y.values.push_back(next_unit());
        const double before = sammon_stress(t, y);
        for (float magic : {0.01f, 0.001f}) {
            sammon_config next;
            sammon_work work;
            sammon_step(t, y, next, magic, work);
            EXPECT_LT(sammon_stress(t, next), before) << set.name << ", factor " << magic;
        }
    }
}

TEST(SammonStep, BothHalvesOfAPairAddInOrder)
{
    // The pair terms each point receives are summed as a loop over all other
    // points in order sums them: the step of a mirrored configuration is
    // the mirror of the step, bit for bit.
    const int n = 40;
    float_matrix x = alloc_float_matrix(n, 2);
    sammon_config y, mirrored;
    y.n = mirrored.n = n;
    y.p = mirrored.p = 2;
    y.values.resize(2 * n);
    mirrored.values.resize(2 * n);
    for (int i = 0; i < n; i++) {
        x[i][0] = static_cast<float>((i * 7919) % 101) / 10.0f;
        x[i][1] = static_cast<float>((i * 104729) % 89) / 10.0f;
        y.values[static_cast<size_t>(i)] = static_cast<float>((i * 31) % 17) / 3.0f;
        y.values[static_cast<size_t>(n + i)] = static_cast<float>((i * 13) % 23) / 5.0f;
        mirrored.values[static_cast<size_t>(i)] = -y.values[static_cast<size_t>(i)];
        mirrored.values[static_cast<size_t>(n + i)] = -y.values[static_cast<size_t>(n + i)];
    }
    sammon_targets t;
    compute_sammon_targets(x, n, 2, t);
    sammon_config a, b;
    sammon_work work;
    const float ea = sammon_step(t, y, a, 0.3f, work);
    const float eb = sammon_step(t, mirrored, b, 0.3f, work);
    EXPECT_EQ(ea, eb);
    for (size_t v = 0; v < a.values.size(); v++)
        EXPECT_EQ(a.values[v], -b.values[v]) << v;
}

}  // namespace
}  // namespace ril
