// hough: votes, peaks, tracing and the command's outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/analysis/hough_lines.h"
#include "image/tests/analysis_images.h"

namespace ril {
namespace {

class HoughLines : public AnalysisImages {};

// A bright horizontal line in row y from x0 to x1 of a dark image.
image_ptr horizontal_line(int32_t width, int32_t height, int32_t y, int32_t x0, int32_t x1)
{
    image_ptr image = grey_image(width, height);
    for (int32_t x = x0; x <= x1; x++)
        image->rows[y][x] = 255;
    return image;
}

TEST_F(HoughLines, AHorizontalLinePeaksInRowQuarterT)
{
    for (int32_t t : {360, 100, 8}) {
        const image_ptr line = horizontal_line(40, 21, 10, 1, 38);
        hough_accumulator acc;
        ASSERT_TRUE(prepare_accumulator(300, t, acc));
        vote_lines(*line, acc);
        const auto top = std::max_element(acc.counts.begin(), acc.counts.begin() + (t / 2) * 300);
        const size_t cell = static_cast<size_t>(top - acc.counts.begin());
        EXPECT_EQ(static_cast<size_t>(t / 4), cell / 300) << t;
        EXPECT_EQ(150u, cell % 300) << t;
        EXPECT_EQ(38, *top) << t;
        EXPECT_EQ(38, acc.at(t / 2 + t / 4, 150)) << t;  // the mirrored cell
    }
}

TEST_F(HoughLines, PeaksAllowEqualNeighboursButNotLargerOnes)
{
    hough_accumulator acc;
    ASSERT_TRUE(prepare_accumulator(6, 6, acc));
    auto set = [&acc](int32_t row, int32_t bin, int32_t count) {
        acc.counts[static_cast<size_t>(row) * 6 + static_cast<size_t>(bin)] = count;
    };
    set(0, 1, 60);
    set(0, 2, 60);  // equal neighbours: both peaks
    set(1, 5, 55);
    set(2, 5, 40);  // not above the count
    std::vector<hough_peak> peaks;
    find_peaks(acc, 50, 2, peaks);
    ASSERT_EQ(3u, peaks.size());
    EXPECT_EQ(1, peaks[0].bin);
    EXPECT_EQ(2, peaks[1].bin);
    EXPECT_EQ(5, peaks[2].bin);
    // A larger count within the radius blocks a peak, even from the mirrored rows.
    set(3, 4, 61);
    find_peaks(acc, 50, 2, peaks);
    ASSERT_EQ(2u, peaks.size());
    EXPECT_EQ(0, peaks[1].row);
    find_peaks(acc, 50, 0, peaks);
    EXPECT_EQ(3u, peaks.size());
}

TEST_F(HoughLines, TracingKeepsRunsLongerThanL)
{
    const float horizontal = -6.2831855f / 4;
    const struct {
        int32_t x0, x1;  // the lit run in row 2
        int32_t shortest;
        bool found;
    } cases[] = {
        {3, 12, 10, false},  // exactly L
        {3, 13, 10, true},   // L + 1
        {0, 15, 10, true},   // from the first column
        {5, 29, 3, true},    // still open at the line's end
        {0, 29, 3, true},    // the whole row
        {27, 29, 3, false},  // open at the end, but no longer than L
    };
    for (const auto &c : cases) {
        const image_ptr source = horizontal_line(30, 5, 2, c.x0, c.x1);
        image_ptr out = grey_image(30, 5);
        std::vector<hough_segment> segments;
        trace_hough_line(0.0f, horizontal, c.shortest, *source, *out, segments);
        ASSERT_EQ(c.found ? 1u : 0u, segments.size()) << c.x0 << ".." << c.x1;
        if (!c.found)
            continue;
        EXPECT_EQ(c.x0, segments[0].x0);
        EXPECT_EQ(2, segments[0].y0);
        EXPECT_EQ(c.x1, segments[0].x1);
        EXPECT_EQ(2, segments[0].y1);
        for (int32_t x = 0; x < 30; x++)
            EXPECT_EQ(x >= c.x0 && x <= c.x1 ? 255 : 0, out->rows[2][x]) << x;
    }
    // Stepping along y: a vertical line at theta 0 through column 4.
    image_ptr vertical = grey_image(9, 30);
    for (int32_t y = 2; y < 27; y++)
        vertical->rows[y][4] = 255;
    image_ptr out = grey_image(9, 30);
    std::vector<hough_segment> segments;
    trace_hough_line(0.0f, 0.0f, 20, *vertical, *out, segments);
    ASSERT_EQ(1u, segments.size());
    EXPECT_EQ(4, segments[0].x0);
    EXPECT_EQ(2, segments[0].y0);
    EXPECT_EQ(26, segments[0].y1);
}

// Lines that reach the image's last row or column, as a thresholded or drawn
// picture has them (an edge map of grad keeps its border at 0). The first
// three are the segments scikit-image's probabilistic_hough_line finds in
// the same pixels; a line 3 or 5 pixels wide is found along its whole
// height at least once (as a segment within it, upright or not).
TEST_F(HoughLines, LinesReachingTheLastRowOrColumnAreFound)
{
    struct drawn {
        int32_t x0, y0, x1, y1;  // a filled rectangle of lit pixels
    };
    const struct {
        drawn line;
        hough_segment segment;
    } cases[] = {
        {{70, 5, 70, 199}, {70, 5, 70, 199}},
        {{5, 120, 199, 120}, {5, 120, 199, 120}},
        {{100, 0, 100, 199}, {100, 0, 100, 199}},
        {{100, 0, 102, 199}, {0, 0, 0, 199}},  // x of the ends: any of 100 .. 102
        {{100, 0, 104, 199}, {0, 0, 0, 199}},
    };
    int k_case = 0;
    for (const auto &c : cases) {
        image_ptr image = grey_image(200, 200);
        for (int32_t y = c.line.y0; y <= c.line.y1; y++)
            for (int32_t x = c.line.x0; x <= c.line.x1; x++)
                image->rows[y][x] = 255;
        const std::string n = std::to_string(k_case++);
        enter(("img" + n).c_str(), std::move(image));
        ASSERT_EQ(0, run(("hough -in img" + n + " -out o" + n + " -vdata v" + n + " -edata e" + n).c_str()));
        const std::vector<int32_t> x = ints_at(("v" + n + ".x").c_str()), y = ints_at(("v" + n + ".y").c_str());
        bool found = false;
        for (size_t k = 0; k + 1 < x.size(); k += 2) {
            const bool wide = c.line.x1 > c.line.x0 && c.line.y1 > c.line.y0;
            const bool along = wide ? std::min(x[k], x[k + 1]) >= c.line.x0 && std::max(x[k], x[k + 1]) <= c.line.x1
                                    : x[k] == c.segment.x0 && x[k + 1] == c.segment.x1;
            found = found || (along && y[k] == c.segment.y0 && y[k + 1] == c.segment.y1);
        }
        EXPECT_TRUE(found) << c.line.x0 << "," << c.line.y0 << " - " << c.line.x1 << "," << c.line.y1;
    }
}

TEST_F(HoughLines, HoughFindsTheLineAndWritesTheGraph)
{
    enter("img", horizontal_line(40, 21, 10, 1, 38));
    ASSERT_EQ(0, run("hough -in img -out o -tmp a -vdata v -edata e -h 20"));
    const byte_rows o = rows_of("o");
    for (int32_t x = 0; x < 40; x++)
        EXPECT_EQ(x >= 1 && x <= 38 ? 255 : 0, o[10][static_cast<size_t>(x)]) << x;
    EXPECT_EQ((std::vector<int32_t>{1, 38}), ints_at("v.x"));
    EXPECT_EQ((std::vector<int32_t>{10, 10}), ints_at("v.y"));
    EXPECT_EQ((std::vector<int32_t>{255, 255}), ints_at("v.gray"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("e.bgn"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("e.end"));
    const image_record *a = image_at("a");
    EXPECT_EQ(300, a->width);
    EXPECT_EQ(360, a->height);
    EXPECT_EQ(255, a->rows[90][150]);

    ASSERT_EQ(0, run("hough -in img -out o2 -vdata v2 -h 20"));  // no -edata: no frames
    EXPECT_FALSE(exists("v2"));
}

TEST_F(HoughLines, NoBrightPixels)
{
    enter("dark", grey_image(20, 20, 200));
    ASSERT_EQ(0, run("hough -in dark -out o -tmp a -vdata v -edata e"));
    EXPECT_EQ(byte_rows(20, std::vector<int>(20, 0)), rows_of("o"));
    EXPECT_EQ(byte_rows(360, std::vector<int>(300, 0)), rows_of("a"));
    EXPECT_FALSE(exists("v"));
    EXPECT_FALSE(exists("e"));
}

TEST_F(HoughLines, Errors)
{
    enter("img", horizontal_line(10, 10, 5, 1, 8));
    for (const char *line : {"hough -in img -out o -r 0", "hough -in img -out o -r -300", "hough -in img -out o -t 1",
                             "hough -in img -out o -t -360"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    EXPECT_FALSE(exists("o"));
    EXPECT_EQ(ERR_NOT_FOUND, run("hough -in none -out o"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("hough -in img -out img"));
    // The output image stays when the accumulator image cannot be entered.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("hough -in img -out o -tmp img -r 10 -t 8"));
    EXPECT_TRUE(exists("o"));
}

}  // namespace
}  // namespace ril
