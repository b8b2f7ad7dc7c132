// Growing a set by an element inside a mask; see region_growth.h.
//
// Round k + 1 of the growth is x(k + 1) = dilation(x(k)) AND mask. A pixel's
// value in a round depends only on the pixels its reads land on, so after
// the first round, done in full, only the pixels that read a pixel changed
// in the round before can change: each round visits those alone. A pixel
// that reads a pixel just become object becomes what the mask holds there;
// one that reads a pixel just become background is read again in full.
// When the element holds its origin the rounds only add, and the set they
// come to rest at is a flood from the first round's new pixels: every pixel
// is visited once, whatever the region's shape.
#include "image/morphology/region_growth.h"

#include <algorithm>
#include <utility>

namespace ril {
namespace {

// Where the reads of one axis of n pixels land, for each element column
// (or row) e: the read of pixel c lands on read(c + e - origin), mirrored at
// the edges as im_get_pixel reads; `outside` lists, sorted, the pairs
// (landing, c) of the reads that leave 0 .. n - 1, the others landing on
// c + e - origin itself. `plain` marks the pixels v whose readers are
// v - (e - origin) for every e, all inside: the image's inner part.
struct axis_reads {
    int64_t n = 0, origin = 0;
    std::vector<std::vector<std::pair<int64_t, int64_t>>> outside;  // by element column
    std::vector<uint8_t> plain;

    axis_reads(int64_t pixels, size_t element_size, int64_t element_origin, bool along_x)
        : n(pixels), origin(element_origin), outside(element_size), plain(static_cast<size_t>(pixels), 1)
    {
        for (size_t e = 0; e < element_size; e++) {
            const int64_t shift = static_cast<int64_t>(e) - origin;
            for (int64_t c = 0; c < n; c++) {
                // A read that leaves the image gives its landing one more reader.
                if (c + shift < 0 || c + shift >= n) {
                    outside[e].emplace_back(land(c + shift, along_x), c);
                    plain[static_cast<size_t>(outside[e].back().first)] = 0;
                }
                // Pixel c's reader c - shift would lie outside the image.
                if (c - shift < 0 || c - shift >= n)
                    plain[static_cast<size_t>(c)] = 0;
            }
            std::sort(outside[e].begin(), outside[e].end());
        }
    }

    // The pixel a read at position p lands on: a zero-view image's rule.
    int64_t land(int64_t p, bool along_x) const
    {
        im_image shape{};
        shape.width = static_cast<int32_t>(along_x ? n : 1);
        shape.height = static_cast<int32_t>(along_x ? 1 : n);
        int64_t sx = 0, sy = 0;
        im_read_position(&shape, along_x ? p : 0, along_x ? 0 : p, &sx, &sy);
        return along_x ? sx : sy;
    }

    int64_t read(int64_t c, size_t e, bool along_x) const
    {
        const int64_t p = c + static_cast<int64_t>(e) - origin;
        return p >= 0 && p < n ? p : land(p, along_x);
    }

    // Every c whose read for element column e lands on v.
    template <class Visit>
    void readers_of(int64_t v, size_t e, Visit visit) const
    {
        const int64_t c = v - (static_cast<int64_t>(e) - origin);
        if (c >= 0 && c < n)
            visit(c);
        const auto &list = outside[e];
        if (list.empty())
            return;
        auto it = std::lower_bound(list.begin(), list.end(), std::make_pair(v, int64_t{0}));
        for (; it != list.end() && it->first == v; ++it)
            visit(it->second);
    }
};

class growth {
public:
    growth(binary_map &x, const binary_map &mask, const structuring_element &b)
        : x_(x), mask_(mask), b_(b), width_(static_cast<int64_t>(x.width)),
          columns_(width_, b.width, b.x_origin, true), rows_(static_cast<int64_t>(x.height), b.height, b.y_origin, false)
    {
        for (size_t k = 0; k < b.object_x.size(); k++) {
            const int64_t dx = static_cast<int64_t>(b.object_x[k]) - b.x_origin;
            const int64_t dy = static_cast<int64_t>(b.object_y[k]) - b.y_origin;
            holds_origin_ = holds_origin_ || (dx == 0 && dy == 0);
            plain_steps_.push_back(dy * width_ + dx);
        }
    }

    bool run(size_t bound)
    {
        first_round();
        if (holds_origin_) {
            flood();
            return true;
        }
        pending_.assign(x_.bits.size(), 0);
        for (size_t round = 1; !raised_.empty() || !lowered_.empty(); round++) {
            if (round == bound || swings())
                return false;
            next_round();
        }
        return true;
    }

private:
    binary_map &x_;
    const binary_map &mask_;
    const structuring_element &b_;
    int64_t width_;
    axis_reads columns_, rows_;
    std::vector<int64_t> plain_steps_;  // pixel minus reader, for each element pixel, in the inner part
    bool holds_origin_ = false;
    std::vector<uint8_t> pending_;                     // 1: the pixel's next value is decided
    std::vector<std::pair<size_t, uint8_t>> decided_;  // pixel, next value
    std::vector<size_t> raised_, lowered_;             // the last round's changes
    std::vector<size_t> previous_raised_, previous_lowered_;

    // Pixels the first round clears matter only where rounds may clear.
    void first_round()
    {
        binary_map next = dilate_map(x_, b_);
        for (size_t i = 0; i < next.bits.size(); i++) {
            next.bits[i] = static_cast<uint8_t>(next.bits[i] & mask_.bits[i]);
            if (next.bits[i] > x_.bits[i])
                raised_.push_back(i);
            else if (next.bits[i] < x_.bits[i] && !holds_origin_)
                lowered_.push_back(i);
        }
        x_.bits.swap(next.bits);
    }

    // Every pixel whose read for some element pixel lands on pixel i.
    template <class Visit>
    void readers(size_t i, Visit visit) const
    {
        const int64_t vx = static_cast<int64_t>(i) % width_, vy = static_cast<int64_t>(i) / width_;
        if (columns_.plain[static_cast<size_t>(vx)] && rows_.plain[static_cast<size_t>(vy)]) {
            plain_readers(i, visit);
            return;
        }
        for (size_t k = 0; k < b_.object_x.size(); k++)
            rows_.readers_of(vy, b_.object_y[k], [&](int64_t y) {
                columns_.readers_of(vx, b_.object_x[k],
                                    [&](int64_t x) { visit(static_cast<size_t>(y * width_ + x)); });
            });
    }

    template <class Visit>
    void plain_readers(size_t i, Visit visit) const
    {
        for (int64_t step : plain_steps_)
            visit(static_cast<size_t>(static_cast<int64_t>(i) - step));
    }

    // With the origin held every round keeps the set before it and adds a
    // pixel at least, so the bound is never met, and the set at rest is every
    // mask pixel a chain of reads leads to from the first round's new pixels.
    // While it floods, each pixel's byte says whether it is in the set, the
    // mask holds it and its readers are the plain ones: a step reads one byte
    // and divides nothing.
    void flood()
    {
        enum : uint8_t { in_set = 1, in_mask = 2, plain = 4 };
        std::vector<uint8_t> &state = x_.bits;
        const size_t width = x_.width;
        for (size_t y = 0; y < x_.height; y++) {
            const uint8_t row_plain = rows_.plain[y] ? plain : 0;
            uint8_t *row = state.data() + y * width;
            const uint8_t *mask_row = mask_.bits.data() + y * width;
            for (size_t x = 0; x < width; x++)
                row[x] = static_cast<uint8_t>(row[x] | (mask_row[x] ? in_mask : 0) |
                                              (columns_.plain[x] ? row_plain : 0));
        }
        // Ring after ring: the lists hold a front, not the region.
        std::vector<size_t> &front = raised_, &next = lowered_;
        auto join = [&](size_t p) {
            if ((state[p] & (in_set | in_mask)) == in_mask) {
                state[p] |= in_set;
                next.push_back(p);
            }
        };
        while (!front.empty()) {
            next.clear();
            for (const size_t i : front) {
                if (state[i] & plain)
                    plain_readers(i, join);
                else
                    readers(i, join);
            }
            front.swap(next);
        }
        for (uint8_t &v : state)
            v &= in_set;
    }

    bool reads_object(size_t p) const
    {
        const int64_t px = static_cast<int64_t>(p) % width_, py = static_cast<int64_t>(p) / width_;
        for (size_t k = 0; k < b_.object_x.size(); k++) {
            const int64_t sx = columns_.read(px, b_.object_x[k], true), sy = rows_.read(py, b_.object_y[k], false);
            if (x_.bits[static_cast<size_t>(sy * width_ + sx)])
                return true;
        }
        return false;
    }

    void decide(size_t p, uint8_t value)
    {
        pending_[p] = 1;
        decided_.emplace_back(p, value);
    }

    void next_round()
    {
        decided_.clear();
        // A reader of a pixel just become object reads an object: it takes
        // the mask's value.
        for (size_t i : raised_)
            readers(i, [&](size_t p) {
                if (mask_.bits[p] && !pending_[p])
                    decide(p, 1);
            });
        // A reader of a pixel just become background may lose its object:
        // read again.
        for (size_t i : lowered_)
            readers(i, [&](size_t p) {
                if (mask_.bits[p] && !pending_[p])
                    decide(p, reads_object(p) ? 1 : 0);
            });
        previous_raised_.swap(raised_);
        previous_lowered_.swap(lowered_);
        raised_.clear();
        lowered_.clear();
        for (const auto &[p, value] : decided_) {
            pending_[p] = 0;
            if (x_.bits[p] != value) {
                x_.bits[p] = value;
                (value ? raised_ : lowered_).push_back(p);
            }
        }
    }

    // Whether the last round undid the one before it: the set then swings
    // between two sets for ever.
    bool swings()
    {
        if (raised_.size() != previous_lowered_.size() || lowered_.size() != previous_raised_.size())
            return false;
        auto same = [](std::vector<size_t> a, std::vector<size_t> b) {
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            return a == b;
        };
        return same(raised_, previous_lowered_) && same(lowered_, previous_raised_);
    }
};

}  // namespace

bool grow_inside(binary_map &x, const binary_map &mask, const structuring_element &b)
{
    // The rounds start from a set that differs from an all-object one: a
    // seed holding every pixel is the answer as it stands.
    if (std::all_of(x.bits.begin(), x.bits.end(), [](uint8_t v) { return v != 0; }))
        return true;
    growth g(x, mask, b);
    return g.run(x.width * x.height + 2);
}

}  // namespace ril
