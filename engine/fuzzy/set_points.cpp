// Moving single points of a set (setfzs): the set stays ordered and, when
// locked, its neighbours make room and share their feet with it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "fuzzy/fuzzy_structure.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// How far apart points are pushed: 0.01, or a hundredth of the structure's
// range where that is below 1, so that a set over 0 .. 1e-4 keeps its shape.
constexpr double unit_gap = 0.01;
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

// The points on either side of p_i move away until each lies gap beyond
// the one before it; a middle smoothed trapezoid centres its peak again.
void keep_set_ordered(float *p, int t, int k, int n, int i, double gap)
{
    if (t == FUZZY_GAUSS || (t == FUZZY_SMOOTHED_TRAPEZOID && i == 7))
        return;
    for (int j = i - 1; j >= 0; j--)
        if (p[j] >= p[j + 1])
            p[j] = static_cast<float>(p[j + 1] - gap);
    for (int j = i + 1; j <= last_break_point(t); j++)
        if (p[j] <= p[j - 1])
            p[j] = static_cast<float>(p[j - 1] + gap);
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
void push_neighbour_sets(const std::vector<float *> &p, int t, int k, double gap)
{
    if (t == FUZZY_GAUSS)
        return;
    int left = 0, right = 0;
    inner_points(t, &left, &right);
    const int n = static_cast<int>(p.size());
    for (int s = k; s >= 1; s--) {
        float *set = p[static_cast<size_t>(s)], *before = p[static_cast<size_t>(s - 1)];
        if (set[left] <= before[right]) {
            before[right] = static_cast<float>(set[left] - gap);
            keep_set_ordered(before, t, s - 1, n, right, gap);
        }
    }
    for (int s = k; s <= n - 2; s++) {
        float *set = p[static_cast<size_t>(s)], *after = p[static_cast<size_t>(s + 1)];
        if (set[right] >= after[left]) {
            after[left] = static_cast<float>(set[right] + gap);
            keep_set_ordered(after, t, s + 1, n, left, gap);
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

// Decimal digits as a 64-bit value, held at its largest beyond that.
int64_t read_index(const char *&p)
{
    int64_t index = 0;
    for (; is_digit(*p); p++)
        index = index > (INT64_MAX - 9) / 10 ? INT64_MAX : index * 10 + (*p - '0');
    return index;
}

const char *type_name(int t)
{
    switch (t) {
    case FUZZY_GAUSS:
        return "Gaussian set";
    case FUZZY_TRIANGLE:
        return "triangle";
    case FUZZY_TRAPEZOID:
        return "trapezoid";
    default:
        return "smoothed trapezoid";
    }
}

int refuse_index(const char *set, int t, int64_t index, bool lock)
{
    std::string text = "Point " + std::to_string(index) + " of " + type_name(t) + " " + set;
    if (lock)
        text += " may not move with -lock: only its inner points do, not the outer shoulder of the first or last set";
    else
        text += " does not exist: its points are 0 to " + std::to_string(t - 1);
    note_error_detail(ERR_FUZZY_BAD_RANGE, text);
    return ERR_FUZZY_BAD_RANGE;
}

// A value as numbers are written everywhere: digits and ".", after a "-",
// and an exponent ("3e-05"); "." alone reads 0. False for anything else and
// for a number beyond the float range.
bool read_point_value(const std::string &text, float *value)
{
    if (text.find_first_not_of('.') == std::string::npos) {
        *value = 0;
        return true;
    }
    if (text.find_first_not_of("-+.0123456789eE") != std::string::npos)
        return false;
    const char *end = nullptr;
    const double v = read_double(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(std::fabs(v) <= std::numeric_limits<float>::max()))
        return false;
    *value = static_cast<float>(v);
    return true;
}

struct point_item {
    int64_t index;
    float value;
};

// The items "index=value" of the list, every one read before any is
// applied: -3 with a line naming the first that is not one.
int read_point_items(const char *list, std::vector<point_item> &items)
{
    const char *p = list;
    for (;;) {
        while (is_c_space(*p))
            p++;
        if (!*p)
            return 0;
        const char *start = p;
        const char *end = p;
        while (*end && !is_c_space(*end))
            end++;
        const std::string item(start, end);
        point_item it{0, 0.0f};
        bool good = is_digit(*p);
        if (good) {
            it.index = read_index(p);
            while (*p == ' ' || *p == '\t')
                p++;
            good = *p == '=';
        }
        if (good) {
            p++;
            while (*p == ' ' || *p == '\t')
                p++;
            const char *value_end = p;
            while (*value_end && !is_c_space(*value_end))
                value_end++;
            good = value_end > p && read_point_value(std::string(p, value_end), &it.value);
            p = value_end;
        }
        if (!good)
            return refuse_option_value(ERR_BAD_PARAMETERS, "setfzs", "-vals", item.c_str(),
                                       "index=value pairs, the value a number (0.5, 3e-05)");
        items.push_back(it);
    }
}

// The spacing of points: from item 0 of the structure's range.
double point_gap(root_handle root, const char *name)
{
    const std::string ranges = std::string(name) + ".ranges";
    double ends[2] = {0, 1};
    const char *fields[2] = {".min", ".max"};
    for (int e = 0; e < 2; e++) {
        int type = TYPE_FLOAT, count = 0;
        void *data = nullptr;
        if (get_entry_data(root, (ranges + fields[e]).c_str(), &type, nullptr, &count, &data) == 0 && count > 0)
            ends[e] = static_cast<const float *>(data)[0];
    }
    const double range = ends[1] - ends[0];
    return range > 0 && range < 1 ? unit_gap * range : unit_gap;
}

// Every set's points, to put back when an item is refused.
struct saved_points {
    std::vector<name_entry *> sets;
    std::vector<std::vector<float>> values;

    int save(root_handle root, const char *name)
    {
        int rc = read_fuzzy_sets(root, name, sets);
        if (rc != 0)
            return rc;
        for (const name_entry *set : sets) {
            const float *v = static_cast<const float *>(set->data);
            values.emplace_back(v, v + (v && set->type == TYPE_FLOAT ? set->count : 0));
        }
        return 0;
    }

    void restore() const
    {
        for (size_t s = 0; s < sets.size(); s++)
            if (!values[s].empty())
                std::copy(values[s].begin(), values[s].end(), static_cast<float *>(sets[s]->data));
    }
};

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
        return refuse_index(set, t, index, false);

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
        return refuse_index(set, t, index, true);
    if (fuzzy_set_type(moved) != t)
        return ERR_FUZZY_SET_EXISTS;  // another entry answered the lookup
    std::vector<int> types(sets.size());
    for (size_t s = 0; s < sets.size(); s++)
        types[s] = fuzzy_set_type(sets[s]);
    if (lock && (rc = check_lockable(types)) != 0)
        return rc;

    const double gap = point_gap(root, name);
    fuzzy_parameters(moved)[i] = value;
    keep_set_ordered(fuzzy_parameters(moved), t, k, n, i, gap);
    if (!lock)
        return 0;
    std::vector<float *> points(sets.size());
    for (size_t s = 0; s < sets.size(); s++)
        points[s] = fuzzy_parameters(sets[s]);
    push_neighbour_sets(points, t, k, gap);
    share_set_feet(points, t);
    return 0;
}

int set_fuzzy_points(root_handle root, const char *name, const char *set, const char *list, bool lock)
{
    if (std::strlen(list) > max_list_length)
        return ERR_LINE_TOO_LONG;
    std::vector<point_item> items;
    int rc = read_point_items(list, items);
    if (rc != 0)
        return rc;
    saved_points before;
    if ((rc = before.save(root, name)) != 0)
        return rc;
    for (const point_item &item : items) {
        rc = set_fuzzy_point(root, name, set, item.index, item.value, lock);
        if (rc != 0) {
            before.restore();
            return rc;
        }
    }
    return 0;
}

}  // namespace ril
