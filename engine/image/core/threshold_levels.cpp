// Grey-level threshold selection from a 256-level histogram.
#include "image/core/threshold_levels.h"

#include <math.h>
#include <string.h>

#include <cstdlib>

namespace ril {
namespace {

constexpr int L = threshold_levels;

// The best level of a search: the first value that is a number, then a
// strictly better one wins (a start value would decide the search for
// values beyond it); an equal value wins when its level lies nearer 128 (of
// two equally near, the lower).
struct level_search {
    bool larger_wins;
    float best = 0.0f;
    int32_t level = -1;

    void offer(int32_t t, float value)
    {
        if (value != value)
            return;
        const bool better = level < 0 || (larger_wins ? value > best : value < best);
        if (better || (value == best && nearer_middle(t))) {
            best = value;
            level = t;
        }
    }
    bool nearer_middle(int32_t t) const
    {
        if (level < 0)
            return true;
        const int dt = std::abs(t - 128), dl = std::abs(level - 128);
        return dt < dl || (dt == dl && t < level);
    }
    int32_t result() const { return level < 0 ? 0 : level; }
};

// x^k by repeated float multiplication.
float float_power(float x, int k)
{
    float p = 1.0f;
    for (int i = 0; i < k; i++)
        p *= x;
    return p;
}

}  // namespace

threshold_method threshold_method_of(const char *word)
{
    static const struct {
        const char *word;
        threshold_method method;
    } methods[] = {
        {"absolut", threshold_method::absolut},   {"max", threshold_method::max},
        {"percent", threshold_method::percent},   {"mean", threshold_method::mean},
        {"median", threshold_method::median},     {"mode", threshold_method::mode},
        {"iterative", threshold_method::iterative}, {"otsu", threshold_method::otsu},
        {"entropy", threshold_method::entropy},   {"entropy2", threshold_method::entropy2},
        {"moment", threshold_method::moment},     {"minerror", threshold_method::minerror},
    };
    for (const auto &m : methods)
        if (word && strcmp(word, m.word) == 0)
            return m.method;
    return threshold_method::unknown;
}

int32_t threshold_level(threshold_method method, const int64_t h[threshold_levels], int64_t n, int32_t percent)
{
    switch (method) {
    case threshold_method::percent:
        return level_percent(h, n, percent);
    case threshold_method::mean:
        return level_mean(h, n);
    case threshold_method::median:
        return level_median(h, n);
    case threshold_method::mode:
        return level_mode(h, n);
    case threshold_method::iterative:
        return level_iterative(h, n);
    case threshold_method::otsu:
        return level_otsu(h, n);
    case threshold_method::entropy:
        return level_entropy(h, n);
    case threshold_method::entropy2:
        return level_entropy2(h, n);
    case threshold_method::moment:
        return level_moment(h, n);
    case threshold_method::minerror:
        return level_minerror(h, n);
    default:
        return 0;
    }
}

// The first level whose running share of the pixels, in whole percent,
// reaches `percent`; 256 when none does.
int32_t level_percent(const int64_t h[threshold_levels], int64_t n, int32_t percent)
{
    if (n <= 0)
        return 0;
    int64_t sum = 0;
    for (int32_t j = 0; j < L; j++) {
        sum += h[j];
        if (sum * 100 / n >= percent)
            return j;
    }
    return L;
}

// The mean level, rounded down: the pixels above it are those brighter
// than the image's mean.
int32_t level_mean(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    int64_t sum = 0;
    for (int32_t j = 0; j < L; j++)
        sum += int64_t{j} * h[j];
    return static_cast<int32_t>(sum / n);
}

// The median of the n pixels' levels; of an even count the lower of the
// two middle ones, a level some pixel holds.
int32_t level_median(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const int64_t middle = (n + 1) / 2;
    int64_t sum = 0;
    for (int32_t j = 0; j < L; j++) {
        sum += h[j];
        if (sum >= middle)
            return j;
    }
    return 0;
}

// The first level with the largest count.
int32_t level_mode(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    int32_t best = 0;
    for (int32_t j = 1; j < L; j++)
        if (h[j] > h[best])
            best = j;
    return best;
}

namespace {

// The occupied range of a histogram and its pixel and level sums. A split
// at level t puts the levels up to t in the lower class and those above it
// in the upper one; the splits that leave pixels in both classes run from
// the lowest occupied level to the one below the highest.
struct occupied_levels {
    int32_t lowest = -1, highest = -1;
    double pixels = 0.0, moment = 0.0;

    explicit occupied_levels(const int64_t h[threshold_levels])
    {
        for (int32_t j = 0; j < L; j++) {
            if (h[j] <= 0)
                continue;
            if (lowest < 0)
                lowest = j;
            highest = j;
            pixels += static_cast<double>(h[j]);
            moment += static_cast<double>(j) * static_cast<double>(h[j]);
        }
    }
};

// The lower class's pixel count and level sum, one split after another.
struct lower_class {
    double pixels = 0.0, moment = 0.0;

    void take(const int64_t h[threshold_levels], int32_t t)
    {
        pixels += static_cast<double>(h[t]);
        moment += static_cast<double>(t) * static_cast<double>(h[t]);
    }
};

}  // namespace

// The isodata level: the lowest split t at which the mean of the two
// classes' mean levels, rounded down, is t itself, the level where the
// isodata iteration comes to rest. An image of one level answers it.
int32_t level_iterative(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const occupied_levels all(h);
    lower_class lower;
    for (int32_t t = all.lowest; t < all.highest; t++) {
        lower.take(h, t);
        const double below = lower.moment / lower.pixels;
        const double above = (all.moment - lower.moment) / (all.pixels - lower.pixels);
        const double distance = (below + above) / 2.0 - static_cast<double>(t);
        if (distance >= 0.0 && distance < 1.0)
            return t;
    }
    // Reached with one occupied level alone: with two or more the distance
    // is above 0 at the lowest split and below 1 at the last, and falls by
    // at most 1 from one split to the next, so some split meets it.
    return all.lowest;
}

// Otsu's level: the split with the largest between-class variance
// w1 w2 (m1 - m2)^2 (the classes' pixel counts and mean levels); of equal
// variances the lowest split, the top occupied level of its lower class.
// An image of one level answers it.
int32_t level_otsu(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const occupied_levels all(h);
    lower_class lower;
    double best = -1.0;
    int32_t level = all.lowest;
    for (int32_t t = all.lowest; t < all.highest; t++) {
        lower.take(h, t);
        const double upper_pixels = all.pixels - lower.pixels;
        const double difference = lower.moment / lower.pixels - (all.moment - lower.moment) / upper_pixels;
        const double variance = lower.pixels * upper_pixels * (difference * difference);
        if (variance > best) {
            best = variance;
            level = t;
        }
    }
    return level;
}

// Maximum entropy of the two classes' normalised distributions; only
// occupied levels give terms, so an empty class adds nothing.
int32_t level_entropy(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const float nf = static_cast<float>(n);
    level_search search{true};
    float below = 0.0f;  // pixels below T
    for (int32_t t = 0; t < L; t++) {
        const float p1 = below / nf;
        float e = 0.0f;
        for (int32_t j = 0; j < L; j++) {
            if (h[j] <= 0)
                continue;
            const float p = static_cast<float>(h[j]) / nf;
            const float q = j < t ? p / p1 : p / (1.0f - p1);
            if (q > 0.0f)
                e -= q * logf(q);
        }
        search.offer(t, e);
        below += static_cast<float>(h[t]);
    }
    return search.result();
}

// The plain entropy split at T: the same sum for every T, so up to float
// rounding every level ties and the tie rule decides.
int32_t level_entropy2(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const float nf = static_cast<float>(n);
    level_search search{true};
    for (int32_t t = 0; t < L; t++) {
        float e1 = 0.0f, e2 = 0.0f;
        for (int32_t j = 0; j < L; j++) {
            const float p = static_cast<float>(h[j]) / nf;
            if (p <= 0.0f)
                continue;
            if (j < t)
                e1 -= p * logf(p);
            else
                e2 -= p * logf(p);
        }
        search.offer(t, e1 + e2);
    }
    return search.result();
}

// Moments 1..6 of the image against those of its split at T into 0 and 255,
// every pixel weighted by the count of level T; the level with the smallest
// distance wins.
int32_t level_moment(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    const float nf = static_cast<float>(n);
    level_search search{false};
    for (int32_t t = 0; t < L; t++) {
        const float weight = static_cast<float>(h[t]);
        float d2 = 0.0f;
        for (int k = 1; k <= 6; k++) {
            float a = 0.0f, b = 0.0f;
            for (int32_t j = 0; j < L; j++) {
                if (h[j] <= 0)
                    continue;
                const float pixels = static_cast<float>(h[j]);
                a += pixels * weight * float_power(static_cast<float>(j), k);
                b += pixels * weight * (j < t ? 0.0f : float_power(255.0f, k));
            }
            const float diff = b / nf - a / nf;
            d2 += diff * diff;
        }
        search.offer(t, sqrtf(d2));
    }
    return search.result();
}

// Minimum error: J(T) = 2 (P1 ln s1 + P2 ln s2) + 1 - 2 (P1 ln P1 + P2 ln P2)
// over the pixel counts P and variances s of the classes below T and from T
// on. A class of one occupied level has no spread (ln 0 would make every
// such split win), so its P ln s term is left out; an empty class gives
// infinity, so that any split of two classes wins over it.
int32_t level_minerror(const int64_t h[threshold_levels], int64_t n)
{
    if (n <= 0)
        return 0;
    struct class_stats {
        float count = 0.0f, mean = 0.0f, variance = 0.0f;
        int occupied = 0;
    };
    auto stats_of = [&](int32_t from, int32_t to) {
        class_stats c;
        float moment = 0.0f;
        for (int32_t j = from; j < to; j++) {
            if (h[j] <= 0)
                continue;
            c.count += static_cast<float>(h[j]);
            moment += static_cast<float>(j) * static_cast<float>(h[j]);
            c.occupied++;
        }
        if (c.count == 0.0f)
            return c;
        c.mean = moment / c.count;
        float spread = 0.0f;
        for (int32_t j = from; j < to; j++) {
            if (h[j] <= 0)
                continue;
            const float d = static_cast<float>(j) - c.mean;
            spread += d * d * static_cast<float>(h[j]);
        }
        c.variance = spread / c.count;
        return c;
    };
    auto spread_term = [](const class_stats &c) { return c.occupied == 1 ? 0.0f : c.count * logf(c.variance); };
    level_search search{false};
    for (int32_t t = 0; t < L; t++) {
        const class_stats c1 = stats_of(0, t), c2 = stats_of(t, L);
        float j = INFINITY;
        if (c1.count != 0.0f && c2.count != 0.0f)
            j = 2.0f * (spread_term(c1) + spread_term(c2)) + 1.0f -
                2.0f * (c1.count * logf(c1.count) + c2.count * logf(c2.count));
        search.offer(t, j);
    }
    return search.result();
}

}  // namespace ril
