// A graphic window of a map under an X server of its own: what a person
// sees of the nodes, and of a click on one.
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/shell_test.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class GraphicWindowTest : public ShellTest {
protected:
    GraphicWindowTest() { core.Initialize(folder.path() + u'/', QString(), folder.path(), 10); }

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
    const std::vector<DrawnNode> nodes = DrawnNodes(*view, "/g");
    ASSERT_EQ(nodes.size(), 4u);
    std::vector<QRgb> colours;
    for (const DrawnNode &node : nodes) {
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


// Record labels and white trajectory labels drawn after black bars in the
// nodes: every label's glyphs stand out from the box it stands on.
TEST_F(GraphicWindowTest, LabelsOverBarsKeepTheirGlyphsReadable)
{
    ASSERT_TRUE(MakeMapGraphic(core));
    for (const char *line : {"@somcl -s m -d d -cout cl", "@setgcld g -c cl", "@reclab g -f d.x -max 2",
                             "@bar g -f n.v -sca abs -min 0 -max 3 -co black",
                             "@bar g -f n.v -inx 1 -sca abs -min 0 -max 3 -co black",
                             "@traj g -n t -min 0 -max 7 -step 5 -co white", "@en g traj reclab"}) {
        QStringList lines;
        ASSERT_EQ(core.RunCommandCaptured(QLatin1String(line), lines), 0) << line;
    }
    core.RunCommand(QStringLiteral("show g"));
    ASSERT_EQ(OpenGraphicWindows().size(), 1);
    auto *view = OpenGraphicWindows()[0]->findChild<TRILGraphicView *>();
    ASSERT_TRUE(view);
    const QImage picture = GrabShownWidget(view->PaintBox);
    KeepPicture(picture, QStringLiteral("graphic_labels_over_bars"));
    const std::vector<DrawnText> texts = DrawnTexts(*view, "/g");
    int records = 0, trajectory = 0;
    for (const DrawnText &text : texts) {
        const QRect box = text.box & picture.rect();
        if (box.isEmpty())
            continue;
        (text.colour == qRgb(255, 255, 255) ? trajectory : records)++;
        int glyphs = 0;
        for (int y = box.top(); y <= box.bottom(); y++)
            for (int x = box.left(); x <= box.right(); x++)
                glyphs += picture.pixel(x, y) == text.colour;
        const int area = box.width() * box.height();
        EXPECT_GT(glyphs, 0) << text.text.toStdString();
        EXPECT_LT(glyphs, area / 2) << text.text.toStdString() << " at " << box.x() << "," << box.y();
    }
    EXPECT_GT(records, 3);
    EXPECT_GE(trajectory, 2);
}

}  // namespace
