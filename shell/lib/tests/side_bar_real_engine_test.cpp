// The side bar on the real libril.so, in process: the lines its tools send
// are taken by the engine, and the engine's "getg" replies read back.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "core/ril_core.h"
#include "ril_graphics.h"
#include "sidebar/ril_side_bar_control.h"
#include "testing/shell_test.h"
#include "views/drop_down_combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace {

// Plain case-sensitive substring test, so a check names only the options it cares about and leaves
// the rest of the engine's line open. An empty list gives false, so a command that printed nothing
// fails the check.
bool AnyLineHolds(const QStringList &lines, const char *text)
{
    for (const QString &line : lines)
        if (line.contains(QLatin1String(text)))
            return true;
    return false;
}

class SideBarRealEngineTest : public ShellTest {
protected:
    // The order matters: the engine needs its data and the graphic before the side bar is pointed
    // at that graphic and asked to list frames.
    SideBarRealEngineTest()
    {
        core.Initialize(folder.path() + u'/', QString(), folder.path(), 10);
        // The frame d gets two records, x = 0.1, 0.9 and y = 0.5, 0.5. The directory ui has to
        // exist before the group is made inside it.
        for (const char *line : {"@setdata -f d.x -len 2 -t float -vals 0=0.1 1=0.9;",
                                 "@setdata -f d.y -len 2 -t float -vals 0=0.5 1=0.5;", "@mkdir ui",
                                 "@mkgrp /ui/som-net -d d"})
            EXPECT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line;
        bar.GraphicPath = QStringLiteral("/ui/som-net");
        // Opening the popup is what fills the list from the engine. Without it findText would find
        // no "d" and return -1, no frame would be chosen and the field list would stay empty.
        bar.FrameCombo->showPopup();
        bar.FrameCombo->hidePopup();
        bar.FrameCombo->setCurrentIndex(bar.FrameCombo->findText(QStringLiteral("d")));
    }

    // The command's return code is dropped, so callers judge by the captured lines alone.
    QStringList Captured(const QString &line)
    {
        QStringList lines;
        core.RunCommandCaptured(line, lines);
        return lines;
    }

    void Select(int row) { bar.FieldList->item(row)->setSelected(true); }
    void Click(int tag) { QTest::mouseClick(bar.Control<QWidget>(tag), Qt::LeftButton); }
    QString Text(int tag) const { return bar.Control<QLineEdit>(tag)->text(); }

    // Members are destroyed in reverse order, so the side bar goes first, then the core, and the
    // folder the core was given is removed last.
    QTemporaryDir folder;
    TRILCore core;
    TRILSideBarControl bar;
};

TEST_F(SideBarRealEngineTest, TheFrameListAndItsFieldsComeFromTheEngine)
{
    EXPECT_EQ(bar.FrameCombo->currentText(), QStringLiteral("d"));
    ASSERT_EQ(bar.FieldList->count(), 2);
    EXPECT_EQ(bar.FieldList->item(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(bar.FieldList->item(1)->text(), QStringLiteral("y"));
}

TEST_F(SideBarRealEngineTest, ANodeAxisIsSetAndReadBack)
{
    Select(0);
    // This button copies the selected field, qualified by its frame, into the x edit; the engine
    // hears of it only with the click on 10007.
    Click(10000);
    EXPECT_EQ(Text(10001), QStringLiteral("d.x"));
    Click(10007);
    EXPECT_TRUE(AnyLineHolds(Captured(QStringLiteral("@getg /ui/som-net nplc")), "-ax x -f d.x"));

    // Read back.
    bar.Control<QLineEdit>(10001)->clear();
    // The edit was emptied first, so "d.x" can only come from the engine's reply.
    bar.LoadNodeAxes();
    EXPECT_EQ(Text(10001), QStringLiteral("d.x"));
}

// The path "/ui/som-net" itself contains "-n", the option that names the frame, so a reader
// searching the whole line would stop inside the path.
TEST_F(SideBarRealEngineTest, DataAxesOfAGraphicWhosePathHoldsOptionsReadBack)
{
    bar.ToolCombo->setCurrentIndex(1);
    Select(1);
    Click(10012);
    Click(10017);
    EXPECT_THAT(Captured(QStringLiteral("@getg /ui/som-net datplc")),
                ElementsAre("datplc /ui/som-net -n d -ax y -f d.y -co black"));
    bar.Control<QLineEdit>(10013)->clear();
    // Leaving the tool and coming back runs its loader again.
    bar.ToolCombo->setCurrentIndex(0);
    bar.ToolCombo->setCurrentIndex(1);
    EXPECT_EQ(Text(10013), QStringLiteral("d.y"));
    Click(10018);
    EXPECT_THAT(Captured(QStringLiteral("@getg /ui/som-net datplc")), ::testing::IsEmpty());
}

TEST_F(SideBarRealEngineTest, ASubaxisOfAnIndexIsSetAndListed)
{
    bar.ToolCombo->setCurrentIndex(12);
    auto *index = bar.Control<QComboBox>(10154);
    index->setEditText(QStringLiteral("1"));
    Select(0);
    Click(10161);
    const QStringList saxis = Captured(QStringLiteral("@getg /ui/som-net saxis"));
    // The sub-axis line holds the bare field "x", where the node axis above holds "d.x".
    EXPECT_TRUE(AnyLineHolds(saxis, "-ax x -inx 1 -f x")) << saxis.join(u'|').toStdString();
    // The reload lists the new index.
    EXPECT_EQ(index->findText(QStringLiteral("1")), 1);
    // The index is compared as a number, so "01" finds the line with "-inx 1".
    index->setEditText(QStringLiteral("01"));
    QTest::keyClick(index, Qt::Key_Return);
    EXPECT_EQ(Text(10156), QStringLiteral("x"));
}


// "Max labels" is the most labels a node shows: the engine's -max counts
// one label less, and its 0 means no limit.
TEST_F(SideBarRealEngineTest, MaxLabelsIsTheMostLabelsANodeShows)
{
    for (const char *line : {"@setdata -f r.v -len 6 -t int -vals 0=10 1=11 2=12 3=13 4=14 5=15;",
                             "@mkgrp /ui/lab -d r"})
        ASSERT_EQ(RunEngineCommandCaptured(QLatin1String(line)), 0) << line;
    bar.GraphicPath = QStringLiteral("/ui/lab");
    bar.ToolCombo->setCurrentIndex(9);
    bar.FrameCombo->setEditText(QStringLiteral("r"));
    ASSERT_EQ(bar.FieldList->count(), 1);
    Select(0);
    bar.Control<QLineEdit>(10120)->setText(QStringLiteral("-1"));
    // The largest number of record labels in one node of the drawing.
    const auto mostLabels = [this] {
        EXPECT_EQ(RunEngineCommandCaptured(QStringLiteral("@setimg /ui/lab")), 0);
        ImageItem *items = nullptr;
        EXPECT_EQ(Engine().RIL_get_graphic_lowlevelimg(&EngineRoot, "/ui/lab", &items), 0);
        qsizetype most = 0;
        for (const ImageItem *item = items; item; item = item->next)
            if (item->kind == ITEM_TEXT && item->shape)
                if (const char *text = static_cast<const TextShape *>(item->shape)->text)
                    most = std::max(most, QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts).size());
        return most;
    };
    // By the rule above, "3" becomes a -max of 2, and the empty text lifts the limit, so all six
    // records show. "5" stands last on purpose: the refused values below must leave that drawing
    // as it is.
    struct Case {
        const char *max;
        qsizetype labels;
    } cases[] = {{"3", 3}, {"2", 2}, {"", 6}, {"5", 5}};
    for (const Case &c : cases) {
        bar.Control<QLineEdit>(10122)->setText(QLatin1String(c.max));
        Click(10125);
        EXPECT_EQ(mostLabels(), c.labels) << c.max;
    }
    // No number of labels the engine can keep to: nothing is sent, a box says why.
    for (const char *max : {"0", "1", "-2", "x"}) {
        // Emptied on each pass, so the size checked below counts the boxes of this click alone.
        boxes.clear();
        bar.Control<QLineEdit>(10122)->setText(QLatin1String(max));
        Click(10125);
        EXPECT_EQ(mostLabels(), 5) << max;
        EXPECT_EQ(boxes.size(), 1u) << max;
    }
}

}  // namespace
