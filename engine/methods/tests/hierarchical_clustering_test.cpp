// Hierarchical clustering: the command's flags, messages and outputs on a
// small line of records, the merge order against a plain full-scan merger,
// the splits, and a tree as deep as it has records.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/platform/memory_limit.h"
#include "methods/clustering/cluster_tree.h"
#include "numeric/float_matrix.h"
#include "methods/clustering/hierarchical_merge.h"
#include "methods/clustering/hierarchical_split.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"
#include "testing/seeded_draws.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

// Fixture for the tests that run the command line. Each of them starts with frame L, whose records
// 0 to 3 form two pairs at distance 1 with a gap of 4 between them. Every method must find the
// same two pairs, so the expected trees can be worked out by hand.
class Hclust : public FieldHost {
protected:
    Hclust() : FieldHost(method_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        add_floats("L", "v", {0, 1, 5, 6});
    }
    // Reads back the -clvis output: entry k lists the numbers of node k's children, and an empty
    // list stands for a node with none in the output. The caller gives the number of nodes, so too
    // small a count leaves the rest unchecked.
    std::vector<ints> classes(const char *cldata, int count)
    {
        std::vector<ints> out;
        for (int k = 0; k < count; k++)
            out.push_back(ints_at((std::string(cldata) + "." + std::to_string(k)).c_str()));
        return out;
    }
    // Records of two fields around (mean, mean), some of them repeated: what
    // survey data nearly always hold.
    void add_records_with_repeats(const char *frame, int distinct, const std::vector<int> &repeated,
                                  float mean)
    {
        // The seed is fixed, so the records, and with them the tree, are the same on each run.
        seeded_draws draws(12345);
        floats a, b;
        for (int i = 0; i < distinct; i++) {
            a.push_back(static_cast<float>(mean + 4.0 * draws.uniform() - 2.0));
            b.push_back(static_cast<float>(mean + 4.0 * draws.uniform() - 2.0));
        }
        // Each entry is a record number to copy, and the copies go behind the drawn records. 38
        // drawn records with {9, 9} give 40, of which 9, 38 and 39 are equal. An entry must be
        // below the number of records made so far.
        for (int r : repeated) {
            a.push_back(a[static_cast<size_t>(r)]);
            b.push_back(b[static_cast<size_t>(r)]);
        }
        add_floats(frame, "a", a);
        add_floats(frame, "b", b);
    }
    // Reads back the -cout output: entry k lists the records under node k. The frame name N is
    // fixed here, so tests that use another name read their fields directly.
    std::vector<ints> neurons(int count)
    {
        std::vector<ints> out;
        for (int k = 0; k < count; k++)
            out.push_back(ints_at(("N.neuron_" + std::to_string(k)).c_str()));
        return out;
    }
};

TEST_F(Hclust, WithoutAMethodFlagTheWordIsNotTaken)
{
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("hclust -d L -dout D"));
    EXPECT_FALSE(exists("D"));
    // The prefix rule: -s is single link, -m median.
    EXPECT_EQ(0, run("hclust -s -d L -dout D -v"));
    EXPECT_EQ("-Method: Single link.", printed().at(0));
    // The checks read the first printed line, so the lines of the run before must go first.
    clear_printed();
    EXPECT_EQ(0, run("hclust -m -d L -dout E -v"));
    EXPECT_EQ("-Method: Median.", printed().at(0));
}

TEST_F(Hclust, MissingOrUnreadableInput)
{
    struct row {
        const char *line;
        int code;
        texts said;
    };
    // The codes tell apart a flag that is absent, which gives a parameter error and a message, and
    // a name that leads to no frame, which gives "not found" and prints nothing. "L.v" belongs to
    // the second kind: it names a field, not a frame.
    const row rows[] = {
        {"hclust -sl -cout N", ERR_BAD_PARAMETERS, {"Missing input data frame. (-d)"}},
        // "-d" is found inside "-dout": an empty name, which no frame has.
        {"hclust -sl -dout D", ERR_NOT_FOUND, {}},
        {"hclust -2m -d L", ERR_BAD_PARAMETERS, {"Missing output frame. (-dout)"}},
        {"hclust -al -d Nothing -dout D", ERR_NOT_FOUND, {}},
        {"hclust -al -d L.v -dout D", ERR_NOT_FOUND, {}},
    };
    for (const row &r : rows) {
        clear_printed();
        EXPECT_EQ(r.code, run(r.line)) << r.line;
        EXPECT_EQ(r.said, printed()) << r.line;
    }
    EXPECT_FALSE(exists("D"));
}

TEST_F(Hclust, SingleLinkTreeOfFourRecords)
{
    ASSERT_EQ(0, run("hclust -sl -d L -dout D -cout N -clvis V"));
    EXPECT_EQ((texts{"vx", "vy", "W_v"}), members_of("D"));
    // Nodes are numbered from the root down, a left subtree in full before the right child: 0 is
    // the root, 1 the pair {0, 1}, 2 and 3 its leaves, 4 the pair {5, 6}. The sideways step halves
    // per level: 1 below the root, then 0.5, so node 2 lies at -1 - 0.5 = -1.5.
    EXPECT_EQ((floats{0, -1, -1.5f, -0.5f, 1, 0.5f, 1.5f}), floats_at("D.vx"));
    // The first level down is a step of 1 and the second a step of 0.95. It is written as a float
    // subtraction because the comparison below is exact.
    const float deep = -1.0f - 0.95f;
    EXPECT_EQ((floats{0, -1, deep, deep, -1, deep, deep}), floats_at("D.vy"));
    // A leaf carries its record's value and a pair the mean of its children: 0.5 and 5.5, then
    // (0.5 + 5.5) / 2 = 3 at the root.
    EXPECT_EQ((floats{3, 0.5f, 0, 1, 5.5f, 5, 6}), floats_at("D.W_v"));
    EXPECT_EQ((std::vector<ints>{{0, 1, 2, 3}, {0, 1}, {0}, {1}, {2, 3}, {2}, {3}}), neurons(7));
    EXPECT_EQ((std::vector<ints>{{1, 4}, {2, 3}, {}, {}, {5, 6}, {}, {}}), classes("V", 7));
    EXPECT_EQ(texts{}, printed());
}

TEST_F(Hclust, CutKeepsTheUpperNodes)
{
    ASSERT_EQ(0, run("hclust -sl -d L -dout D -cout N -clvis V -cut 1"));
    EXPECT_EQ(floats{0}, floats_at("D.vx"));
    EXPECT_EQ((std::vector<ints>{{0, 1, 2, 3}}), neurons(1));
    // The root has children in the tree, but none within the cut, so its list is empty. With a
    // cut, an empty list does not prove that a node is a leaf.
    EXPECT_EQ((std::vector<ints>{{}}), classes("V", 1));
    ASSERT_EQ(0, run("hclust -sl -d L -dout D2 -clvis V2 -cut 2"));
    EXPECT_EQ((floats{0, -1, 1}), floats_at("D2.vx"));
    // Numbers are given after the cut: the right child of the root is 2 here and 4 in the full
    // tree, where the two leaves under node 1 come before it.
    EXPECT_EQ((std::vector<ints>{{1, 2}, {}, {}}), classes("V2", 3));
    // No range test when merging: 0 outputs nothing, a deep cut everything.
    ASSERT_EQ(0, run("hclust -sl -d L -dout D3 -cut 0"));
    EXPECT_EQ(floats{}, floats_at("D3.vx"));
    ASSERT_EQ(0, run("hclust -sl -d L -dout D4 -cut 50"));
    EXPECT_EQ(7u, floats_at("D4.vx").size());
}

TEST_F(Hclust, DivisiveMethodsSplitThePairsApart)
{
    for (const char *flag : {"-2m", "-ms"}) {
        SCOPED_TRACE(flag);
        // The second flag writes to the same names, and an output name that exists is refused, so
        // the results of the first flag have to go.
        run_lines({"rm D", "rm N", "rm V"});
        ASSERT_EQ(0, run((std::string("hclust ") + flag + " -d L -dout D -cout N -clvis V").c_str()));
        EXPECT_EQ((std::vector<ints>{{0, 1, 2, 3}, {0, 1}, {0}, {1}, {2, 3}, {2}, {3}}), neurons(7));
        EXPECT_EQ((std::vector<ints>{{1, 4}, {2, 3}, {}, {}, {5, 6}, {}, {}}), classes("V", 7));
        EXPECT_EQ((floats{3, 0.5f, 0, 1, 5.5f, 5, 6}), floats_at("D.W_v"));
        EXPECT_EQ((floats{0, -1, -1.5f, -0.5f, 1, 0.5f, 1.5f}), floats_at("D.vx"));
    }
}

TEST_F(Hclust, DivisiveCutOutsideTheTreeMakesTheFullTree)
{
    ASSERT_EQ(0, run("hclust -ms -d L -dout D -cut 0"));
    EXPECT_EQ((texts{"Cutting from layer 0 does not make sense.", "Instead making a full tree."}), printed());
    EXPECT_EQ(7u, floats_at("D.vx").size());
    clear_printed();
    // Four records allow layers 1 to 2 * 4 - 2 = 6, so 7 is the first cut that is too large and 6,
    // tried below, the last one taken without a message. The two methods word their second line
    // differently, and both wordings are fixed here.
    ASSERT_EQ(0, run("hclust -2m -d L -dout E -cut 7"));
    EXPECT_EQ((texts{"Cutting from layer 7 does not make sense.", "Making a full tree instead."}), printed());
    clear_printed();
    ASSERT_EQ(0, run("hclust -2m -d L -dout F -cut 6"));
    EXPECT_EQ(texts{}, printed());
}

TEST_F(Hclust, TwoMeansKeepsEqualRecordsTogetherInALeaf)
{
    struct row {
        const char *name;
        int distinct;
        std::vector<int> repeated;
        float mean;
    };
    const row rows[] = {
        {"a pair", 1, {0}, 0.0f},
        {"four records with one equal pair", 3, {1}, 0.0f},
        {"600 records, 3 repeated", 597, {5, 77, 310}, 0.0f},
        {"600 records, 3 repeated, at mean 1e6", 597, {5, 77, 310}, 1e6f},
        {"a record three times among 40", 38, {9, 9}, 1e6f},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        run_lines({"rm X", "rm D", "rm N", "rm V"});
        clear_printed();
        add_records_with_repeats("X", r.distinct, r.repeated, r.mean);
        // The values are read back from the frame, so the leaves are compared with the floats that
        // the command itself saw.
        const floats a = floats_at("X.a"), b = floats_at("X.b");
        const int code = run("hclust -2m -d X -dout D -cout N -clvis V");
        EXPECT_EQ(0, code);
        EXPECT_EQ(texts{}, printed());
        if (code != 0)
            continue;
        // With the full tree a node without children in V is a leaf: its
        // records are equal, and no other leaf holds records equal to them.
        const size_t nodes = floats_at("D.vx").size();
        // One flag per record, set when a leaf claims it; a second claim fails the test.
        std::vector<char> seen(a.size(), 0);
        size_t leaves = 0;
        for (size_t k = 0; k < nodes; k++) {
            if (!ints_at(("V." + std::to_string(k)).c_str()).empty())
                continue;
            leaves++;
            const ints members = ints_at(("N.neuron_" + std::to_string(k)).c_str());
            ASSERT_FALSE(members.empty());
            for (int32_t m : members) {
                EXPECT_EQ(a[static_cast<size_t>(members[0])], a[static_cast<size_t>(m)]) << "node " << k;
                EXPECT_EQ(b[static_cast<size_t>(members[0])], b[static_cast<size_t>(m)]) << "node " << k;
                EXPECT_FALSE(seen[static_cast<size_t>(m)]) << "record " << m << " in two leaves";
                seen[static_cast<size_t>(m)] = 1;
            }
        }
        // The distinct records are counted from the data, not taken from the row. Near 1e6
        // neighbouring floats are 0.0625 apart, so separate draws may round to the same pair of
        // values and the row's number can be too high.
        std::set<std::pair<float, float>> distinct;
        for (size_t i = 0; i < a.size(); i++)
            distinct.emplace(a[i], b[i]);
        EXPECT_EQ(distinct.size(), leaves);
        // Each split turns one leaf into two, so L leaves stand under L - 1 inner nodes. Four
        // records with one equal pair give 3 leaves and 5 nodes; a lone equal pair gives 1 leaf
        // and 1 node.
        EXPECT_EQ(2 * leaves - 1, nodes);
    }
    // A cut above the equal records: the tree is built all the same.
    ASSERT_EQ(0, run("hclust -2m -d X -dout C -cout M -cut 2"));
    EXPECT_EQ(3u, floats_at("C.vx").size());
    EXPECT_EQ(40u, ints_at("M.neuron_0").size());
}

TEST_F(Hclust, SplittingTwoEqualRecords)
{
    add_floats("Twin", "v", {2, 2});
    ASSERT_EQ(0, run("hclust -2m -d Twin -dout D -cout N"));
    EXPECT_EQ(texts{}, printed());
    EXPECT_EQ((std::vector<ints>{{0, 1}}), neurons(1));
    EXPECT_EQ(floats{2}, floats_at("D.W_v"));
    // Splinter groups always keep the seed apart.
    EXPECT_EQ(0, run("hclust -ms -d Twin -dout E -cout M"));
    EXPECT_EQ((std::vector<ints>{{0, 1}, {0}, {1}}), (std::vector<ints>{ints_at("M.neuron_0"), ints_at("M.neuron_1"),
                                                                         ints_at("M.neuron_2")}));
}

TEST_F(Hclust, TwoMeansFailsOnlyWhereNoTwoRecordsDiffer)
{
    // NaN equals nothing, itself included: no leaf of equal records, and
    // no split either.
    add_floats("Nan", "v", {NAN, NAN});
    EXPECT_EQ(ERR_MATH, run("hclust -2m -d Nan -dout D"));
    EXPECT_EQ((texts{"Error in algorithm: report to RIL group.", "Abnormal termination of command"}), printed());
    EXPECT_FALSE(exists("D"));
}

TEST_F(Hclust, VerboseLinesOfEachKind)
{
    struct row {
        const char *line;
        texts said;
    };
    // The whole output is compared, so the order of the steps and the spacing of the text count
    // too. Two means prints no line about a distance matrix: its split works on the records and
    // their means and takes no table.
    const row rows[] = {
        {"hclust -cl -d L -dout A -verbose",
         {"-Method: Complete link.", "-Making distance matrix.", "-Splitting data.", "-Making RIL structures"}},
        {"hclust -ms -d L -dout B -verbose",
         {"-Method:  Macnaughton-Smith.", "-Making distance matrix.", "-Splitting tree.", "-Enumbering neurons.",
          "-Calculating centroids for neurons.", "-Making RIL structures."}},
        {"hclust -2m -d L -dout C -verbose",
         {"-Method: Two Means.", "-Splitting tree.", "-Enumbering neurons.", "-Calculating centroids for neurons.",
          "-Making RIL structures."}},
    };
    for (const row &r : rows) {
        clear_printed();
        EXPECT_EQ(0, run(r.line)) << r.line;
        EXPECT_EQ(r.said, printed()) << r.line;
    }
}

TEST_F(Hclust, CentroidMergeIsThePlainMeanOfTheChildren)
{
    // 0 and 1 merge first, which sets a cluster of two records against a single one. With clusters
    // of equal size a mean weighted by records would give the same value and the test would show
    // nothing.
    add_floats("C", "v", {0, 1, 10});
    ASSERT_EQ(0, run("hclust -ce -d C -dout D"));
    EXPECT_EQ(5.25f, floats_at("D.W_v").at(0));  // (0.5 + 10) / 2, not 11 / 3
}

TEST_F(Hclust, OneRecordIsALeafAndOutputNamesMustBeFree)
{
    add_floats("One", "v", {4});
    ASSERT_EQ(0, run("hclust -al -d One -dout D -cout N -cut 1"));
    EXPECT_EQ(floats{4}, floats_at("D.W_v"));
    EXPECT_EQ((std::vector<ints>{{0}}), neurons(1));
    ASSERT_EQ(0, run("hclust -al -d One -dout E"));  // default cut 2N - 2 = 0
    EXPECT_EQ(floats{}, floats_at("E.vx"));
    // D was written by the first run of this test, so the name is taken although the input is now
    // L.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("hclust -sl -d L -dout D"));
}

TEST_F(Hclust, DistanceTableBeyondTheRequestLimitIsRefused)
{
    // 100 records make 100 * 99 / 2 = 4950 pairs, so a table with one distance per pair is well
    // beyond 1000. Both a merging and a splitting method that use the table are tried.
    set_request_limit(1000.0);
    std::vector<float> values(100);
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<float>(i);
    add_floats("Big", "v", values);
    EXPECT_EQ(ERR_NO_MEMORY, run("hclust -al -d Big -dout D"));
    EXPECT_EQ(ERR_NO_MEMORY, run("hclust -ms -d Big -dout D"));
    set_request_limit(0.0);
    EXPECT_FALSE(exists("D"));
}

TEST(HclustRules, UpdateRules)
{
    // d(k,l) = 3, d(k,r) = 5, d(l,r) = 2; sizes k 1, l 1, r 3.
    struct row {
        merge_rule rule;
        float want;
    };
    // Worked out: average (1*3 + 3*5) / 4 = 4.5; centroid takes 1*3*2 / 16 = 0.375 off that,
    // giving 4.125; median 3/2 + 5/2 - 2/4 = 3.5; minimum variance (2*3 + 4*5 - 1*2) / 5 = 4.8.
    // Unequal sizes for l and r make a mix-up of the two show.
    const row rows[] = {
        {merge_rule::single_link, 3.0f},   {merge_rule::complete_link, 5.0f},
        {merge_rule::average_link, 4.5f},  {merge_rule::centroid, 4.125f},
        {merge_rule::median, 3.5f},        {merge_rule::minimum_variance, 4.8f},
    };
    for (const row &r : rows)
        EXPECT_FLOAT_EQ(r.want, merged_distance(r.rule, 3.0f, 5.0f, 2.0f, 1, 1, 3)) << static_cast<int>(r.rule);
}

// The merges as a plain full scan makes them: the whole triangle scanned per
// merge, row r and column r physically removed. Pairs of tree nodes merged.
std::vector<std::pair<int32_t, int32_t>> full_scan_merges(const float_matrix &x, int n, int fields,
                                                          merge_rule rule)
{
    // Centroid, median and minimum variance update squared distances.
    const bool squares = rule == merge_rule::centroid || rule == merge_rule::median ||
                         rule == merge_rule::minimum_variance;
    // Row a holds its distances to the rows below a, so row 0 is empty and row a has a entries.
    std::vector<std::vector<float>> d(static_cast<size_t>(n));
    for (int a = 0; a < n; a++)
        for (int b = 0; b < a; b++) {
            const float distance = euclidean_distance(x[a], x[b], fields);
            d[static_cast<size_t>(a)].push_back(squares ? distance * distance : distance);
        }
    // Rows move up as others are removed, so node keeps the tree number that each row stands for
    // and size its number of records.
    std::vector<int32_t> node(static_cast<size_t>(n)), size(static_cast<size_t>(n), 1);
    for (int i = 0; i < n; i++)
        node[static_cast<size_t>(i)] = i;
    // Gives the stored entry for either order of the two rows. They must differ, because the
    // triangle has no diagonal: a == b would read past the end of the row.
    auto at = [&](size_t a, size_t b) -> float & { return a > b ? d[a][b] : d[b][a]; };
    std::vector<std::pair<int32_t, int32_t>> merges;
    int32_t next = n;
    while (node.size() > 1) {
        // The strict comparison below keeps the first of several equal pairs in scan order, and
        // col < row keeps l below r. For 0, 1, 5, 6 the pairs (0, 1) and (2, 3) both have distance
        // 1, and (0, 1) merges first.
        size_t l = 0, r = 1;
        float best = d[1][0];
        for (size_t row = 1; row < node.size(); row++)
            for (size_t col = 0; col < row; col++)
                if (d[row][col] < best) {
                    best = d[row][col];
                    r = row;
                    l = col;
                }
        const float dlr = at(l, r);
        for (size_t k = 0; k < node.size(); k++) {
            if (k == l || k == r)
                continue;
            // The sizes must be those from before the merge, so size[l] grows only after this
            // loop. The new distance takes the place of row l's old one, and row r is dropped
            // below.
            at(k, l) = merged_distance(rule, at(k, l), at(k, r), dlr, size[k], size[l], size[r]);
        }
        // Recorded before node[l] takes the number of the merged node. The first merge makes node
        // n, the next n + 1, which is how the tree under test numbers its inner nodes.
        merges.emplace_back(node[l], node[r]);
        node[l] = next++;
        size[l] += size[r];
        node.erase(node.begin() + static_cast<long>(r));
        size.erase(size.begin() + static_cast<long>(r));
        // Only rows after r have a column r. The columns go before the row itself does: once row r
        // was erased, the row after it would sit at r and a loop from r + 1 would miss it.
        for (size_t row = r + 1; row < d.size(); row++)
            d[row].erase(d[row].begin() + static_cast<long>(r));
        d.erase(d.begin() + static_cast<long>(r));
    }
    return merges;
}

TEST(HclustMerging, KeptRowMinimaMergeAsAFullScanWithItsTies)
{
    const merge_rule rules[] = {merge_rule::single_link, merge_rule::average_link, merge_rule::complete_link,
                                merge_rule::centroid,    merge_rule::median,       merge_rule::minimum_variance};
    uint32_t seed = 7;
    for (int trial = 0; trial < 6; trial++) {
        const int n = 40, fields = 1 + trial % 2;
        float_matrix x = alloc_float_matrix(n, fields);
        // Small integer coordinates: many equal distances.
        for (int i = 0; i < n; i++)
            for (int f = 0; f < fields; f++) {
                seed = seed * 1103515245u + 12345u;
                // The upper bits are reduced to 0 to 5. In the trials with one field 40 records
                // share at most six values, so zero distances and ties are certain.
                x[i][f] = static_cast<float>((seed >> 16) % 6);
            }
        for (merge_rule rule : rules) {
            SCOPED_TRACE(static_cast<int>(rule));
            // Built anew for each rule, so no rule starts from a table that another merge has
            // worked on.
            distance_table table;
            ASSERT_EQ(0, make_distance_table(x, n, fields, table));
            cluster_tree tree;
            merge_tree(x, n, fields, rule, table, tree);
            const auto want = full_scan_merges(x, n, fields, rule);
            ASSERT_EQ(static_cast<size_t>(2 * n - 1), tree.nodes.size());
            for (size_t m = 0; m < want.size(); m++) {
                // Nodes 0 to n - 1 are the records and node n + m is the result of merge m. The
                // pairs are compared in order, so the same two clusters with left and right
                // exchanged would fail.
                const tree_node &node = tree.nodes[static_cast<size_t>(n) + m];
                ASSERT_EQ(want[m], std::make_pair(node.left, node.right)) << "merge " << m;
            }
        }
    }
}

// The tree as nested pairs of its records, each pair's member of the
// lowest record first: "((0,1),2)".
std::string nested_pairs(const cluster_tree &tree, int32_t node, int32_t *lowest)
{
    // A leaf's node number is its record number, and a negative left child marks the leaf. The
    // function calls itself once per level, so it suits small trees, not the deep chain at the
    // end.
    const tree_node &n = tree.nodes[static_cast<size_t>(node)];
    if (n.left < 0) {
        *lowest = node;
        return std::to_string(node);
    }
    int32_t low_left = 0, low_right = 0;
    const std::string left = nested_pairs(tree, n.left, &low_left);
    const std::string right = nested_pairs(tree, n.right, &low_right);
    *lowest = std::min(low_left, low_right);
    // Putting the side with the lowest record first makes the text independent of which child is
    // left: children 11 and 2 are written "(2,11)" either way.
    return "(" + (low_left < low_right ? left + "," + right : right + "," + left) + ")";
}

TEST(HclustMerging, TreesOfEveryRuleAsScipyLinkageBuildsThem)
{
    // Twelve points; the trees scipy.cluster.hierarchy.linkage makes of
    // them with each method (ward for minimum variance), in float64. On
    // plain distances the centroid, median and Ward updates give other
    // trees.
    const float points[12][2] = {{0.13f, -0.13f}, {0.64f, 0.10f},  {-0.54f, 0.36f}, {1.30f, 0.95f},
                                 {-0.70f, -1.27f}, {-0.62f, 0.04f}, {-2.33f, -0.22f}, {-1.25f, -0.73f},
                                 {-0.54f, -0.32f}, {0.41f, 1.04f},  {-0.13f, 1.37f}, {-0.67f, 0.35f}};
    struct row {
        merge_rule rule;
        const char *tree;
    };
    // The rules part only near the root. Single, average and centroid add record 6 last; complete
    // and minimum variance first join it to (4,7); median takes it in before the group (3,(9,10)).
    const row rows[] = {
        {merge_rule::single_link, "(((((0,1),(((2,11),5),8)),(4,7)),(3,(9,10))),6)"},
        {merge_rule::average_link, "(((((0,1),(((2,11),5),8)),(4,7)),(3,(9,10))),6)"},
        {merge_rule::complete_link, "((((0,1),(((2,11),5),8)),(3,(9,10))),((4,7),6))"},
        {merge_rule::centroid, "(((((0,1),(((2,11),5),8)),(4,7)),(3,(9,10))),6)"},
        {merge_rule::median, "(((((0,1),(((2,11),5),8)),(4,7)),6),(3,(9,10)))"},
        {merge_rule::minimum_variance, "((((0,1),(((2,11),5),8)),(3,(9,10))),((4,7),6))"},
    };
    float_matrix x = alloc_float_matrix(12, 2);
    for (int i = 0; i < 12; i++) {
        x[i][0] = points[i][0];
        x[i][1] = points[i][1];
    }
    for (const row &r : rows) {
        SCOPED_TRACE(static_cast<int>(r.rule));
        distance_table table;
        ASSERT_EQ(0, make_distance_table(x, 12, 2, table));
        cluster_tree tree;
        merge_tree(x, 12, 2, r.rule, table, tree);
        int32_t lowest = 0;
        EXPECT_EQ(r.tree, nested_pairs(tree, tree.root, &lowest));
    }
}

TEST(HclustSplitting, SplinterAndTwoMeansGroups)
{
    // Records 0, 1, 2, 10 (members in that order): the splinter seed is 10.
    float_matrix x = alloc_float_matrix(4, 1);
    const floats v{0, 1, 2, 10};
    for (int i = 0; i < 4; i++)
        x[i][0] = v[static_cast<size_t>(i)];
    distance_table table;
    ASSERT_EQ(0, make_distance_table(x, 4, 1, table));
    const ints members{0, 1, 2, 3};
    std::vector<char> left;
    splinter_split(table, members.data(), 4, left);
    // The flags go by position in members, 1 for the left group. Record 10 has the largest mean
    // distance to the others, (10 + 9 + 8) / 3 = 9, against 13/3 for record 0, and starts the
    // group. Record 2 stays behind: it is 1.5 from the rest on average and 8 from the seed.
    EXPECT_EQ((std::vector<char>{0, 0, 0, 1}), left);
    // The halves {0, 1} and {2, 10} have means 0.5 and 6. Record 2 is nearer to 0.5, so it changes
    // sides, and the groups settle with 10 alone on the right.
    ASSERT_TRUE(two_means_split(x, 1, members.data(), 4, left));
    EXPECT_EQ((std::vector<char>{1, 1, 1, 0}), left);
    // Equal records: no two members differ to start the groups from.
    float_matrix same = alloc_float_matrix(3, 1);
    for (int i = 0; i < 3; i++)
        same[i][0] = 1.0f;
    EXPECT_FALSE(two_means_split(same, 1, members.data(), 3, left));
    // 1, 0, 0, 1: the first half and the second have the same mean, so the
    // first pass would send every member right; the passes start again
    // from the two far members and part the zeros from the ones.
    const floats mirrored{1, 0, 0, 1};
    // The table keeps the distances of the old values. That does no harm, because the call below
    // reads x alone; a splinter split from here on would need a new table.
    for (int i = 0; i < 4; i++)
        x[i][0] = mirrored[static_cast<size_t>(i)];
    ASSERT_TRUE(two_means_split(x, 1, members.data(), 4, left));
    EXPECT_EQ((std::vector<char>{1, 0, 0, 1}), left);
}

TEST_F(Hclust, SingleLinkOnALineMakesAChain)
{
    const int n = 2000;
    floats values(n);
    for (int i = 0; i < n; i++)
        values[static_cast<size_t>(i)] = static_cast<float>(i);
    add_floats("Line", "v", values);
    ASSERT_EQ(0, run("hclust -sl -d Line -dout D -cout N -clvis V"));
    const floats vy = floats_at("D.vy");
    ASSERT_EQ(static_cast<size_t>(2 * n - 1), vy.size());
    // All neighbours are at distance 1, and the first of equal pairs wins, so the cluster that
    // starts with 0 and 1 takes in one record after another. Record 0 ends up 1999 levels below
    // the root, and numbers run down the left side first, so it gets 1999.
    EXPECT_EQ(ints{0}, ints_at("N.neuron_1999"));  // at the bottom of the left spine
    // The right child of the root is the last record to join, and it is numbered after the whole
    // left subtree: 2 * 2000 - 2 = 3998.
    EXPECT_EQ((ints{1, 3998}), ints_at("V.0"));
    EXPECT_EQ((ints{1999}), ints_at("N.neuron_3998"));
}

TEST_F(Hclust, ChainOfDepthOneHundredThousandWithoutRecursion)
{
    // Leaves 0 .. n-1; inner node n + k joins the chain so far with leaf k + 1.
    const int32_t n = 100001;
    cluster_tree tree;
    tree.fields = 1;
    tree.nodes.resize(static_cast<size_t>(2 * n - 1));
    for (int32_t i = 0; i < n; i++)
        tree.nodes[static_cast<size_t>(i)].count = 1;
    for (int32_t k = 0; k < n - 1; k++) {
        tree_node &node = tree.nodes[static_cast<size_t>(n + k)];
        // Node n joins leaves 0 and 1, node n + 1 joins node n and leaf 2, and so on. Node n + k
        // therefore holds k + 2 records, and the last one, 2n - 2, holds all n.
        node.left = k == 0 ? 0 : n + k - 1;
        node.right = k + 1;
        node.count = k + 2;
    }
    tree.root = 2 * n - 2;
    tree.centroids.assign(tree.nodes.size(), 1.0f);
    // The tree is made by hand, so the steps are called here in their order: place the leaves,
    // number the nodes, lay them out, write. The checks in between show that each copes with the
    // full depth.
    place_leaves(tree);
    EXPECT_EQ(0, tree.order.front());
    EXPECT_EQ(n - 1, tree.order.back());
    std::vector<int32_t> numbered;
    ASSERT_EQ(2 * n - 1, number_tree(tree, 2 * n - 2, numbered));
    EXPECT_EQ(n - 1, tree.nodes[0].depth);
    lay_out_tree(tree, numbered);
    // The node before the root in the list is its left child, so it lies one step to the left, as
    // node 1 does in the tree of four records.
    EXPECT_EQ(-1.0f, tree.nodes[static_cast<size_t>(tree.root - 1)].x);
    // A null name leaves that output out. The members are left out here because the nodes of this
    // chain would list about n * n / 2, or five thousand million, record numbers between them.
    const tree_outputs out{"D", nullptr, "V"};
    ASSERT_EQ(0, write_tree(sys(), tree, numbered, {"v"}, out));
    EXPECT_EQ(static_cast<size_t>(2 * n - 1), floats_at("D.vx").size());
    EXPECT_EQ((ints{1, 2 * n - 2}), ints_at("V.0"));
    // A shallow cut with the members: the root's two children and the
    // right child of the first.
    ASSERT_EQ(5, number_tree(tree, 3, numbered));
    const tree_outputs members{"E", "N", nullptr};
    ASSERT_EQ(0, write_tree(sys(), tree, numbered, {"v"}, members));
    EXPECT_EQ(static_cast<size_t>(n), ints_at("N.neuron_0").size());
    EXPECT_EQ(ints{n - 1}, ints_at("N.neuron_4"));
}

}  // namespace
}  // namespace ril
