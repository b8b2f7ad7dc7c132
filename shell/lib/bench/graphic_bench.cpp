// Drawing a display list into the graphic view's back buffer: a map of four
// layers with a data scatter gives 10^4 to 10^5 items of every kind.
#include "graphic/item_renderer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <deque>
#include <random>
#include <vector>

namespace {

// A display list of n items as a map with a data scatter gives it: mostly
// data points (small circles), some hexagon nodes, links and labels. With
// `only` every item is of that case. The shapes live as long as the list.
class MixedList {
public:
    explicit MixedList(int n, int only = -1)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.02f, 0.98f);
        std::uniform_int_distribution<int> colour(256, 511);
        items.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; i++) {
            ImageItem &item = items[static_cast<size_t>(i)];
            item.object_id = i;
            item.x = unit(random);
            item.y = unit(random);
            item.fg = 1000;
            item.bg = colour(random);
            item.next = i + 1 < n ? &items[static_cast<size_t>(i) + 1] : nullptr;
            switch (only >= 0 ? only : i % 100) {
            case 0:
                item.kind = ITEM_TEXT;
                item.shape = &texts.emplace_back(TextShape{0, 0, 0, 0, 0.01f, 0, label.data()});
                break;
            case 1: case 2: case 3:
                item.kind = ITEM_LINE;
                item.shape = &lines.emplace_back(LineShape{0, 0, 0, 0.01f, 0.02f, 0, 0});
                break;
            case 4: case 5: case 6: case 7: case 8:
                item.kind = ITEM_POLYGON;
                item.shape = &hexagon;
                break;
            default:
                item.kind = ITEM_ELLIPSE;
                item.shape = &circles.emplace_back(EllipseShape{0, 0, 0, 0.004f});
            }
        }
        for (size_t k = 0; k < corners.size(); k++) {
            const double angle = static_cast<double>(k) * 3.14159265358979 / 3;
            corners[k] = {static_cast<float>(0.006 * std::cos(angle)), static_cast<float>(0.006 * std::sin(angle)), 0};
            cornerPointers[k] = &corners[k];
        }
        hexagon = PointList{6, cornerPointers.data()};
    }

    const ImageItem *Head() const { return items.data(); }

private:
    std::vector<ImageItem> items;
    std::deque<TextShape> texts;
    std::deque<LineShape> lines;
    std::deque<EllipseShape> circles;
    std::array<ImagePoint, 6> corners{};
    std::array<ImagePoint *, 6> cornerPointers{};
    PointList hexagon{};
    std::array<char, 4> label{'n', '1', '2', '\0'};
};

void BM_RenderImageToBitmap(benchmark::State &state)
{
    const MixedList list(static_cast<int>(state.range(0)));
    QImage buffer(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        buffer.fill(Qt::white);
        QPainter canvas(&buffer);
        RenderImageToCanvas(canvas, 0, 800, list.Head(), 800, 1000, CanvasKind::BackBuffer);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderImageToBitmap)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RenderOneKind(benchmark::State &state)
{
    const MixedList list(100000, static_cast<int>(state.range(0)));
    QImage buffer(1000, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter canvas(&buffer);
        RenderImageToCanvas(canvas, 0, 800, list.Head(), 800, 1000, CanvasKind::BackBuffer);
    }
}
// 10^5 items of one kind: text, line, polygon, ellipse.
BENCHMARK(BM_RenderOneKind)->Arg(0)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
