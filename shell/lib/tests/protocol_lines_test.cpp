// The protocol's lines as the engine reads them, on the fake engine: what
// the series compute (trajectory windows, contour levels), the parts of
// lines that depend on what the user left empty, and the reading of the
// engine's settings lines and rows. protocol_contract_test.cpp runs every
// function on the real engine.
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "protocol/axis_settings.h"
#include "protocol/click_macro.h"
#include "protocol/diagrams.h"
#include "protocol/entry_writes.h"
#include "protocol/graphic_state.h"
#include "protocol/groups.h"
#include "protocol/labels.h"
#include "protocol/macros.h"
#include "protocol/name_space.h"
#include "protocol/node_properties.h"
#include "protocol/option_words.h"
#include "protocol/paths.h"
#include "protocol/scaling.h"
#include "protocol/status_settings.h"
#include "sidebar/tool_support.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"

#include <gmock/gmock.h>

#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Path, name and colour are the same for each test, so expected lines differ only in what a test
// passes. The four numbers stay text, as a user would type them, which lets a test hand in an
// empty or malformed one. The optional parts are left unset here, so a plain request ends at its
// colour.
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
    // The engine member is already built when this body runs, so the root comes from a live fake.
    // The shell's global root must point at this fixture's own engine before a test calls a
    // protocol function.
    ProtocolLines() { EngineRoot = engine.RootEntry(); }

    // The lines sent since the last call.
    QStringList Sent()
    {
        QStringList sent;
        for (const std::string &line : engine.lines)
            sent += QString::fromStdString(line);
        // Emptying the record makes each expectation cover only the calls made since the previous
        // one. Without it, the lines of one table case would turn up again in the next.
        engine.lines.clear();
        return sent;
    }

    // GoogleTest builds a new fixture for each test, so each test starts with its own engine and
    // no recorded lines from another.
    FakeEngine engine;
};

// Window i runs from Start + i * Step to End + i * Step, and its name is the request's name with i
// appended, counting from 0. The returned window is the one a next run would start with.
TEST_F(ProtocolLines, TrajectoriesWindowsMoveByTheStepAndTheEditsShowTheNextOne)
{
    std::optional<TrajectoryWindow> next = SendTrajectories(trajectories("0", "10", "5", "3"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min 0 -max 10 -co red",
                                        "@traj /g -n tr1 -min 5 -max 15 -co red",
                                        "@traj /g -n tr2 -min 10 -max 20 -co red"));
    // An empty result would make the reads below undefined, so the test stops here instead of
    // going on.
    ASSERT_TRUE(next);
    // Three windows were sent with step 5, so the next one starts at 0 + 3 * 5 = 15 and ends at 10
    // + 3 * 5 = 25.
    EXPECT_EQ(next->Start, 15);
    EXPECT_EQ(next->End, 25);

    // A negative step walks back.
    next = SendTrajectories(trajectories("-3", "4", "-4", "2"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min -3 -max 4 -co red",
                                        "@traj /g -n tr1 -min -7 -max 0 -co red"));
    // Two steps of -4 take the start from -3 to -11 and the end from 4 to -4. Both ends move by
    // the same amount, so the window keeps its width of 7.
    EXPECT_EQ(next->Start, -11);
    EXPECT_EQ(next->End, -4);
}

TEST_F(ProtocolLines, TrajectoriesANumberThatIsNoIntegerOrNoCountSendsNothing)
{
    // Columns are start, end, step and count. A count must be at least 1, and all four must be
    // written as integers: "1.0" is refused although its value is whole, and so is an empty end.
    // 4294967296 is 2 to the power of 32, which fits no 32-bit number.
    const char *cases[][4] = {
        {"0", "10", "1", "0"},  {"0", "10", "1", "-2"}, {"0.5", "10", "1", "1"},
        {"0", "", "1", "1"},    {"0", "10", "x", "1"},  {"0", "10", "1", "1.0"},
        {"0", "4294967296", "1", "1"},
    };
    for (const auto &c : cases) {
        // The result is an empty optional for refused input. The check on the lines that follows
        // matters as well, since a refusal must come before the first window goes out, not halfway
        // through a run.
        EXPECT_FALSE(SendTrajectories(trajectories(c[0], c[1], c[2], c[3])))
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        EXPECT_THAT(Sent(), IsEmpty());
    }
}

// Both ends of a window have to fit a signed 32-bit integer, at most 2147483647 and at least
// -2147483648. When a step would leave that range, the run ends early and the last window that was
// sent is returned.
TEST_F(ProtocolLines, TrajectoriesTheRunStopsBeforeAWindowBeyond32Bits)
{
    // Four windows are asked for and two are sent. The third would end at 2147483640 + 10 =
    // 2147483650, which is past the maximum, although its start would still fit.
    std::optional<TrajectoryWindow> next = SendTrajectories(trajectories("2147483000", "2147483640", "5", "4"));
    EXPECT_THAT(Sent(), ElementsAre("@traj /g -n tr0 -min 2147483000 -max 2147483640 -co red",
                                        "@traj /g -n tr1 -min 2147483005 -max 2147483645 -co red"));
    ASSERT_TRUE(next);
    // This is the second window itself, not one beyond it, because the following one cannot be
    // expressed.
    EXPECT_EQ(next->Start, 2147483005);
    EXPECT_EQ(next->End, 2147483645);

    // The start already is the smallest 32-bit number, so a step of -1 cannot be taken even once.
    // One line goes out and the returned start stays where it was.
    next = SendTrajectories(trajectories("-2147483648", "0", "-1", "3"));
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(next->Start, std::numeric_limits<int32_t>::min());
}

TEST_F(ProtocolLines, TrajectoriesOptionalPartsFollowTheColourInTheirOrder)
{
    TrajectoryRequest request = trajectories("1", "2", "1", "1");
    // LabelStep is what becomes "-step 3" in the line. The request's Step, here 1, only moves the
    // windows and is not written out.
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
    // Each row holds a spacing, the number of levels and the expected level texts joined by
    // blanks. Levels divide the range evenly: 0.2 to 0.8 of 10..20 is 12 to 18, and four levels
    // leave three gaps of 2. A relative range is clamped to 0..1 and put in ascending order, so
    // 1.5 and -1 become 10 to 20, while an absolute range with Max below Min simply counts down. A
    // single level sits at the start, where there is no gap to compute.
    struct Case {
        const char *what;
        ContourSpacing spacing;
        // The count is needed twice: the spacing function uses it to work out the gap, and
        // SendContours uses it to know how many lines to send.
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
        // One line is sent per level. Split at single blanks, "@cntr /g -n c1 -f d.x -v 12.000000
        // -co blue" has its level as the eighth part, which is section 7 when counted from 0. An
        // extra blank in the line would shift that position.
        SendContours(QStringLiteral("/g"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("x"),
                     QStringLiteral("blue"), c.spacing, c.count);
        QStringList levels;
        for (const QString &line : Sent())
            levels += line.section(u' ', 7, 7);
        EXPECT_EQ(levels.join(u' '), QString::fromLatin1(c.levels)) << c.what;
    }
    // The loop above looks at the levels only, so this call checks the complete lines. Contour
    // names are numbered from 1, unlike trajectory names, which start at 0.
    SendContours(QStringLiteral("/g"), QStringLiteral("cntr"), QStringLiteral("d"), QStringLiteral("x"),
                 QStringLiteral("blue"), AbsoluteSpacing(0, 1, 2), 2);
    EXPECT_THAT(Sent(), ElementsAre("@cntr /g -n cntr1 -f d.x -v 0.000000 -co blue",
                                        "@cntr /g -n cntr2 -f d.x -v 1.000000 -co blue"));
}

TEST_F(ProtocolLines, ContoursTheFieldsRangeIsReadIntoFramesAtTheRoot)
{
    // The order of the lines matters. Leftovers of both frames go first, so that old fields do not
    // mix with new ones. The field is then copied to /_temp_data, its minimum and maximum are
    // written to /_temp_stat, and the copy is dropped. The statistics frame has to stay, since the
    // range is read from it; RemoveFieldRange clears it later.
    ComputeFieldRange(QStringLiteral("d"), QStringLiteral("x"));
    EXPECT_THAT(Sent(), ElementsAre("@if -exist /_temp_data -cmd @rm /_temp_data:",
                            "@if -exist /_temp_stat -cmd @rm /_temp_stat:",
                            "@select /_temp_data -f d.x",
                            "@fldstat -d /_temp_data -min -max -dout /_temp_stat",
                            "@if -exist /_temp_data -cmd @rm /_temp_data:"));
    // These names must match the frame that the fldstat line writes to. EXPECT_STREQ compares the
    // characters, where EXPECT_EQ on C strings would compare addresses.
    EXPECT_STREQ(FieldRangeMinimum, "/_temp_stat.min");
    EXPECT_STREQ(FieldRangeMaximum, "/_temp_stat.max");
}

// Reply lines as the engine writes them, and what a failed listing prints.
TEST(SettingRows, ListRowsFromReplies)
{
    // The readers get this line mixed in with good replies and must make no row of it, so a failed
    // listing leaves its list empty instead of showing the error as an entry.
    const QString failed = QStringLiteral(" Returned error -3: Invalid parameter(s) for command");
    // A bar's row is its field and colour. The scaling and the rule in the reply are passed over,
    // and a colour given as a number is kept as the text it is.
    EXPECT_THAT(BarRows({QStringLiteral("bar /ui/som-net -inx 0 -f frame.weight -co red  -sca som -expr d.x > 0;"),
                         QStringLiteral("bar g -inx 1 -f d.y -co 12 "), failed}),
                ElementsAre("frame.weight red", "d.y 12"));
    // The index comes last in the row although it stands before the field in the reply, and an
    // index of -1 is shown like any other.
    EXPECT_THAT(ChartRows({QStringLiteral("ldgrv g -inx -1 -f d.x -co black  -sca data"), failed}),
                ElementsAre("d.x black -1"));
    // "-f" stands after "-step" and may be missing; "-c" is not read inside "-co".
    EXPECT_THAT(TrajectoryRows({QStringLiteral("traj g -n tr0 -min 0 -max 10 -co green -step 2 -f d.x -c cl"),
                                QStringLiteral("traj g -n tr1 -min 5 -max 15 -co blue -step 0"), failed}),
                ElementsAre("tr0 d.x 0 10 green", "tr1  5 15 blue"));
    // The level is copied as the engine wrote it, with its six decimals, and is not converted to a
    // number and back.
    EXPECT_THAT(ContourRows({QStringLiteral("cntr g -n cntr1 -f d.x -v 12.000000 -co black"), failed}),
                ElementsAre("cntr1 d.x 12.000000 black"));
    // A rule contains blanks, so it is taken to the end of the line and not as a single word. The
    // blank after the semicolon is dropped.
    EXPECT_THAT(RuleLabelRows({QStringLiteral("rlab /ui/som-net -n big -expr d.x > 3; "), failed}),
                ElementsAre("big  d.x > 3;"));
    // The name is what stands before the first blank, and a row without a blank is a name as a
    // whole. This lets a list row lead back to the entry it stands for.
    EXPECT_EQ(RowName(QStringLiteral("frame.weight red")), QStringLiteral("frame.weight"));
    EXPECT_EQ(RowName(QStringLiteral("alone")), QStringLiteral("alone"));
}

TEST(SettingRows, NodePropertiesAreReadOnlyFromOneLineReplies)
{
    // A property's reply is a single line. With no line or with several there is no value, even if
    // one of them holds the option, as in the case where an error line comes before a good one.
    const QStringList size{QStringLiteral("nsize g -v 1.500000")};
    EXPECT_EQ(SingleReplyValue(size, u"-v"), QStringLiteral("1.500000"));
    EXPECT_EQ(SingleReplyValue({QStringLiteral(" Returned error -3: x"),
                                QStringLiteral("ngray g -f d.x -sca som")}, u"-f"),
              std::nullopt);
    EXPECT_EQ(SingleReplyValue({}, u"-f"), std::nullopt);
    // The option has to be a word of its own. Here "-bg" occurs only inside the path "/-bg", so
    // the result is no value and not the word after the path.
    EXPECT_EQ(SingleReplyValue({QStringLiteral("ncolor /-bg -fg black")}, u"-bg"), std::nullopt);
    // The shape is compared with the word after the path. A graphic that is itself called
    // "/circle" but drawn as a rectangle must not count as a circle, and a reply of two lines is
    // refused here too.
    EXPECT_TRUE(ReplyHasShape({QStringLiteral("nshape g circle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape /circle rectangle")}, u"circle"));
    EXPECT_FALSE(ReplyHasShape({QStringLiteral("nshape g circle"), QStringLiteral("x")}, u"circle"));
}

TEST_F(ProtocolLines, RecordLabelsNeedALayerAndTakeTheRestWhenGiven)
{
    const QString path = QStringLiteral("/g"), field = QStringLiteral("d.x");
    // Without a layer the call returns false and sends nothing, even though the other two values
    // are given. That is why three calls leave just two lines below.
    EXPECT_FALSE(ShowRecordLabels(path, field, QString(), QStringLiteral("5"), QStringLiteral("cl")));
    EXPECT_TRUE(ShowRecordLabels(path, field, QStringLiteral("2"), QString(), QString()));
    EXPECT_TRUE(ShowRecordLabels(path, field, QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("cl")));
    EXPECT_THAT(Sent(), ElementsAre("@reclab /g -f d.x -l 2", "@reclab /g -f d.x -l 2 -max 5 -c cl"));
}

TEST_F(ProtocolLines, DiagramsWithARuleAndAnEmptyIndex)
{
    // Bars take a list of fields and send one line for each, all with the same colour, rule and
    // scaling. The rule brings its own semicolon, and the scaling follows after it.
    ShowBars(QStringLiteral("/g"), QStringLiteral("d"), {QStringLiteral("x"), QStringLiteral("y")},
             QStringLiteral("red"), QStringLiteral("d.x > 0;"), {QStringLiteral("som"), {}, {}});
    // An empty index leaves out "-inx" but keeps the blank around it, and an empty scaling leaves
    // a blank at the end. The comparison is on the exact text, so those blanks are part of the
    // expected line.
    ShowChart(QStringLiteral("/g"), QString(), QStringLiteral("red"), QStringLiteral("d"), QStringLiteral("x"), {});
    ShowChart(QStringLiteral("/g"), QStringLiteral("2"), QStringLiteral("red"), QStringLiteral("d"),
              QStringLiteral("x"), {QStringLiteral("data"), {}, {}});
    EXPECT_THAT(Sent(), ElementsAre("@bar /g -f d.x -co red -expr d.x > 0; -sca som",
                                    "@bar /g -f d.y -co red -expr d.x > 0; -sca som",
                                    "@ldgrv /g  -co red -f d.x ", "@ldgrv /g  -inx 2 -co red -f d.x -sca data"));
}

TEST(SettingLines, SettingsLinesAreReadByWholeOptionWords)
{
    // Positions count from 1. Position 2 of "a  bc d" is a blank, which is skipped to reach "bc";
    // position 5 is the "c" itself, so reading starts in the middle of that word. A position with
    // only blanks after it, or one past the end, gives an empty word.
    EXPECT_EQ(ReadWord(QStringLiteral("a  bc d"), 2), QStringLiteral("bc"));
    EXPECT_EQ(ReadWord(QStringLiteral("a  bc d"), 5), QStringLiteral("c"));
    EXPECT_EQ(ReadWord(QStringLiteral("a   "), 2), QString());
    EXPECT_EQ(ReadWord(QStringLiteral("a"), 9), QString());

    // The engine's own lines, and one whose graphic path holds option texts.
    const QString axis = QStringLiteral("axis /g -ax y -f d.x  -sca abs  -min 0.500000 -max 2.000000 -step 0 ");
    // The axis comes back as a number, 1 for y and 2 for z, and as -1 when the line has no "-ax"
    // word.
    EXPECT_EQ(LineAxis(axis), 1);
    EXPECT_EQ(OptionWord(axis, QStringLiteral("-f")), QStringLiteral("d.x"));
    const Scaling abs = ParseScaling(axis);
    EXPECT_EQ(abs.Word, QStringLiteral("abs"));
    EXPECT_EQ(abs.Minimum, QStringLiteral("0.500000"));
    EXPECT_EQ(abs.Maximum, QStringLiteral("2.000000"));

    // The path contains "-n", "-ax" and "-f" as parts of a longer word. A plain text search would
    // stop there and return a piece of the path instead of the option's value.
    const QString tricky = QStringLiteral("datplc /ui/som-net-ax-f -n d -ax z -f d.y -co red");
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-n")), QStringLiteral("d"));
    EXPECT_EQ(LineAxis(tricky), 2);
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-co")), QStringLiteral("red"));
    // "-c" must not match the beginning of "-co", or the colour would be taken for class data.
    EXPECT_EQ(OptionWord(tricky, QStringLiteral("-c")), QString());
    EXPECT_EQ(LineAxis(QStringLiteral("axis /g-ax -f d.x")), -1);

    // Only "abs" carries its range; no "-sca", no scaling.
    const Scaling som = ParseScaling(QStringLiteral("saxis /g -ax x -inx 2  -sca som  -min 1 -step 0"));
    // The line does hold "-min 1", but with "som" that number is not part of the scaling, so the
    // minimum stays empty.
    EXPECT_EQ(som.Word, QStringLiteral("som"));
    EXPECT_EQ(som.Minimum, QString());
    EXPECT_EQ(ParseScaling(QStringLiteral("axis /g-sca -ax x")).Word, QString());
}

TEST(SettingLines, AnAxisScalingIsTheFirstLineOfItsLetterAndIndex)
{
    // The y line comes first and x appears twice, so a lookup has to check the letter as well as
    // the index and cannot simply take the first line.
    const QStringList lines = {
        QStringLiteral("saxis /g -ax y -inx 1  -sca som  -step 0"),
        QStringLiteral("saxis /g -ax x -inx 1  -sca data  -step 0"),
        QStringLiteral("saxis /g -ax x -inx 3 -f d.a  -sca abs  -min 1.000000 -max 4.000000 -step 0"),
    };
    // An empty index accepts whichever line comes first for the letter, here the x line with index
    // 1.
    EXPECT_EQ(LookupAxisScaling(lines, u'x', QString()).Word, QStringLiteral("data"));
    // With index 3 the x line of index 1 has to be skipped, although its letter fits.
    const Scaling third = LookupAxisScaling(lines, u'x', QStringLiteral("3"));
    EXPECT_EQ(third.Word, QStringLiteral("abs"));
    EXPECT_EQ(third.Maximum, QStringLiteral("4.000000"));
    EXPECT_EQ(LookupAxisScaling(lines, u'y', QString()).Word, QStringLiteral("som"));
    // Letter and index must both fit the same line: y exists only with index 1, and index 3
    // belongs to x. No match gives an empty scaling, not an error.
    EXPECT_EQ(LookupAxisScaling(lines, u'y', QStringLiteral("3")).Word, QString());
    EXPECT_EQ(LookupAxisScaling(lines, u'z', QString()).Word, QString());
}

// A click's point as fractions of the paint box, y counting up from the
// bottom edge and up again below it.
TEST(ClickPoints, FractionsCountUpFromTheBottom)
{
    // The box is 400 by 200 pixels. Pixel (100, 50) gives 100 / 400 = 0.25 across and (200 - 50) /
    // 200 = 0.75 up. Pixel (50, 250) lies 50 below the bottom edge and gives 50 / 200 = 0.25, not
    // -0.25, so the height fraction alone does not tell which side of the edge was clicked.
    struct Case {
        QPoint pixel;
        float fx, fy;
    } cases[] = {{{100, 50}, 0.25f, 0.75f},
                 {{4, 2}, 0.01f, 0.99f},
                 {{50, 250}, 0.125f, 0.25f},
                 {{300, 180}, 0.75f, 0.1f},
                 {{0, 200}, 0, 0}};
    for (const Case &c : cases) {
        const ClickPoint point = MakeClickPoint(c.pixel, 400, 200);
        EXPECT_EQ(point.pixel, c.pixel);
        // The fractions come from floating-point arithmetic, so they are compared with a small
        // tolerance; the pixel above has to match exactly.
        EXPECT_FLOAT_EQ(point.fx, c.fx) << c.pixel.x();
        EXPECT_FLOAT_EQ(point.fy, c.fy) << c.pixel.y();
    }
}

// Every function's lines, each as the shell has always sent it: the one
// place the texts are written out. The tests of the views and tools name
// the typed calls instead (FakeEngine::LinesOf).
TEST_F(ProtocolLines, EveryFunctionSendsItsLines)
{
    const QString g = QStringLiteral("/g");
    // A scaling with an empty word stands for "no scaling". It adds no option, but in several
    // lines below it leaves a blank behind.
    const Scaling none, som{QStringLiteral("som"), {}, {}};
    const Scaling abs{QStringLiteral("abs"), QStringLiteral("0.0"), QStringLiteral("1.0")};
    // The point is made as in the test above: 4 / 400 = 0.01 and (200 - 2) / 200 = 0.99. The
    // macro's line carries these fractions with six decimals, followed by the pixel itself.
    ClickRecord click{0, 1, 0, {MakeClickPoint(QPoint(4, 2), 400, 200)}};
    // A call is stored as a function so that it runs inside the loop and not while the table is
    // built. An empty list of lines is an expectation too: resolving an absolute path must send
    // nothing, where a relative one asks for the current folder.
    struct Case {
        const char *what;
        std::function<void()> call;
        std::vector<const char *> lines;
    };
    // When a protocol function is added or its text changes, its row here has to follow. The texts
    // are compared blank by blank, so double and trailing blanks in them must not be tidied away.
    const Case cases[] = {
        // The name space.
        {"clear", [] { ClearNameSpace(); }, {"@cd /", "@rm -r *"}},
        {"ui folder", [] { MakeUiFolder(); }, {"@mkdir ui"}},
        {"relative path", [] { ResolveEnginePath(QStringLiteral("d")); }, {"@pwd"}},
        {"absolute path", [] { ResolveEnginePath(QStringLiteral("/d")); }, {}},
        {"frames", [] { ListDataFrames(); }, {"@ls -d"}},
        {"frames of a folder", [] { ListDataFramesIn(QStringLiteral("/vore/frames")); }, {"@ls -d /vore/frames"}},
        {"class data", [] { ListClassData(); }, {"@ls -c"}},
        {"members", [] { ListFrameMembers(QStringLiteral("d")); }, {"@ls -fr d"}},
        {"fields", [] { ListFrameFields(QStringLiteral("d")); }, {"@ls -fr d -f"}},
        {"field names", [] { FrameFieldNames(QStringLiteral("/ui/t")); }, {"@ls -fr /ui/t"}},
        {"graphics", [] { ListGraphicStructures(); }, {"@ls -stn 500"}},
        {"data", [] { ReadEntryData(QStringLiteral("/ui/e")); }, {"@getdata /ui/e"}},
        {"removal", [] { RemoveIfExists(QStringLiteral("/ui/e"), LineRun::Captured); },
         {"@if -exist /ui/e -cmd @rm /ui/e:"}},
        {"help", [] { ReadHelp(QStringLiteral("ls")); }, {"@help ls"}},
        // Macros.
        {"macro file", [] { RunMacroFile(QStringLiteral("tools.cmd"), LineRun::Captured); }, {"@tools.cmd"}},
        {"command file", [] { RunCommandFile(QStringLiteral("a.cmd"), LineRun::Captured); }, {"a.cmd"}},
        {"defined macro", [] { RunDefinedMacro(QStringLiteral("GoEvent"), LineRun::Captured); },
         {"@if -exist /macros/GoEvent -cmd @GoEvent:"}},
        {"click", [&click] { RunClickMacro(QStringLiteral("/dir/"), QStringLiteral("g"), click, LineRun::Captured); },
         {"@GraphicClickEventHandler.cmd /dir/ g 0 1 0 1 0.010000 0.990000 4 2"}},
        // The /ui entries.
        {"texts", [] { MakeStringField(QStringLiteral("/ui/m"), 2); },
         {"@setdata -f /ui/m -len 2 -t string -vals 0=\"\";"}},
        {"flags", [] { MakeIntField(QStringLiteral("/ui/l.selected"), 3); },
         {"@setdata -f /ui/l.selected -len 3 -t int -vals 0=0;"}},
        // An unsigned number beyond the engine's whole numbers keeps its bits.
        {"handle", [] { MakeIntField(QStringLiteral("/ui/h.handle"), 1, 4000000000u); },
         {"@setdata -f /ui/h.handle -len 1 -t int -vals 0=-294967296;"}},
        {"empty text", [] { MakeEmptyText(QStringLiteral("/ui/e")); }, {"@expr -fout /ui/e -expr \"\";"}},
        {"number", [] { MakeNumber(QStringLiteral("/ui/s"), -3); }, {"@expr -fout /ui/s -expr -3;"}},
        {"truths", [] {
             // A truth value is stored as quoted text, not as a number, so whoever reads the entry
             // back has to compare words.
             MakeTruth(QStringLiteral("/ui/c"), true);
             MakeTruth(QStringLiteral("/ui/c"), false);
         },
         {"@expr -fout /ui/c -expr \"true\";", "@expr -fout /ui/c -expr \"false\";"}},
        // The graphic's state.
        {"redraw", [g] { RedrawIfExists(g); }, {"@if -exist /g -cmd @draw /g:"}},
        {"draw", [g] { DrawGraphic(g); }, {"@draw /g"}},
        {"kinds", [g] {
             // Hiding and showing are two different commands, "@dis" and "@en", while topology and
             // links below use one command with "-on" or "-off".
             ShowKind(g, QStringLiteral("fg"), false, LineRun::Echoed);
             ShowKind(g, QStringLiteral("fg"), true, LineRun::Captured);
         },
         {"@dis /g fg", "@en /g fg"}},
        {"topology and links", [g] {
             ShowTopology(g, true);
             ShowSons(g, false);
         },
         {"@topo /g -on", "@sons /g -off"}},
        {"layers", [g] {
             // Without a minimum the "-min" option is left out altogether, so the line does not
             // name one.
             ShowLayer(g, 2, std::nullopt);
             ShowLayer(g, 3, 1);
         },
         {"@layer /g -l 2", "@layer /g -l 3 -min 1"}},
        {"reads", [g] {
             ReadShownKinds(g);
             ReadTopologyShown(g);
             ReadSonsShown(g);
             ReadLayer(g);
             ReadSettings(g, QStringLiteral("bar"));
             ReadScales(g);
             ReadViewpoint(g);
         },
         {"@getg /g en", "@getg /g topo", "@getg /g sons", "@getg /g layer", "@getg /g bar", "@getg /g scales",
          "@getg /g viewp"}},
        {"viewpoint", [g] { SetViewpoint(g, 90, 270, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("100.0")); },
         {"@viewp /g -xy 90.000000 -yz 270.000000 -dx 0 -dy -1 -dz 100.0"}},
        {"print", [] { WritePostScript(QStringLiteral("g"), QStringLiteral("/tmp/a.ps"), QStringLiteral("net"), 0, 10, 500, 400, 14); },
         {"@wrps -n g -o /tmp/a.ps -t net -x0 0 -y0 10 -w 500 -h 400 -fh 14"}},
        // The status window's settings.
        {"setting", [g] { ChangeSetting(g, QStringLiteral("nshape"), {"circle", "-expr", "'d.x';", ""}); },
         {"@nshape /g circle -expr 'd.x'; "}},
        {"removal of a setting", [g] { ChangeSetting(g, QStringLiteral("bar"), {"-f", "d.x", "-rm"}); },
         {"@bar /g -f d.x -rm"}},
        // Axes.
        {"axis scales", [=] {
             // An empty field and no field differ. The empty one still writes "-f" with nothing
             // after it, while std::nullopt drops the option, so that only the scaling is sent for
             // the axis. Only an "abs" scaling adds its range.
             SetAxisScale(g, QStringLiteral("x"), QStringLiteral("d.x"), som);
             SetAxisScale(g, QStringLiteral("y"), QString(), none);
             SetAxisScale(g, QStringLiteral("z"), std::nullopt, abs);
             RemoveAxis(g, QStringLiteral("x"));
         },
         {"@axis /g -ax x -f d.x -sca som", "@axis /g -ax y -f  ", "@axis /g -ax z -sca abs -min 0.0 -max 1.0",
          "@axis /g -ax x -rm"}},
        {"nodes and data on axes", [g] {
             PlaceNodes(g, QStringLiteral("x"), QStringLiteral("d.x"));
             RemoveNodePlacement(g, QStringLiteral("x"));
             // Data is placed with an axis, a field and a colour but removed by its frame's name
             // alone; node placement above is removed per axis.
             PlaceData(g, QStringLiteral("d"), QStringLiteral("y"), QStringLiteral("d.y"), QStringLiteral("red"));
             RemoveDataPlacement(g, QStringLiteral("d"));
         },
         {"@nplc /g -ax x -f d.x", "@nplc /g -ax x -rm", "@datplc /g -n d -ax y -f d.y -co red",
          "@datplc /g -n d -rm"}},
        {"sub-axes and scatter plots", [=] {
             // The two functions share the "@saxis" command but order its parts differently. This
             // one puts the index after the axis and the field before the scaling; SetSubaxis puts
             // the index first and the scaling before the field. An empty index drops "-inx" in
             // both.
             SetScatterAxis(g, QStringLiteral("x"), QString(), QStringLiteral("d.x"), none);
             SetScatterAxis(g, QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("d.x"), som);
             SetSubaxis(g, QString(), QStringLiteral("y"), som, QStringLiteral("d.y"));
             SetSubaxis(g, QStringLiteral("3"), QStringLiteral("y"), none, QStringLiteral("d.y"));
             RemoveSubaxes(g, QStringLiteral("3"), QStringLiteral("y"));
             PlaceScatterData(g, QStringLiteral("d"), QStringLiteral("x"), QStringLiteral("d.x"), QStringLiteral("cl"),
                              QStringLiteral("blue"));
             RemoveScatterData(g, QStringLiteral("d"));
         },
         {"@saxis /g -ax x -f d.x ", "@saxis /g -ax x -inx 2 -f d.x -sca som", "@saxis /g -ax y -sca som -f d.y",
          "@saxis /g -inx 3 -ax y  -f d.y", "@saxis /g -inx 3 -ax y -rm",
          "@ndatplc /g -n d -ax x -f d.x -c cl -co blue", "@ndatplc /g -n d -rm"}},
        // Node properties.
        {"node properties", [=] {
             SetNodeShape(g, QStringLiteral("circle"));
             SetNodeSize(g, QStringLiteral("2.5"));
             SetNodeColour(g, QStringLiteral("red"));
             // The last argument adds "-rgb" at the end of the line, behind the scaling and its
             // range.
             SetNodeBackground(g, QStringLiteral("d.y"), abs, true);
             SetNodeBackground(g, QStringLiteral("d.y"), none, false);
             SetNodeDiameter(g, QStringLiteral("d.y"), som);
         },
         {"@nshape /g circle", "@nsize /g -v 2.5", "@ncolor /g -bg red",
          "@ngray /g -f d.y -sca abs -min 0.0 -max 1.0 -rgb", "@ngray /g -f d.y ", "@ndiam /g -f d.y -sca som"}},
        {"node resets", [g] {
             // Size and colour are reset by sending the values 1.0 and white, whereas the u-matrix
             // and the diameter are taken off with "-rm".
             ResetNodeSize(g);
             ResetNodeColour(g);
             RemoveUmat(g);
             RemoveNodeDiameter(g);
         },
         {"@nsize /g -v 1.0", "@ncolor /g -bg white", "@umat /g -rm", "@ndiam /g -rm"}},
        {"u-matrix of fields", [g] {
             // The work frames are named after the graphic, "/g_umatflds" and "/g_umat". Both are
             // removed first because the select lines add field by field, and fields of an earlier
             // run would otherwise be counted in. The matrix has to be calculated before the last
             // line can show it. ShowUmatFromData reads an existing frame, so it has no field copy
             // to clear or fill.
             ShowUmatFromFields(g, QStringLiteral("d"), {QStringLiteral("x"), QStringLiteral("z")}, QStringLiteral("som"));
         },
         {"@if -exist /g_umatflds -cmd @rm /g_umatflds:", "@if -exist /g_umat -cmd @rm /g_umat:",
          "@select /g_umatflds -f d.x", "@select /g_umatflds -f d.z", "@calcumat -s som -d /g_umatflds -umat /g_umat",
          "@umat /g -umat /g_umat"}},
        {"u-matrix of data", [g] { ShowUmatFromData(g, QStringLiteral("mydata"), QStringLiteral("som")); },
         {"@if -exist /g_umat -cmd @rm /g_umat:", "@calcumat -s som -d mydata -umat /g_umat",
          "@umat /g -umat /g_umat"}},
        // Diagrams, paths and labels.
        {"diagram removals", [g] {
             RemoveBar(g, QStringLiteral("d.x"));
             RemoveChart(g, QStringLiteral("d.y"));
         },
         {"@bar /g -f d.x -rm", "@ldgrv /g -f d.y -rm"}},
        {"path removals", [g] {
             RemoveTrajectory(g, QStringLiteral("tr0"));
             RemoveContour(g, QStringLiteral("c1"));
             // This drops the statistics frame that ComputeFieldRange leaves behind, so it belongs
             // after the range has been read.
             RemoveFieldRange();
         },
         {"@traj /g -n tr0 -rm", "@cntr /g -n c1 -rm", "@if -exist /_temp_stat -cmd @rm /_temp_stat:"}},
        {"labels", [g] {
             ShowFieldValues(g, QStringLiteral("d.x"), QStringLiteral("5"));
             RemoveFieldValues(g, QStringLiteral("d.x"));
             ShowRuleLabel(g, QStringLiteral("big"), QStringLiteral("d.x > 3;"));
             RemoveRuleLabel(g, QStringLiteral("big"));
             RemoveRecordLabels(g);
         },
         {"@fval /g -f d.x -len 5", "@fval /g -f d.x -rm", "@rlab /g -n big -expr d.x > 3;", "@rlab /g -n big -rm",
          "@reclab /g -rm"}},
        // Groups.
        {"groups", [g] {
             AddClassData(QStringLiteral("groups"));
             // An existing class of that name is removed first, then the current selection is
             // copied to it, and only then is it coloured, since the colour line refers to the
             // copied class.
             SetGroup(g, QStringLiteral("groups"), QStringLiteral("good"), QStringLiteral("red"));
             // For each group the colour goes before the class it refers to. The graphic's
             // "gcolor" is updated once after the last group and not once per group.
             DeleteGroups(g, QStringLiteral("groups"), {QStringLiteral("a"), QStringLiteral("b")});
             GroupByRule(QStringLiteral("groups"), QStringLiteral("low"), QStringLiteral("'d.x' < 0.5;"));
         },
         {"@addcld -c groups", "@if -exist groups.good -cmd @rm -fr groups good:",
          "@cpcl -cl /gCur.selection -cout groups -clout good", "@gcolor /g -cl groups.good -co red",
          "@gcolor /g -cl groups.a -rm", "@rm -fr groups a", "@gcolor /g -cl groups.b -rm", "@rm -fr groups b",
          "@updgr /g gcolor", "@selcl -cout groups -clout low -expr 'd.x' < 0.5;"}},
        {"the selection", [g] {
             // Removing the colour and removing the class are separate calls. The colour line
             // names /gCur.selection, so it comes while that class is still there.
             ClearSelectionColour(g);
             ClearSelectionClass(g);
         },
         {"@gcolor /g -cl /gCur.selection -rm", "@updgr /g gcolor", "@rm -fr /gCur selection"}},
    };
    for (const Case &c : cases) {
        c.call();
        QStringList expected;
        for (const char *line : c.lines)
            expected += QString::fromLatin1(line);
        // Whole lists are compared, so a missing, extra or reordered line fails the case. A
        // failure names its case and the loop goes on, which shows all differing functions in one
        // run.
        EXPECT_EQ(Sent(), expected) << c.what;
    }
}

}  // namespace
