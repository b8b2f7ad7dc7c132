// Words that sum over records, run as a user runs them on float data whose
// means lie far from zero (incomes, years, sensor readings): each output is
// compared with a double-precision reference computed here from the same
// float values, within what float data allow. One table of rows, each row
// run on its data moved to the means 1e3 and 1e4.
//
// A row names its command lines (the data frame is "X", fields "a" and
// "b"), its data set (kind and number of records), what is compared and
// the tolerance, whose unit the comparison states. A float near 1e4 is kept
// to 0.0005, so a result compared with the double reference is within
// about that of it: moments and centres are compared within 1e-3 of the
// field's deviation unless a row says otherwise. A float sum of 10^5
// values near 1e4 grows to 1e9, where one rounding is 32, which is what
// the rows catch.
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

namespace ril {
namespace {

// ---- Data sets ---------------------------------------------------------------

enum class data_kind {
    normal_pair,  // a and b: independent, unit deviation
    two_groups,   // a and b: records alternate between a group at the mean and one 20 above it, unit deviation
};

struct data_spec {
    data_kind kind;
    int records;
};

// The values as the engine holds them: float, record after record.
struct data_set {
    int records = 0;
    int fields = 2;
    double mean = 0;               // what the values were moved to
    std::vector<float> values;     // records x fields
    std::vector<int> group;        // two_groups: each record's group
    double at(int r, int f) const { return values[static_cast<size_t>(r) * fields + f]; }
};

// Unit normal draws from a fixed seed: splitmix64 and the Box-Muller pair.
class normal_draws {
public:
    double next()
    {
        if (has_spare_) {
            has_spare_ = false;
            return spare_;
        }
        const double u = uniform(), v = uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        spare_ = r * std::sin(2.0 * M_PI * v);
        has_spare_ = true;
        return r * std::cos(2.0 * M_PI * v);
    }

private:
    double uniform()  // (0, 1)
    {
        state_ += 0x9e3779b97f4a7c15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) * 0x1p-53;
    }
    uint64_t state_ = 20240917;
    double spare_ = 0;
    bool has_spare_ = false;
};

data_set make_data(const data_spec &spec, double mean)
{
    data_set d;
    d.records = spec.records;
    d.mean = mean;
    d.values.resize(static_cast<size_t>(d.records) * d.fields);
    d.group.assign(static_cast<size_t>(d.records), 0);
    normal_draws draw;
    for (int r = 0; r < d.records; r++) {
        const int g = spec.kind == data_kind::two_groups ? r % 2 : 0;
        d.group[static_cast<size_t>(r)] = g;
        for (int f = 0; f < d.fields; f++)
            d.values[static_cast<size_t>(r) * d.fields + f] = static_cast<float>(mean + 20.0 * g + draw.next());
    }
    return d;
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

class FarMeanSums : public KernelHost, public ::testing::WithParamInterface<std::tuple<const sums_row *, double>> {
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
// against the centres. Tolerance: of the groups' deviation (1).
template <class Weights>
void centres_are_their_means(const centres &c, const data_set &d, double tolerance, Weights weights)
{
    const size_t k = c.count();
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
    ASSERT_EQ(c.a.size(), c.b.size());
    ASSERT_GT(c.count(), 0u);
    centres_are_their_means(c, d, row.tolerance, [&](int r, std::vector<double> &w) {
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
// point of a converged run.
void fcm_centres(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const centres c{t.field("C.W_a"), t.field("C.W_b")};
    ASSERT_EQ(c.a.size(), c.b.size());
    ASSERT_GT(c.count(), 0u);
    centres_are_their_means(c, d, row.tolerance, [&](int r, std::vector<double> &w) {
        double total = 0;
        for (size_t g = 0; g < c.count(); g++) {
            w[g] = 1.0 / c.squared_distance(d, r, g);
            total += w[g];
        }
        for (double &v : w)
            v = (v / total) * (v / total);
    });
}

// hclust's frame D holds each numbered node's centroid (W_a, W_b), class
// data K the node's records (neuron_0, ...): every centroid is the mean of
// its records.
void node_centroids(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> wa = t.field("D.W_a"), wb = t.field("D.W_b");
    ASSERT_EQ(wa.size(), wb.size());
    ASSERT_GT(wa.size(), 0u);
    for (size_t node = 0; node < wa.size(); node++) {
        const std::vector<double> members = t.field("K.neuron_" + std::to_string(node));
        ASSERT_FALSE(members.empty()) << "node " << node;
        double sa = 0, sb = 0;
        for (double r : members) {
            sa += d.at(static_cast<int>(r), 0);
            sb += d.at(static_cast<int>(r), 1);
        }
        const double n = static_cast<double>(members.size());
        EXPECT_NEAR(sa / n, wa[node], row.tolerance) << "node " << node << " field a";
        EXPECT_NEAR(sb / n, wb[node], row.tolerance) << "node " << node << " field b";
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

// conf_bands of b on a (frame XA), at X's own records: frame R's fitted
// values and band edges set against the least squares line in double, B's
// slope against its own; T holds the t quantile the bands use. Tolerance:
// of b's deviation (an edge near 1e4 is itself kept to 0.0005).
void regression_bands(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> m = means_of(d), c = covariance_of(d);
    const double slope = c[1] / c[0], sd_b = std::sqrt(c[3]);
    double sse = 0;
    for (int r = 0; r < d.records; r++) {
        const double e = d.at(r, 1) - (m[1] + slope * (d.at(r, 0) - m[0]));
        sse += e * e;
    }
    const double s2 = sse / (d.records - 2), saa = c[0] * (d.records - 1);
    const std::vector<double> quantile = t.field("T");
    ASSERT_EQ(1u, quantile.size());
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
            EXPECT_NEAR(ref[k], bands[k][static_cast<size_t>(r)], row.tolerance * sd_b)
                << names[k] << " at record " << r;
            wrong += std::fabs(ref[k] - bands[k][static_cast<size_t>(r)]) > row.tolerance * sd_b;
        }
    }
}

// linreg -operand 1 with the coefficients 0.5 and 2: Y = 0.5 a + 2 b.
// Tolerance: of Y's deviation.
void applied_coefficients(FarMeanSums &t, const sums_row &row, const data_set &d)
{
    const std::vector<double> y = t.field("Y");
    ASSERT_EQ(static_cast<size_t>(d.records), y.size());
    const std::vector<double> c = covariance_of(d);
    const double sd = std::sqrt(0.25 * c[0] + 2 * c[1] + 4 * c[3]);
    int wrong = 0;
    for (int r = 0; r < d.records && wrong < 5; r++) {
        const double ref = 0.5 * d.at(r, 0) + 2 * d.at(r, 1);
        EXPECT_NEAR(ref, y[static_cast<size_t>(r)], row.tolerance * sd) << "record " << r;
        wrong += std::fabs(ref - y[static_cast<size_t>(r)]) > row.tolerance * sd;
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
    EXPECT_NEAR(m[0], wa[0], row.tolerance) << "field a";
    EXPECT_NEAR(m[1], wb[0], row.tolerance) << "field b";
}

// ---- The table ---------------------------------------------------------------------

// N is 10^6 where a row runs in a second or two under the sanitizers, else
// the smallest that shows a float sum's fault (the row says why).
const sums_row sums_rows[] = {
    {"covar", {"covar -d X -dout C"}, {data_kind::normal_pair, 1000000}, covariance_frame, 1e-3},
    // pca of covar's output: the eigenvalues of the data's covariance.
    {"pca_of_covar", {"covar -d X -dout C", "pca -d C -dout P -e"}, {data_kind::normal_pair, 1000000},
     eigens_of_pca, 1e-3},
    {"principal", {"principal -d X -dout S -e E"}, {data_kind::normal_pair, 1000000}, eigens_of_principal, 1e-3},
    {"classical", {"classical -d X -dout Q -pcout AX"}, {data_kind::normal_pair, 1000000}, eigens_of_classical,
     1e-3},
    {"whitening", {"whitening -d X -dout W"}, {data_kind::normal_pair, 1000000}, white_frame, 1e-3},
    {"kmeans", {"kmeans -d X -cout K -dout C -k 2"}, {data_kind::two_groups, 1000000}, kmeans_centres, 1e-3},
    // 10^5: each pass sums every record once per centre; 10^6 takes seconds.
    {"fcm", {"srand 1", "fcm -d X -dout C -nclu 2 -eps 0 -imax 200"}, {data_kind::two_groups, 100000},
     fcm_centres, 1e-3},
    // 3000: two means split down to single records, and cannot split equal
    // records (-800), which a few thousand more records near 1e4 hold.
    {"hclust_two_means", {"hclust -2m -d X -dout D -cout K"}, {data_kind::two_groups, 3000}, node_centroids, 1e-3},
    // A float holds the sum to 6e-8 of itself.
    {"vsum", {"vsum X.a S"}, {data_kind::normal_pair, 1000000}, field_sum, 1e-6},
    // 10^5 (the t quantile's degrees of freedom are N - 2).
    {"conf_bands",
     {"select XA -f X.a", "t_inv -deg 99998 -conf 0.975 -fout T", "conf_bands -f X.b -d XA -d2 XA -fout B -dout R"},
     {data_kind::two_groups, 100000}, regression_bands, 1e-3},
    {"linreg_apply", {"setdata -f c -vals 0=0.5 1=2; -len 2 -t float", "linreg -operand 1 -fin c -fout Y -d X"},
     {data_kind::normal_pair, 1000000}, applied_coefficients, 1e-3},
    // The map's batch sums: one layer, whose neuron is the mean.
    {"som_root", {"som -d X -l 1 -sout M"}, {data_kind::normal_pair, 1000000}, root_neuron, 1e-3},
    // rows of data, survey, image and text words
};

void PrintTo(const sums_row *row, std::ostream *os) { *os << row->name; }

std::string row_name(const ::testing::TestParamInfo<std::tuple<const sums_row *, double>> &info)
{
    const double mean = std::get<1>(info.param);
    const char *at = mean == 1e3 ? "_at_1e3" : mean == 1e4 ? "_at_1e4" : "_at_other";
    return std::string(std::get<0>(info.param)->name) + at;
}

std::vector<const sums_row *> all_rows()
{
    std::vector<const sums_row *> rows;
    for (const sums_row &row : sums_rows)
        rows.push_back(&row);
    return rows;
}

TEST_P(FarMeanSums, OutputsMatchDoubleSumsOfTheSameFloats)
{
    const sums_row &row = *std::get<0>(GetParam());
    const data_set d = make_data(row.data, std::get<1>(GetParam()));
    put_data(d);
    run_all(row.lines);
    if (HasFatalFailure())
        return;
    row.check(*this, row, d);
}

INSTANTIATE_TEST_SUITE_P(Words, FarMeanSums,
                         ::testing::Combine(::testing::ValuesIn(all_rows()), ::testing::Values(1e3, 1e4)), row_name);

}  // namespace
}  // namespace ril
