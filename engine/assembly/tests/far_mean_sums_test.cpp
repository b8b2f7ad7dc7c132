// Words that reduce over records or fit a model, run as a user runs them on
// float data at the scales users have: near zero, at means far from zero
// (1e4, 1e6: incomes, years, sensor readings), scaled by 1e-6 (shares,
// concentrations) and by 1e6, as millisecond timestamps, and with every
// record twice. Each output is compared with a double-precision reference
// computed here from the same float values (numpy's float64 answer), or,
// where the test cannot compute it simply, what scipy gives for the same
// values (the t quantile of the bands, the top split of the merging
// rules). One table of rows, each row run at each scale it names.
//
// A row names its command lines (the data frame is "X", fields "a" and
// "b"), its data set (kind and number of records), the scales it runs at,
// what is compared and the tolerance, whose unit the comparison states:
// mostly the data's unit (the deviation of the values before any offset),
// and for values that lie where the data lie (means, centres, fitted
// values) one float step of the data's largest magnitude on top, since an
// output kept as a float near 1e6 is itself kept to 0.03. A float sum of
// 10^4 values near 1e4 grows to 1e8, where one rounding is 8, and near 1e6
// to 1e10: far beyond those tolerances, which is what the rows catch.
// A start bound of 1e12 in a minimum, or an absolute constant where the
// data's scale should decide, shows at the timestamps and the scaled data.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/seeded_draws.h"

namespace ril {
namespace {

// ---- Data sets ---------------------------------------------------------------

enum class data_kind {
    normal_pair,  // a and b: independent, unit deviation
    two_groups,   // a and b: records alternate between a group at the mean and one 20 above it, unit deviation
    close_groups, // the same, the second group 6 above the first
    three_groups, // a and b: of every 10 records 5 around (0, 0), 3 around (7, 0), 2 around (3.5, 9), unit deviation
};

struct data_spec {
    data_kind kind;
    int records;
};

// Where the values lie: offset + unit * (the kind's values), each record
// twice with `twice`.
struct data_scale {
    const char *name;
    double offset;
    double unit;
    bool twice;
};

const data_scale scales[] = {
    {"at_0", 0, 1, false},
    {"at_1e4", 1e4, 1, false},
    {"at_1e6", 1e6, 1, false},
    {"times_1e_6", 0, 1e-6, false},
    {"times_1e6", 0, 1e6, false},
    // Milliseconds since 1970, late 2023, spread over weeks.
    {"timestamps", 1.7e12, 1e9, false},
    {"twice", 1e4, 1, true},
};

// The scales a row runs at, one bit per entry of scales in its order
// (times_1e_6 is 8 and times_1e6 16; no row names them alone).
using scale_set = unsigned;
constexpr scale_set at_0 = 1, at_1e4 = 2, at_1e6 = 4, timestamps = 32, twice = 64;
constexpr scale_set every_scale = 127;
// Data that must stay positive (logarithms of the values).
constexpr scale_set positive_scales = at_1e4 | at_1e6 | timestamps | twice;
// Unit data moved, never scaled: pixel positions, fixed kernel widths.
constexpr scale_set moved_scales = at_0 | at_1e4 | at_1e6 | twice;

// The values as the engine holds them: float, record after record.
struct data_set {
    int records = 0;
    int fields = 2;
    data_scale scale{};
    double grain = 0;           // one float step at the largest magnitude of the values
    std::vector<float> values;  // records x fields
    double at(int r, int f) const { return values[static_cast<size_t>(r) * fields + f]; }
    double unit() const { return scale.unit; }
};

// The group of the k-th drawn record of three_groups, and the groups' centres.
int group_of_three(int k)
{
    const int m = k % 10;
    return m < 5 ? 0 : m < 8 ? 1 : 2;
}
const double three_centres[3][2] = {{0, 0}, {7, 0}, {3.5, 9}};

// Where the k-th drawn record's field f lies before its draw.
double centre_of(data_kind kind, int k, int f)
{
    if (kind == data_kind::two_groups)
        return 20.0 * (k % 2);
    if (kind == data_kind::close_groups)
        return 6.0 * (k % 2);
    if (kind == data_kind::three_groups)
        return three_centres[group_of_three(k)][f];
    return 0;
}

// The kind's values at the scale: with `twice` each drawn record is
// followed by a copy of itself.
data_set make_data(const data_spec &spec, const data_scale &scale)
{
    data_set d;
    d.records = spec.records;
    d.scale = scale;
    d.values.resize(static_cast<size_t>(d.records) * d.fields);
    seeded_draws draw(20240917);
    float largest = 0;
    for (int r = 0; r < d.records; r++) {
        float *record = &d.values[static_cast<size_t>(r) * d.fields];
        if (scale.twice && r % 2 == 1) {
            std::copy(record - d.fields, record, record);
            continue;
        }
        const int k = scale.twice ? r / 2 : r;
        for (int f = 0; f < d.fields; f++) {
            record[f] = static_cast<float>(scale.offset + scale.unit * (centre_of(spec.kind, k, f) + draw.normal()));
            largest = std::max(largest, std::fabs(record[f]));
        }
    }
    d.grain = std::nextafter(largest, INFINITY) - largest;
    return d;
}

// The same float values moved back by the offset: exact where the offset
// and the values share one binade (every moved scale of the table).
data_set at_offset_zero(const data_set &d)
{
    data_set z = d;
    z.scale.offset = 0;
    for (float &v : z.values)
        v = static_cast<float>(static_cast<double>(v) - d.scale.offset);
    return z;
}

// A tolerance in the data's unit for values that lie where the data lie.
double at_data(const data_set &d, double tolerance)
{
    return tolerance * d.unit() + d.grain;
}

// ---- Double references -----------------------------------------------------------

std::vector<double> means_of(const data_set &d)
{
    std::vector<double> m(static_cast<size_t>(d.fields), 0.0);
    for (int r = 0; r < d.records; r++)
        for (int f = 0; f < d.fields; f++)
            m[static_cast<size_t>(f)] += d.at(r, f);
    for (double &v : m)
        v /= d.records;
    return m;
}

// Covariance (divisor records - 1), two passes, row-major fields x fields.
std::vector<double> covariance_of(const data_set &d)
{
    const std::vector<double> m = means_of(d);
    const size_t n = static_cast<size_t>(d.fields);
    std::vector<double> c(n * n, 0.0);
    for (int r = 0; r < d.records; r++)
        for (size_t j = 0; j < n; j++)
            for (size_t k = 0; k < n; k++)
                c[j * n + k] += (d.at(r, static_cast<int>(j)) - m[j]) * (d.at(r, static_cast<int>(k)) - m[k]);
    for (double &v : c)
        v /= d.records - 1;
    return c;
}

// The eigenvalues of a symmetric 2 x 2 matrix, largest first.
std::vector<double> eigenvalues_2x2(const std::vector<double> &c)
{
    const double half_trace = (c[0] + c[3]) / 2, det = c[0] * c[3] - c[1] * c[2];
    const double root = std::sqrt(std::max(0.0, half_trace * half_trace - det));
    return {half_trace + root, half_trace - root};
}

// ---- The fixture -----------------------------------------------------------------

struct sums_row;

class FarMeanSums : public KernelHost, public ::testing::WithParamInterface<std::tuple<const sums_row *, int>> {
public:
    // The data as frame "X" (fields "a", "b") of a fresh name space.
    void put_data(const data_set &d)
    {
        ASSERT_EQ(0, create_data_frame(host(), "X"));
        for (int f = 0; f < d.fields; f++) {
            std::vector<float> column(static_cast<size_t>(d.records));
            for (int r = 0; r < d.records; r++)
                column[static_cast<size_t>(r)] = static_cast<float>(d.at(r, f));
            ASSERT_EQ(0, put_float_field(host(), f == 0 ? "X.a" : "X.b", column));
        }
    }
    void run_all(const std::vector<std::string> &lines)
    {
        for (const std::string &line : lines) {
            const line_run r = run(line, 0);
            ASSERT_EQ(0, r.result) << line << "\n" << printed_text();
        }
    }
    // An int or float vector's values (a field, a class) as doubles.
    std::vector<double> field(const std::string &path)
    {
        int type = 0, usage = 0, count = 0;
        void *data = nullptr;
        EXPECT_EQ(0, get_entry_data(host(), path.c_str(), &type, &usage, &count, &data)) << path;
        std::vector<double> out;
        for (int i = 0; i < count; i++) {
            if (type == TYPE_FLOAT)
                out.push_back(static_cast<const float *>(data)[i]);
            else if (type == TYPE_INT)
                out.push_back(static_cast<const int32_t *>(data)[i]);
        }
        return out;
    }
    // A new name space, as the test began.
    void restart()
    {
        KernelHost::TearDown();
        KernelHost::SetUp();
    }
};

// What a row compares: reads the outputs of its lines, computes the
// reference from the data and checks them within the row's tolerance.
using check_fn = void (*)(FarMeanSums &t, const sums_row &row, const data_set &d);

struct sums_row {
    const char *name;
    std::vector<std::string> lines;
    data_spec data;
    check_fn check;
    double tolerance;
    scale_set scales = every_scale;
};

// ---- What the rows compare -------------------------------------------------------

// Frame C: field j holds row j of the covariance. Tolerance: of the two
// fields' deviations multiplied.
void covariance_frame(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> ref = covariance_of(d);
    const std::vector<double> a = t.field("C.a"), b = t.field("C.b");
    ASSERT_EQ(2u, a.size());
    ASSERT_EQ(2u, b.size());
    const double got[4] = {a[0], a[1], b[0], b[1]};
    for (int j = 0; j < 2; j++)
        for (int k = 0; k < 2; k++)
            EXPECT_NEAR(ref[j * 2 + k], got[j * 2 + k], row.tolerance * std::sqrt(ref[j * 3] * ref[k * 3]))
                << "covariance " << j << "," << k;
}

// Eigenvalues of the covariance in the given field, largest first.
// Tolerance: of the largest eigenvalue.
void eigenvalues_in(FarMeanSums &t, const sums_row &row, const data_set &d, const char *path)
{
    const std::vector<double> ref = eigenvalues_2x2(covariance_of(d));
    std::vector<double> got = t.field(path);
    ASSERT_GE(got.size(), 2u);
    got.resize(2);
    std::sort(got.rbegin(), got.rend());
    for (size_t i = 0; i < 2; i++)
        EXPECT_NEAR(ref[i], got[i], row.tolerance * ref[0]) << "eigenvalue " << i;
}
void eigens_of_pca(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    eigenvalues_in(t, row, d, "P.eigens");
}
void eigens_of_principal(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    eigenvalues_in(t, row, d, "E.value");
}
void eigens_of_classical(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    eigenvalues_in(t, row, d, "AX.eigens");
}

// Frame W of whitened fields "0", "1": means 0, covariance the identity.
// Tolerance: absolute (the outputs have unit deviation).
void white_frame(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    data_set w;
    w.records = d.records;
    w.values.resize(d.values.size());
    const std::vector<double> w0 = t.field("W.0"), w1 = t.field("W.1");
    ASSERT_EQ(static_cast<size_t>(d.records), w0.size());
    ASSERT_EQ(static_cast<size_t>(d.records), w1.size());
    for (int r = 0; r < d.records; r++) {
        w.values[2 * static_cast<size_t>(r)] = static_cast<float>(w0[static_cast<size_t>(r)]);
        w.values[2 * static_cast<size_t>(r) + 1] = static_cast<float>(w1[static_cast<size_t>(r)]);
    }
    const std::vector<double> m = means_of(w), c = covariance_of(w);
    for (int f = 0; f < 2; f++)
        EXPECT_NEAR(0.0, m[static_cast<size_t>(f)], row.tolerance) << "mean of field " << f;
    for (int j = 0; j < 2; j++)
        for (int k = 0; k < 2; k++)
            EXPECT_NEAR(j == k ? 1.0 : 0.0, c[static_cast<size_t>(j) * 2 + k], row.tolerance)
                << "covariance " << j << "," << k;
}

// Centres given as fields of one value per centre; each record's weight
// for each centre comes from the centres themselves.
struct centres {
    std::vector<double> a, b;
    size_t count() const { return a.size(); }
    double squared_distance(const data_set &d, int r, size_t g) const
    {
        const double da = d.at(r, 0) - a[g], db = d.at(r, 1) - b[g];
        return da * da + db * db;
    }
};

// The weighted means, in double, of the records under weights(r, g), set
// against the centres, within the tolerance given.
template <class Weights>
void centres_are_their_means(const centres &c, const data_set &d, double tolerance, Weights weights)
{
    const size_t k = c.count();
    ASSERT_EQ(k, c.b.size());
    ASSERT_GT(k, 0u);
    std::vector<double> sa(k, 0.0), sb(k, 0.0), total(k, 0.0), w(k);
    for (int r = 0; r < d.records; r++) {
        weights(r, w);
        for (size_t g = 0; g < k; g++) {
            sa[g] += w[g] * d.at(r, 0);
            sb[g] += w[g] * d.at(r, 1);
            total[g] += w[g];
        }
    }
    for (size_t g = 0; g < k; g++) {
        ASSERT_GT(total[g], 0) << "centre " << g;
        EXPECT_NEAR(sa[g] / total[g], c.a[g], tolerance) << "centre " << g << " field a";
        EXPECT_NEAR(sb[g] / total[g], c.b[g], tolerance) << "centre " << g << " field b";
    }
}

// The k-means centres in frame C (fields 0, 1; one record per centre) are
// the means of the records nearest to them: the fixed point the passes
// stop at.
void kmeans_centres(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const centres c{t.field("C.0"), t.field("C.1")};
    centres_are_their_means(c, d, at_data(d, row.tolerance), [&](int r, std::vector<double> &w) {
        size_t best = 0;
        for (size_t g = 1; g < c.count(); g++)
            if (c.squared_distance(d, r, g) < c.squared_distance(d, r, best))
                best = g;
        for (size_t g = 0; g < c.count(); g++)
            w[g] = g == best ? 1.0 : 0.0;
    });
}

// The fuzzy c-means centres (fuzzifier 2) in frame C (fields W_a, W_b) are
// the means weighted by the squared memberships that they give: the fixed
// point of a converged run. Both centres on the grand mean are such a point
// too, so the two must lie apart, as the groups do (6 units).
void fcm_centres(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const centres c{t.field("C.W_a"), t.field("C.W_b")};
    ASSERT_EQ(2u, c.count());
    ASSERT_EQ(2u, c.b.size());
    EXPECT_GT(std::hypot(c.a[0] - c.a[1], c.b[0] - c.b[1]), 6 * d.unit()) << "the centres collapsed";
    centres_are_their_means(c, d, at_data(d, row.tolerance), [&](int r, std::vector<double> &w) {
        // A record on a centre (at 1e6 a float step is 0.06) is wholly its.
        double total = 0;
        for (size_t g = 0; g < c.count(); g++) {
            const double squared = c.squared_distance(d, r, g);
            w[g] = squared > 0 ? 1.0 / squared : INFINITY;
            total += w[g];
        }
        for (double &v : w)
            v = std::isinf(total) ? (std::isinf(v) ? 1.0 : 0.0) : (v / total) * (v / total);
    });
}

// hclust's frame D holds each numbered node's centroid (W_a, W_b), class
// data K the node's records (neuron_0, ...): every centroid is the mean of
// its records. With every record twice, a record and its copy share every
// node: equal records end in one leaf.
void node_centroids(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> wa = t.field("D.W_a"), wb = t.field("D.W_b");
    ASSERT_EQ(wa.size(), wb.size());
    ASSERT_GT(wa.size(), 0u);
    for (size_t node = 0; node < wa.size(); node++) {
        const std::vector<double> members = t.field("K.neuron_" + std::to_string(node));
        ASSERT_FALSE(members.empty()) << "node " << node;
        if (d.scale.twice) {
            std::vector<double> copies;
            for (double r : members)
                copies.push_back(static_cast<double>(static_cast<int>(r) ^ 1));
            std::sort(copies.begin(), copies.end());
            std::vector<double> sorted = members;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, copies) << "node " << node << " parts a record from its copy";
        }
        double sa = 0, sb = 0;
        for (double r : members) {
            sa += d.at(static_cast<int>(r), 0);
            sb += d.at(static_cast<int>(r), 1);
        }
        const double n = static_cast<double>(members.size());
        EXPECT_NEAR(sa / n, wa[node], at_data(d, row.tolerance)) << "node " << node << " field a";
        EXPECT_NEAR(sb / n, wb[node], at_data(d, row.tolerance)) << "node " << node << " field b";
    }
}

// S[0] is the sum of field a. Tolerance: of the sum's size.
void field_sum(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    double sum = 0;
    for (int r = 0; r < d.records; r++)
        sum += d.at(r, 0);
    const std::vector<double> got = t.field("S");
    ASSERT_EQ(1u, got.size());
    EXPECT_NEAR(sum, got[0], row.tolerance * std::fabs(sum));
}

// scipy.stats.t.ppf(0.975, 9998): the quantile of the 95 % bands of the
// conf_bands row, whose 10^4 records leave 9998 degrees of freedom.
constexpr int bands_records = 10000;
constexpr double bands_t_quantile = 1.9602012873568364;

// conf_bands of b on a (frame XA), at X's own records: frame R's fitted
// values and band edges set against the least squares line in double and
// scipy's t quantile, B's slope against its own. Tolerance: of b's
// deviation, at the data.
void regression_bands(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    ASSERT_EQ(bands_records, d.records);
    const std::vector<double> quantile = {bands_t_quantile};
    const std::vector<double> m = means_of(d), c = covariance_of(d);
    const double slope = c[1] / c[0], sd_b = std::sqrt(c[3]);
    double sse = 0;
    for (int r = 0; r < d.records; r++) {
        const double e = d.at(r, 1) - (m[1] + slope * (d.at(r, 0) - m[0]));
        sse += e * e;
    }
    const double s2 = sse / (d.records - 2), saa = c[0] * (d.records - 1);
    const double tolerance = row.tolerance * sd_b + d.grain;
    const std::vector<double> coefficients = t.field("B");
    ASSERT_EQ(2u, coefficients.size());
    EXPECT_NEAR(slope, coefficients[1], row.tolerance * sd_b / std::sqrt(c[0])) << "slope";
    const char *names[5] = {"R.regression", "R.low_conf", "R.up_conf", "R.low_pred", "R.up_pred"};
    std::vector<double> bands[5];
    for (int k = 0; k < 5; k++) {
        bands[k] = t.field(names[k]);
        ASSERT_EQ(static_cast<size_t>(d.records), bands[k].size()) << names[k];
    }
    int wrong = 0;
    for (int r = 0; r < d.records && wrong < 5; r++) {
        const double x = d.at(r, 0) - m[0], h = 1.0 / d.records + x * x / saa;
        const double fit = m[1] + slope * x;
        const double conf = quantile[0] * std::sqrt(s2 * h), pred = quantile[0] * std::sqrt(s2 * (h + 1));
        const double ref[5] = {fit, fit - conf, fit + conf, fit - pred, fit + pred};
        for (int k = 0; k < 5; k++) {
            EXPECT_NEAR(ref[k], bands[k][static_cast<size_t>(r)], tolerance) << names[k] << " at record " << r;
            wrong += std::fabs(ref[k] - bands[k][static_cast<size_t>(r)]) > tolerance;
        }
    }
}

// linreg -operand 1 with the coefficients 0.5 and 2: Y = 0.5 a + 2 b.
// Tolerance: of Y's deviation, at the data (2.5 times its float step).
void applied_coefficients(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> y = t.field("Y");
    ASSERT_EQ(static_cast<size_t>(d.records), y.size());
    const std::vector<double> c = covariance_of(d);
    const double sd = std::sqrt(0.25 * c[0] + 2 * c[1] + 4 * c[3]);
    const double tolerance = row.tolerance * sd + 2.5 * d.grain;
    int wrong = 0;
    for (int r = 0; r < d.records && wrong < 5; r++) {
        const double ref = 0.5 * d.at(r, 0) + 2 * d.at(r, 1);
        EXPECT_NEAR(ref, y[static_cast<size_t>(r)], tolerance) << "record " << r;
        wrong += std::fabs(ref - y[static_cast<size_t>(r)]) > tolerance;
    }
}

// A map of one layer: its neuron's weights (frame M_W, fields a_w, b_w)
// are the means of all records, from the training's batch sums.
void root_neuron(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> m = means_of(d);
    const std::vector<double> wa = t.field("M_W.a_w"), wb = t.field("M_W.b_w");
    ASSERT_EQ(1u, wa.size());
    ASSERT_EQ(1u, wb.size());
    EXPECT_NEAR(m[0], wa[0], at_data(d, row.tolerance)) << "field a";
    EXPECT_NEAR(m[1], wb[0], at_data(d, row.tolerance)) << "field b";
}

// Sammon's map (frame S, fields 0 and 1) is made from the records'
// distances alone: the same as the map of the same values moved to 0.
// Tolerance: of the deviation of the map's fields.
void same_map_as_at_offset_zero(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> far[2] = {t.field("S.0"), t.field("S.1")};
    t.restart();
    t.put_data(at_offset_zero(d));
    if (!::testing::Test::HasFatalFailure())
        t.run_all(row.lines);
    if (::testing::Test::HasFatalFailure())
        return;
    for (int f = 0; f < 2; f++) {
        const std::vector<double> zero = t.field(f == 0 ? "S.0" : "S.1");
        ASSERT_EQ(zero.size(), far[f].size());
        double sum = 0, squares = 0;
        for (double v : zero) {
            sum += v;
            squares += v * v;
        }
        const double n = static_cast<double>(zero.size());
        const double deviation = std::sqrt(squares / n - (sum / n) * (sum / n));
        int wrong = 0;
        for (size_t r = 0; r < zero.size() && wrong < 5; r++) {
            EXPECT_NEAR(zero[r], far[f][r], row.tolerance * deviation) << "field " << f << " record " << r;
            wrong += std::fabs(zero[r] - far[f][r]) > row.tolerance * deviation;
        }
    }
}

// ---- What the rows of data, survey, image and text words compare ---------------

// The lines that make frame G, a copy of X in which a is missing (-9999) in
// the records whose b is above their a (about half), followed by `more`;
// b is never missing.
std::vector<std::string> with_gaps(std::initializer_list<std::string> more)
{
    std::vector<std::string> lines = {
        "expr -dout X -fout g -expr 'X.b' > 'X.a';", "expr -dout P -fout a -expr 'X.g' * -9999;",
        "expr -dout P -fout b -expr 'X.g' * 0;",     "expr -dout G -fout a -expr 'X.a';",
        "expr -dout G -fout b -expr 'X.b';",         "cmp -d P -d2 G -md -9999"};
    lines.insert(lines.end(), more);
    return lines;
}

// The lines that make class data C of X's records, class 0 those whose b is
// not above their a, class 1 the others, followed by `more`.
std::vector<std::string> with_classes(std::initializer_list<std::string> more)
{
    std::vector<std::string> lines = {"expr -dout X -fout g -expr 'X.b' > 'X.a';", "select K -f X.g",
                                      "uniq -d K -cout C -auto"};
    lines.insert(lines.end(), more);
    return lines;
}

bool a_missing(const data_set &d, int r)
{
    return d.at(r, 1) > d.at(r, 0);
}

// Values against references, each within the tolerance times its scale.
void expect_values_near(const std::vector<double> &ref, const std::vector<double> &got, double tolerance,
                        const std::vector<double> &scale, const char *what)
{
    ASSERT_EQ(ref.size(), got.size()) << what;
    int wrong = 0;
    for (size_t i = 0; i < ref.size() && wrong < 5; i++) {
        EXPECT_NEAR(ref[i], got[i], tolerance * scale[i]) << what << " " << i;
        wrong += std::fabs(ref[i] - got[i]) > tolerance * scale[i];
    }
}

// emnd's means in M.m, from the available-case means, stay at them: the
// fixed point of its iterations. Tolerance: of the unit, at the data.
void em_means(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    double sa = 0, sb = 0;
    int na = 0;
    for (int r = 0; r < d.records; r++) {
        if (!a_missing(d, r)) {
            sa += d.at(r, 0);
            na++;
        }
        sb += d.at(r, 1);
    }
    expect_values_near({sa / na, sb / d.records}, t.field("M.m"), 1, {at_data(d, row.tolerance), at_data(d, row.tolerance)},
                       "mean");
}

// The bins numpy's histogram makes of field a: edges min + i w in double,
// the last bin closed. Counts of the records for which `take` holds.
template <class Take>
std::vector<double> histogram_of_a(const data_set &d, int bins, Take take)
{
    double lo = d.at(0, 0), hi = lo;
    for (int r = 0; r < d.records; r++) {
        lo = std::min(lo, d.at(r, 0));
        hi = std::max(hi, d.at(r, 0));
    }
    const double width = (hi - lo) / bins;
    std::vector<double> counts(static_cast<size_t>(bins), 0.0);
    for (int r = 0; r < d.records; r++) {
        if (!take(r))
            continue;
        const double x = d.at(r, 0);
        int b = std::min(bins - 1, static_cast<int>((x - lo) / width));
        while (b > 0 && x < lo + b * width)
            b--;
        while (b < bins - 1 && x >= lo + (b + 1) * width)
            b++;
        counts[static_cast<size_t>(b)]++;
    }
    return counts;
}

// fldhisto's counts H.N in 20 bins. Tolerance: records.
void histogram_counts(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> ref = histogram_of_a(d, 20, [](int) { return true; });
    expect_values_near(ref, t.field("H.N"), row.tolerance, std::vector<double>(ref.size(), 1.0), "bin");
}

// clhisto's counts per class (class 0: b not above a, class 1: above) in
// CH.data, one field per bin. Tolerance: records.
void class_histogram_counts(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    for (int c = 0; c < 2; c++) {
        const std::vector<double> ref = histogram_of_a(d, 20, [&](int r) { return a_missing(d, r) == (c == 1); });
        std::vector<double> got;
        for (int b = 0; b < 20; b++)
            got.push_back(t.field("CH.data." + std::to_string(b)).at(static_cast<size_t>(c)));
        expect_values_near(ref, got, row.tolerance, std::vector<double>(ref.size(), 1.0),
                           c == 0 ? "class 0 bin" : "class 1 bin");
    }
}

// calcsumfunc's running sums of a in X.s. Tolerance: of each sum.
void running_sums(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> ref, scale;
    double sum = 0;
    for (int r = 0; r < d.records; r++) {
        sum += d.at(r, 0);
        ref.push_back(sum);
        scale.push_back(std::fabs(sum));
    }
    expect_values_near(ref, t.field("X.s"), row.tolerance, scale, "running sum");
}

// datadist's mean |a - b| over all records in dd, mdatadist's over the
// records where a is missing in md. Tolerance: of the mean.
void mean_differences(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    double all = 0, gaps = 0;
    int counted = 0;
    for (int r = 0; r < d.records; r++) {
        const double e = std::fabs(d.at(r, 0) - d.at(r, 1));
        all += e;
        if (a_missing(d, r)) {
            gaps += e;
            counted++;
        }
    }
    all /= d.records;
    gaps /= counted;
    expect_values_near({all, gaps}, {t.field("dd").at(0), t.field("md").at(0)}, row.tolerance, {all, gaps},
                       "mean difference");
}

// Of the matrix of columns a and b: freqvar's variances (divided by R) in
// fv, freqstat's mean of a over the first R/2 rows in fs. Tolerance: of
// the variance, and of the unit at the data.
void column_moments(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> m = means_of(d), c = covariance_of(d);
    const double n = d.records;
    double half = 0;
    for (int r = 0; r < d.records / 2; r++)
        half += d.at(r, 0);
    half /= d.records / 2;
    expect_values_near({c[0] * (n - 1) / n, c[3] * (n - 1) / n}, t.field("fv"), row.tolerance, {c[0], c[3]},
                       "variance");
    expect_values_near({half}, t.field("fs"), 1, {at_data(d, row.tolerance)}, "mean of the upper half");
}

// splitvec's sums of a's four quarters in sv. Tolerance: of each sum.
void quarter_sums(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const int q = d.records / 4;
    std::vector<double> ref(4, 0.0);
    for (int r = 0; r < 4 * q; r++)
        ref[static_cast<size_t>(r / q)] += d.at(r, 0);
    std::vector<double> scale;
    for (double v : ref)
        scale.push_back(std::fabs(v));
    expect_values_near(ref, t.field("sv"), row.tolerance, scale, "quarter");
}

// The sum of the squares of a and b: energy of the matrix in en,
// imcofeatures' energy of its image in T.energy. Tolerance: of the sum.
void squares_sums(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    double sum = 0;
    for (double v : d.values)
        sum += static_cast<double>(v) * v;
    expect_values_near({sum, sum}, {t.field("en").at(0), t.field("T.energy").at(0)}, row.tolerance, {sum, sum},
                       "sum of squares");
}

// probent's -sum of v log2 v over a and b in pe; condent's -sum over the
// fields of v log2 (the field's sum) in ce. Tolerance: of each.
void entropy_sums(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    double plain = 0, total[2] = {0, 0};
    for (int r = 0; r < d.records; r++)
        for (int f = 0; f < 2; f++) {
            plain -= d.at(r, f) * std::log2(d.at(r, f));
            total[f] += d.at(r, f);
        }
    const double marginal = -(total[0] * std::log2(total[0]) + total[1] * std::log2(total[1]));
    expect_values_near({plain, marginal}, {t.field("pe").at(0), t.field("ce").at(0)}, row.tolerance,
                       {std::fabs(plain), std::fabs(marginal)}, "entropy");
}

// One blob of every record, its pixels at the int coordinates B.x and
// B.y: immasspoints' centre in MP, immarks' means and covariance in MK.
// Tolerance: of the coordinates' deviations (the means) and of the
// variances.
void blob_moments(FarMeanSums &t, const sums_row &row, const data_set &)
{
    const std::vector<double> x = t.field("B.x"), y = t.field("B.y");
    ASSERT_EQ(x.size(), y.size());
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); i++) {
        mx += x[i];
        my += y[i];
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (size_t i = 0; i < x.size(); i++) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    sxx /= n - 1;
    sxy /= n - 1;
    syy /= n - 1;
    const double dx = std::sqrt(sxx), dy = std::sqrt(syy);
    expect_values_near({mx, my}, {t.field("MP.x").at(0), t.field("MP.y").at(0)}, row.tolerance, {dx, dy}, "centre");
    expect_values_near({mx, sxx, sxy, my, sxy, syy},
                       {t.field("MK.mean1").at(0), t.field("MK.var1_1").at(0), t.field("MK.var1_2").at(0),
                        t.field("MK.mean2").at(0), t.field("MK.var2_1").at(0), t.field("MK.var2_2").at(0)},
                       row.tolerance, {dx, sxx, dx * dy, dy, dx * dy, syy}, "immarks");
}

// imkernel1d of a - b (X.d, weights X.one) with the Gauss kernel of width
// 1 on 9 points from -2 to 2, normalised by the values' sum times the
// step. Tolerance: of each value.
void kernel_density(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> ref(9, 0.0);
    for (int r = 0; r < d.records; r++) {
        const float e0 = static_cast<float>(d.at(r, 0) - d.at(r, 1));
        for (size_t i = 0; i < ref.size(); i++) {
            const double e = std::fabs(e0 - (-2.0 + 0.5 * static_cast<double>(i)));
            ref[i] += std::exp(-e * e / 2) / std::sqrt(2 * M_PI);
        }
    }
    double total = 0;
    for (double v : ref)
        total += v;
    for (double &v : ref)
        v /= 0.5 * total;
    expect_values_near(ref, t.field("KD.value"), row.tolerance, ref, "density");
}

// impointfieldstat's K and mark correlation k (product test) at the radii
// 50 and 100, of the points PT.x, PT.y with the marks PT.m in a 1000 x 1000
// window: each pair's geometry and weights in floats as the word forms
// them, their sums in double. Tolerance: of each value.
void point_statistics(FarMeanSums &t, const sums_row &row, const data_set &)
{
    const std::vector<double> xs = t.field("PT.x"), ys = t.field("PT.y"), ms = t.field("PT.m");
    const size_t n = xs.size();
    std::vector<float> x(xs.begin(), xs.end()), y(ys.begin(), ys.end()), m(ms.begin(), ms.end());
    double mbar = 0;
    for (float v : m)
        mbar += v;
    mbar /= static_cast<double>(n);
    const float side = 1000.0f, lambda = static_cast<float>(n) / (side * side);
    const float b = 0.15f / std::sqrt(lambda);
    const std::vector<double> K = t.field("PS.K"), k = t.field("PS.k_m");
    ASSERT_EQ(3u, K.size());
    ASSERT_EQ(3u, k.size());
    std::vector<double> ref_K, ref_k;
    for (int step = 1; step <= 2; step++) {
        const float r = 50.0f * static_cast<float>(step);
        double sum_K = 0, sum_g = 0, sum_k = 0;
        for (size_t i = 0; i < n; i++)
            for (size_t j = 0; j < n; j++) {
                if (i == j)
                    continue;
                const float dx = x[j] - x[i], dy = y[j] - y[i];
                const float dist = std::sqrt(dx * dx + dy * dy);
                const float w = 1.0f / ((side - std::fabs(dx)) * (side - std::fabs(dy)));
                if (dist < r)
                    sum_K += w;
                const float u = r - dist;
                if (!(std::fabs(u) < b))
                    continue;
                const float q = 3 / (4 * b) * (1 - u * u / (b * b)) * w;
                sum_g += q;
                sum_k += static_cast<double>(m[i] * m[j] * q);
            }
        ref_K.push_back(sum_K / (static_cast<double>(lambda) * lambda));
        ref_k.push_back(sum_k / sum_g / (mbar * mbar));
    }
    expect_values_near(ref_K, {K[1], K[2]}, row.tolerance, ref_K, "K at radius 50, 100");
    expect_values_near(ref_k, {k[1], k[2]}, row.tolerance, ref_k, "k at radius 50, 100");
}

// ---- What the rows of the field, class and normal-model words compare ----------

// Field f's values in ascending order.
std::vector<float> sorted_field(const data_set &d, int f)
{
    std::vector<float> v(static_cast<size_t>(d.records));
    for (int r = 0; r < d.records; r++)
        v[static_cast<size_t>(r)] = static_cast<float>(d.at(r, f));
    std::sort(v.begin(), v.end());
    return v;
}

// The value a percentile takes among the values: the one at position
// trunc((K - 1) p / 100) of the sorted values.
double percentile_of(const std::vector<float> &sorted, double percent)
{
    return sorted[static_cast<size_t>((static_cast<double>(sorted.size()) - 1) * percent / 100.0)];
}

// The moments of the values of field f in the records where keep(r):
// count, mean, sum and sample variance, in double.
struct moments {
    double count = 0, mean = 0, sum = 0, variance = 0;
};
template <class Keep>
moments moments_of(const data_set &d, int f, Keep keep)
{
    moments m;
    for (int r = 0; r < d.records; r++)
        if (keep(r)) {
            m.sum += d.at(r, f);
            m.count++;
        }
    m.mean = m.sum / m.count;
    for (int r = 0; r < d.records; r++)
        if (keep(r))
            m.variance += (d.at(r, f) - m.mean) * (d.at(r, f) - m.mean);
    m.variance /= m.count - 1;
    return m;
}

// fldstat's six statistics of a and b in frame S, fldmin's and fldmax's in
// F.min and F.max. The extremes are the float values themselves; the sum,
// variance and deviation within the tolerance of themselves, the mean at
// the data.
void field_statistics(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> least, most, sum, mean, variance, deviation;
    for (int f = 0; f < 2; f++) {
        const std::vector<float> v = sorted_field(d, f);
        least.push_back(v.front());
        most.push_back(v.back());
        const moments m = moments_of(d, f, [](int) { return true; });
        sum.push_back(m.sum);
        mean.push_back(m.mean);
        variance.push_back(m.variance);
        deviation.push_back(std::sqrt(m.variance));
    }
    EXPECT_EQ(least, t.field("S.min"));
    EXPECT_EQ(most, t.field("S.max"));
    EXPECT_EQ(least, t.field("F.min"));
    EXPECT_EQ(most, t.field("F.max"));
    auto magnitude = [](std::vector<double> v) {
        for (double &x : v)
            x = std::fabs(x);
        return v;
    };
    expect_values_near(sum, t.field("S.sum"), row.tolerance, magnitude(sum), "sum");
    const double at = at_data(d, row.tolerance);
    expect_values_near(mean, t.field("S.avg"), 1, {at, at}, "mean");
    expect_values_near(variance, t.field("S.var"), row.tolerance, variance, "variance");
    expect_values_near(deviation, t.field("S.dev"), row.tolerance, deviation, "deviation");
}

// fldavg, flddev, fldsum and fldvar of a and b (frame F): as fldstat's.
void field_moment_words(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> sum, mean, variance, deviation;
    for (int f = 0; f < 2; f++) {
        const moments m = moments_of(d, f, [](int) { return true; });
        sum.push_back(m.sum);
        mean.push_back(m.mean);
        variance.push_back(m.variance);
        deviation.push_back(std::sqrt(m.variance));
    }
    const double at = at_data(d, row.tolerance);
    expect_values_near(mean, t.field("F.avg"), 1, {at, at}, "fldavg");
    expect_values_near(sum, t.field("F.sum"), row.tolerance, {std::fabs(sum[0]), std::fabs(sum[1])}, "fldsum");
    expect_values_near(variance, t.field("F.var"), row.tolerance, variance, "fldvar");
    expect_values_near(deviation, t.field("F.dev"), row.tolerance, deviation, "flddev");
}

// rowstat's mean (rm) and sum (rs) of each record's a and b. Tolerance:
// of the unit, at the data (twice for the sum).
void record_means_and_sums(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> mean, sum;
    for (int r = 0; r < d.records; r++) {
        sum.push_back(d.at(r, 0) + d.at(r, 1));
        mean.push_back(sum.back() / 2);
    }
    const double at = at_data(d, row.tolerance);
    expect_values_near(mean, t.field("rm"), 1, std::vector<double>(mean.size(), at), "mean");
    expect_values_near(sum, t.field("rs"), 2, std::vector<double>(sum.size(), at), "sum");
}

// fldquar's medians (Q.m) and 90th percentiles (Q.p90): the float values
// at their positions.
void field_percentiles(FarMeanSums &t, const sums_row &, const data_set &d)
{
    const std::vector<float> a = sorted_field(d, 0), b = sorted_field(d, 1);
    EXPECT_EQ((std::vector<double>{percentile_of(a, 50), percentile_of(b, 50)}), t.field("Q.m"));
    EXPECT_EQ((std::vector<double>{percentile_of(a, 90), percentile_of(b, 90)}), t.field("Q.p90"));
}

// cmpquar of X against itself (frame R): each value's position j / (N -
// 1), j the number of values smaller than it. Tolerance: absolute.
void rank_positions(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    for (int f = 0; f < 2; f++) {
        const std::vector<float> v = sorted_field(d, f);
        std::vector<double> ref;
        for (int r = 0; r < d.records; r++) {
            const size_t smaller = static_cast<size_t>(
                std::lower_bound(v.begin(), v.end(), static_cast<float>(d.at(r, f))) - v.begin());
            ref.push_back(static_cast<double>(smaller) / (d.records - 1));
        }
        expect_values_near(ref, t.field(f == 0 ? "R.a" : "R.b"), row.tolerance,
                           std::vector<double>(ref.size(), 1.0), f == 0 ? "rank of a" : "rank of b");
    }
}

// equ (frame E) and prepro -e (frame P): (v - min) / (max - min).
// Tolerance: absolute.
void range_scaled(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    for (int f = 0; f < 2; f++) {
        const std::vector<float> v = sorted_field(d, f);
        const double low = v.front(), span = static_cast<double>(v.back()) - v.front();
        std::vector<double> ref;
        for (int r = 0; r < d.records; r++)
            ref.push_back((d.at(r, f) - low) / span);
        const std::vector<double> ones(ref.size(), 1.0);
        const char *field = f == 0 ? "a" : "b";
        expect_values_near(ref, t.field(std::string("E.") + field), row.tolerance, ones, "equ");
        expect_values_near(ref, t.field(std::string("P.") + field), row.tolerance, ones, "prepro -e");
    }
}

// prepro -edev (frame P): (v - mean) / deviation. Tolerance: absolute, and
// the float step of the statistics frame's mean over the deviation.
void deviation_scaled(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    for (int f = 0; f < 2; f++) {
        const moments m = moments_of(d, f, [](int) { return true; });
        const double deviation = std::sqrt(m.variance);
        std::vector<double> ref;
        for (int r = 0; r < d.records; r++)
            ref.push_back((d.at(r, f) - m.mean) / deviation);
        expect_values_near(ref, t.field(f == 0 ? "P.a" : "P.b"), row.tolerance + d.grain / deviation,
                           std::vector<double>(ref.size(), 1.0), f == 0 ? "a" : "b");
    }
}

// The class statistics of a and b (frame XY) in the classes of C: class 0
// the records whose b is not above a, class 1 the others. clmin (CMIN),
// clmax (CMAX): the float values; clsum (CSUM), clvar (CVAR) within the
// tolerance of themselves; clavg (CAVG), cladev (CD, mean less and plus
// half the deviation), clquar (CQ, the lower median) at the data.
void class_statistics(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const double at = at_data(d, row.tolerance);
    for (int f = 0; f < 2; f++) {
        const char *name = f == 0 ? "a" : "b";
        std::vector<double> least, most, sum, mean, variance, low, high, median;
        for (int c = 0; c < 2; c++) {
            auto in_class = [&](int r) { return a_missing(d, r) == (c == 1); };
            std::vector<float> v;
            for (int r = 0; r < d.records; r++)
                if (in_class(r))
                    v.push_back(static_cast<float>(d.at(r, f)));
            std::sort(v.begin(), v.end());
            const moments m = moments_of(d, f, in_class);
            least.push_back(v.front());
            most.push_back(v.back());
            sum.push_back(m.sum);
            mean.push_back(m.mean);
            variance.push_back(m.variance);
            low.push_back(m.mean - std::sqrt(m.variance) / 2);
            high.push_back(m.mean + std::sqrt(m.variance) / 2);
            median.push_back(percentile_of(v, 50));
        }
        auto field = [&](const char *frame) { return t.field(std::string(frame) + "." + name); };
        EXPECT_EQ(least, field("CMIN")) << name;
        EXPECT_EQ(most, field("CMAX")) << name;
        expect_values_near(sum, field("CSUM"), row.tolerance, {std::fabs(sum[0]), std::fabs(sum[1])}, "clsum");
        expect_values_near(mean, field("CAVG"), 1, {at, at}, "clavg");
        expect_values_near(variance, field("CVAR"), row.tolerance, variance, "clvar");
        expect_values_near(low, t.field(std::string("CD.") + name + "_lo"), 1, {at, at}, "cladev low");
        expect_values_near(high, t.field(std::string("CD.") + name + "_hi"), 1, {at, at}, "cladev high");
        EXPECT_EQ(median, field("CQ")) << name;
    }
}

// The means of a's and b's present values (a missing where b is above it).
std::vector<double> present_means(const data_set &d)
{
    const moments a = moments_of(d, 0, [&](int r) { return !a_missing(d, r); });
    return {a.mean, moments_of(d, 1, [](int) { return true; }).mean};
}

// fldcovm of G (frame V): each entry over the records where both fields
// are present, around each field's mean of its present values. Tolerance:
// of the two fields' deviations multiplied.
void pairwise_covariance(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> m = present_means(d);
    double sums[2][2] = {{0, 0}, {0, 0}}, counts[2][2] = {{0, 0}, {0, 0}};
    for (int r = 0; r < d.records; r++) {
        const bool present[2] = {!a_missing(d, r), true};
        for (int j = 0; j < 2; j++)
            for (int k = 0; k < 2; k++)
                if (present[j] && present[k]) {
                    sums[j][k] += (d.at(r, j) - m[static_cast<size_t>(j)]) * (d.at(r, k) - m[static_cast<size_t>(k)]);
                    counts[j][k]++;
                }
    }
    const std::vector<double> got[2] = {t.field("V.a"), t.field("V.b")};
    for (int j = 0; j < 2; j++) {
        ASSERT_EQ(2u, got[j].size());
        for (int k = 0; k < 2; k++)
            EXPECT_NEAR(sums[j][k] / counts[j][k], got[j][static_cast<size_t>(k)],
                        row.tolerance * std::sqrt(sums[j][j] / counts[j][j] * sums[k][k] / counts[k][k]))
                << "covariance " << j << "," << k;
    }
}

// imputenorm of G (frame I) with emnd's means M.m and fldcovm's covariance
// V: a missing a is its conditional mean m_a + V_ab / V_bb (b - m_b), in
// double from those very means and covariance; every present value stays.
// Tolerance: of the unit, at the data.
void conditional_means(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> m = t.field("M.m"), va = t.field("V.a"), vb = t.field("V.b");
    ASSERT_EQ(2u, m.size());
    ASSERT_EQ(2u, vb.size());
    const std::vector<double> a = t.field("I.a"), b = t.field("I.b");
    ASSERT_EQ(static_cast<size_t>(d.records), a.size());
    std::vector<double> ref;
    for (int r = 0; r < d.records; r++)
        ref.push_back(a_missing(d, r) ? m[0] + va[1] / vb[1] * (d.at(r, 1) - m[1]) : d.at(r, 0));
    expect_values_near(ref, a, 1, std::vector<double>(ref.size(), at_data(d, row.tolerance)), "a");
    for (int r = 0; r < d.records; r++)
        ASSERT_EQ(d.at(r, 1), b[static_cast<size_t>(r)]) << "b at record " << r;
}

// calcsr of a (SR): the share of the values larger than each. Tolerance:
// absolute.
void larger_shares(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<float> v = sorted_field(d, 0);
    std::vector<double> ref;
    for (int r = 0; r < d.records; r++) {
        const auto above = v.end() - std::upper_bound(v.begin(), v.end(), static_cast<float>(d.at(r, 0)));
        ref.push_back(static_cast<double>(above) / d.records);
    }
    expect_values_near(ref, t.field("SR"), row.tolerance, std::vector<double>(ref.size(), 1.0), "share");
}

// ksdist of a and b (KS): the largest difference of their empirical
// distribution functions (scipy's ks_2samp statistic). Tolerance: absolute.
void ks_distance(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<float> a = sorted_field(d, 0), b = sorted_field(d, 1);
    double largest = 0;
    for (size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        const float x = j == b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        while (i < a.size() && a[i] <= x)
            i++;
        while (j < b.size() && b[j] <= x)
            j++;
        const double na = static_cast<double>(a.size()), nb = static_cast<double>(b.size());
        largest = std::max(largest, std::fabs(static_cast<double>(i) / na - static_cast<double>(j) / nb));
    }
    expect_values_near({largest}, t.field("KS"), row.tolerance, {1}, "distance");
}

// kernel of X with 4 kernels (frame KN): centres at the positions i T / 5
// of the T sorted values of a and b, widths from the gaps between them
// (floats, as the word forms them).
void kernel_places(FarMeanSums &t, const sums_row &, const data_set &d)
{
    std::vector<float> all(d.values);
    std::sort(all.begin(), all.end());
    const size_t total = all.size();
    std::vector<float> centre, width(4);
    for (size_t i = 1; i <= 4; i++)
        centre.push_back(all[i * total / 5]);
    width[0] = (centre[1] - centre[0]) * 0.5f;
    width[3] = (centre[3] - centre[2]) * 0.5f;
    for (size_t i = 1; i < 3; i++)
        width[i] = (centre[i + 1] - centre[i - 1]) * 0.25f;
    EXPECT_EQ(std::vector<double>(centre.begin(), centre.end()), t.field("KN.avg"));
    EXPECT_EQ(std::vector<double>(width.begin(), width.end()), t.field("KN.var"));
}

// ---- What the rows of the merging, fitting and map words compare ----------------

// hclust cut at depth 2 (classes K.neuron_1, K.neuron_2: the root's two
// children): scipy's linkage of these points, by ward, centroid and median
// alike, parts the third group from the other two at every scale of the
// table. (Ward's update applied to plain distances parts 500 from 500.)
void third_group_apart(FarMeanSums &t, const sums_row &, const data_set &d)
{
    std::vector<double> one = t.field("K.neuron_1"), two = t.field("K.neuron_2");
    if (one.size() > two.size())
        std::swap(one, two);
    std::sort(one.begin(), one.end());
    std::vector<double> third;
    for (int r = 0; r < d.records; r++)
        if (group_of_three(d.scale.twice ? r / 2 : r) == 2)
            third.push_back(r);
    EXPECT_EQ(third, one);
    EXPECT_EQ(static_cast<size_t>(d.records) - third.size(), two.size());
}

// The least-squares coefficients (no constant) of y on columns a and b, in
// double: numpy's lstsq, here by Gram-Schmidt done twice, which keeps the
// nearly parallel columns of the far means apart.
std::vector<double> least_squares_2(const std::vector<double> &a, const std::vector<double> &b,
                                    const std::vector<double> &y)
{
    auto dot = [](const std::vector<double> &u, const std::vector<double> &v) {
        double s = 0;
        for (size_t i = 0; i < u.size(); i++)
            s += u[i] * v[i];
        return s;
    };
    const double r11 = std::sqrt(dot(a, a));
    std::vector<double> q1 = a, q2 = b;
    for (double &v : q1)
        v /= r11;
    double r12 = 0;
    for (int pass = 0; pass < 2; pass++) {
        const double p = dot(q1, q2);
        r12 += p;
        for (size_t i = 0; i < q2.size(); i++)
            q2[i] -= p * q1[i];
    }
    const double r22 = std::sqrt(dot(q2, q2));
    for (double &v : q2)
        v /= r22;
    const double c2 = dot(q2, y) / r22;
    return {(dot(q1, y) - r12 * c2) / r11, c2};
}

// linreg -operand 0 of T.y = 2 a - b (formed in float) on X: its
// coefficients L against the least-squares ones of the same floats.
// Tolerance: of each coefficient.
void fitted_coefficients(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    std::vector<double> a, b;
    for (int r = 0; r < d.records; r++) {
        a.push_back(d.at(r, 0));
        b.push_back(d.at(r, 1));
    }
    const std::vector<double> ref = least_squares_2(a, b, t.field("T.y"));
    expect_values_near(ref, t.field("L"), row.tolerance, {std::fabs(ref[0]), std::fabs(ref[1])}, "coefficient");
}

// The mean distance, in double, of each record to its nearest neuron of
// the last layer (the last 16 of map M's 21 neurons in M_W: three layers).
double quantisation_error(FarMeanSums &t, const data_set &d)
{
    const std::vector<double> wa = t.field("M_W.a_w"), wb = t.field("M_W.b_w");
    EXPECT_EQ(21u, wa.size());
    EXPECT_EQ(21u, wb.size());
    if (wa.size() != 21u || wb.size() != 21u)
        return INFINITY;
    double total = 0;
    for (int r = 0; r < d.records; r++) {
        double best = INFINITY;
        for (size_t n = 5; n < 21; n++)
            best = std::min(best, std::hypot(d.at(r, 0) - wa[n], d.at(r, 1) - wb[n]));
        total += best;
    }
    return total / d.records;
}

// A map trained on the data is as good as one trained on the same draws
// at mean 0 and unit 1: its quantisation error, in the data's unit, at
// most the tolerance's share above.
void quantisation_as_at_zero(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const double far = quantisation_error(t, d) / d.unit();
    const data_set zero = make_data(row.data, {"at_0", 0, 1, d.scale.twice});
    t.restart();
    t.put_data(zero);
    if (!::testing::Test::HasFatalFailure())
        t.run_all(row.lines);
    if (::testing::Test::HasFatalFailure())
        return;
    const double near = quantisation_error(t, zero);
    EXPECT_LE(far, near * (1 + row.tolerance)) << "quantisation error " << far << " against " << near << " at 0";
}

// ---- The table ---------------------------------------------------------------------

// N is 10^4: a float sum of that many values near 1e4 reaches 1e8, where
// one rounding is 8, and is off by hundreds of times the tolerances; every
// row runs its scales in a second or two under the sanitizers. Rows that
// visit every pair take fewer records (the row says why).
constexpr int N = 10000;

const sums_row sums_rows[] = {
    {"covar", {"covar -d X -dout C"}, {data_kind::normal_pair, N}, covariance_frame, 1e-3},
    // pca of covar's output: the eigenvalues of the data's covariance.
    {"pca_of_covar", {"covar -d X -dout C", "pca -d C -dout P -e"}, {data_kind::normal_pair, N}, eigens_of_pca,
     1e-3},
    {"principal", {"principal -d X -dout S -e E"}, {data_kind::normal_pair, N}, eigens_of_principal, 1e-3},
    {"classical", {"classical -d X -dout Q -pcout AX"}, {data_kind::normal_pair, N}, eigens_of_classical, 1e-3},
    {"whitening", {"whitening -d X -dout W"}, {data_kind::normal_pair, N}, white_frame, 1e-3},
    {"kmeans", {"kmeans -d X -cout K -dout C -k 2"}, {data_kind::two_groups, N}, kmeans_centres, 1e-3},
    // -eps 0 runs its 200 passes whatever its stopping rule.
    {"fcm", {"srand 1", "fcm -d X -dout C -nclu 2 -eps 0 -imax 200"}, {data_kind::close_groups, N}, fcm_centres, 1e-3},
    // Its own stopping rule, relative to the objective.
    {"fcm_stops", {"srand 1", "fcm -d X -dout C -nclu 2 -imax 200"}, {data_kind::close_groups, N}, fcm_centres, 1e-3},
    // 3000: two means split down to single records.
    {"hclust_two_means", {"hclust -2m -d X -dout D -cout K"}, {data_kind::two_groups, 3000}, node_centroids, 1e-3},
    // 1000: the merging rules keep the table of every pair.
    {"hclust_minimum_variance", {"hclust -mv -d X -dout D -cout K -cut 2"}, {data_kind::three_groups, 1000},
     third_group_apart, 0},
    {"hclust_centroid", {"hclust -ce -d X -dout D -cout K -cut 2"}, {data_kind::three_groups, 1000},
     third_group_apart, 0},
    {"hclust_median", {"hclust -me -d X -dout D -cout K -cut 2"}, {data_kind::three_groups, 1000},
     third_group_apart, 0},
    // A float holds the sum to 6e-8 of itself.
    {"vsum", {"vsum X.a S"}, {data_kind::normal_pair, N}, field_sum, 1e-6},
    {"conf_bands", {"select XA -f X.a", "conf_bands -f X.b -d XA -d2 XA -fout B -dout R"},
     {data_kind::normal_pair, bands_records}, regression_bands, 1e-3},
    {"linreg_apply", {"setdata -f c -vals 0=0.5 1=2; -len 2 -t float", "linreg -operand 1 -fin c -fout Y -d X"},
     {data_kind::normal_pair, N}, applied_coefficients, 1e-3},
    {"linreg_fit",
     {"expr -dout T -fout y -expr 2 * 'X.a' - 'X.b';", "linreg -operand 0 -fin T.y -fout L -d X -epsilon 1e-6"},
     {data_kind::normal_pair, N}, fitted_coefficients, 1e-4},
    // 1000: a step visits every pair of records. Its start is random values
    // of their own scale: moved data only.
    {"sammon",
     {"srand 1", "sammon -d X -dout S -imax 5"},
     {data_kind::two_groups, 1000},
     same_map_as_at_offset_zero,
     1e-3,
     moved_scales},
    // The map's batch sums: one layer, whose neuron is the mean.
    {"som_root", {"som -d X -l 1 -sout M"}, {data_kind::normal_pair, N}, root_neuron, 1e-3},
    // Three layers of two groups 6 apart: sons started 0.001 w from their
    // father (1000 at 1e6) can leave a last layer of one point; at 1e4 this
    // seed's error was 2.5 % above the one at 0, now within 0.9 % at every
    // scale.
    {"som_layers", {"srand 2", "som -d X -l 3 -sout M"}, {data_kind::close_groups, N}, quantisation_as_at_zero, 0.02},
    // rows of data, survey, image and text words
    {"emnd",
     with_gaps({"fldcovm -d G -dout V -md -9999", "fldavg -d G -dout M -fout m -md -9999",
                "emnd -d G -covd V -mf M.m -md -9999"}),
     {data_kind::normal_pair, N}, em_means, 1e-3},
    {"fldcovm", with_gaps({"fldcovm -d G -dout V -md -9999"}), {data_kind::normal_pair, N}, pairwise_covariance,
     1e-3},
    {"imputenorm",
     with_gaps({"fldcovm -d G -dout V -md -9999", "fldavg -d G -dout M -fout m -md -9999",
                "emnd -d G -covd V -mf M.m -md -9999", "data2mat -d V -mout VM",
                "imputenorm -d G -covmat VM -f M.m -md -9999 -dout I"}),
     {data_kind::normal_pair, N}, conditional_means, 1e-3},
    // Float sums of float values: a float holds each to 6e-8 of itself.
    {"fldstat_fldmin_fldmax",
     {"fldstat -d X -dout S -min -max -sum -avg -var -dev", "fldmin -d X -dout F -fout min",
      "fldmax -d X -dout F -fout max"},
     {data_kind::normal_pair, N}, field_statistics, 1e-6},
    {"fldavg_flddev_fldsum_fldvar",
     {"fldavg -d X -dout F -fout avg", "flddev -d X -dout F -fout dev", "fldsum -d X -dout F -fout sum",
      "fldvar -d X -dout F -fout var"},
     {data_kind::normal_pair, N}, field_moment_words, 1e-6},
    {"rowstat", {"rowstat -d X -fout rm -statfunc 2", "rowstat -d X -fout rs -statfunc 3"},
     {data_kind::normal_pair, N}, record_means_and_sums, 1e-6},
    {"fldquar", {"fldquar -d X -fout Q.m", "fldquar -d X -fout Q.p90 -v 90"}, {data_kind::normal_pair, N},
     field_percentiles, 0},
    {"cmpquar", {"cmpquar -d1 X -d2 X -dout R"}, {data_kind::normal_pair, N}, rank_positions, 1e-6},
    {"equ_prepro_e", {"equ -d X -dout E", "prepro -d X -dout P -e"}, {data_kind::normal_pair, N}, range_scaled, 1e-6},
    {"prepro_edev", {"prepro -d X -dout P -edev"}, {data_kind::normal_pair, N}, deviation_scaled, 1e-6},
    {"class_statistics",
     with_classes({"select XY -f X.a X.b", "clmin -d XY -c C -dout CMIN", "clmax -d XY -c C -dout CMAX",
                   "clsum -d XY -c C -dout CSUM", "clavg -d XY -c C -dout CAVG", "clvar -d XY -c C -dout CVAR",
                   "cladev -d XY -c C -dout CD -ext1 lo -ext2 hi", "clquar -d XY -c C -dout CQ"}),
     {data_kind::normal_pair, N}, class_statistics, 1e-6},
    {"calcsr", {"calcsr -f X.a -fout SR"}, {data_kind::normal_pair, N}, larger_shares, 1e-6},
    // Equal values are those within 1e-7 of the largest magnitude: at the
    // timestamps a float step.
    {"ksdist", {"ksdist -f1 X.a -f2 X.b -fout KS"}, {data_kind::normal_pair, N}, ks_distance, 1e-4},
    {"kernel", {"kernel -d X -dout KN -nkern 4"}, {data_kind::normal_pair, N}, kernel_places, 0},
    {"fldhisto", {"fldhisto -f X.a -dout H -max 20"}, {data_kind::normal_pair, N}, histogram_counts, 0},
    {"clhisto", with_classes({"clhisto -c C -f X.a -dout CH -max 20"}), {data_kind::normal_pair, N},
     class_histogram_counts, 0},
    // A float holds each sum to 6e-8 of itself.
    {"calcsumfunc", {"calcsumfunc -f X.a -fout X.s"}, {data_kind::normal_pair, N}, running_sums, 1e-6},
    {"datadist_mdatadist",
     with_gaps({"select XA -f X.a", "select XB -f X.b", "select GA -f G.a", "datadist -d XA -d2 XB -fout dd",
                "mdatadist -d XA -d2 XB -d3 GA -md -9999 -fout md"}),
     {data_kind::normal_pair, N}, mean_differences, 1e-6},
    {"freqvar_freqstat",
     {"setdata -f F.z -len 1 -t int -vals 0=0;", "data2mat -d X -mout F.real", "freqvar -in F.real -out fv",
      "freqstat -in F.real -out fs"},
     {data_kind::normal_pair, N}, column_moments, 1e-3},
    {"splitvec", {"splitvec -in X.a -out sv -len 4"}, {data_kind::normal_pair, N}, quarter_sums, 1e-6},
    {"energy_imcofeatures",
     {"setdata -f F.z -len 1 -t int -vals 0=0;", "data2mat -d X -mout F.real", "energy -in F -out en",
      "matrix2im -src F.real -dest I", "imcofeatures -src I -dout T -ene"},
     {data_kind::normal_pair, N}, squares_sums, 1e-6},
    // Logarithms of the values: positive data only.
    {"probent_condent",
     {"probent -d X -fout pe", "condent -d X -fout ce"},
     {data_kind::normal_pair, N},
     entropy_sums,
     1e-6,
     positive_scales},
    // Blob pixels at a and b times 100, far from the image's corner: moved
    // data away from 0, whose pixel positions a float holds to one (at 1e6
    // they reach 1e8, kept to 8).
    {"immasspoints_immarks",
     {"expr -dout B -fout x -expr INT('X.a' * 100);", "expr -dout B -fout y -expr INT('X.b' * 100);",
      "selcl -clout all -cout BC -expr 'B.x' > -1;", "imcreate -n pic -t 2 -d 8 -w 8 -h 8",
      "imcreate -n bw -t 1 -d 1 -w 8 -h 8", "immasspoints -i pic -c BC -d B -dout MP",
      "immarks -i pic -bwi bw -c BC -d B -dout MK -avgvar"},
     {data_kind::normal_pair, N},
     blob_moments,
     1e-3,
     at_1e4 | twice},
    // Samples at a - b against fixed kernel widths: moved data only.
    {"imkernel1d",
     {"expr -dout X -fout d -expr 'X.a' - 'X.b';", "expr -dout X -fout one -expr 'X.a' * 0 + 1;",
      "imkernel1d -v X.d -p X.one -dout KD -pins 9 -a -2 -b 2 -k 4 -V 1"},
     {data_kind::normal_pair, N},
     kernel_density,
     1e-6,
     moved_scales},
    // 2000 points (every pair at every radius) in a fixed window, marked
    // with a, whose mean must stay away from 0: moved data away from 0.
    {"impointfieldstat",
     {"serie -d X -fout X.i", "expr -dout PT -fout x -expr ('X.a' - 'X.b') * 150 + 500;",
      "expr -dout PT -fout y -expr 'X.i' * 0.25;", "expr -dout PT -fout m -expr 'X.a';",
      "imcreate -n pic -t 2 -d 8 -w 1000 -h 1000",
      "impointfieldstat -i pic -d PT -dout PS -pnts 3 -radd 50 -K -k -m m -test 1"},
     {data_kind::normal_pair, 2000},
     point_statistics,
     1e-6,
     moved_scales & ~at_0},
};

void PrintTo(const sums_row *row, std::ostream *os) { *os << row->name; }

std::string row_name(const ::testing::TestParamInfo<std::tuple<const sums_row *, int>> &info)
{
    return std::string(std::get<0>(info.param)->name) + "_" + scales[std::get<1>(info.param)].name;
}

// Every row at every scale it names.
std::vector<std::tuple<const sums_row *, int>> all_runs()
{
    std::vector<std::tuple<const sums_row *, int>> runs;
    for (const sums_row &row : sums_rows)
        for (int k = 0; k < static_cast<int>(std::size(scales)); k++)
            if (row.scales & (1u << k))
                runs.emplace_back(&row, k);
    return runs;
}

TEST_P(FarMeanSums, OutputsMatchDoubleSumsOfTheSameFloats)
{
    const sums_row &row = *std::get<0>(GetParam());
    const data_set d = make_data(row.data, scales[std::get<1>(GetParam())]);
    put_data(d);
    if (!HasFatalFailure())
        run_all(row.lines);
    if (!HasFatalFailure())
        row.check(*this, row, d);
}

INSTANTIATE_TEST_SUITE_P(Words, FarMeanSums, ::testing::ValuesIn(all_runs()), row_name);

}  // namespace
}  // namespace ril
