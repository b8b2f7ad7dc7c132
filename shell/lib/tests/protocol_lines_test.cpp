// The protocol's lines as the engine reads them, on the fake engine: what
// the series compute (trajectory windows, contour levels), the parts of
// lines that depend on what the user left empty, and the reading of the
// engine's settings lines and rows. protocol_contract_test.cpp runs every
// function on the real engine.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "protocol/diagrams.h"
#include "protocol/labels.h"
#include "protocol/node_properties.h"
#include "protocol/option_words.h"
#include "protocol/paths.h"
#include "protocol/scaling.h"
#include "sidebar/tool_support.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"

#include <gmock/gmock.h>

#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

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

// The lines the protocol sends, on a fake engine with a root of its own.
class ProtocolLines : public ShellTest {
protected:
    ProtocolLines() { EngineRoot = engine.RootEntry(); }

    // The lines sent since the last call.
    QStringList Sent()
    {
        QStringList sent;
        for (const std::string &line : engine.lines)
            sent += QString::fromStdString(line);
        engine.lines.clear();
        return sent;
    }

    FakeEngine engine;
};

TEST_F(ProtocolLines, TrajectoriesWindowsMoveByTheStepAndTheEditsShowTheNextOne)
{
    std::optional<TrajectoryWindow> next = SendTrajectories(trajectories("0", "10", "5", "3"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min 0 -max 10 -co red",
                                        "@traj /g -n tr1 -min 5 -max 15 -co red",
                                        "@traj /g -n tr2 -min 10 -max 20 -co red"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Start, 15);
    EXPECT_EQ(next->End, 25);

    // A negative step walks back.
    next = SendTrajectories(trajectories("-3", "4", "-4", "2"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min -3 -max 4 -co red",
                                        "@traj /g -n tr1 -min -7 -max 0 -co red"));
    EXPECT_EQ(next->Start, -11);
    EXPECT_EQ(next->End, -4);
}

TEST_F(ProtocolLines, TrajectoriesANumberThatIsNoIntegerOrNoCountSendsNothing)
{
    const char *cases[][4] = {
        {"0", "10", "1", "0"},  {"0", "10", "1", "-2"}, {"0.5", "10", "1", "1"},
        {"0", "", "1", "1"},    {"0", "10", "x", "1"},  {"0", "10", "1", "1.0"},
        {"0", "4294967296", "1", "1"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(SendTrajectories(trajectories(c[0], c[1], c[2], c[3])))
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        EXPECT_THAT(Sent(), IsEmpty());
    }
}

TEST_F(ProtocolLines, TrajectoriesTheRunStopsBeforeAWindowBeyond32Bits)
{
    std::optional<TrajectoryWindow> next = SendTrajectories(trajectories("2147483000", "2147483640", "5", "4"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min 2147483000 -max 2147483640 -co red",
                                        "@traj /g -n tr1 -min 2147483005 -max 2147483645 -co red"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Start, 2147483005);
    EXPECT_EQ(next->End, 2147483645);

    next = SendTrajectories(trajectories("-2147483648", "0", "-1", "3"));
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(next->Start, std::numeric_limits<int32_t>::min());
}

TEST_F(ProtocolLines, TrajectoriesOptionalPartsFollowTheColourInTheirOrder)
{
    TrajectoryRequest request = trajectories("1", "2", "1", "1");
    request.LabelStep = QStringLiteral("3");
    request.Field = QStringLiteral("d.x");
    request.ClassData = QStringLiteral("cl");
    request.Data = QStringLiteral("dist");
    SendTrajectories(request);
    EXPECT_THAT(Sent(),
                ElementsAre("@traj /g -n tr0 -min 1 -max 2 -co red -step 3 -f d.x -c cl -d dist"));
}

TEST_F(ProtocolLines, ContoursAbsoluteAndRelativeRanges)
{
    // The fake writes floats as the engine does.
    const float notANumber = Engine().StringToSingle("x");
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
        SendContours(QStringLiteral("/g"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("x"),
                     QStringLiteral("blue"), c.spacing, c.count);
        QStringList levels;
        for (const QString &line : Sent())
            levels += line.section(u' ', 7, 7);
        EXPECT_EQ(levels.join(u' '), QString::fromLatin1(c.levels)) << c.what;
    }
    SendContours(QStringLiteral("/g"), QStringLiteral("cntr"), QStringLiteral("d"), QStringLiteral("x"),
                 QStringLiteral("blue"), AbsoluteSpacing(0, 1, 2), 2);
    EXPECT_THAT(Sent(), ElementsAre("@cntr /g -n cntr1 -f d.x -v 0.000000 -co blue",
                                        "@cntr /g -n cntr2 -f d.x -v 1.000000 -co blue"));
}

TEST_F(ProtocolLines, ContoursTheFieldsRangeIsReadIntoFramesAtTheRoot)
{
    ComputeFieldRange(QStringLiteral("d"), QStringLiteral("x"));
    EXPECT_THAT(Sent(), ElementsAre("@if -exist /_temp_data -cmd @rm /_temp_data:",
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
    EXPECT_EQ(RowName(QStringLiteral("frame.weight red")), QStringLiteral("frame.weight"));
    EXPECT_EQ(RowName(QStringLiteral("alone")), QStringLiteral("alone"));
}

TEST(SettingRows, NodePropertiesAreReadOnlyFromOneLineReplies)
{
    const QStringList size{QStringLiteral("nsize g -v 1.500000")};
    EXPECT_EQ(SingleReplyValue(size, u"-v"), QStringLiteral("1.500000"));
    EXPECT_EQ(SingleReplyValue({QStringLiteral(" Returned error -3: x"),
                                QStringLiteral("ngray g -f d.x -sca som")}, u"-f"),
              std::nullopt);
    EXPECT_EQ(SingleReplyValue({}, u"-f"), std::nullopt);
    EXPECT_EQ(SingleReplyValue({QStringLiteral("ncolor /-bg -fg black")}, u"-bg"), std::nullopt);
    EXPECT_TRUE(ReplyHasShape({QStringLiteral("nshape g circle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape /circle rectangle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape g circle"), QStringLiteral("x")}, u"circle"));
}

TEST_F(ProtocolLines, RecordLabelsNeedALayerAndTakeTheRestWhenGiven)
{
    const QString path = QStringLiteral("/g"), field = QStringLiteral("d.x");
    EXPECT_FALSE(ShowRecordLabels(path, field, QString(), QStringLiteral("5"), QStringLiteral("cl")));
    EXPECT_TRUE(ShowRecordLabels(path, field, QStringLiteral("2"), QString(), QString()));
    EXPECT_TRUE(ShowRecordLabels(path, field, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("cl")));
    EXPECT_THAT(Sent(), ElementsAre("@reclab /g -f d.x -l 2", "@reclab /g -f d.x -l 2 -max 5 -c cl"));
}

TEST_F(ProtocolLines, DiagramsWithARuleAndAnEmptyIndex)
{
    ShowBars(QStringLiteral("/g"), QStringLiteral("d"), {QStringLiteral("x"), QStringLiteral("y")},
             QStringLiteral("red"), QStringLiteral("d.x > 0;"), {QStringLiteral("som"), {}, {}});
    ShowChart(QStringLiteral("/g"), QString(), QStringLiteral("red"), QStringLiteral("d"), QStringLiteral("x"), {});
    ShowChart(QStringLiteral("/g"), QStringLiteral("2"), QStringLiteral("red"), QStringLiteral("d"),
              QStringLiteral("x"), {QStringLiteral("data"), {}, {}});
    EXPECT_THAT(Sent(), ElementsAre("@bar /g -f d.x -co red -expr d.x > 0; -sca som",
                                    "@bar /g -f d.y -co red -expr d.x > 0; -sca som",
                                    "@ldgrv /g  -co red -f d.x ", "@ldgrv /g  -inx 2 -co red -f d.x -sca data"));
}

TEST(SettingLines, SettingsLinesAreReadByWholeOptionWords)
{
    EXPECT_EQ(ReadWord(QStringLiteral("a  bc d"), 2), QStringLiteral("bc"));
    EXPECT_EQ(ReadWord(QStringLiteral("a  bc d"), 5), QStringLiteral("c"));
    EXPECT_EQ(ReadWord(QStringLiteral("a   "), 2), QString());
    EXPECT_EQ(ReadWord(QStringLiteral("a"), 9), QString());

    // The engine's own lines, and one whose graphic path holds option texts.
    const QString axis = QStringLiteral("axis /g -ax y -f d.x  -sca abs  -min 0.500000 -max 2.000000 -step 0 ");
    EXPECT_EQ(LineAxis(axis), 1);
    EXPECT_EQ(OptionWord(axis, QStringLiteral("-f")), QStringLiteral("d.x"));
    const Scaling abs = ParseScaling(axis);
    EXPECT_EQ(abs.Word, QStringLiteral("abs"));
    EXPECT_EQ(abs.Minimum, QStringLiteral("0.500000"));
    EXPECT_EQ(abs.Maximum, QStringLiteral("2.000000"));

    const QString tricky = QStringLiteral("datplc /ui/som-net-ax-f -n d -ax z -f d.y -co red");
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-n")), QStringLiteral("d"));
    EXPECT_EQ(LineAxis(tricky), 2);
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-co")), QStringLiteral("red"));
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-c")), QString());
    EXPECT_EQ(LineAxis(QStringLiteral("axis /g-ax -f d.x")), -1);

    // Only "abs" carries its range; no "-sca", no scaling.
    const Scaling som = ParseScaling(QStringLiteral("saxis /g -ax x -inx 2  -sca som  -min 1 -step 0"));
    EXPECT_EQ(som.Word, QStringLiteral("som"));
    EXPECT_EQ(som.Minimum, QString());
    EXPECT_EQ(ParseScaling(QStringLiteral("axis /g-sca -ax x")).Word, QString());
}

TEST(SettingLines, AnAxisScalingIsTheFirstLineOfItsLetterAndIndex)
{
    const QStringList lines = {
        QStringLiteral("saxis /g -ax y -inx 1  -sca som  -step 0"),
        QStringLiteral("saxis /g -ax x -inx 1  -sca data  -step 0"),
        QStringLiteral("saxis /g -ax x -inx 3 -f d.a  -sca abs  -min 1.000000 -max 4.000000 -step 0"),
    };
    EXPECT_EQ(LookupAxisScaling(lines, u'x', QString()).Word, QStringLiteral("data"));
    const Scaling third = LookupAxisScaling(lines, u'x', QStringLiteral("3"));
    EXPECT_EQ(third.Word, QStringLiteral("abs"));
    EXPECT_EQ(third.Maximum, QStringLiteral("4.000000"));
    EXPECT_EQ(LookupAxisScaling(lines, u'y', QString()).Word, QStringLiteral("som"));
    EXPECT_EQ(LookupAxisScaling(lines, u'y', QStringLiteral("3")).Word, QString());
    EXPECT_EQ(LookupAxisScaling(lines, u'z', QString()).Word, QString());
}

}  // namespace
