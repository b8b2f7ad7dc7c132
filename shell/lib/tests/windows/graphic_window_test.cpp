// A graphic window of a map under an X server of its own: what a person
// sees of the nodes, and of a click on one.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "screen_colours.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// A node as drawn: its centre in paint-box pixels and its fill colour.
struct Node {
    int id;
    QPoint centre;
    QRgb colour;
};

class GraphicWindowTest : public ShellTest {
protected:
    GraphicWindowTest() { core.Initialize(folder.path() + u'/', QString(), folder.path(), 10); }

    // The filled nodes of the display list the engine last built for /g.
    static std::vector<Node> Nodes(const TRILGraphicView &view)
    {
        ImageItem *items = nullptr;
        std::vector<Node> nodes;
        if (Engine().RIL_get_graphic_lowlevelimg(&EngineRoot, "/g", &items) != 0)
            return nodes;
        const int w = view.PaintBox->width(), h = view.PaintBox->height();
        for (const ImageItem *item = items; item; item = item->next) {
            if (item->object_id < 0 || !item->shape ||
                (item->kind != ITEM_ELLIPSE && item->kind != ITEM_POLYGON))
                continue;
            double x = item->x, y = item->y;
            if (item->kind == ITEM_ELLIPSE) {
                x += static_cast<const EllipseShape *>(item->shape)->dx;
                y += static_cast<const EllipseShape *>(item->shape)->dy;
            }
            const ril::rgb_colour c = ril::colour_code_to_rgb(item->bg, item->colour_mode, {});
            nodes.push_back({item->object_id,
                             QPoint(int(std::trunc(w * x)), h - int(std::trunc(h * y))),
                             qRgb(c.red, c.green, c.blue)});
        }
        return nodes;
    }

    QTemporaryDir folder;
    TRILCore core;
};

TEST_F(GraphicWindowTest, EachNodeShowsItsColourAndAClickPaintsItBlack)
{
    ASSERT_TRUE(MakeMapGraphic(core));
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view);
    const QImage picture = GrabShownWidget(view->PaintBox);
    KeepPicture(picture, QStringLiteral("graphic_map_nodes"));
    ASSERT_FALSE(picture.isNull());
    const std::vector<Node> nodes = Nodes(*view);
    ASSERT_EQ(nodes.size(), 4u);
    std::vector<QRgb> colours;
    for (const Node &node : nodes) {
        EXPECT_EQ(picture.pixel(node.centre), node.colour) << node.id;
        colours.push_back(node.colour);
    }
    // Halfway between two neighbours, and in the corners, no node's colour.
    for (size_t i = 0; i < nodes.size(); i++)
        for (size_t j = i + 1; j < nodes.size(); j++) {
            const QPoint gap = (nodes[i].centre + nodes[j].centre) / 2;
            EXPECT_EQ(std::count(colours.begin(), colours.end(), picture.pixel(gap)), 0) << i << j;
        }

    // A left click with the system flag on the first node: the default
    // macros select it and the engine marks it in black; the others stay
    // as they were.
    view->SetMouseEventFlags(1);
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, nodes[0].centre);
    const QImage clicked = GrabShownWidget(view->PaintBox);
    KeepPicture(clicked, QStringLiteral("graphic_map_node_clicked"));
    const auto around = [](QPoint centre) { return QRect(centre - QPoint(60, 60), QSize(121, 121)); };
    EXPECT_GT(DarkPixels(clicked, around(nodes[0].centre)), DarkPixels(picture, around(nodes[0].centre)) + 100);
    for (size_t i = 1; i < nodes.size(); i++) {
        const QRect area = around(nodes[i].centre);
        EXPECT_EQ(clicked.copy(area), picture.copy(area)) << nodes[i].id;
    }
}

}  // namespace
