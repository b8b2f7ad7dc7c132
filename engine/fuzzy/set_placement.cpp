// Placing sets evenly over the structure's range (initfz). Points are
// computed in double from the range and stored as floats.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "fuzzy/fuzzy_structure.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// Outer points of the first and last locked trapezoids: far beyond the
// range, so the outermost sets stay at degree 1 to the end. 1e10, or ten
// times the range's larger end where that lies beyond it (timestamps).
double far_point_of(double a, double b)
{
    return std::max(1e10, 10 * std::max(std::fabs(a), std::fabs(b)));
}

// Item 0 of a float entry, or `fallback` when it has no items. The lookup's code.
int range_end(root_handle root, const std::string &path, double fallback, double *out)
{
    int type = TYPE_FLOAT, count = 0;
    void *data = nullptr;
    int rc = get_entry_data(root, path.c_str(), &type, nullptr, &count, &data);
    if (rc != 0)
        return rc;
    *out = count > 0 ? static_cast<const float *>(data)[0] : fallback;
    return 0;
}

// Locking holds when no set but the last is Gaussian and all share one type.
bool family_can_lock(const std::vector<name_entry *> &sets)
{
    for (size_t s = 0; s + 1 < sets.size(); s++) {
        const int t = fuzzy_type_code(sets[s]);
        if (t == FUZZY_GAUSS || t != fuzzy_type_code(sets[s + 1]))
            return false;
    }
    return true;
}

bool is_placeable_type(int t)
{
    return t == FUZZY_GAUSS || t == FUZZY_TRIANGLE || t == FUZZY_TRAPEZOID || t == FUZZY_SMOOTHED_TRAPEZOID;
}

// One set over the whole range a .. b.
void place_alone(float *p, int t, double a, double b)
{
    const double g = b - a, m = (a + b) / 2;
    switch (t) {
    case FUZZY_GAUSS:
        p[0] = static_cast<float>(m);
        p[1] = static_cast<float>(g / 2);
        break;
    case FUZZY_TRIANGLE:
        p[0] = static_cast<float>(a);
        p[1] = static_cast<float>(m);
        p[2] = static_cast<float>(b);
        break;
    case FUZZY_TRAPEZOID:
        for (int j = 0; j < 4; j++)
            p[j] = static_cast<float>(j == 3 ? b : a + g * j / 3);
        break;
    case FUZZY_SMOOTHED_TRAPEZOID:
        for (int j = 0; j < 7; j++)
            p[j] = static_cast<float>(j == 6 ? b : a + g * j / 6);
        p[7] = fuzzy_default_height;
        break;
    default:
        break;
    }
}

// Set i of n locked sets over a .. a + g: neighbours overlap, and the first
// and last trapezoids reach far beyond the range.
void place_in_family(float *p, int t, double a, double g, int i, int n)
{
    auto at = [&](double k, double parts) { return static_cast<float>(a + g * k / parts); };
    const double far_point = far_point_of(a, a + g);
    switch (t) {
    case FUZZY_GAUSS:
        p[0] = at(i + 1, n + 1);
        p[1] = static_cast<float>(g / n);
        break;
    case FUZZY_TRIANGLE:
        for (int j = 0; j < 3; j++)
            p[j] = at(i + j, n + 1);
        break;
    case FUZZY_TRAPEZOID:
        p[0] = i == 0 ? static_cast<float>(-far_point) : at(2 * i - 1, 2 * n - 1);
        p[1] = at(2 * i, 2 * n - 1);
        p[2] = at(2 * i + 1, 2 * n - 1);
        p[3] = i == n - 1 ? static_cast<float>(far_point) : at(2 * i + 2, 2 * n - 1);
        break;
    case FUZZY_SMOOTHED_TRAPEZOID:
        for (int j = 0; j < 3; j++) {
            p[j] = i == 0 ? static_cast<float>(-(3 - j) * far_point) : at(3 * i - 3 + j, 3 * n - 3);
            p[4 + j] = i == n - 1 ? static_cast<float>((j + 1) * far_point) : at(3 * i + 1 + j, 3 * n - 3);
        }
        p[3] = n < 2 ? static_cast<float>(a + g / 2) : at(3 * i, 3 * n - 3);
        p[7] = fuzzy_default_height;
        break;
    default:
        break;
    }
}

}  // namespace

int init_fuzzy_sets(root_handle root, const char *name, const char *set, bool lock)
{
    std::vector<name_entry *> sets;
    int rc = read_fuzzy_sets(root, name, sets);
    if (rc != 0)
        return rc;
    lock = lock && family_can_lock(sets);  // else unlocked, without a word

    const std::string ranges = std::string(name) + ".ranges";
    double a = 0, b = 1;
    rc = range_end(root, ranges + ".min", 0.0, &a);
    if (rc == 0)
        rc = range_end(root, ranges + ".max", 1.0, &b);
    if (rc != 0)
        return rc;
    if (!(b - a > 0)) {
        a = 0;
        b = 1;
    }

    const int n = static_cast<int>(sets.size());
    for (int i = 0; i < n; i++) {
        name_entry *s = sets[static_cast<size_t>(i)];
        if (!lock && set && std::strcmp(s->name, set) != 0)
            continue;
        const int t = fuzzy_type_code(s);
        if (!is_placeable_type(t))
            continue;
        if (s->count != t + 1)
            return ERR_FUZZY_SET_EXISTS;  // the code of a wrong item count
        if (lock)
            place_in_family(fuzzy_parameters(s), t, a, b - a, i, n);
        else
            place_alone(fuzzy_parameters(s), t, a, b);
    }
    return 0;
}

}  // namespace ril
