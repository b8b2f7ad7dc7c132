// viewpd, optacc, best_bin_count, modelcomp and nclosest over a hand-made
// map of three layers (D = 1) with class data from somcl.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/distances/record_distance.h"
#include "kernel/platform/memory_limit.h"
#include "som/map/som_file.h"
#include "som/tests/som_commands_fixture.h"
#include "testing/decimal_comma.h"
#include "testing/scratch_dir.h"
#include "text/code_lengths.h"
#include "text/model_evaluation.h"

namespace ril {
namespace {

// What the process writes on a file descriptor (1 or 2) while it lives.
class descriptor_capture {
public:
    // Flushing first sends text already buffered to the old destination, so it does not leak into
    // the capture. The old descriptor must be duplicated before dup2 replaces it, or there would
    // be nothing to go back to.
    explicit descriptor_capture(int fd) : fd_(fd)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        std::snprintf(path_, sizeof path_, "/tmp/ril_t4_capture_XXXXXX");
        file_ = mkstemp(path_);
        saved_ = dup(fd_);
        dup2(file_, fd_);
    }
    ~descriptor_capture()
    {
        // Puts the descriptor back first, in case text() was not called or an ASSERT left the
        // scope early; then the temporary file can be closed and removed.
        restore();
        close(file_);
        unlink(path_);
    }
    // A copy would hold the same descriptor numbers and close them a second time.
    descriptor_capture(const descriptor_capture &) = delete;
    descriptor_capture &operator=(const descriptor_capture &) = delete;

    std::string text()
    {
        // Ends the capture: restoring flushes what stdio still buffers into the file, and later
        // output goes to the old destination again. The duplicated descriptor shares its offset
        // with file_, which therefore stands at the end and has to be rewound before reading.
        restore();
        std::string out;
        char buffer[4096];
        lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = read(file_, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<size_t>(n));
        return out;
    }

private:
    void restore()
    {
        // Both text() and the destructor come here, so a second call must do nothing; a negative
        // saved_ marks the descriptor as already restored.
        if (saved_ < 0)
            return;
        // These flushes must come before dup2, otherwise buffered output of the command would land
        // in the restored destination.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
    }
    int fd_;
    char path_[64];
    int file_ = -1;
    int saved_ = -1;
};

int occurrences(const std::string &text, const std::string &part)
{
    int n = 0;
    // The search resumes one character after a hit, so overlapping matches would count separately.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

std::string formatted(const char *format, double value)
{
    // Builds expected text with the same kind of format the report uses, so rounding to the
    // printed digits agrees. Results longer than 127 characters are cut.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::vector<char> file_bytes(const std::string &path)
{
    // A file that cannot be opened yields an empty vector, which the size checks in the tests then
    // catch.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fixture with a small map whose results can be worked out on paper. Layers hold 1, 2 and 4
// neurons, both fields share the same weight vector, and the six records lie close to the four
// neurons of the last layer. SetUp also assigns the records to neurons, giving the class data cl
// that most commands here need along with the map and the data.
class MapModels : public SomCommands {
protected:
    // Neuron 0 the root; layer 1: 1 (0, 0), 2 (10, 10); layer 2: 3 (-1, -1),
    // 4 (1, 1) under 1, and 5 (9, 9), 6 (11, 11) under 2.
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base has to be run by hand before
        // its helpers are used.
        SomCommands::SetUp();
        // Indexed by neuron number. Used for both fields, it puts the neurons on the diagonal.
        const floats w = {5, 0, 10, -1, 1, 9, 11};
        hand_made_map("m", 3, 1, "m_W", {w, w});
        map("m")->data_dim = 2;  // a built map has no data fields until trained
        // Each record sits next to one neuron of layer 2: records 0 and 4 by neuron 3, 1 by 4, 2
        // and 5 by 5, and 3 by 6.
        add_field("d", "f0", {-1.2f, 1.1f, 8.8f, 11.3f, -0.9f, 9.2f});
        add_field("d", "f1", {-0.8f, 0.9f, 9.1f, 10.7f, -1.1f, 8.9f});
        ASSERT_EQ(0, code("somcl -s m -d d -cout cl"));
    }

    // Runs a line and keeps what it wrote on stdout.
    int reported(const std::string &line, std::string *out)
    {
        // The capture spans this one line. Its text is fetched before any assertion in the caller,
        // whose failure messages then reach the real stdout.
        descriptor_capture capture(1);
        const int rc = code(line);
        *out = capture.text();
        return rc;
    }
};

TEST_F(MapModels, SomclGivesTheExpectedClasses)
{
    // Lists are indexed by neuron. The root's stays empty, and each later layer divides the same
    // six records anew, so a record appears once per layer.
    const class_lists want = {{}, {0, 1, 4}, {2, 3, 5}, {0, 4}, {1}, {2, 5}, {3}};
    EXPECT_EQ(want, classes("cl"));
}

// ---- viewpd --------------------------------------------------------------------

TEST_F(MapModels, ViewpdReportsEveryPassInOrder)
{
    std::string out;
    ASSERT_EQ(0, reported("viewpd -s m -d d -c cl -dhisto dh -shisto sh -rhisto rh", &out));
    // A line that is absent gives npos, the largest size_t, so the chain of comparisons below
    // fails for it as well as for a wrong order.
    const size_t error = out.find("Mean squared data representation error ");
    const size_t data = out.find("Data:    Min ");
    const size_t weights = out.find("Weights: Average ");
    const size_t layer1 = out.find("Layer 1: Average ");
    const size_t layer2 = out.find("Layer 2: Average ");
    ASSERT_NE(std::string::npos, layer2) << out;
    EXPECT_TRUE(error < data && data < weights && weights < layer1 && layer1 < layer2) << out;
    EXPECT_EQ(5, occurrences(out, "\n"));
    // 12 values: 3 bins of width (11.3 + 1.2) / 2; the minimum drops by half of it.
    const double lo = static_cast<double>(-1.2f);
    // The limits are floats widened to double, because eight printed decimals show the difference:
    // 11.3f prints as 11.30000019. With them the lowered minimum is -1.2 - 3.125, about -4.325.
    const double hi = static_cast<double>(11.3f);
    EXPECT_NE(std::string::npos, out.find("Min " + formatted("%10.8f", lo - (hi - lo) / 4))) << out;
    EXPECT_NE(std::string::npos, out.find("Max " + formatted("%10.8f", hi))) << out;
    EXPECT_EQ(3u, int_values("dh.0").size());
    // Six records times two fields: the sum proves that no value fell outside the bins, the
    // extremes included.
    EXPECT_EQ(12, int_values("dh.0")[0] + int_values("dh.0")[1] + int_values("dh.0")[2]);
    // One field per layer below the root, named by layer number. Each holds 12 residuals, as every
    // record belongs to one neuron in either layer.
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), field_names("rh"));
    for (const char *f : {"rh.1", "rh.2"}) {
        const ints counts = int_values(f);
        ASSERT_EQ(3u, counts.size()) << f;
        EXPECT_EQ(12, counts[0] + counts[1] + counts[2]) << f;
    }
}

TEST_F(MapModels, ViewpdWeightHistogramKeepsTheDataRange)
{
    std::string out;
    // The bins are 6.25 wide with inner edges at 1.925 and 8.175. Weights 0, -1 and 1 fall below,
    // 5 between and 10, 9 and 11 above; counted for two fields that makes 6, 2 and 6.
    ASSERT_EQ(0, reported("viewpd -s m -d d -c cl -shisto sh", &out));
    // Without -dhisto the printed minimum is the true one.
    EXPECT_NE(std::string::npos, out.find("Min " + formatted("%10.8f", static_cast<double>(-1.2f)) + ",")) << out;
    EXPECT_EQ(std::string::npos, out.find("Mean squared"));
    // 14 weights in 3 bins centred on -1.2, 5.05 and 11.3 (the data's range).
    EXPECT_EQ((ints{6, 2, 6}), int_values("sh.0"));
    // The seven weights add up to 35 and both fields hold the same ones, so the average is 5.
    EXPECT_NE(std::string::npos, out.find("Weights: Average " + formatted("%10.8f", 35.0 / 7))) << out;
}

TEST_F(MapModels, ViewpdEqualValuesAndSmallPasses)
{
    add_field("same", "a", {5, 5, 5, 5, 5, 5});
    add_field("same", "b", {5, 5, 5, 5, 5, 5});
    std::string out;
    // With equal values the range is 0 and no bin width can be derived from it; the 12 values must
    // still be counted, in the first bin.
    ASSERT_EQ(0, reported("viewpd -s m -d same -c cl -dhisto dh", &out));
    EXPECT_EQ((ints{12, 0, 0}), int_values("dh.0"));
    EXPECT_NE(std::string::npos, out.find("Data:    Min 5.00000000, Max 5.00000000, Avg 5.00000000, Var 0.00000000"))
        << out;

    // One record: two values, one bin.
    add_field("one", "a", {3});
    add_field("one", "b", {4});
    // The class data cl refers to six records, so the one-record frame needs its own.
    ASSERT_EQ(0, code("somcl -s m -d one -cout cl1"));
    ASSERT_EQ(0, reported("viewpd -s m -d one -c cl1 -dhisto d1 -rhisto r1", &out));
    EXPECT_EQ((ints{2}), int_values("d1.0"));
}

TEST_F(MapModels, ViewpdRefusals)
{
    add_field("d3", "a", {1});
    add_field("d3", "b", {1});
    add_field("d3", "c", {1});
    add_field("s", "a", {1}, false);
    add_strings("s", "b", {"x"}, USAGE_DATA);
    hand_made_map("flat", 1, 1, "flat_W", {{0}, {0}});
    // Gives the one-layer map the right number of fields, so that the missing second layer is what
    // differs from m.
    map("flat")->data_dim = 2;
    // Index -1 lies just below the valid records 0 to 5; the value 6 set further down lies just
    // above.
    set_class("cl.neuron_3", {0, -1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"viewpd -s m -d d3 -c cl -dhisto h1", ERR_LENGTH_MISMATCH},
        {"viewpd -s m -d s -c cl -dhisto h2", ERR_DATA_TYPES},
        {"viewpd -s flat -d d -c cl -dhisto h3", ERR_LENGTH_MISMATCH},
        {"viewpd -s m -d d -c cl -dhisto h4", ERR_CLASS_INDEX},
        // The histogram frames are made before anything is checked.
        {"viewpd -s m -d d -c cl -dhisto h4", ERR_ENTRY_EXISTS},
    };
    // The order of the rows matters: the first h4 line fails on the class index but leaves its
    // frame behind, and that is why its repetition reports an existing entry.
    for (const auto &c : cases) {
        std::string out;
        EXPECT_EQ(c.code, reported(c.line, &out)) << c.line;
    }
    set_class("cl.neuron_3", {0, 6});
    std::string out;
    EXPECT_EQ(ERR_CLASS_INDEX, reported("viewpd -s m -d d -c cl -rhisto h5", &out));
}

// ---- best_bin_count ---------------------------------------------------------------

// best_bin_count as the definitions read: one pass per level over the
// values, every length from the primitives.
bin_choice reference_best(const std::vector<float> &v, double lo, double hi, int levels, bool cbook)
{
    bin_choice best;
    const int64_t n = static_cast<int64_t>(v.size());
    // The finest grid has 2^levels bins. Each tried grid is coarser by a power of two, so its bins
    // split into whole groups of fine ones.
    const int64_t fine_count = int64_t(1) << levels;
    std::vector<int32_t> fine(static_cast<size_t>(fine_count), 0);
    for (float x : v)
        fine[static_cast<size_t>(bin_index(x, lo, (hi - lo) / static_cast<double>(fine_count), fine_count))]++;
    // Tries 2, 4, ... up to 2^(levels - 1) bins; with fewer than two levels nothing is tried and
    // the initial choice is returned.
    for (int level = 1; level < levels; level++) {
        const int64_t m = int64_t(1) << level;
        // The number of fine bins per coarse bin: with 10 levels, level 3 has m = 8 and f = 128,
        // so coarse bin j owns fine bins j * 128 to j * 128 + 127.
        const int64_t f = fine_count / m;
        std::vector<int32_t> coarse(static_cast<size_t>(m), 0);
        for (float x : v)
            coarse[static_cast<size_t>(bin_index(x, lo, (hi - lo) / static_cast<double>(m), m))]++;
        double cq = 0.0;
        double crq = 0.0;
        for (int64_t j = 0; j < m; j++) {
            const int32_t c = coarse[static_cast<size_t>(j)];
            // An empty coarse bin adds nothing to either sum, as it holds no values whose fine
            // bins need describing.
            if (c <= 0)
                continue;
            const int32_t *group = &fine[static_cast<size_t>(j * f)];
            cq += histogram_code_length(c, group, f, true, true);
            crq += log2_multinomial(c, group, f) + log2_binomial(f + c - 1, c);
        }
        // Either total has two parts: the values' coarse bins, then their fine bins within each
        // coarse one. cq and cm use histogram_code_length, while crq and crm use the multinomial
        // and binomial terms; cbook selects the pair.
        const double cm = histogram_code_length(n, coarse.data(), m, true, true);
        const double crm = log2_multinomial(n, coarse.data(), m) + log2_binomial(n + m - 1, n);
        const double len = cbook ? cm + cq : crm + crq;
        // The strict comparison keeps the smaller bin count when two levels are equally long.
        if (len < best.length) {
            best.length = len;
            best.bins = m;
            best.label = cbook ? "sep" : "Riss";
        }
    }
    return best;
}

TEST(BestBinCount, AgreesWithTheDefinitions)
{
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(11);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<float> spread(3000);
    for (float &x : spread)
        x = normal(random);
    // Values on bin edges of every level, where fine and coarse bins may
    // disagree, and heavy ties.
    std::vector<float> edges;
    // Sixty-four distinct multiples of 0.1f, each 32 times over.
    for (int k = 0; k < 2048; k++)
        edges.push_back(static_cast<float>(k % 64) * 0.1f);
    for (const std::vector<float> *values : {&spread, &edges})
        for (bool cbook : {false, true}) {
            double lo = 1e30;
            double hi = -1e30;
            for (float x : *values) {
                lo = std::min(lo, static_cast<double>(x));
                hi = std::max(hi, static_cast<double>(x));
            }
            bin_choice got;
            ASSERT_EQ(0, best_bin_count(values->data(), static_cast<int64_t>(values->size()), lo, hi, -1, cbook,
                                        false, &got));
            // The level count that -1 stands for: 3000 values give floor(11.55) + 1 = 12, and 2048
            // values also give 12.
            const int levels = static_cast<int>(std::floor(std::log2(static_cast<double>(values->size())))) + 1;
            const bin_choice want = reference_best(*values, lo, hi, levels, cbook);
            EXPECT_EQ(want.bins, got.bins);
            EXPECT_STREQ(want.label, got.label);
            // The tolerance is relative, since sums of many logarithms may differ in their last
            // digits when added in another way. Bin count and label must agree exactly.
            EXPECT_NEAR(want.length, got.length, 1e-7 * want.length);
        }
}

// A value's bin on a grid 2^k times finer lies inside its bin on the coarse
// grid, ends clamped alike, whenever the fine width is a normal number: the
// ground on which coarse counts may be summed from fine ones.
TEST(BestBinCount, FineBinsLieInsideTheirCoarseBins)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 200; trial++) {
        const double lo = (unit(random) - 0.5) * std::pow(10.0, static_cast<int>(random() % 12) - 6);
        const double hi = lo + unit(random) * std::pow(10.0, static_cast<int>(random() % 12) - 6);
        const int fine_level = 1 + static_cast<int>(random() % 29);
        const int64_t fine_count = int64_t(1) << fine_level;
        const double fine_width = (hi - lo) / static_cast<double>(fine_count);
        // Leaves out ranges of width 0 and those so narrow that the fine width is subnormal, where
        // the property is not claimed.
        if (!std::isnormal(fine_width))
            continue;
        for (int k = 0; k < 50; k++) {
            // On an edge of some level, just beside one, or anywhere (outside too).
            const int64_t edge = static_cast<int64_t>(random() % static_cast<uint64_t>(fine_count + 1));
            double v = lo + static_cast<double>(edge) * fine_width;
            if (k % 3 == 1)
                v = std::nextafter(static_cast<float>(v), k % 2 ? 1e30f : -1e30f);
            // Spreads values from a tenth of the range below lo to a tenth above hi, which brings
            // in the clamping at both ends.
            if (k % 3 == 2)
                v = lo + (unit(random) * 1.2 - 0.1) * (hi - lo);
            const float value = static_cast<float>(v);
            const int64_t fine = bin_index(value, lo, fine_width, fine_count);
            for (int level = 1; level < fine_level; level++) {
                const int64_t m = int64_t(1) << level;
                // A coarse bin holds 2^(fine_level - level) fine ones, so the shift is a division
                // by that number. With fine level 5 and level 2, fine bin 13 belongs to coarse bin
                // 13 >> 3 = 1, which spans 8 to 15.
                ASSERT_EQ(bin_index(value, lo, (hi - lo) / static_cast<double>(m), m), fine >> (fine_level - level))
                    << "lo " << lo << ", hi " << hi << ", value " << value << ", level " << level;
            }
        }
    }
}

// Every level's counts, seen through its printed data length, on value sets
// that sit on the edges of the bins, ranges wider than the data, and a
// range so narrow that the finest width is no normal number.
TEST(BestBinCount, EveryLevelCountsAsOnePassOverTheValues)
{
    // acc is one more than the number of levels tried. In the last case the range 2e-307 over 2^8
    // bins gives a width near 7.8e-310, below the smallest normal double, and the values 1 and -1
    // lie far outside it.
    const struct {
        std::vector<float> values;
        double lo, hi;
        int acc;
    } cases[] = {
        {{0, 0.25f, 0.5f, 0.75f, 1, 0.125f, 0.375f, 0.0625f, 1, 1, 0.5f, 0.3f, 0.7f}, 0, 1, 9},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -4, 30}, -3, 17, 10},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f}, 0.1f, 0.9f, 12},
        {{0, 0, -0.0f, 1e-45f, -1e-45f, 1, -1}, -1e-307, 1e-307, 8},
    };
    for (const auto &c : cases) {
        const int64_t n = static_cast<int64_t>(c.values.size());
        std::string out;
        bin_choice got;
        {
            descriptor_capture capture(1);
            ASSERT_EQ(0, best_bin_count(c.values.data(), n, c.lo, c.hi, c.acc, false, true, &got));
            out = capture.text();
        }
        std::istringstream lines(out);
        std::string line;
        int level = 1;
        while (std::getline(lines, line)) {
            long long pins = 0;
            char cm[64] = "";
            // Report lines of another form are skipped without advancing the level. The field
            // width 63 leaves room for the terminator in cm.
            if (std::sscanf(line.c_str(), "Pins %lld, Cm %63[^,]", &pins, cm) != 2)
                continue;
            const int64_t m = int64_t(1) << level++;
            ASSERT_EQ(m, pins);
            std::vector<int32_t> counts(static_cast<size_t>(m), 0);
            for (float v : c.values)
                counts[static_cast<size_t>(bin_index(v, c.lo, (c.hi - c.lo) / static_cast<double>(m), m))]++;
            // The counts themselves are not exposed, so the length computed from a fresh pass is
            // compared with the printed one as text, to one decimal.
            EXPECT_EQ(formatted("%.1f", histogram_code_length(n, counts.data(), m, true, true)), cm)
                << "range " << c.lo << " .. " << c.hi << ", " << m << " bins";
        }
        // The level rises once per line matched, from 1, so reaching acc proves that acc - 1
        // levels were printed: 8 of them for acc 9.
        EXPECT_EQ(c.acc, level);
        const bin_choice want = reference_best(c.values, c.lo, c.hi, c.acc, false);
        EXPECT_EQ(want.bins, got.bins);
        EXPECT_NEAR(want.length, got.length, 1e-7 * want.length);
    }
}

TEST(BestBinCount, NothingTriedBelowTwoLevels)
{
    const std::vector<float> v = {1, 2, 3};
    for (int acc : {1, -1}) {
        bin_choice got;
        // One level arises in two ways: given as 1, or derived from a single value, floor(log2(1))
        // + 1 = 1. The choice then keeps its initial contents.
        ASSERT_EQ(0, best_bin_count(v.data(), acc == 1 ? 3 : 1, 1, 3, acc, false, false, &got));
        EXPECT_EQ(-1, got.bins);
        EXPECT_STREQ("none!", got.label);
        EXPECT_EQ(1e30, got.length);
    }
}

// ---- optacc -----------------------------------------------------------------------

class OptimalAccuracy : public MapModels {
protected:
    void SetUp() override
    {
        MapModels::SetUp();
        // The first term runs over 0 to 25 and the second over 0 to 6. As 101 and 7 share no
        // factor, their combinations repeat after 707 items, so among 1000 both extremes occur and
        // the range is 0 to 31.
        floats values(1000);
        for (size_t i = 0; i < values.size(); i++)
            values[i] = static_cast<float>((i * 37) % 101) * 0.25f + static_cast<float>(i % 7);
        add_field("big", "x", values);
        big_ = values;
    }
    floats big_;
};

TEST_F(OptimalAccuracy, DataAloneTriesEveryBinCount)
{
    // -files writes data.vec into the current directory, so the test moves into a scratch one
    // first.
    ScratchDir dir;
    dir.enter();
    std::string out;
    ASSERT_EQ(0, reported("optacc -d big -fout b -files", &out));
    // A = 10: 2, 4, ..., 512 bins.
    EXPECT_EQ(9, occurrences(out, "Pins "));
    for (int m = 2; m <= 512; m *= 2)
        EXPECT_NE(std::string::npos, out.find(formatted("Pins %6.0f,", m))) << m;
    EXPECT_EQ(std::string::npos, out.find("Pins   1024"));
    // Data without a map has one level to choose for, hence a single stored bin count.
    const ints best = int_values("b");
    ASSERT_EQ(1u, best.size());
    const std::string line = "Data: n 1000, Range (0.00-31.00) 31.00, Best [Riss] " + std::to_string(best[0]) + ":";
    EXPECT_NE(std::string::npos, out.find(line)) << out;

    const std::vector<char> bytes = file_bytes(dir.file("data.vec"));
    // The file is the plain float values in record order, four bytes for each of 1000.
    ASSERT_EQ(4000u, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), big_.data(), bytes.size()));

    ASSERT_EQ(0, reported("optacc -d big -fout c -cbook", &out));
    EXPECT_NE(std::string::npos, out.find("Best [sep] ")) << out;
    // The per-level lines come with -files; without it the summary alone is printed.
    EXPECT_EQ(0, occurrences(out, "Pins "));

    // One level tries nothing, so the initial choice shows through: -1 bins and a length of 1e30,
    // whose exact double value is the long number below.
    ASSERT_EQ(0, reported("optacc -d big -fout none -acc 1", &out));
    EXPECT_NE(std::string::npos, out.find("Best [none!] -1:1000000000000000019884624838656.0")) << out;
    EXPECT_EQ((ints{-1}), int_values("none"));
}

TEST_F(OptimalAccuracy, EqualValuesAndFixedLevels)
{
    ScratchDir dir;
    dir.enter();
    add_field("flat", "x", floats(300, 2.5f));
    std::string out;
    ASSERT_EQ(0, reported("optacc -d flat -fout b", &out));
    EXPECT_EQ(1u, int_values("b").size());
    // Four levels mean trying 2, 4 and 8 bins, three lines in all.
    ASSERT_EQ(0, reported("optacc -d big -fout b4 -acc 4 -files", &out));
    EXPECT_EQ(3, occurrences(out, "Pins "));
}

TEST_F(OptimalAccuracy, LayersOfAMap)
{
    ScratchDir dir;
    dir.enter();
    std::string out;
    ASSERT_EQ(0, reported("optacc -s m -c cl -d d -fout b.best -files", &out));
    // Three results: the data and two layers. Layer 1 has 2 neurons times 2 weights plus 12
    // residuals, 16 values; layer 2 has 8 weights plus 12 residuals, 20 values. At four bytes each
    // this gives the 64 and 80 byte files below.
    EXPECT_EQ(3u, int_values("b.best").size());
    EXPECT_NE(std::string::npos, out.find("Data: n 12,")) << out;
    // Per neuron and field: the weight, then the member residuals.
    EXPECT_NE(std::string::npos, out.find(" L 1: n 16,")) << out;
    EXPECT_NE(std::string::npos, out.find(" L 2: n 20,")) << out;
    const std::vector<char> layer1 = file_bytes(dir.file("layer1.vec"));
    ASSERT_EQ(64u, layer1.size());
    float first[4];
    std::memcpy(first, layer1.data(), sizeof first);
    // Neuron 1, field 0: weight 0, then records 0, 1 and 4.
    EXPECT_EQ(0.0f, first[0]);
    EXPECT_EQ(-1.2f, first[1]);
    EXPECT_EQ(1.1f, first[2]);
    EXPECT_EQ(-0.9f, first[3]);
    EXPECT_EQ(80u, file_bytes(dir.file("layer2.vec")).size());
}

TEST_F(OptimalAccuracy, OverlappingClassesDoNotOverflow)
{
    // Class data not made by the map: every layer-2 neuron holds five of
    // the six records.
    for (int n = 3; n <= 6; n++)
        set_class("cl.neuron_" + std::to_string(n), {0, 1, 2, 3, 4});
    std::string out;
    // Four neurons with two fields of one weight and five residuals make 48 values, where a true
    // partition gives 20. Space for a layer has to follow the class sizes, not the record count.
    ASSERT_EQ(0, reported("optacc -s m -c cl -d d -fout b", &out));
    EXPECT_NE(std::string::npos, out.find(" L 2: n 48,")) << out;
}

TEST_F(OptimalAccuracy, Refusals)
{
    hand_made_map("flat", 1, 1, "flat_W", {{0}, {0}});
    map("flat")->data_dim = 2;
    add_strings("s", "a", {"x"}, USAGE_DATA);
    std::string out;
    // Makes the entry that the first refusal below runs into.
    ASSERT_EQ(0, reported("optacc -d d -fout taken", &out));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"optacc -d d -fout taken", ERR_ENTRY_EXISTS},
        {"optacc -d s -fout x", ERR_DATA_TYPES},
        {"optacc -s m -d d -fout x", ERR_BAD_PARAMETERS},
        {"optacc -s flat -c cl -d d -fout x", ERR_LENGTH_MISMATCH},
        {"optacc -s m -c cl -d big -fout x", ERR_LENGTH_MISMATCH},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, reported(c.line, &out)) << c.line;
    set_class("cl.neuron_5", {0, 1, 2, 3, 4, 5});  // R members
    // A class as large as the whole record count is refused here, while five of six records were
    // accepted in the overlap test. The next two settings replace the list to try an index below
    // and one above the range.
    EXPECT_EQ(ERR_CLASS_INDEX, reported("optacc -s m -c cl -d d -fout x", &out));
    set_class("cl.neuron_5", {2, -1});
    EXPECT_EQ(ERR_CLASS_INDEX, reported("optacc -s m -c cl -d d -fout x", &out));
    set_class("cl.neuron_5", {2, 6});
    EXPECT_EQ(ERR_CLASS_INDEX, reported("optacc -s m -c cl -d d -fout x", &out));
    EXPECT_FALSE(exists("x"));
}

TEST_F(OptimalAccuracy, UnwritableFileIsReportedAndTheCommandGoesOn)
{
    ScratchDir dir;
    dir.enter();
    // A directory of that name cannot be opened for writing, which makes the failure certain.
    ASSERT_EQ(0, mkdir("data.vec", 0700));
    // This capture holds stderr while reported() takes stdout, so the two nest without disturbing
    // each other.
    descriptor_capture errors(2);
    std::string out;
    ASSERT_EQ(0, reported("optacc -d big -fout b -files", &out));
    EXPECT_EQ("Opening of data.vec for writing failed", errors.text());
    EXPECT_EQ(1u, int_values("b").size());
}

// ---- modelcomp ----------------------------------------------------------------------

TEST_F(MapModels, ModelcompLevelsAndStoredColumns)
{
    std::string out;
    // -acc 4 fixes 2^4 = 16 bins on all three levels, the data and the two layers.
    ASSERT_EQ(0, reported("modelcomp -s m -d d -c cl -dout mc -acc 4", &out));
    EXPECT_EQ(0u, out.find("             SOM     Data/Res   Indices      Sum     NoBook     NB_Sum\n")) << out;
    EXPECT_EQ(3, occurrences(out, "P    16:")) << out;
    EXPECT_EQ(1, occurrences(out, "L1: Sep:"));
    EXPECT_EQ(1, occurrences(out, "L2: Sep:"));
    EXPECT_EQ((std::vector<std::string>{"som", "res", "ind", "sum"}), field_names("mc"));
    EXPECT_EQ((floats{0, 0, 0}), float_values("mc.som"));
    // Class sizes 3, 3 on layer 1 and 2, 1, 2, 1 on layer 2.
    EXPECT_EQ((floats{0, 12, 18}), float_values("mc.ind"));
    const floats res = float_values("mc.res");
    const floats sum = float_values("mc.sum");
    ASSERT_EQ(3u, res.size());
    // The data level has no indices to pay for, so its sum is the data length; on a layer the
    // index length is added.
    EXPECT_EQ(res[0], sum[0]);
    EXPECT_EQ(res[1] + 12, sum[1]);

    // Level 0 by hand: the values record by record in 16 bins.
    const floats f0 = float_values("d.f0");
    // Rebuilds the histogram over both fields together: one range, from the smallest to the
    // largest value of either field, and one set of counts.
    const floats f1 = float_values("d.f1");
    std::vector<int32_t> hist(16, 0);
    const double lo = -1.2f;
    const double hi = 11.3f;
    for (size_t r = 0; r < f0.size(); r++)
        for (float v : {f0[r], f1[r]})
            hist[static_cast<size_t>(bin_index(v, lo, (hi - lo) / 16, 16))]++;
    EXPECT_FLOAT_EQ(static_cast<float>(histogram_code_length(12, hist.data(), 16, true, true)), res[0]);
}

// Classes whose members are out of record order and shared between the
// neurons of a layer: each layer's stored length against the joint histogram
// of its weights and its residuals taken member by member.
TEST_F(MapModels, ModelcompResidualsOfUnorderedAndSharedClasses)
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> spread(-2.0f, 12.0f);
    floats f0(300), f1(300);
    for (size_t r = 0; r < f0.size(); r++)
        f0[r] = spread(random), f1[r] = spread(random);
    add_field("big", "f0", f0);
    add_field("big", "f1", f1);
    ASSERT_EQ(0, code("somcl -s m -d big -cout cb"));
    const class_lists made = classes("cb");
    // Neuron 3 gets its own records plus the first half of neuron 4's, then a shuffle. Neuron 4
    // keeps its list, so those records are counted in both.
    ints shared = made[3];
    shared.insert(shared.end(), made[4].begin(), made[4].begin() + static_cast<long>(made[4].size() / 2));
    std::shuffle(shared.begin(), shared.end(), random);
    set_class("cb.neuron_3", shared);
    ints reversed = made[1];
    std::reverse(reversed.begin(), reversed.end());
    reversed.push_back(reversed.front());  // one record twice in one class
    set_class("cb.neuron_1", reversed);

    std::string out;
    ASSERT_EQ(0, reported("modelcomp -s m -d big -c cb -dout mc -acc 4", &out));
    const floats res = float_values("mc.res");
    ASSERT_EQ(3u, res.size());
    const floats w = {5, 0, 10, -1, 1, 9, 11};
    // Read back after the edits, so the expected values follow the altered lists and not those
    // somcl made.
    const class_lists lists = classes("cb");
    for (int layer = 1; layer <= 2; layer++) {
        // Layer 1 is neurons 1 and 2, layer 2 is neurons 3 to 6.
        const int first = layer == 1 ? 1 : 3, size = layer == 1 ? 2 : 4;
        std::vector<float> values;
        double lo = 1e30, hi = -1e30;
        // Weights and residuals share one histogram, so both go into the same list and the range
        // is taken over them jointly. Their order does not affect the counts.
        for (int n = first; n < first + size; n++)
            for (int j = 0; j < 2; j++)
                values.push_back(w[static_cast<size_t>(n)]);
        for (int n = first; n < first + size; n++)
            for (int32_t r : lists[static_cast<size_t>(n)])
                for (const floats *f : {&f0, &f1})
                    values.push_back((*f)[static_cast<size_t>(r)] - w[static_cast<size_t>(n)]);
        for (float v : values)
            lo = std::min(lo, static_cast<double>(v)), hi = std::max(hi, static_cast<double>(v));
        std::vector<int32_t> joint(16, 0);
        for (float v : values)
            joint[static_cast<size_t>(bin_index(v, lo, (hi - lo) / 16, 16))]++;
        const double length =
            histogram_code_length(static_cast<int64_t>(values.size()), joint.data(), 16, true, true);
        // Compared exactly after narrowing to float: both sides count into the same bins, and a
        // single misplaced value would show.
        EXPECT_EQ(static_cast<float>(length), res[static_cast<size_t>(layer)]) << "layer " << layer;
    }
}

TEST_F(MapModels, ModelcompBinCounts)
{
    add_field("bins", "p", {8, 32, 16}, true, USAGE_DATA);
    std::string out;
    // The three counts given are 8, 32 and 16, yet the report shows 16 on all three levels.
    ASSERT_EQ(0, reported("modelcomp -s m -d d -c cl -dout a -pinf bins.p", &out));
    EXPECT_EQ(3, occurrences(out, "P    16:")) << out;
    // Without either: the square root of each level's value count (12, 16, 20).
    ASSERT_EQ(0, reported("modelcomp -s m -d d -c cl -dout b", &out));
    // The roots are cut to whole numbers: 3.46 becomes 3, 4 stays, and 4.47 becomes 4, so one
    // level has 3 bins and two have 4.
    EXPECT_EQ(1, occurrences(out, "P     3:")) << out;
    EXPECT_EQ(2, occurrences(out, "P     4:")) << out;
    // Whole bits: the data's length is a whole number.
    ASSERT_EQ(0, reported("modelcomp -s m -d d -c cl -dout c -acc 4 -int -cbook", &out));
    ASSERT_EQ(0, reported("modelcomp -s m -d d -c cl -dout r -acc 4", &out));
    // The same data and bin count with and without whole-bit lengths: the first must have no
    // fraction, the second must have one, and rounding may only make it longer.
    const float whole = float_values("c.res")[0];
    EXPECT_EQ(std::floor(whole), whole);
    EXPECT_NE(std::floor(float_values("r.res")[0]), float_values("r.res")[0]);
    EXPECT_GT(whole, float_values("r.res")[0]);
}

TEST_F(MapModels, ModelcompRefusals)
{
    // A bin-count field needs one positive int for each of the map's three layers. These three
    // break that by length, by value and by type.
    add_field("two", "p", {8, 32}, true);
    add_field("low", "p", {0, 0, 5}, true);
    add_field("fl", "p", {8, 8, 8});
    add_field("d3", "a", {1});
    add_field("d3", "b", {1});
    add_field("d3", "c", {1});
    add_strings("s", "a", {"x"}, USAGE_DATA);
    add_field("taken", "a", {1});
    std::string out;
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"modelcomp -s m -d d -c cl -dout taken", ERR_ENTRY_EXISTS},
        {"modelcomp -s m -d s -c cl -dout x", ERR_DATA_TYPES},
        {"modelcomp -s m -d d3 -c cl -dout x", ERR_LENGTH_MISMATCH},
        {"modelcomp -s m -d d -c cl -dout x -pinf two.p", ERR_LENGTH_MISMATCH},
        {"modelcomp -s m -d d -c cl -dout x -pinf low.p", ERR_BAD_FIELD_VALUE},
        {"modelcomp -s m -d d -c cl -dout x -pinf fl.p", ERR_TYPE_OR_USAGE},
        {"modelcomp -s nothing -d d -c cl -dout x", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, reported(c.line, &out)) << c.line;
    set_class("cl.neuron_4", {-1});
    EXPECT_EQ(ERR_CLASS_INDEX, reported("modelcomp -s m -d d -c cl -dout x", &out));
    EXPECT_FALSE(exists("x"));
}

// ---- nclosest -------------------------------------------------------------------------

TEST_F(MapModels, NclosestOrdersTheLayersNeurons)
{
    // The lists are per record, not per neuron as in somcl's output, and hold neuron numbers of
    // the whole map, so layer 2 starts at 3.
    ASSERT_EQ(0, code("nclosest -s m -d d -cout best -l 2 -nn 1"));
    EXPECT_EQ((class_lists{{3}, {4}, {5}, {6}, {3}, {5}}), classes("best"));
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5"}), class_names("best"));

    ASSERT_EQ(0, code("nclosest -s m -d d -cout all -dout dist -l 2 -nn 4"));
    // Record 0 lies by (-1, -1) and record 3 by (11, 11), the two ends of the diagonal, so their
    // orders are exact opposites.
    EXPECT_EQ((ints{3, 4, 5, 6}), classes("all")[0]);
    EXPECT_EQ((ints{6, 5, 4, 3}), classes("all")[3]);
    const floats d0 = float_values("dist.0");
    ASSERT_EQ(4u, d0.size());
    // Record 0 is (-1.2, -0.8) and its nearest neuron (-1, -1), a difference of 0.2 in both
    // fields.
    EXPECT_FLOAT_EQ(std::sqrt(0.2f * 0.2f + 0.2f * 0.2f), d0[0]);
    EXPECT_TRUE(d0[0] <= d0[1] && d0[1] <= d0[2] && d0[2] <= d0[3]);
}

TEST_F(MapModels, NclosestDistancesAreRecordDistances)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
    floats a(40);
    floats b(40);
    for (size_t i = 0; i < a.size(); i++) {
        a[i] = spread(random);
        // Rounded because field b is added as int; the frame then mixes both types in one
        // distance.
        b[i] = std::round(spread(random));
    }
    add_field("r", "a", a);
    add_field("r", "b", b, true);
    ASSERT_EQ(0, code("nclosest -s m -d r -cout c -dout dd -l 2 -nn 4"));
    data_frame records;
    ASSERT_EQ(0, open_data_frame(sys(), "r", 0, records));
    name_entry *const *data = records.data();
    data_frame weight_frame;
    ASSERT_EQ(0, som_weight_fields(sys(), "m", weight_frame));
    name_entry *const *weights = weight_frame.data();
    const class_lists order = classes("c");
    for (int r = 0; r < 40; r++) {
        const floats got = float_values("dd." + std::to_string(r));
        ASSERT_EQ(4u, got.size());
        for (int p = 0; p < 4; p++) {
            float want = 0.0f;
            const int32_t neuron = order[static_cast<size_t>(r)][static_cast<size_t>(p)];
            ASSERT_EQ(0, record_distance(data, r, weights, neuron, 2, &want));
            // Equality is exact: the stored distances must be those of record_distance itself,
            // taken in the order nclosest chose.
            EXPECT_EQ(want, got[static_cast<size_t>(p)]) << r << " " << p;
        }
    }
}

TEST_F(MapModels, NclosestKeepsNeuronOrderOnTies)
{
    // Record (0, 0) is equally far from neurons 3 and 4, and (5, 5) from neurons 1 and 2; the
    // lower number comes first.
    add_field("mid", "a", {0, 5});
    add_field("mid", "b", {0, 5});
    ASSERT_EQ(0, code("nclosest -s m -d mid -cout two -l 2 -nn 2"));
    EXPECT_EQ((ints{3, 4}), classes("two")[0]);
    ASSERT_EQ(0, code("nclosest -s m -d mid -cout one -l 1 -nn 2"));
    EXPECT_EQ((ints{1, 2}), classes("one")[1]);
    // Other weights through -w.
    const floats w = {0, 0, 0, 0, 0, 0, 7};
    add_field("w", "a", w);
    add_field("w", "b", w);
    // Now neurons 3, 4 and 5 sit at the origin and 6 at (7, 7). Record (0, 0) ties three ways and
    // takes 3; record (5, 5) is nearer to 6, sqrt(8) against sqrt(50).
    ASSERT_EQ(0, code("nclosest -s m -w w -d mid -cout other -l 2 -nn 1"));
    EXPECT_EQ((class_lists{{3}, {6}}), classes("other"));
}

TEST_F(MapModels, NclosestRefusesBeforeMakingAnything)
{
    add_field("d3", "a", {1});
    add_field("d3", "b", {1});
    add_field("d3", "c", {1});
    // Three rows of weights for a map of seven neurons.
    add_field("short", "a", {0, 0, 0});
    add_field("short", "b", {0, 0, 0});
    add_field("empty", "a", {});
    add_field("empty", "b", {});
    add_field("s", "a", {1});
    add_strings("s", "b", {"x"}, USAGE_DATA);
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"nclosest -s m -d d -cout x -dout y -l 3 -nn 1", ERR_INDEX_OVERFLOW},
        {"nclosest -s m -d d -cout x -dout y -l -2 -nn 1", ERR_INDEX_OVERFLOW},
        {"nclosest -s m -d d -cout x -dout y -l 1 -nn 0", ERR_INDEX_OVERFLOW},
        {"nclosest -s m -d d -cout x -dout y -l 1 -nn 3", ERR_INDEX_OVERFLOW},
        {"nclosest -s m -d d3 -cout x -dout y -l 1 -nn 1", ERR_KEY_COUNT},
        {"nclosest -s m -d empty -cout x -dout y -l 1 -nn 1", ERR_LENGTH_MISMATCH},
        {"nclosest -s m -w short -d d -cout x -dout y -l 1 -nn 1", ERR_LENGTH_MISMATCH},
        {"nclosest -s m -d s -cout x -dout y -l 1 -nn 1", ERR_DATA_TYPES},
        {"nclosest -s m -d d -cout x -dout y -l 1", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, code(c.line)) << c.line;
    // Both outputs are looked for, since a frame made before the checks would remain, as viewpd's
    // histograms do.
    EXPECT_FALSE(exists("x"));
    EXPECT_FALSE(exists("y"));
}

TEST_F(MapModels, HugeHistogramsAreCheckedAllocations)
{
    // With 2^29 bins even one byte per bin is 512 times this limit of 2^20 bytes, so the
    // allocation is refused and must surface as an error code.
    set_request_limit(1 << 20);
    std::string out;
    EXPECT_EQ(ERR_NO_MEMORY, reported("optacc -d d -fout b -acc 29", &out));
    EXPECT_EQ(ERR_NO_MEMORY, reported("modelcomp -s m -d d -c cl -dout mc -acc 29", &out));
    EXPECT_FALSE(exists("b"));
    EXPECT_FALSE(exists("mc"));
    // Reset before the last run, which shows that the command works again after a refused
    // allocation.
    set_request_limit(0);
    EXPECT_EQ(0, reported("optacc -d d -fout b -acc 12", &out));
}

// ---- Reports in a decimal-comma process ---------------------------------------------------

class MapModelsUnderCommaLocale : public DecimalCommaHost<MapModels> {};

TEST_F(MapModelsUnderCommaLocale, ReportsKeepTheDecimalPoint)
{
    std::string out;
    ASSERT_EQ(0, reported("optacc -d d -fout b", &out));
    // A comma from the process locale would turn these numbers into -1,20 and the like, and the
    // search would fail.
    EXPECT_NE(std::string::npos, out.find("Range (-1.20-11.30) 12.50")) << out;
    ASSERT_EQ(0, reported("viewpd -s m -d d -c cl -dhisto h", &out));
    EXPECT_NE(std::string::npos, out.find("Max 11.30000019")) << out;
}

// ---- A map read from a file (no training state) ------------------------------------------

TEST_F(MapModels, MapReadFromAFile)
{
    ScratchDir dir;
    dir.enter();
    // The map goes out as m and comes back as f, so both exist side by side. The class data cl,
    // made with m, fits f because neuron numbers and layers are the same.
    ASSERT_EQ(0, write_som_file(sys(), dir.file("m.som").c_str(), "m"));
    ASSERT_EQ(0, read_som_file(sys(), dir.file("m.som").c_str(), "f"));
    ASSERT_NE(nullptr, map("f"));
    EXPECT_EQ(nullptr, map("f")->training.get());
    std::string out;
    ASSERT_EQ(0, reported("modelcomp -s f -d d -c cl -dout mc -acc 4", &out));
    // The same index lengths as for the hand-made map, so modelcomp must work from the weights and
    // layers without any training state.
    EXPECT_EQ((floats{0, 12, 18}), float_values("mc.ind"));
    ASSERT_EQ(0, reported("viewpd -s f -d d -c cl -rhisto rh", &out));
    ASSERT_EQ(0, reported("optacc -s f -c cl -d d -fout b", &out));
    ASSERT_EQ(0, code("nclosest -s f -d d -cout nc -l 2 -nn 1"));
    EXPECT_EQ((class_lists{{3}, {4}, {5}, {6}, {3}, {5}}), classes("nc"));
}

}  // namespace
}  // namespace ril
