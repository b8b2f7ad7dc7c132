// The graphic view on the fake engine: its parts, the back buffer's sizes,
// loading a display list with its size request, and the SVG export.
#include "core/engine_binding.h"
#include "graphic/ril_form.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/display_list.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "toolbar/ril_tool_bar_control.h"

#include <QAction>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace Qt::StringLiterals;

namespace {

// Fills the fake engine with graphics and size fields and checks what a view makes of them. The
// core comes last among the members, so it is destroyed before the folder and the engine it uses.
class GraphicViewTest : public ShellTest {
protected:
    GraphicViewTest() { core.Initialize(folder.path() + u'/', QString(), QString(), 10); }

    // A view of the graphic in a window made as the show callback makes it,
    // its paint box W x H.
    TRILGraphicView *ShownView(const QString &name, int w, int h)
    {
        auto *form = new TRILForm();
        form->Tag = -1;
        // The form is made with a bare new and handed to the core, so the tests do not delete it.
        // The view is a child of the form, and Qt deletes it along with the form.
        core.OwnGraphicWindow(form);
        auto *view = new TRILGraphicView(form);
        form->layout()->addWidget(view);
        view->SetRILName(name);
        view->SetFullPath(name);
        form->show();
        // What the panel needs around the paint box. It is measured after show(), when the layout
        // has given both their sizes, and added to the wanted size so that the box itself comes
        // out W x H.
        const QSize frame = view->ClientPanel->size() - view->PaintBox->size();
        form->resize(QSize(w, h) + frame);
        return view;
    }

    std::vector<std::string> LinesAfter(size_t start) const
    {
        // Start is a count taken earlier from the same list and must not be greater than its
        // present size. The cast is there because iterator offsets are signed.
        return {engine.lines.begin() + static_cast<std::ptrdiff_t>(start), engine.lines.end()};
    }

    FakeEngine engine;
    QTemporaryDir folder;
    TRILCore core;
};

TEST_F(GraphicViewTest, ToolsDecideTheBarsAndThePopupMenu)
{
    // Made while the tools are off, so it gets no bars; the flag is turned on further down for the
    // second view.
    TRILGraphicView plain;
    EXPECT_EQ(plain.ViewKind(), TRILView::GraphicView);
    EXPECT_FALSE(plain.ToolBar);
    EXPECT_FALSE(plain.SideBar);
    EXPECT_NE(plain.PaintBox->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(plain.BackBuffer.size(), QSize(1, 1));

    core.SetTools(true);
    TRILGraphicView tooled;
    ASSERT_TRUE(tooled.ToolBar && tooled.SideBar);
    // With tools the bars exist from the beginning but stay hidden until the popup menu shows
    // them.
    EXPECT_TRUE(tooled.ToolBar->isHidden());
    EXPECT_TRUE(tooled.SideBar->isHidden());
    EXPECT_EQ(tooled.ToolBar->height(), 32);
    // The tools' panel is 260 wide, with room for its scroll bar beside it.
    EXPECT_GE(tooled.SideBar->width(), 260);
    // Equal limits fix the width, so a layout cannot stretch or squeeze the bar.
    EXPECT_EQ(tooled.SideBar->minimumWidth(), tooled.SideBar->maximumWidth());
    EXPECT_EQ(tooled.PaintBox->contextMenuPolicy(), Qt::CustomContextMenu);
    QStringList captions;
    for (const QAction *item : tooled.PopupMenu->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_THAT(captions, ElementsAre("Toolbar", "Sidebar", "-"));

    // The popup shows and hides a bar and marks its item while it shows.
    QAction *toolbarItem = tooled.PopupMenu->actions()[0];
    // The handler is called directly with the menu item, so no menu has to open. The same call
    // shows a hidden bar and hides a shown one.
    tooled.PopupMenuClick(toolbarItem);
    EXPECT_FALSE(tooled.ToolBar->isHidden());
    EXPECT_TRUE(toolbarItem->isChecked());
    tooled.PopupMenuClick(toolbarItem);
    EXPECT_TRUE(tooled.ToolBar->isHidden());
    EXPECT_FALSE(toolbarItem->isChecked());
    tooled.PopupMenuClick(tooled.PopupMenu->actions()[1]);
    EXPECT_FALSE(tooled.SideBar->isHidden());

    // Turns the tools off for this one view, which takes its popup menu away again.
    tooled.SetTools(0);
    EXPECT_EQ(tooled.GetTools(), 0);
    EXPECT_NE(tooled.PaintBox->contextMenuPolicy(), Qt::CustomContextMenu);

    // The bars follow the view's name and path; an empty path is ignored.
    tooled.SetRILName(QStringLiteral("/g"));
    tooled.SetFullPath(QStringLiteral("/g"));
    // Must not wipe the path set just before; the checks below still find /g.
    tooled.SetFullPath(QString());
    EXPECT_EQ(tooled.ToolBar->GetRILName(), QStringLiteral("/g"));
    EXPECT_EQ(tooled.SideBar->GraphicPath, QStringLiteral("/g"));
    EXPECT_EQ(tooled.GetFullPath(), QStringLiteral("/g"));
}

TEST_F(GraphicViewTest, TheBackBufferGrowsInStepsOfAHundredAndAsksForADraw)
{
    TRILGraphicView view;
    view.resize(200, 50);
    view.show();
    // Without a name nothing is sized and nothing asked.
    EXPECT_EQ(view.BackBuffer.size(), QSize(1, 1));
    EXPECT_THAT(engine.lines, IsEmpty());

    // From here on a change of size has a graphic to ask for.
    view.SetRILName(QStringLiteral("/g"));
    struct Case {
        QSize panel, buffer;
    };
    // Each side goes to the next hundred above it, even from a full hundred: 250 x 99 gives 300 x
    // 100, and 300 x 100 gives 400 x 200. The last panel, 310 x 150, comes to 400 x 200 again, so
    // the buffer keeps its size.
    const Case cases[] = {{{250, 99}, {300, 100}}, {{300, 100}, {400, 200}}, {{310, 150}, {400, 200}}};
    for (const Case &c : cases) {
        const size_t start = engine.lines.size();
        view.resize(c.panel);
        ASSERT_EQ(view.ClientPanel->size(), c.panel);
        EXPECT_EQ(view.BackBuffer.size(), c.buffer) << c.panel.width();
        // The far corner lies in the part gained by growing, which must be white and not left
        // undefined.
        EXPECT_EQ(view.BackBuffer.pixel(c.buffer.width() - 1, c.buffer.height() - 1), qRgb(255, 255, 255));
        // A draw is asked for on each change of panel size, even when the buffer stays as it is.
        // Both the name itself and the name under /ui/ are tried; the double slash comes from
        // putting /g behind /ui/.
        EXPECT_EQ(LinesAfter(start), engine.LinesOf([] {
            RedrawIfExists(u"/g"_s);
            RedrawIfExists(u"/ui//g"_s);
        }));
    }
    // The same size again asks for nothing.
    const size_t start = engine.lines.size();
    view.resize(310, 150);
    EXPECT_THAT(LinesAfter(start), IsEmpty());
}

TEST_F(GraphicViewTest, LoadingDrawsTheListOnWhiteAndFailuresKeepThePicture)
{
    DisplayList list;
    list.Ellipse(0.5f, 0.5f, 0, 1002, 1002);
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    DisplayList frameList;
    frameList.Ellipse(0.25f, 0.25f, 0, 1004, 1004);
    engine.AddGraphicFrame("/f", frameList.Head());

    TRILGraphicView *view = ShownView(QStringLiteral("/g"), 200, 100);
    ASSERT_EQ(view->PaintBox->size(), QSize(200, 100));
    // Blackened first, so that white pixels after the load prove that it clears the picture before
    // drawing.
    QPainter(&view->BackBuffer).fillRect(0, 0, 200, 100, Qt::black);
    EXPECT_EQ(view->LoadGraphicImage(QStringLiteral("/g"), false), 0);
    EXPECT_EQ(view->BackBuffer.pixel(100, 50), qRgb(255, 0, 0));
    EXPECT_EQ(view->BackBuffer.pixel(10, 10), qRgb(255, 255, 255));

    // The second argument says that the name is a frame and not a plain graphic.
    EXPECT_EQ(view->LoadGraphicImage(QStringLiteral("/f"), true), 0);
    // The display list counts y from the bottom, the image from the top. The centre 0.25, 0.25 in
    // a box of 200 x 100 is therefore x 0.25 * 200 = 50 and y (1 - 0.25) * 100 = 75.
    EXPECT_EQ(view->BackBuffer.pixel(50, 75), qRgb(0, 0, 255));
    // The ellipse of /g stood here; a load replaces the picture and does not draw over it.
    EXPECT_EQ(view->BackBuffer.pixel(100, 50), qRgb(255, 255, 255));

    // QImage shares its data until one side is written to, so later painting in the back buffer
    // would leave this copy as it is.
    const QImage before = view->BackBuffer;
    EXPECT_EQ(view->LoadGraphicImage(QString(), false), -2);
    EXPECT_EQ(view->LoadGraphicImage(QStringLiteral("/none"), false), ERR_NOT_FOUND);
    // /f exists but is a frame, so asking for it as a graphic gives a type error and not "not
    // found".
    EXPECT_EQ(view->LoadGraphicImage(QStringLiteral("/f"), false), ERR_TYPE_OR_USAGE);
    EXPECT_EQ(view->BackBuffer, before);
}

TEST_F(GraphicViewTest, AnIntegerSizeFieldOfTwoPositiveValuesSizesThePaintBox)
{
    DisplayList list;
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    TRILGraphicView *view = ShownView(QStringLiteral("/g"), 200, 100);

    // The field's name is the graphic's name with "_size" added. The load reads it, and adding the
    // field changes nothing by itself.
    engine.AddIntItem("/g_size", {400, 300});
    EXPECT_EQ(view->LoadGraphicImage(QStringLiteral("/g"), false), 0);
    EXPECT_EQ(view->PaintBox->size(), QSize(400, 300));

    // The field under /ui wins.
    engine.AddIntItem("/ui//g_size", {320, 240, 7});
    view->LoadGraphicImage(QStringLiteral("/g"), false);
    EXPECT_EQ(view->PaintBox->size(), QSize(320, 240));
}

TEST_F(GraphicViewTest, SizeFieldsThatAreNoSizeChangeNothing)
{
    // The engine hands out a float field's values even when an int field
    // is asked for, and a field may hold one value.
    engine.AddIntItem("/one_size", {400});
    engine.AddFloatItem("/float_size", {400, 300});
    // Both sides must be above zero. One bad side rejects the whole size, so the 300 here and the
    // 400 below are not used on their own.
    engine.AddIntItem("/zero_size", {0, 300});
    engine.AddIntItem("/negative_size", {400, -3});
    DisplayList list;
    for (const char *name : {"/one", "/float", "/zero", "/negative"}) {
        engine.AddGraphic(name, GRAPHIC_VIEW_NET, list.Head());
        TRILGraphicView *view = ShownView(QLatin1String(name), 200, 100);
        // A field that is no size is passed over silently: the graphic still loads with result 0.
        EXPECT_EQ(view->LoadGraphicImage(QLatin1String(name), false), 0) << name;
        EXPECT_EQ(view->PaintBox->size(), QSize(200, 100)) << name;
    }
}

TEST_F(GraphicViewTest, AViewOutsideAGraphicWindowLeavesItsLayoutForTheSizeAsked)
{
    DisplayList list;
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    engine.AddIntItem("/g_size", {150, 120});
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    // The parent is a plain widget and not a graphic window, which is what makes the difference in
    // this test.
    auto *view = new TRILGraphicView(&page);
    layout->addWidget(view);
    page.resize(500, 400);
    page.show();
    view->SetRILName(QStringLiteral("/g"));
    view->LoadGraphicImage(QStringLiteral("/g"), false);
    EXPECT_EQ(view->PaintBox->size(), QSize(150, 120));
    // An index of -1 means that the layout no longer holds the view. Had it stayed, the layout
    // would go on sizing it to the page of 500 x 400.
    EXPECT_EQ(layout->indexOf(view), -1);
    // The size asked for is the view's affair; the page around it is not resized.
    EXPECT_EQ(page.size(), QSize(500, 400));
}

// The parts of an SVG file a test looks at.
struct SvgFile {
    QString width, height, viewBox, title, desc;
    QStringList elements;
    // One entry for each path element, empty where a path has no such attribute.
    QStringList fillRules;
    // Set anew at each text, from the fill of the rectangle that came last before it.
    bool whiteRectBeforeText = false;
};

// Reads the file in one pass from top to bottom. If it cannot be opened, the result is an SvgFile
// with empty strings, which then fails the caller's comparisons.
SvgFile ReadSvg(const QString &path)
{
    SvgFile svg;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return svg;
    QXmlStreamReader xml(&file);
    // Carried from one element to the next: the fill of the group opened last, and that fill as it
    // was when the last rectangle came.
    QString groupFill, rectFill;
    // readNextStartElement() also returns false at a closing tag, so the second condition keeps
    // the loop going until the document ends. On malformed XML atEnd() turns true, which ends the
    // loop too.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        // A copy, because readElementText() below moves the reader on to the closing tag while the
        // name is still compared afterwards.
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        svg.elements << name;
        if (name == QStringLiteral("svg")) {
            svg.width = attributes.value(QStringLiteral("width")).toString();
            svg.height = attributes.value(QStringLiteral("height")).toString();
            svg.viewBox = attributes.value(QStringLiteral("viewBox")).toString();
        } else if (name == QStringLiteral("title")) {
            svg.title = xml.readElementText();
        } else if (name == QStringLiteral("desc")) {
            svg.desc = xml.readElementText();
        }
        // The generator puts a shape's fill on the group around it.
        if (name == QStringLiteral("g"))
            groupFill = attributes.value(QStringLiteral("fill")).toString();
        if (name == QStringLiteral("path"))
            svg.fillRules << attributes.value(QStringLiteral("fill-rule")).toString();
        // The rectangle takes the fill of the group read last. A group without a fill has set that
        // to an empty string, so an older colour does not linger.
        if (name == QStringLiteral("rect"))
            rectFill = groupFill;
        if (name == QStringLiteral("text"))
            svg.whiteRectBeforeText = rectFill.compare(QStringLiteral("#ffffff"), Qt::CaseInsensitive) == 0;
    }
    return svg;
}

TEST_F(GraphicViewTest, TheMetafileIsAnSvgOfThePaintSize)
{
    DisplayList list;
    list.Polygon({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}, 1000, 1002);
    // A label: the white box it stands on goes into the file before it.
    list.Text(0.1f, 0.5f, "label", 1000).bg = 1001;
    engine.AddGraphic("/g", GRAPHIC_VIEW_NET, list.Head());
    TRILGraphicView *view = ShownView(QStringLiteral("/g"), 400, 300);
    const QString file = folder.filePath(QStringLiteral("g.svg"));
    // No size is passed, so the file takes that of the paint box, 400 x 300.
    view->ExportToFile(file);

    const SvgFile svg = ReadSvg(file);
    EXPECT_EQ(svg.width, QStringLiteral("400"));
    EXPECT_EQ(svg.height, QStringLiteral("300"));
    // The view box equals width and height, so one unit in the drawing is one pixel.
    EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 400 300"));
    EXPECT_EQ(svg.title, QStringLiteral("RIL"));
    EXPECT_EQ(svg.desc, QStringLiteral("RIL metafile export"));
    // Exactly one path, the polygon, filled by the even-odd rule.
    EXPECT_THAT(svg.fillRules, ElementsAre("evenodd"));
    EXPECT_TRUE(svg.whiteRectBeforeText);
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(GraphicViewTest, TheExportAnswersItsFailuresAndWritesFramesToo)
{
    DisplayList list;
    list.Ellipse(0.5f, 0.5f, 0, 1002, 1002);
    engine.AddGraphicFrame("/f", list.Head());
    TRILGraphicView *view = ShownView(QStringLiteral("/f"), 100, 100);

    // The tool bar's export finds out that /f is a frame.
    const QString frameFile = folder.filePath(QStringLiteral("f.svg"));
    // The call does not say what kind /f is, so the export has to settle between graphic and frame
    // by itself.
    view->ExportToFile(frameFile);
    EXPECT_TRUE(QFile::exists(frameFile));

    const QString missing = folder.filePath(QStringLiteral("none.svg"));
    // The same answers as loading gives: -2 for an empty name and "not found" for an unknown one.
    EXPECT_EQ(view->ExportMetafile(QString(), missing, false, 10, 10), -2);
    EXPECT_EQ(view->ExportMetafile(QStringLiteral("/none"), missing, false, 10, 10), ERR_NOT_FOUND);
    // The name is checked before the file is made, so a failed export leaves no empty file behind.
    EXPECT_FALSE(QFile::exists(missing));
    // A bad name is answered by the return code alone; a box is shown for a file that cannot be
    // written.
    EXPECT_THAT(boxes, IsEmpty());

    // A file that cannot be written is an error, with a box naming it.
    const QString unwritable = folder.filePath(QStringLiteral("no/such/folder/f.svg"));
    EXPECT_EQ(view->ExportMetafile(QStringLiteral("/f"), unwritable, true, 10, 10), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Error"));
    EXPECT_TRUE(boxes[0].second.contains(unwritable));
}

}  // namespace
