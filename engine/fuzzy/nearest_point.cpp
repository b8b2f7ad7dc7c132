// Finding the point of a set nearest to a value (getfzpnt): the point a user
// grabs to move it with setfzs.
#include <cmath>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "fuzzy/fuzzy_structure.h"

namespace ril {
namespace {

// The points of set k of n that may be grabbed, in the order they are tried:
// every break point, or when locked only the inner points that may move.
std::vector<int> candidate_points(int t, bool lock, int k, int n)
{
    switch (t) {
    case FUZZY_GAUSS:
        return {0, 1};
    case FUZZY_TRIANGLE:
        return lock ? std::vector<int>{1} : std::vector<int>{0, 1, 2};
    case FUZZY_TRAPEZOID:
        return lock ? std::vector<int>{1, 2} : std::vector<int>{0, 1, 2, 3};
    case FUZZY_SMOOTHED_TRAPEZOID: {
        if (!lock)
            return {0, 1, 2, 3, 4, 5, 6};
        std::vector<int> inner;
        if (k != 0)
            inner.push_back(2);
        if (k != n - 1)
            inner.push_back(4);
        return inner;
    }
    default:
        return {};
    }
}

}  // namespace

int nearest_fuzzy_point(root_handle root, const char *name, float *value, std::string &set_name,
                        int *index, bool lock)
{
    std::vector<name_entry *> sets;
    int rc = read_fuzzy_sets(root, name, sets);
    if (rc != 0)
        return rc;
    const int n = static_cast<int>(sets.size());
    // From the first candidate on: a start distance would refuse a value
    // farther than it from every point.
    double best = 0;
    const name_entry *chosen = nullptr;
    int chosen_index = -1;
    for (int k = 0; k < n; k++) {
        const name_entry *set = sets[static_cast<size_t>(k)];
        const int t = fuzzy_set_type(set);
        if (t == 0)
            continue;  // offers no points
        const float *p = fuzzy_parameters(set);
        for (int j : candidate_points(t, lock, k, n)) {
            const double distance = std::fabs(static_cast<double>(p[j]) - *value);
            if (!chosen || distance < best) {  // the first of equally near points stays
                best = distance;
                chosen = set;
                chosen_index = j;
            }
        }
    }
    if (!chosen)
        return ERR_FUZZY_SET_NOT_FOUND;
    *value = fuzzy_parameters(chosen)[chosen_index];
    set_name = chosen->name;
    *index = chosen_index;
    return 0;
}

}  // namespace ril
