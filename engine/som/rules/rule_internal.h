// The working parts of "makerules": variable statistics and ranges, the
// labels, the rule list, the search and the scoring. Shared by the rule
// sources and their tests only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/frames/missing_value.h"
#include "som/rules/rules.h"

namespace ril {

constexpr int rule_diagonal_points = 10;
constexpr int rule_max_variables = 5;
constexpr int rule_texts_per_class = 2;
constexpr int rule_evaluation_budget = 1000;  // scorings of 3 or more variables
constexpr float rule_not_best_score = 1000.0f;
constexpr double rule_initial_min = 1e11;
constexpr double rule_initial_max = -1e11;

// ---- Statistics (rule_statistics.cpp) -----------------------------------

// Minimum, maximum, mean, deviation (divided by the count) and the range
// [low, high] of one variable over some records; all nan over none.
struct variable_stats {
    double min, max, mean, deviation, low, high;
};

// Statistics and range of count values: in range mode 1 the mean plus and
// minus the factor times the deviation, in the values' own unit. In range
// mode 0 the values are sorted ascending in place; work is scratch space
// for the sort.
variable_stats variable_statistics(float *values, int count, const rule_settings &settings,
                                   std::vector<uint32_t> &work);

// Ascending order, the sign of zero and NaNs included (NaNs sort to the end
// their sign bit gives them).
void sort_floats_ascending(float *values, int count, std::vector<uint32_t> &work);

// 0 outside (left, right), rising to 1 at peak.
double triangle_membership(double x, double left, double right, double peak);

// The labels, in index order: the 3-level scale, then the 5-level scale.
constexpr int rule_label_count = 8;
extern const char *const rule_label_texts[rule_label_count];

// Index into rule_label_texts of the label that best fits the values, on the
// scales laid over [global_min, global_max].
int best_linguistic_label(const float *values, int count, double global_min, double global_max);

// ---- Rules and the rule list (rule_list.cpp) ----------------------------

struct rule_variable {
    int32_t variable;  // position in the data frame
    double min, max, mean;  // of the rule's class
    int32_t label;     // index into rule_label_texts
};

struct rule {
    int32_t class_number;
    float entropy;
    int32_t variable_count;  // the selected variables, in variable order
    rule_variable variables[rule_max_variables];
    int32_t prev, next;      // list links: indexes into rule_list::rules, -1 for none
};

// The list keeps, per class, its rules in list order, so an insertion finds
// its place among the rules of its own class without walking the others.
struct rule_list {
    std::vector<rule> rules;  // storage; a rule that replaces another takes its slot
    int32_t head = -1;
    int32_t tail = -1;
    std::vector<std::vector<int32_t>> class_rules;
};

// The engine-wide list: empty between commands.
extern rule_list rule_store;

// Places a rule: before the head when it is better than a head of its own
// class; else in place of the first later rule of its class that is worse,
// before the first that is as good, or at the end.
void insert_rule(rule_list &list, const rule &r);
void free_rule_list(rule_list &list);
int rule_list_length(const rule_list &list);

// "EXACT", "RELIABLE", ... by entropy.
const char *reliability_text(float entropy);

struct rule_problem;

// The texts of the rules worth writing, in list order: entropy below 1 and
// among the first two rules of their class. Each names its fields and its
// class by their names and is tagged by the entropy of the records it
// holds (record_entropy). written (when given) gets one flag per class:
// whether a text of it was written.
std::vector<std::string> write_rule_texts(const rule_list &list, const rule_problem &p,
                                          std::vector<uint8_t> *written = nullptr);

// ---- The problem of one command and the search (rule_search.cpp) --------

// One variable's values in the name space, read in place during a command.
struct rule_column {
    const float *floats;   // one of the two is set
    const int32_t *ints;
};

struct rule_problem {
    int variable_count = 0;  // n
    int record_count = 0;    // N
    std::vector<std::string> names;
    std::vector<rule_column> columns;
    std::vector<std::vector<int32_t>> classes;  // record numbers of each class
    std::vector<std::string> class_names;
    bool fuzzy = false;
    missing_code md;  // values equal to it, and nans, are left out
    rule_settings settings{};

    std::vector<double> global_min, global_max;  // per variable
    std::vector<variable_stats> class_stats;     // [c * n + v]
    std::vector<int32_t> labels;                 // [c * n + v]
    std::vector<double> points;                  // [(c * 10 + j) * n + v]
    std::vector<uint8_t> active;                 // per class

    std::vector<double> class_scores;  // r_i of the scoring under way
    rule_list *list = nullptr;
};

// Whether a value is there: neither the missing-data code nor a nan.
bool rule_value_present(const missing_code &md, double value);
double rule_value(const rule_column &column, int32_t record);

// Copies one variable's values of the given records (ints as floats), those
// that are there.
void gather_values(const rule_column &column, const std::vector<int32_t> &records, const missing_code &md,
                   std::vector<float> &out);

// Global minimum and maximum, per-class statistics, labels and diagonal
// points. A class without records stays inactive with no points.
void compute_rule_statistics(rule_problem &p);

// n over k, exact in 64 bits; INT64_MAX when it does not fit.
int64_t binomial(int n, int k);

// Scores class target on the variables vars (ascending) and adds a rule
// when the target is active.
float rule_score(rule_problem &p, int target, const int *vars, int var_count);
void add_rule(rule_problem &p, int target, const int *vars, int var_count, float entropy);
// Answers the number of scorings of 3 or more variables it made.
int search_rules(rule_problem &p);

// The entropy of the rule over the records its ranges hold (every variable
// of the rule there and inside its class's range; with -fuzzy each record
// weighs its memberships, as points do): the shares of the classes among
// them. rule_not_best_score when they hold none, or its own class holds
// fewer than another.
float record_entropy(const rule_problem &p, const rule &r);

}  // namespace ril
