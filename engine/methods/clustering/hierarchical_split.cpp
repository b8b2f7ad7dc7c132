// Divisive clustering.
#include "methods/clustering/hierarchical_split.h"

#include <stddef.h>

#include <algorithm>

#include "kernel/interpreter/messages.h"
#include "ril.h"

namespace ril {

void splinter_split(const distance_table &table, const int32_t *members, int32_t n, std::vector<char> &left)
{
    left.assign(static_cast<size_t>(n), 0);
    int32_t seed = 0;
    float largest = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        float sum = 0.0f;
        for (int32_t j = 0; j < n; j++) {
            if (j != i)
                sum += table_distance(table, members[i], members[j]);
        }
        const float average = sum / static_cast<float>(n);
        if (i == 0 || average > largest) {
            largest = average;
            seed = i;
        }
    }
    left[static_cast<size_t>(seed)] = 1;
    for (int32_t i = 0; i < n; i++) {
        if (i != seed && table_distance(table, members[i], members[seed]) < largest)
            left[static_cast<size_t>(i)] = 1;
    }
}

namespace {

double squared_distance_to(const float *record, const std::vector<double> &point)
{
    double sum = 0.0;
    for (size_t f = 0; f < point.size(); f++) {
        const double d = record[f] - point[f];
        sum += d * d;
    }
    return sum;
}

// The first member farthest from point.
int32_t farthest_member(const float_matrix &x, const int32_t *members, int32_t n, const std::vector<double> &point)
{
    int32_t far = 0;
    double largest = -1.0;
    for (int32_t i = 0; i < n; i++) {
        const double d = squared_distance_to(x[members[i]], point);
        if (d > largest) {
            largest = d;
            far = i;
        }
    }
    return far;
}

// The mean of the members of one group, summed in double: a float sum of
// many values far from zero loses their digits.
void double_mean(const float_matrix &x, int fields, const int32_t *members, int32_t n, const std::vector<char> &left,
                 char group, std::vector<double> &mean)
{
    mean.assign(static_cast<size_t>(fields), 0.0);
    int32_t size = 0;
    for (int32_t i = 0; i < n; i++) {
        if (left[static_cast<size_t>(i)] != group)
            continue;
        const float *record = x[members[i]];
        for (int f = 0; f < fields; f++)
            mean[static_cast<size_t>(f)] += record[f];
        size++;
    }
    for (double &v : mean)
        v /= size;
}

// The same, rounded to float, for the passes in float.
void group_mean(const float_matrix &x, int fields, const int32_t *members, int32_t n,
                const std::vector<char> &left, char group, std::vector<float> &mean)
{
    std::vector<double> exact;
    double_mean(x, fields, members, n, left, group, exact);
    mean.assign(exact.begin(), exact.end());
}

// Into `into`, each member by the nearer of two points (right at equal
// distances); the size of the left group.
int32_t group_by_nearer(const float_matrix &x, const int32_t *members, int32_t n, const std::vector<double> &left_point,
                        const std::vector<double> &right_point, std::vector<char> &into)
{
    int32_t size_left = 0;
    for (int32_t i = 0; i < n; i++) {
        const float *record = x[members[i]];
        const char to_left =
            squared_distance_to(record, left_point) >= squared_distance_to(record, right_point) ? 0 : 1;
        into[static_cast<size_t>(i)] = to_left;
        size_left += to_left;
    }
    return size_left;
}

// Two means in double from two far members: the one farthest from the
// node's mean and the one farthest from that. Where the float passes fail
// (means of records far from zero rounded together, or groups whose means
// coincide), and the members are not all equal, the two differ, each takes
// its own group, and the passes stop before a group would empty.
bool two_means_from_far_members(const float_matrix &x, int fields, const int32_t *members, int32_t n,
                                std::vector<char> &left)
{
    std::vector<double> mean_left, mean_right;
    left.assign(static_cast<size_t>(n), 0);
    double_mean(x, fields, members, n, left, 0, mean_right);  // all members' mean
    const float *p = x[members[farthest_member(x, members, n, mean_right)]];
    mean_left.assign(p, p + fields);
    const float *q = x[members[farthest_member(x, members, n, mean_left)]];
    mean_right.assign(q, q + fields);
    int32_t size_left = group_by_nearer(x, members, n, mean_left, mean_right, left);
    if (size_left == 0 || size_left == n)
        return false;  // no two members differ (NaN in the records)
    std::vector<char> next(static_cast<size_t>(n));
    for (int pass = 0; pass < two_means_pass_limit; pass++) {
        double_mean(x, fields, members, n, left, 1, mean_left);
        double_mean(x, fields, members, n, left, 0, mean_right);
        size_left = group_by_nearer(x, members, n, mean_left, mean_right, next);
        if (size_left == 0 || size_left == n || next == left)
            break;
        left.swap(next);
    }
    return true;
}

}  // namespace

bool all_members_equal(const float_matrix &x, int fields, const int32_t *members, int32_t n)
{
    const float *first = x[members[0]];
    for (int32_t i = 1; i < n; i++)
        for (int f = 0; f < fields; f++)
            if (!(x[members[i]][f] == first[f]))
                return false;
    return true;
}

bool two_means_split(const float_matrix &x, int fields, const int32_t *members, int32_t n,
                     std::vector<char> &left)
{
    left.assign(static_cast<size_t>(n), 0);
    int32_t size_left = n / 2;
    for (int32_t i = 0; i < size_left; i++)
        left[static_cast<size_t>(i)] = 1;
    std::vector<float> mean_left, mean_right;
    for (int pass = 0; pass < two_means_pass_limit; pass++) {
        group_mean(x, fields, members, n, left, 1, mean_left);
        group_mean(x, fields, members, n, left, 0, mean_right);
        bool moved = false;
        size_left = 0;
        for (int32_t i = 0; i < n; i++) {
            const float *record = x[members[i]];
            const char to_left = euclidean_distance(record, mean_left.data(), fields) >=
                                         euclidean_distance(record, mean_right.data(), fields)
                                     ? 0
                                     : 1;
            moved = moved || to_left != left[static_cast<size_t>(i)];
            left[static_cast<size_t>(i)] = to_left;
            size_left += to_left;
        }
        // An emptied group has no mean for the next pass.
        if (size_left == 0 || size_left == n)
            return two_means_from_far_members(x, fields, members, n, left);
        if (!moved)
            break;
    }
    return true;
}

int split_tree(const float_matrix &x, int records, int fields, split_rule rule, const distance_table &table,
               cluster_tree &tree)
{
    tree.fields = fields;
    tree.nodes.assign(1, tree_node{});
    tree.root = 0;
    tree.nodes[0].count = records;
    tree.order.resize(static_cast<size_t>(records));
    for (int i = 0; i < records; i++)
        tree.order[static_cast<size_t>(i)] = i;
    std::vector<char> left;
    std::vector<int32_t> regrouped;
    std::vector<int32_t> stack{0};
    while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        const int32_t first = tree.nodes[static_cast<size_t>(index)].first;
        const int32_t n = tree.nodes[static_cast<size_t>(index)].count;
        if (n < 2)
            continue;
        int32_t *members = &tree.order[static_cast<size_t>(first)];
        // Equal records stay together: two means has nothing to part them by.
        if (rule == split_rule::two_means && all_members_equal(x, fields, members, n))
            continue;
        bool split = true;
        if (rule == split_rule::macnaughton_smith)
            splinter_split(table, members, n, left);
        else
            split = two_means_split(x, fields, members, n, left);
        // Left group first, then the right, each in the node's order.
        regrouped.clear();
        for (int32_t i = 0; i < n; i++)
            if (left[static_cast<size_t>(i)])
                regrouped.push_back(members[i]);
        const int32_t n_left = static_cast<int32_t>(regrouped.size());
        if (!split || n_left == 0 || n_left == n) {
            msg_fprintf(nullptr, "Error in algorithm: report to RIL group.");
            return ERR_MATH;
        }
        for (int32_t i = 0; i < n; i++)
            if (!left[static_cast<size_t>(i)])
                regrouped.push_back(members[i]);
        std::copy(regrouped.begin(), regrouped.end(), members);
        tree_node l, r;
        l.first = first;
        l.count = n_left;
        r.first = first + n_left;
        r.count = n - n_left;
        const int32_t li = static_cast<int32_t>(tree.nodes.size());
        tree.nodes.push_back(l);
        tree.nodes.push_back(r);
        tree.nodes[static_cast<size_t>(index)].left = li;
        tree.nodes[static_cast<size_t>(index)].right = li + 1;
        stack.push_back(li + 1);
        stack.push_back(li);
    }
    return 0;
}

}  // namespace ril
