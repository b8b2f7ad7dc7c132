// Moving single points of a set (setfzs): the set stays ordered and, when
// locked, its neighbours make room and share their feet with it.
#include <cstring>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "fuzzy/fuzzy_structure.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// How far apart points are pushed.
constexpr double min_gap = 0.01;
// The longest -vals list.
constexpr size_t max_list_length = 255;

// The last break point: p2, p3 or p6 (p7 of a smoothed trapezoid is its height).
int last_break_point(int t)
{
    return t == FUZZY_SMOOTHED_TRAPEZOID ? 6 : t - 1;
}

// The inner points a neighbour's foot lies on: left and right.
void inner_points(int t, int *left, int *right)
{
    *left = t == FUZZY_SMOOTHED_TRAPEZOID ? 2 : 1;
    *right = t == FUZZY_TRIANGLE ? 1 : t == FUZZY_TRAPEZOID ? 2 : 4;
}

float mid(float x, float y)
{
    return static_cast<float>((static_cast<double>(x) + y) / 2);
}

// The points on either side of p_i move away until each lies min_gap beyond
// the one before it; a middle smoothed trapezoid centres its peak again.
void keep_set_ordered(float *p, int t, int k, int n, int i)
{
    if (t == FUZZY_GAUSS || (t == FUZZY_SMOOTHED_TRAPEZOID && i == 7))
        return;
    for (int j = i - 1; j >= 0; j--)
        if (p[j] >= p[j + 1])
            p[j] = static_cast<float>(p[j + 1] - min_gap);
    for (int j = i + 1; j <= last_break_point(t); j++)
        if (p[j] <= p[j - 1])
            p[j] = static_cast<float>(p[j - 1] + min_gap);
    if (t == FUZZY_SMOOTHED_TRAPEZOID && k > 0 && k < n - 1)
        p[3] = mid(p[2], p[4]);
}

// Whether a locked set may move p_i: only inner points, and not the outer
// shoulder of the first or the last set.
bool may_move_locked(int t, int i, int k, int n)
{
    const bool first = k == 0, last = k == n - 1;
    switch (t) {
    case FUZZY_TRIANGLE:
        return i == 1;
    case FUZZY_TRAPEZOID:
        return (i == 1 && !first) || (i == 2 && !last);
    case FUZZY_SMOOTHED_TRAPEZOID:
        return (i == 2 && !first) || (i == 4 && !last) || i == 7;
    default:
        return true;
    }
}

// Locked sets must all share one type, and no set but the last be Gaussian.
// Sets of unknown type differ from every set.
int check_lockable(const std::vector<int> &types)
{
    for (size_t s = 0; s + 1 < types.size(); s++)
        if (types[s] != types[s + 1] || types[s] == FUZZY_GAUSS)
            return ERR_FUZZY_LOCK_DIFFERENT;
    return 0;
}

// Neighbours whose inner points set k now reaches are pushed outwards, one
// after the other, each kept in order.
void push_neighbour_sets(const std::vector<float *> &p, int t, int k)
{
    if (t == FUZZY_GAUSS)
        return;
    int left = 0, right = 0;
    inner_points(t, &left, &right);
    const int n = static_cast<int>(p.size());
    for (int s = k; s >= 1; s--) {
        float *set = p[static_cast<size_t>(s)], *before = p[static_cast<size_t>(s - 1)];
        if (set[left] <= before[right]) {
            before[right] = static_cast<float>(set[left] - min_gap);
            keep_set_ordered(before, t, s - 1, n, right);
        }
    }
    for (int s = k; s <= n - 2; s++) {
        float *set = p[static_cast<size_t>(s)], *after = p[static_cast<size_t>(s + 1)];
        if (set[right] >= after[left]) {
            after[left] = static_cast<float>(set[right] + min_gap);
            keep_set_ordered(after, t, s + 1, n, left);
        }
    }
}

// Each set's outer feet go onto its neighbours' inner points; smoothed
// trapezoids also share their peaks as outermost feet.
void share_set_feet(const std::vector<float *> &p, int t)
{
    if (t == FUZZY_GAUSS)
        return;
    int left = 0, right = 0;
    inner_points(t, &left, &right);
    for (size_t s = 0; s + 1 < p.size(); s++) {
        float *set = p[s], *next = p[s + 1];
        set[right + 1] = next[left];
        next[left - 1] = set[right];
        if (t != FUZZY_SMOOTHED_TRAPEZOID)
            continue;
        if (s > 0)
            set[3] = mid(set[2], set[4]);
        set[6] = next[3];
        next[0] = set[3];
    }
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_value_char(char c)
{
    return is_digit(c) || c == '-' || c == '.';
}

// Decimal digits as a 64-bit value, held at its largest beyond that.
int64_t read_index(const char *&p)
{
    int64_t index = 0;
    for (; is_digit(*p); p++)
        index = index > (INT64_MAX - 9) / 10 ? INT64_MAX : index * 10 + (*p - '0');
    return index;
}

}  // namespace

int set_fuzzy_point(root_handle root, const char *name, const char *set, int64_t index, float value,
                    bool lock)
{
    const std::string path = std::string(name) + ".sets." + set;
    // The lookup's code for a set that is missing or no float field.
    int type = TYPE_FLOAT, usage = USAGE_FIELD;
    int rc = get_entry_data(root, path.c_str(), &type, &usage, nullptr, nullptr);
    if (rc != 0)
        return rc;
    name_entry *entry = nullptr;
    find_entry(root, path.c_str(), &entry);
    const int t = fuzzy_set_type(entry);
    if (t == 0)
        return ERR_FUZZY_SET_EXISTS;  // the code of a wrong item count
    if (index < 0 || index > t - 1)
        return ERR_FUZZY_BAD_RANGE;

    std::vector<name_entry *> sets;
    rc = read_fuzzy_sets(root, name, sets);
    if (rc != 0)
        return rc;
    int k = -1;
    for (size_t s = 0; s < sets.size() && k < 0; s++)
        if (std::strcmp(sets[s]->name, set) == 0)
            k = static_cast<int>(s);
    if (k < 0)
        return ERR_FUZZY_NO_POINT;
    const int n = static_cast<int>(sets.size());
    const int i = static_cast<int>(index);
    name_entry *moved = sets[static_cast<size_t>(k)];
    if (lock && !may_move_locked(t, i, k, n))
        return ERR_FUZZY_BAD_RANGE;
    if (fuzzy_set_type(moved) != t)
        return ERR_FUZZY_SET_EXISTS;  // another entry answered the lookup

    fuzzy_parameters(moved)[i] = value;
    keep_set_ordered(fuzzy_parameters(moved), t, k, n, i);
    if (!lock)
        return 0;

    std::vector<int> types(sets.size());
    for (size_t s = 0; s < sets.size(); s++)
        types[s] = fuzzy_set_type(sets[s]);
    rc = check_lockable(types);
    if (rc != 0)
        return rc;  // the value stays set
    std::vector<float *> points(sets.size());
    for (size_t s = 0; s < sets.size(); s++)
        points[s] = fuzzy_parameters(sets[s]);
    push_neighbour_sets(points, t, k);
    share_set_feet(points, t);
    return 0;
}

int set_fuzzy_points(root_handle root, const char *name, const char *set, const char *list, bool lock)
{
    if (std::strlen(list) > max_list_length)
        return ERR_LINE_TOO_LONG;
    const char *p = list;
    for (;;) {
        while (is_c_space(*p))
            p++;
        if (!*p)
            return 0;
        if (!is_digit(*p))
            return ERR_BAD_PARAMETERS;
        const int64_t index = read_index(p);
        while (is_c_space(*p))
            p++;
        if (*p != '=')
            return ERR_BAD_PARAMETERS;
        p++;
        while (is_c_space(*p))
            p++;
        const char *value_start = p;
        while (is_value_char(*p))
            p++;
        if (p == value_start)
            return ERR_BAD_PARAMETERS;
        const double value = read_double(std::string(value_start, p).c_str());
        int rc = set_fuzzy_point(root, name, set, index, static_cast<float>(value), lock);
        if (rc != 0)
            return rc;
    }
}

}  // namespace ril
