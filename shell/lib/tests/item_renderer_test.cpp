// The drawing of display lists, pixel by pixel, on hand-built item lists.
#include "graphic/item_renderer.h"
#include "testing/display_list.h"
#include "testing/shell_test.h"

#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class ItemRendererTest : public ShellTest {
protected:
    // The list drawn on a white W x H picture, (0, 0) at the bottom left.
    static QImage Render(const DisplayList &list, int w = 100, int h = 100,
                         CanvasKind kind = CanvasKind::BackBuffer)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter canvas(&picture);
        RenderImageToCanvas(canvas, 0, h, list.Head(), h, w, kind);
        return picture;
    }

    // The smallest rectangle that holds every pixel that is not white.
    static QRect InkBox(const QImage &picture)
    {
        QRect box;
        for (int y = 0; y < picture.height(); y++)
            for (int x = 0; x < picture.width(); x++)
                if (picture.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Rows that hold a pixel of the colour.
    static std::vector<int> RowsWith(const QImage &picture, QRgb colour)
    {
        std::vector<int> rows;
        for (int y = 0; y < picture.height(); y++)
            for (int x = 0; x < picture.width(); x++)
                if (picture.pixel(x, y) == colour) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

TEST_F(ItemRendererTest, EllipsesFillTheirBoxAndSkipRadiiAboveOne)
{
    struct Case {
        float radius;
        QRect box;
    };
    // At the centre of 100 x 100: radius 0 is a 4 x 4 ellipse; 0.125 gives
    // left trunc(50 - 12.5), top 100 - trunc(50 + 12.5) and sides
    // trunc(25); above 1 nothing.
    const Case cases[] = {{0, {48, 48, 4, 4}}, {-3, {48, 48, 4, 4}}, {0.125f, {37, 38, 25, 25}},
                          {1, {0, 0, 100, 100}}, {1.5f, {}}};
    for (const Case &c : cases) {
        DisplayList list;
        list.Ellipse(0.5f, 0.5f, c.radius, 1000, 1000);
        EXPECT_EQ(InkBox(Render(list)), c.box) << c.radius;
    }
}

TEST_F(ItemRendererTest, FillsAndOutlinesTakeTheirColoursAndDefaults)
{
    DisplayList list;
    list.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1004, 1004);  // blue ground
    list.Ellipse(0.25f, 0.5f, 0.1f, 1002, -1);                  // red ring, black inside
    list.Ellipse(0.75f, 0.5f, 0.1f, 1003, 300);                 // ramp code 300 inside
    list.Polygon({{0.4f, 0.1f}, {0.6f, 0.1f}, {0.6f, 0.3f}, {0.4f, 0.3f}}, -1, -1);
    const QImage picture = Render(list);
    EXPECT_EQ(picture.pixel(25, 50), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(25, 40), qRgb(255, 0, 0));  // the top of the ring
    EXPECT_EQ(picture.pixel(75, 50), qRgb(0, 174, 255));
    EXPECT_EQ(picture.pixel(75, 40), qRgb(0, 255, 0));
    // A polygon without a fill colour is white, its outline black.
    EXPECT_EQ(picture.pixel(50, 80), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(50, 70), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(ItemRendererTest, APolygonIsDrawnFromItsFirst1024Points)
{
    // A square in the lower left, then points on its last corner, then from
    // point 1024 on a corner far away that would stretch it to the top right.
    DisplayList::Points points = {{0.1f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}, {0.1f, 0.3f}};
    points.resize(1024, {0.1f, 0.3f});
    points.resize(2000, {0.95f, 0.95f});
    DisplayList list;
    list.Polygon(points, 1000, 1000);
    EXPECT_EQ(InkBox(Render(list)), QRect(10, 70, 21, 21));
}

TEST_F(ItemRendererTest, LinesAndPolylinesUseTheirPenWidth)
{
    DisplayList list;
    list.Line(0.1f, 0.5f, 0.9f, 0.5f, 1002, 3);
    list.Polyline({{0.1f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.1f}}, 1004);
    const QImage picture = Render(list);
    EXPECT_EQ(RowsWith(picture, qRgb(255, 0, 0)).size(), 3u);
    EXPECT_THAT(RowsWith(picture, qRgb(0, 0, 255)), ::testing::Contains(80));
    EXPECT_THAT(RowsWith(picture, qRgb(0, 0, 255)), ::testing::Contains(90));
    // A pen width of 0 draws one pixel wide.
    DisplayList thin;
    thin.Line(0.1f, 0.5f, 0.9f, 0.5f, 1002, 0);
    EXPECT_THAT(RowsWith(Render(thin), qRgb(255, 0, 0)), ElementsAre(50));
}

TEST_F(ItemRendererTest, TextLinesStandTwelvePixelsApartOverWhatLiesUnderThem)
{
    DisplayList list;
    list.Polygon({{0.8f, 0.8f}, {0.9f, 0.8f}, {0.9f, 0.9f}}, 1002, 1002);  // leaves a red brush
    list.Text(0.1f, 0.5f, "H\nH\n", 1004);
    const QImage picture = Render(list);
    const std::vector<int> ink = RowsWith(picture, qRgb(0, 0, 255));
    ASSERT_FALSE(ink.empty());
    // Two runs of rows, the second starting 12 rows below the first; the
    // final line feed starts no third line.
    const auto gap = std::adjacent_find(ink.begin(), ink.end(), [](int a, int b) { return b != a + 1; });
    ASSERT_NE(gap, ink.end());
    EXPECT_EQ(*(gap + 1) - ink.front(), 12);
    EXPECT_GE(ink.front(), 50);
    EXPECT_LT(ink.back(), 74);
    // The line's box, beside the letter, shows the white below it, not the
    // brush the polygon left.
    EXPECT_EQ(picture.pixel(10, 50), qRgb(255, 255, 255));
    EXPECT_THAT(RowsWith(picture, qRgb(255, 0, 0)), ::testing::Each(::testing::Lt(21)));

    // A text over a black bar, on both canvases alike: without a
    // background its box keeps the bar's colour beside the glyphs and the
    // white around the bar; with one (a label's white) its box is all that
    // colour beside the glyphs, which stay blue.
    const auto count = [](const QImage &drawn, QRgb colour) {
        int n = 0;
        for (int y = 45; y < 57; y++)
            for (int x = 0; x < 20; x++)
                n += drawn.pixel(x, y) == colour;
        return n;
    };
    for (const CanvasKind kind : {CanvasKind::BackBuffer, CanvasKind::Metafile})
        for (const int background : {-1, 1001, 1005}) {
            SCOPED_TRACE(background);
            DisplayList bar;
            bar.Polygon({{0.0f, 0.4f}, {0.05f, 0.4f}, {0.05f, 0.7f}, {0.0f, 0.7f}}, 1000, 1000);
            bar.Polygon({{0.8f, 0.8f}, {0.9f, 0.8f}, {0.9f, 0.9f}}, 1000, 1000);
            bar.Text(0.0f, 0.55f, "HHHH", 1004).bg = background;
            const QImage over = Render(bar, 100, 100, kind);
            EXPECT_EQ(count(over, qRgb(0, 0, 0)) > 0, background < 0);
            EXPECT_EQ(count(over, qRgb(255, 255, 0)) > 0, background == 1005);
            EXPECT_GT(count(over, qRgb(0, 0, 255)), 0);
        }
    EXPECT_EQ(Render(list, 100, 100, CanvasKind::Metafile).pixel(10, 50), qRgb(255, 255, 255));
}

TEST_F(ItemRendererTest, ImagesCoverTheWholeAreaAndIndexesPastThePaletteAreBlack)
{
    // Indexed: index 0 of a one-entry palette (255), then an index past it.
    DisplayList indexed;
    indexed.Image(IMAGE_INDEXED, 2, 1, {0, 5}, 1);
    const QImage same = Render(indexed, 2, 1);
    EXPECT_EQ(same.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(same.pixel(1, 0), qRgb(0, 0, 0));
    // Without a palette every pixel is black.
    DisplayList unpaletted;
    unpaletted.Image(IMAGE_INDEXED, 1, 1, {0});
    EXPECT_EQ(Render(unpaletted, 1, 1).pixel(0, 0), qRgb(0, 0, 0));

    // True colour, stretched over a larger area whatever the anchor.
    DisplayList colour;
    ImageItem &item = colour.Image(IMAGE_TRUE_COLOUR, 1, 1, {10, 20, 30});
    item.x = 0.5f;
    item.y = 0.5f;
    const QImage stretched = Render(colour, 4, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(stretched.pixel(x, y), qRgb(10, 20, 30));
    // Grey, same size: drawn as it is (row 0 at the top).
    DisplayList grey;
    grey.Image(IMAGE_GREY, 1, 2, {7, 200});
    const QImage greyPicture = Render(grey, 1, 2);
    EXPECT_EQ(greyPicture.pixel(0, 0), qRgb(7, 7, 7));
    EXPECT_EQ(greyPicture.pixel(0, 1), qRgb(200, 200, 200));
}

TEST_F(ItemRendererTest, ItemsWithoutShapeOrWithWildNumbersDrawNothingHarmful)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    DisplayList list;
    list.Shapeless(ITEM_ELLIPSE);
    list.Shapeless(ITEM_NO_SHAPE);
    list.Line(nan, nan, huge, -huge, 1000);
    list.Ellipse(nan, huge, 0, 1000, 1000);
    list.Polygon({{huge, huge}, {-huge, huge}, {nan, 0}}, 1000, 1000);
    list.Text(huge, nan, "x", 1000);
    Render(list);
    EXPECT_THAT(boxes, IsEmpty());

    // NaN is column 0: the line runs down the left edge.
    DisplayList edge;
    edge.Line(nan, 0.2f, nan, 0.8f, 1000);
    EXPECT_EQ(InkBox(Render(edge)), QRect(0, 20, 1, 61));
}

}  // namespace
