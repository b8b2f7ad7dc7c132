// hough: votes, peaks and line tracing.
#include "image/analysis/hough_lines.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/core/integer_part.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// Finds straight lines by letting bright pixels vote for the lines through them, then walks the
// strongest candidates across the image. hough_lines drives the order: prepare_accumulator sizes
// the counts and angle tables, vote_lines fills them, find_peaks picks cells, and trace_hough_line
// turns each peak into segments drawn into the output. The accumulator is shared by all but the
// tracing, which receives a distance and angle decoded from the cell. Voting and decoding
// therefore have to use the same bin and row formulas and the same image centre.
constexpr float two_pi = 6.2831855f;
constexpr float pi = two_pi / 2;

struct voting {
    hough_accumulator &acc;
    int32_t half;  // floor(T/2)

    // A cell and its mirror, the same line half a turn later.
    void vote(int32_t row, int32_t bin) const
    {
        // row must be below half, so that half + row in the mirrored vote stays within the T rows.
        acc.counts[static_cast<size_t>(row) * static_cast<size_t>(acc.r) + static_cast<size_t>(bin)]++;
        // Half a turn negates the distance, which reflects the bin about R/2. With T = 360 and R =
        // 300, row 10 bin 200 mirrors to row 190 bin 100; bin 0 would mirror to R and has no
        // partner.
        const int32_t mirrored = acc.r - bin;
        if (mirrored >= 0 && mirrored < acc.r)
            acc.counts[static_cast<size_t>(half + row) * static_cast<size_t>(acc.r) + static_cast<size_t>(mirrored)]++;
    }
    // Takes 64 bits so that a bin is tested before it is narrowed to int32_t.
    bool in_range(int64_t bin) const { return bin >= 0 && bin < acc.r; }
};

}  // namespace

bool prepare_accumulator(int32_t r, int32_t t, hough_accumulator &acc)
{
    if (r < 1 || t < 2)
        return false;
    // Two positive 32-bit values cannot overflow this product; the test after it matters where
    // size_t is narrower.
    const uint64_t cells = static_cast<uint64_t>(r) * static_cast<uint64_t>(t);
    if (cells > SIZE_MAX / sizeof(int32_t))
        return false;
    acc.r = r;
    acc.t = t;
    // assign also clears counts left by an earlier use of the same accumulator.
    acc.counts.assign(static_cast<size_t>(cells), 0);
    acc.sines.resize(static_cast<size_t>(t));
    acc.cosines.resize(static_cast<size_t>(t));
    for (int32_t i = 0; i < t; i++) {
        // With T = 360, row 0 is -pi, row 90 is -pi/2 and row 180 is 0.
        const float theta = static_cast<float>(i - t / 2) * two_pi / static_cast<float>(t);
        acc.sines[static_cast<size_t>(i)] = sinf(theta);
        acc.cosines[static_cast<size_t>(i)] = cosf(theta);
    }
    return true;
}

void vote_lines(const image_record &image, hough_accumulator &acc)
{
    const int32_t w = image.width, h = image.height, half = acc.t / 2;
    const float diagonal = sqrtf(static_cast<float>(w) * static_cast<float>(w) + static_cast<float>(h) * static_cast<float>(h));
    const float bins = static_cast<float>(acc.r);
    const voting v{acc, half};
    for (int32_t y = 1; y + 1 < h; y++) {
        const unsigned char *row = image.rows[y];
        // Distances are measured from the pixel (w/2, h/2) in integer division; trace_hough_line
        // adds the same offsets back.
        const float dy = static_cast<float>(y - h / 2);
        for (int32_t x = 1; x + 1 < w; x++) {
            if (row[x] <= 200)
                continue;
            const float dx = static_cast<float>(x - w / 2);
            // Starts out of range for each pixel, so one pixel's curve is not joined to the last
            // one's.
            int64_t previous = -1;
            // Half the angles suffice, because vote enters the mirrored cell of the other half.
            for (int32_t i = 0; i < half; i++) {
                const float s = dy * acc.sines[static_cast<size_t>(i)] + dx * acc.cosines[static_cast<size_t>(i)];
                // Maps a distance from -diagonal/2 to diagonal/2 onto bins 0 to R, rounded. With a
                // 300 x 400 image and R = 300, distance 100 gives (0.2 + 0.5) * 300 + 0.5, so bin
                // 210. R itself can come out, hence the range test.
                const int64_t b = integer_part((s / diagonal + 0.5f) * bins + 0.5f);
                if (v.in_range(b)) {
                    const int32_t bin = static_cast<int32_t>(b);
                    v.vote(i, bin);
                    // The curve is kept continuous from the previous angle's bin.
                    if (i >= 1 && v.in_range(previous)) {
                        const int32_t from = static_cast<int32_t>(previous);
                        // At most one of the two loops runs, and both leave out the end bins,
                        // which have their votes already. Going from bin 10 to bin 14 adds votes
                        // for 11, 12 and 13 in the current row.
                        for (int32_t g = from - 1; g > bin; g--)
                            v.vote(i, g);
                        for (int32_t g = from + 1; g < bin; g++)
                            v.vote(i, g);
                    }
                }
                // Stored even when out of range, so no gap is filled across a stretch where the
                // curve left the bins.
                previous = b;
            }
        }
    }
}

void find_peaks(const hough_accumulator &acc, int32_t least, int32_t radius, std::vector<hough_peak> &peaks)
{
    peaks.clear();
    const int32_t half = acc.t / 2;
    for (int32_t i = 0; i < half; i++)
        for (int32_t b = 0; b < acc.r; b++) {
            const int32_t count = acc.at(i, b);
            if (count <= least)
                continue;
            bool larger = false;
            // Widened to 64 bits so that a large radius cannot overflow. The window may reach into
            // the mirrored rows, but it is cut at the table's ends and does not wrap.
            const int32_t row_end = static_cast<int32_t>(std::min<int64_t>(acc.t - 1, int64_t{i} + radius));
            const int32_t bin_end = static_cast<int32_t>(std::min<int64_t>(acc.r - 1, int64_t{b} + radius));
            for (int32_t j = static_cast<int32_t>(std::max<int64_t>(0, int64_t{i} - radius)); j <= row_end && !larger; j++)
                for (int32_t c = static_cast<int32_t>(std::max<int64_t>(0, int64_t{b} - radius)); c <= bin_end; c++)
                    if (acc.at(j, c) > count) {
                        larger = true;
                        break;
                    }
            if (!larger)
                peaks.push_back({i, b});
        }
}

namespace {

// The point at step q of a traced line.
struct line_walk {
    bool along_x;
    float a, k;

    void point(int32_t q, int32_t &x, int32_t &y) const
    {
        // q counts pixels along the main axis; the other coordinate is a - k * q, rounded.
        const int32_t other = static_cast<int32_t>(integer_part(a + 0.5f - k * static_cast<float>(q)));
        x = along_x ? q : other;
        y = along_x ? other : q;
    }
};

bool inside(const image_record &image, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

}  // namespace

namespace {

// The run of lit points from step `start` to step `end` along a line: a
// segment when longer than `shortest`, drawn into `out`.
void write_run(const line_walk &walk, int32_t start, int32_t end, int32_t shortest, image_record &out,
               std::vector<hough_segment> &segments)
{
    // With shortest 20, a run of 20 points is dropped and one of 21 kept.
    if (end - start + 1 <= shortest)
        return;
    hough_segment s{};
    walk.point(start, s.x0, s.y0);
    walk.point(end, s.x1, s.y1);
    segments.push_back(s);
    for (int32_t p = start; p <= end; p++) {
        int32_t px = 0, py = 0;
        walk.point(p, px, py);
        if (inside(out, px, py))
            out.rows[py][px] = 255;
    }
}

}  // namespace

void trace_hough_line(float rho, float theta, int32_t shortest, const image_record &source, image_record &out,
                      std::vector<hough_segment> &segments)
{
    const int32_t w = source.width, h = source.height;
    // Picks the axis along which the line moves faster. The divisor below is then at least about
    // 0.7 in size and k at most about 1, so successive steps leave no gaps.
    const bool along_x = (pi / 4 <= theta && theta <= 3 * pi / 4) || (pi / 4 <= -theta && -theta <= 3 * pi / 4);
    line_walk walk{along_x, 0.0f, 0.0f};
    if (along_x) {
        walk.k = cosf(theta) / sinf(theta);
        // Solves dx * cos + dy * sin = rho for y, with the centre offsets moved into a. For theta
        // = -pi/2, rho = -10 and h = 80, a is 10 + 40 and the line is y = 50.
        walk.a = rho / sinf(theta) + walk.k * static_cast<float>(w / 2) + static_cast<float>(h / 2);
    } else {
        walk.k = sinf(theta) / cosf(theta);
        walk.a = rho / cosf(theta) + walk.k * static_cast<float>(h / 2) + static_cast<float>(w / 2);
    }
    const int32_t steps = along_x ? w : h;
    bool open = false;
    int32_t start = 0, last_inside = 0;
    for (int32_t q = 0; q < steps; q++) {
        int32_t x = 0, y = 0;
        walk.point(q, x, y);
        // Points outside neither open nor close a run, and the test must precede the read of the
        // source row.
        if (!inside(source, x, y))
            continue;
        const bool lit = source.rows[y][x] != 0;
        if (!open && lit) {
            open = true;
            start = q;
        } else if (open && !lit) {
            open = false;
            write_run(walk, start, last_inside, shortest, out, segments);
        }
        // Updated after the run logic, so when a dark point closes a run this still names the lit
        // point before it.
        last_inside = q;
    }
    // A run that reaches the image's edge ends at the last point inside.
    if (open)
        write_run(walk, start, last_inside, shortest, out, segments);
}

namespace {

// The accumulator as an R x T image, counts scaled to the largest.
int enter_accumulator_image(root_handle root, const char *path, const image_record &source,
                            const hough_accumulator &acc)
{
    image_record shape = source;
    // The copy is just a template for the new image, which should not carry the source's palette.
    shape.palette = nullptr;
    shape.bits_per_pixel = 8 * (source.bytes_per_pixel > 0 ? source.bytes_per_pixel : 1);
    image_record *made = nullptr;
    int rc = make_derived_image(&shape, path, acc.r, acc.t, &made);
    if (rc != 0)
        return rc;
    if ((rc = enter_image(root, path, made)) != 0)
        return rc;
    const int32_t largest = acc.counts.empty() ? 0 : *std::max_element(acc.counts.begin(), acc.counts.end());
    // Without votes there is nothing to scale, and the division by largest would be by 0.
    if (largest == 0)
        return 0;
    for (int32_t i = 0; i < acc.t; i++)
        for (int32_t b = 0; b < acc.r; b++)
            made->rows[i][b] = static_cast<unsigned char>(
                integer_part(static_cast<double>(acc.at(i, b)) * 255.0 / largest) & 0xff);
    return 0;
}

int enter_graph(root_handle root, const char *vdata, const char *edata, const std::vector<hough_segment> &segments)
{
    std::vector<int32_t> x, y, grey, begin, end;
    for (size_t k = 0; k < segments.size(); k++) {
        const hough_segment &s = segments[k];
        x.insert(x.end(), {s.x0, s.x1});
        y.insert(y.end(), {s.y0, s.y1});
        grey.insert(grey.end(), {255, 255});
        // Segment k owns vertices 2k and 2k + 1, so segment 3 joins 6 and 7. Ends are not shared
        // between segments.
        begin.push_back(static_cast<int32_t>(2 * k));
        end.push_back(static_cast<int32_t>(2 * k + 1));
    }
    int rc = create_data_frame(root, vdata);
    // The order x, y, gray matters, since read_graph takes vertex fields by position.
    if (rc == 0)
        rc = insert_int_field(root, vdata, "x", x.data(), x.size());
    if (rc == 0)
        rc = insert_int_field(root, vdata, "y", y.data(), y.size());
    if (rc == 0)
        rc = insert_int_field(root, vdata, "gray", grey.data(), grey.size());
    if (rc == 0)
        rc = create_data_frame(root, edata);
    if (rc == 0)
        rc = insert_int_field(root, edata, "bgn", begin.data(), begin.size());
    if (rc == 0)
        rc = insert_int_field(root, edata, "end", end.data(), end.size());
    return rc;
}

}  // namespace

int hough_lines(root_handle root, const hough_request &o)
{
    image_record *image = nullptr;
    int rc = fetch_image(root, o.in, &image);
    if (rc != 0)
        return rc;
    // theta divides by T, and the accumulator is T x R cells.
    if (o.r < 1 || o.t < 2)
        return ERR_BAD_PARAMETERS;
    // A count per cell, a grey level per cell in -tmp, a sine and cosine per row.
    if (!request_fits(static_cast<double>(o.r) * o.t * 5.0 + 8.0 * o.t, 1))
        return ERR_NO_MEMORY;
    image_record *out = nullptr;
    if ((rc = insert_output_image(root, o.out, *image, &out)) != 0)
        return rc;
    hough_accumulator acc;
    if (!prepare_accumulator(o.r, o.t, acc))
        return ERR_NO_MEMORY;
    vote_lines(*image, acc);
    std::vector<hough_peak> peaks;
    find_peaks(acc, o.least, o.radius, peaks);
    const float diagonal = sqrtf(static_cast<float>(image->width) * static_cast<float>(image->width) +
                                 static_cast<float>(image->height) * static_cast<float>(image->height));
    std::vector<hough_segment> segments;
    for (const hough_peak &p : peaks) {
        // Undoes the bin formula of vote_lines: bin 210 of 300 with diagonal 500 gives back
        // distance 100.
        const float rho = (static_cast<float>(p.bin) / static_cast<float>(o.r) - 0.5f) * diagonal;
        const float theta = (static_cast<float>(p.row) / static_cast<float>(o.t) - 0.5f) * two_pi;
        trace_hough_line(rho, theta, o.shortest, *image, *out, segments);
    }
    if (o.tmp && (rc = enter_accumulator_image(root, o.tmp, *image, acc)) != 0)
        return rc;
    // Both frame names are needed, and without any segment neither frame is created.
    if (o.vdata && o.edata && !segments.empty())
        return enter_graph(root, o.vdata, o.edata, segments);
    return 0;
}

}  // namespace ril
