// The rule search: single variables, then combinations of up to five, each
// scored by how exclusively the class's range catches its own diagonal
// points; and the records a rule holds, by which its text is tagged.
#include <cmath>
#include <cstdint>
#include <limits>

#include "som/rules/rule_internal.h"

namespace ril {
namespace {

constexpr double inactive_below = 0.01;  // a single variable this good settles the class
constexpr double rule_score_ceiling = 1e11;

// Weight of a value on variable v of the target's ranges: 0 outside the
// range, else 1, or with -fuzzy its membership.
inline bool weigh_value(const rule_problem &p, const variable_stats &range, double x, double &a)
{
    if (!(range.low <= x && x <= range.high))
        return false;
    if (p.fuzzy)
        a *= triangle_membership(x, range.min, range.max, range.mean);
    return true;
}

// Weight of one diagonal point of class i caught by the target's ranges.
double point_weight(const rule_problem &p, int target, int i, int j, const int *vars,
                    int var_count)
{
    const int n = p.variable_count;
    const double *point = &p.points[(static_cast<size_t>(i) * rule_diagonal_points + j) * n];
    const variable_stats *range = &p.class_stats[static_cast<size_t>(target) * n];
    double a = 1;
    for (int k = 0; k < var_count; k++) {
        const int v = vars[k];
        if (!weigh_value(p, range[v], point[v], a))
            return 0;
    }
    return a * var_count;
}

// Weight of one record caught by the rule's ranges; a value that is not
// there catches nothing.
double record_weight(const rule_problem &p, const rule &r, int32_t record)
{
    const variable_stats *range = &p.class_stats[static_cast<size_t>(r.class_number) * p.variable_count];
    double a = 1;
    for (int k = 0; k < r.variable_count; k++) {
        const int v = r.variables[k].variable;
        const double x = rule_value(p.columns[v], record);
        if (!rule_value_present(p.md, x) || !weigh_value(p, range[v], x, a))
            return 0;
    }
    return a;
}


// The best class keeps only the whole part of its score as the bar the next
// class must pass.
int best_class(const rule_problem &p)
{
    int best = -1;
    int32_t bar = 0;
    for (size_t i = 0; i < p.class_scores.size(); i++) {
        double r = p.class_scores[i];
        if (p.active[i] && r > bar) {
            best = static_cast<int>(i);
            bar = static_cast<int32_t>(r);
        }
    }
    return best;
}

// Calls score(vars) for each combination of size variables out of n, in
// lexicographic order, until it answers false.
template <typename Score>
bool for_each_combination(int n, int size, Score score)
{
    int vars[rule_max_variables];
    for (int k = 0; k < size; k++)
        vars[k] = k;
    for (;;) {
        if (!score(vars))
            return false;
        int k = size - 1;
        while (k >= 0 && vars[k] == n - size + k)
            k--;
        if (k < 0)
            return true;
        vars[k]++;
        for (int m = k + 1; m < size; m++)
            vars[m] = vars[m - 1] + 1;
    }
}

// The entropy of shares r_i / sum over the classes with r_i > 0 (all
// classes when active is null).
double entropy_of_shares(const std::vector<double> &r, double sum, const std::vector<uint8_t> *active)
{
    double entropy = 0;
    if (!(sum > 0))
        return entropy;
    for (size_t i = 0; i < r.size(); i++) {
        if ((!active || (*active)[i]) && r[i] > 0) {
            const double share = r[i] / sum;
            entropy -= share * std::log(share);
        }
    }
    return entropy;
}

}  // namespace

float record_entropy(const rule_problem &p, const rule &r)
{
    std::vector<double> caught(p.classes.size(), 0.0);
    double sum = 0;
    for (size_t i = 0; i < p.classes.size(); i++) {
        for (int32_t record : p.classes[i])
            caught[i] += record_weight(p, r, record);
        sum += caught[i];
    }
    const double own = caught[static_cast<size_t>(r.class_number)];
    for (double other : caught)
        if (!(own > 0) || other > own)
            return rule_not_best_score;
    return static_cast<float>(entropy_of_shares(caught, sum, nullptr));
}

int64_t binomial(int n, int k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    int64_t result = 1;
    for (int i = 0; i < k; i++) {
        // result * (n - i) / (i + 1) is always whole.
        int64_t product;
        if (__builtin_mul_overflow(result, static_cast<int64_t>(n - i), &product))
            return std::numeric_limits<int64_t>::max();
        result = product / (i + 1);
    }
    return result;
}

float rule_score(rule_problem &p, int target, const int *vars, int var_count)
{
    const size_t class_count = p.classes.size();
    double sum = 0;
    for (size_t i = 0; i < class_count; i++) {
        double r = 0;
        if (!p.classes[i].empty()) {
            for (int j = 0; j < rule_diagonal_points; j++)
                r += point_weight(p, target, static_cast<int>(i), j, vars, var_count);
        }
        p.class_scores[i] = r;
        sum += r;
    }
    float score = rule_not_best_score;
    if (best_class(p) == target)
        score = static_cast<float>(entropy_of_shares(p.class_scores, sum, &p.active));
    if (p.active[target] && score < rule_score_ceiling)
        add_rule(p, target, vars, var_count, score);
    return score;
}

void add_rule(rule_problem &p, int target, const int *vars, int var_count, float entropy)
{
    const int n = p.variable_count;
    rule r{};
    r.class_number = target;
    r.entropy = entropy;
    r.variable_count = var_count;
    for (int k = 0; k < var_count; k++) {
        const int v = vars[k];
        const variable_stats &s = p.class_stats[static_cast<size_t>(target) * n + v];
        r.variables[k] = {v, s.min, s.max, s.mean, p.labels[static_cast<size_t>(target) * n + v]};
    }
    insert_rule(*p.list, r);
}

int search_rules(rule_problem &p)
{
    const int n = p.variable_count;
    const int class_count = static_cast<int>(p.classes.size());
    p.class_scores.assign(class_count, 0.0);
    for (int v = 0; v < n; v++) {
        for (int c = 0; c < class_count; c++) {
            // Scoring an inactive class adds nothing and changes nothing.
            if (p.active[c] && rule_score(p, c, &v, 1) < inactive_below)
                p.active[c] = 0;
        }
    }
    int evaluations = 0;
    const int largest = n < rule_max_variables ? n : rule_max_variables;
    for (int size = 2; size <= largest; size++) {
        if (binomial(n, size) > p.settings.combination_limit)
            continue;
        for (int c = 0; c < class_count; c++) {
            if (!p.active[c])
                continue;
            bool go_on = for_each_combination(n, size, [&](const int *vars) {
                rule_score(p, c, vars, size);
                return size < 3 || ++evaluations <= rule_evaluation_budget;
            });
            if (!go_on)
                return evaluations;
        }
    }
    return evaluations;
}

}  // namespace ril
