// What the side bar's node, diagram, path, label and group tools compute
// without their controls: trajectory windows, contour levels, the rows
// they list from "getg" replies, and the parts of lines that depend on what
// the user left empty.
#include "sidebar/diagram_lines.h"
#include "sidebar/label_lines.h"
#include "sidebar/node_property_lines.h"
#include "sidebar/path_lines.h"
#include "sidebar/tool_support.h"
#include "testing/fake_engine.h"

#include <gmock/gmock.h>

#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks the command lines and list rows built for the side bar's tools, using plain values in
// place of controls. The functions under test either pass each line to a sink, return lines, or
// turn reply texts into rows, and the results are compared as exact text, so blanks and option
// order count. The trajectory tests share this request builder, which fixes path, name and colour
// and leaves the optional parts empty. A Sent object collects what goes through a sink. Where
// input cannot be used, the tests expect an empty optional or no lines.
TrajectoryRequest trajectories(const char *start, const char *end, const char *step,
                               const char *count)
{
    TrajectoryRequest request;
    request.Path = QStringLiteral("/g");
    request.Name = QStringLiteral("tr");
    request.Colour = QStringLiteral("red");
    request.Start = QString::fromLatin1(start);
    request.End = QString::fromLatin1(end);
    request.Step = QString::fromLatin1(step);
    request.Count = QString::fromLatin1(count);
    return request;
}

// Keeps the lines in the order they were sent. The sink captures this object's address, so the
// object must stay in place for as long as the sink is in use.
struct Sent {
    QStringList lines;
    LineSink sink()
    {
        return [this](const QString &line) { lines += line; };
    }
};

TEST(TrajectorySeries, WindowsMoveByTheStepAndTheEditsShowTheNextOne)
{
    Sent sent;
    // Window i runs from Start + i * Step to End + i * Step, and names count from tr0. The result
    // is the window after the last one sent: 0 + 3 * 5 = 15 and 10 + 3 * 5 = 25, ready for the
    // next run.
    std::optional<TrajectoryWindow> next =
        SendTrajectories(trajectories("0", "10", "5", "3"), sent.sink());
    EXPECT_THAT(sent.lines, ElementsAre("@traj /g -n tr0 -min 0 -max 10 -co red",
                                        "@traj /g -n tr1 -min 5 -max 15 -co red",
                                        "@traj /g -n tr2 -min 10 -max 20 -co red"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Start, 15);
    EXPECT_EQ(next->End, 25);

    // A negative step walks back.
    sent.lines.clear();
    next = SendTrajectories(trajectories("-3", "4", "-4", "2"), sent.sink());
    EXPECT_THAT(sent.lines, ElementsAre("@traj /g -n tr0 -min -3 -max 4 -co red",
                                        "@traj /g -n tr1 -min -7 -max 0 -co red"));
    EXPECT_EQ(next->Start, -11);
    EXPECT_EQ(next->End, -4);
}

TEST(TrajectorySeries, ANumberThatIsNoIntegerOrNoCountSendsNothing)
{
    // A count must be at least 1, and all four texts must be whole integers, so even "1.0" is
    // refused as a count. 4294967296 is 2^32, beyond a signed 32-bit integer. One bad text stops
    // the whole run before its first line.
    const char *cases[][4] = {
        {"0", "10", "1", "0"},  {"0", "10", "1", "-2"}, {"0.5", "10", "1", "1"},
        {"0", "", "1", "1"},    {"0", "10", "x", "1"},  {"0", "10", "1", "1.0"},
        {"0", "4294967296", "1", "1"},
    };
    for (const auto &c : cases) {
        Sent sent;
        EXPECT_FALSE(SendTrajectories(trajectories(c[0], c[1], c[2], c[3]), sent.sink()))
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        EXPECT_THAT(sent.lines, IsEmpty());
    }
}

TEST(TrajectorySeries, TheRunStopsBeforeAWindowBeyond32Bits)
{
    Sent sent;
    // The third window would end at 2147483650, past the 32-bit maximum of 2147483647, so only two
    // lines go out. With no valid window to follow, the result is the last one sent, not the one
    // after it.
    std::optional<TrajectoryWindow> next =
        SendTrajectories(trajectories("2147483000", "2147483640", "5", "4"), sent.sink());
    EXPECT_THAT(sent.lines, ElementsAre("@traj /g -n tr0 -min 2147483000 -max 2147483640 -co red",
                                        "@traj /g -n tr1 -min 2147483005 -max 2147483645 -co red"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Start, 2147483005);
    EXPECT_EQ(next->End, 2147483645);

    sent.lines.clear();
    // The lower limit holds as well: a second window would start one below the smallest 32-bit
    // value, so the first is sent alone and returned.
    next = SendTrajectories(trajectories("-2147483648", "0", "-1", "3"), sent.sink());
    EXPECT_EQ(sent.lines.size(), 1);
    EXPECT_EQ(next->Start, std::numeric_limits<int32_t>::min());
}

TEST(TrajectorySeries, OptionalPartsFollowTheColourInTheirOrder)
{
    TrajectoryRequest request = trajectories("1", "2", "1", "1");
    request.LabelStep = QStringLiteral("3");
    request.Field = QStringLiteral("d.x");
    request.ClassData = QStringLiteral("cl");
    request.Data = QStringLiteral("dist");
    Sent sent;
    SendTrajectories(request, sent.sink());
    // The four optional parts come after -co as -step, -f, -c and -d. In the other trajectory
    // tests they are empty, and their options are left out altogether.
    EXPECT_THAT(sent.lines,
                ElementsAre("@traj /g -n tr0 -min 1 -max 2 -co red -step 3 -f d.x -c cl -d dist"));
}

TEST(ContourLevels, AbsoluteAndRelativeRanges)
{
    FakeEngine engine;  // the engine's own float texts
    // Taken from the engine's own conversion, so the test uses whatever value it gives for text
    // that is no number.
    const float notANumber = Engine().StringToSingle("x");
    // Levels include both ends, so the distance is the range divided by count - 1: 0.2 to 0.8 of
    // 10..20 is 12 to 18, and four levels lie 6 / 3 = 2 apart. A single level sits at the start,
    // such as -4 + 0.25 * 8 = -2. Relative ends are limited to 0..1 and put in rising order, while
    // an absolute Max below Min gives falling levels.
    struct Case {
        const char *what;
        ContourSpacing spacing;
        int count;
        const char *levels;
    } cases[] = {
        {"Min 0 to Max 1", AbsoluteSpacing(0.0f, 1.0f, 3), 3, "0.000000 0.500000 1.000000"},
        {"one level at Min", AbsoluteSpacing(2.5f, 9.0f, 1), 1, "2.500000"},
        {"Max below Min", AbsoluteSpacing(1.0f, -1.0f, 3), 3, "1.000000 0.000000 -1.000000"},
        {"0.2 to 0.8 of 10..20", RelativeSpacing(10, 20, 0.2f, 0.8f, 4), 4,
         "12.000000 14.000000 16.000000 18.000000"},
        {"1.5 counts as 1, -1 as 0, then swapped", RelativeSpacing(10, 20, 1.5f, -1.0f, 3), 3,
         "10.000000 15.000000 20.000000"},
        {"an end that is no number counts as 0", RelativeSpacing(10, 20, 0.5f, notANumber, 2), 2,
         "10.000000 15.000000"},
        {"one level at the relative start", RelativeSpacing(-4, 4, 0.25f, 1.0f, 1), 1, "-2.000000"},
    };
    for (const Case &c : cases) {
        Sent sent;
        SendContours(QStringLiteral("/g"), QStringLiteral("c"), QStringLiteral("d"),
                     QStringLiteral("x"), QStringLiteral("blue"), c.spacing, c.count, sent.sink());
        QStringList levels;
        // Counting from 0, the blank-separated word 7 of a contour line is the value after -v.
        for (const QString &line : sent.lines)
            levels += line.section(u' ', 7, 7);
        EXPECT_EQ(levels.join(u' '), QString::fromLatin1(c.levels)) << c.what;
    }
    // Contour names count from 1, unlike trajectory names, which start at 0.
    Sent sent;
    SendContours(QStringLiteral("/g"), QStringLiteral("cntr"), QStringLiteral("d"),
                 QStringLiteral("x"), QStringLiteral("blue"), AbsoluteSpacing(0, 1, 2), 2, sent.sink());
    EXPECT_THAT(sent.lines, ElementsAre("@cntr /g -n cntr1 -f d.x -v 0.000000 -co blue",
                                        "@cntr /g -n cntr2 -f d.x -v 1.000000 -co blue"));
}

TEST(ContourLevels, TheFieldsRangeIsReadIntoFramesAtTheRoot)
{
    // Both scratch entries are removed first if left from an earlier run. The selected data goes
    // again at the end, but /_temp_stat stays, because the minimum and maximum are read from it
    // afterwards.
    EXPECT_THAT(FieldRangeLines(QStringLiteral("d"), QStringLiteral("x")),
                ElementsAre("@if -exist /_temp_data -cmd @rm /_temp_data:",
                            "@if -exist /_temp_stat -cmd @rm /_temp_stat:",
                            "@select /_temp_data -f d.x",
                            "@fldstat -d /_temp_data -min -max -dout /_temp_stat",
                            "@if -exist /_temp_data -cmd @rm /_temp_data:"));
    EXPECT_STREQ(FieldRangeMinimum, "/_temp_stat.min");
    EXPECT_STREQ(FieldRangeMaximum, "/_temp_stat.max");
}

// Reply lines as the engine writes them, and what a failed listing prints.
TEST(SettingRows, ListRowsFromReplies)
{
    // Added to the replies in each listing below to show that an error line gives no row.
    const QString failed = QStringLiteral(" Returned error -3: Invalid parameter(s) for command");
    EXPECT_THAT(BarRows({QStringLiteral("bar /ui/som-net -inx 0 -f frame.weight -co red  -sca som -expr d.x > 0;"),
                         QStringLiteral("bar g -inx 1 -f d.y -co 12 "), failed}),
                ElementsAre("frame.weight red", "d.y 12"));
    EXPECT_THAT(ChartRows({QStringLiteral("ldgrv g -inx -1 -f d.x -co black  -sca data"), failed}),
                ElementsAre("d.x black -1"));
    // "-f" stands after "-step" and may be missing; "-c" is not read inside "-co".
    EXPECT_THAT(TrajectoryRows({QStringLiteral("traj g -n tr0 -min 0 -max 10 -co green -step 2 -f d.x -c cl"),
                                QStringLiteral("traj g -n tr1 -min 5 -max 15 -co blue -step 0"), failed}),
                ElementsAre("tr0 d.x 0 10 green", "tr1  5 15 blue"));
    EXPECT_THAT(ContourRows({QStringLiteral("cntr g -n cntr1 -f d.x -v 12.000000 -co black"), failed}),
                ElementsAre("cntr1 d.x 12.000000 black"));
    EXPECT_THAT(RuleLabelRows({QStringLiteral("rlab /ui/som-net -n big -expr d.x > 3; "), failed}),
                ElementsAre("big  d.x > 3;"));
    // The name is the text before the first blank, or the whole row if there is none.
    EXPECT_EQ(RowName(QStringLiteral("frame.weight red")), QStringLiteral("frame.weight"));
    EXPECT_EQ(RowName(QStringLiteral("alone")), QStringLiteral("alone"));
}

TEST(SettingRows, NodePropertiesAreReadOnlyFromOneLineReplies)
{
    const QStringList size{QStringLiteral("nsize g -v 1.500000")};
    EXPECT_EQ(SingleReplyValue(size, u"-v"), QStringLiteral("1.500000"));
    // Two lines give no value, although the second one holds -f.
    EXPECT_EQ(SingleReplyValue({QStringLiteral(" Returned error -3: x"),
                                QStringLiteral("ngray g -f d.x -sca som")}, u"-f"),
              std::nullopt);
    EXPECT_EQ(SingleReplyValue({}, u"-f"), std::nullopt);
    // The path /-bg contains the option's text but is not the option, so nothing is found. The
    // shape check below likewise ignores a path named /circle.
    EXPECT_EQ(SingleReplyValue({QStringLiteral("ncolor /-bg -fg black")}, u"-bg"), std::nullopt);
    EXPECT_TRUE(ReplyHasShape({QStringLiteral("nshape g circle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape /circle rectangle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape g circle"), QStringLiteral("x")}, u"circle"));
}

TEST(LabelLines, RecordLabelsNeedALayerAndTakeTheRestWhenGiven)
{
    const QString path = QStringLiteral("/g"), field = QStringLiteral("d.x");
    // The layer is required: without it there is no line, even with a maximum and a class given.
    EXPECT_EQ(RecordLabelLine(path, field, QString(), QStringLiteral("5"), QStringLiteral("cl")),
              std::nullopt);
    EXPECT_EQ(RecordLabelLine(path, field, QStringLiteral("2"), QString(), QString()),
              QStringLiteral("@reclab /g -f d.x -l 2"));
    EXPECT_EQ(RecordLabelLine(path, field, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("cl")),
              QStringLiteral("@reclab /g -f d.x -l 2 -max 5 -c cl"));
}

TEST(DiagramLines, ARuleAndAnEmptyIndex)
{
    // Each field gets its own line, and the rule is repeated unchanged, so the bar of d.y still
    // tests d.x.
    EXPECT_THAT(BarLines(QStringLiteral("/g"), QStringLiteral("d"), {QStringLiteral("x"), QStringLiteral("y")},
                         QStringLiteral("red"), QStringLiteral("d.x > 0;"), QStringLiteral("-sca som")),
                ElementsAre("@bar /g -f d.x -co red -expr d.x > 0; -sca som",
                            "@bar /g -f d.y -co red -expr d.x > 0; -sca som"));
    // An empty index drops -inx but keeps both blanks after the path, and empty options leave a
    // blank at the end.
    EXPECT_EQ(ChartLine(QStringLiteral("/g"), QString(), QStringLiteral("red"), QStringLiteral("d"),
                        QStringLiteral("x"), QString()),
              QStringLiteral("@ldgrv /g  -co red -f d.x "));
    EXPECT_EQ(ChartLine(QStringLiteral("/g"), QStringLiteral("2"), QStringLiteral("red"), QStringLiteral("d"),
                        QStringLiteral("x"), QStringLiteral("-sca data")),
              QStringLiteral("@ldgrv /g  -inx 2 -co red -f d.x -sca data"));
}

}  // namespace
