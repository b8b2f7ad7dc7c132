// The protocol's contract with the engine: every function of protocol/ run
// on the real libril.so, in process. Each change must be accepted (result
// code 0) and, where the shell reads it back, come back as the shell's
// readers parse it; each read must parse what the engine prints. The lines'
// texts are pinned on the fake engine (protocol_lines_test.cpp); here the
// engine itself says they are its language.
#include "core/engine_binding.h"
#include "host/ril_core.h"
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
#include "status/graphic_status_commands.h"
#include "testing/graphic_windows.h"
#include "testing/shell_test.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <functional>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// One change and what the engine holds afterwards.
struct Step {
    // Shown by SCOPED_TRACE in RunSteps, so a failure in the change or its check names the step it
    // came from.
    const char *what;
    std::function<int()> change;
    // Checked after the change was accepted; none: acceptance is all.
    std::function<void()> check;
};

// Runs a real engine on a temporary folder, prepared with the graphic /g, the class data cl and a
// selection in /gCur. Googletest builds a new fixture for each test, so entries made by one test
// are not there in the next. The constructor talks to core directly, while the protocol functions
// take no engine argument. Within a test the state carries over from step to step, so the order of
// the steps matters.
class ProtocolContract : public ShellTest {
protected:
    // A constructor cannot use ASSERT macros, because they return from the function. The outcome
    // is therefore kept in madeGraphic, which RunSteps, and the tests that start with direct
    // calls, assert before anything else.
    ProtocolContract()
    {
        // The PostScript writer's pieces in the engine's home.
        WriteFile("ps_beg1", "%!PS\n");
        WriteFile("ps_beg2", "\n");
        WriteFile("ps_end", "showpage\n");
        // The engine starts on the temporary folder, which is how the tests can run files such as
        // start.cmd by bare name after WriteFile has put them there. This has to come before
        // MakeMapGraphic and the commands below, which need a running engine.
        core.Initialize(folder.path() + u'/', folder.path(), folder.path(), 10);
        // The map graphic, its records classified (class data "cl") and one
        // node selected as a click selects it.
        madeGraphic = MakeMapGraphic(core);
        // The order matters: the second command adds the frame /gCur, the third adds the class
        // selection in it, and the fourth puts node 2 into /gCur.selection, which must exist by
        // then.
        for (const char *line : {"@somcl -s m -d d -cout cl", "@addcld -c /gCur", "@addcl -c /gCur -cl selection",
                                 "@updcl -cl /gCur.selection -id 2"}) {
            QStringList lines;
            // The && stops at the first failure: once madeGraphic is false, no further command is
            // sent and it stays false. The text of the replies is not looked at, only the result
            // code.
            madeGraphic = madeGraphic && core.RunCommandCaptured(QLatin1String(line), lines) == 0;
        }
    }

    // Runs the steps in order on one engine, so a later step may rely on what an earlier one left.
    // A refused change ends the run, since the steps after it would start from the wrong state. An
    // ASSERT inside a check leaves only that check's lambda, and one in here leaves only RunSteps,
    // so the next step or the rest of the test body still runs.
    void RunSteps(std::initializer_list<Step> Steps)
    {
        ASSERT_TRUE(madeGraphic);
        for (const Step &step : Steps) {
            SCOPED_TRACE(step.what);
            ASSERT_EQ(step.change(), 0);
            // A step given nullptr holds an empty std::function, and calling that would throw
            // std::bad_function_call.
            if (step.check)
                step.check();
        }
    }

    // The settings of one kind of graphic "/g" that name Word after "-n" or
    // "-f" (whichever Option is).
    QStringList Named(const char *Kind, QStringView Option)
    {
        // Option can be any option word, not just the two above: the node size step passes "-v"
        // and gets "2.500000". Lines without the option are passed over. ReplyLines yields nothing
        // for a refused reply, so a refused read gives an empty list, just as a graphic without
        // such settings does.
        QStringList names;
        for (const QString &line : ReplyLines(ReadSettings(graphic, QLatin1String(Kind))))
            if (HasOptionWord(line, Option))
                names += OptionWord(line, Option);
        return names;
    }

    // Must return void, because ASSERT_TRUE returns from it on failure; the caller then carries
    // on. The file is closed when the QFile goes out of scope, so the text is on disk before the
    // engine is asked to read it. An existing file of that name is overwritten.
    void WriteFile(const char *Name, const QByteArray &Text)
    {
        QFile file(folder.filePath(QLatin1String(Name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
    }

    // The field a setting of Kind places on axis Axis (0 x, 1 y, 2 z).
    QStringList AxisFields(const char *Kind, int Axis)
    {
        // Lines are chosen by their axis number alone, whatever else they set. After n.v is placed
        // on z, AxisFields("nplc", 2) gives n.v; once it is taken off, the list is empty.
        QStringList fields;
        for (const QString &line : ReplyLines(ReadSettings(graphic, QLatin1String(Kind))))
            if (LineAxis(line) == Axis)
                fields += OptionWord(line, u"-f");
        return fields;
    }

    // The full path of the map graphic. Listings give it without the slash, as "g". The tests copy
    // it into a local g so that most lambdas can capture it by value without needing the fixture.
    const QString graphic = QStringLiteral("/g");
    // Declared before core, and members are destroyed in reverse order, so the engine is gone
    // before its home folder is deleted.
    QTemporaryDir folder;
    TRILCore core;
    bool madeGraphic = false;
};

// The reads come first and the removals last: /n is read before it is removed, and the clearing of
// the whole name space ends the test because nothing could be listed after it.
TEST_F(ProtocolContract, TheNameSpaceIsListedReadAndCleared)
{
    ASSERT_TRUE(madeGraphic);
    const EngineReply frames = ListDataFrames();
    EXPECT_EQ(frames.Code, 0);
    EXPECT_THAT(frames.Lines, Contains("d"));
    EXPECT_THAT(ReplyLines(ListDataFramesIn(QStringLiteral("/"))), Contains("d"));
    EXPECT_EQ(ListClassData().Code, 0);
    // Members carry the frame's name, as in "d.x", while the two field listings below give the
    // bare "x" and "y".
    EXPECT_THAT(ReplyLines(ListFrameMembers(QStringLiteral("d"))), ElementsAre("d.x", "d.y"));
    EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("d"))), ElementsAre("x", "y"));
    EXPECT_THAT(FrameFieldNames(QStringLiteral("/d")), ElementsAre("x", "y"));
    EXPECT_THAT(ReplyLines(ListGraphicStructures()), Contains("g"));
    // A refused listing: the reply says so and the status window reads none.
    const EngineReply missing = ListFrameFields(QStringLiteral("nosuch"));
    EXPECT_NE(missing.Code, 0);
    EXPECT_THAT(missing.Lines, Not(IsEmpty()));
    EXPECT_THAT(ReplyLines(missing), IsEmpty());

    const QStringList values = ReadEntryData(QStringLiteral("/n.v"));
    // A reading has one entry more than the field has values: in the next test two texts read back
    // as 3 entries and three integers as 4. So 6 entries stand for five values, and SingleValue
    // answers nullopt because there is more than one.
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/n.v"))), std::nullopt);
    EXPECT_THAT(ReadEntryData(QStringLiteral("/nosuch")), IsEmpty());
    EXPECT_THAT(ReadHelp(QStringLiteral("ls")), Not(IsEmpty()));

    EXPECT_EQ(MakeUiFolder(), 0);
    EXPECT_EQ(RemoveIfExists(QStringLiteral("/n"), LineRun::Captured), 0);
    EXPECT_THAT(ReadEntryData(QStringLiteral("/n.v")), IsEmpty());
    // By now /n is gone, and the call must still answer 0: removing what does not exist counts as
    // success. The two calls also cover both ways of running the line, captured and echoed.
    EXPECT_EQ(RemoveIfExists(QStringLiteral("/n"), LineRun::Echoed), 0);
    // A bare name is resolved to a path from the root, while a path that already starts with a
    // slash comes back unchanged, even though nothing here makes a folder /x.
    EXPECT_EQ(ResolveEnginePath(QStringLiteral("d")), QStringLiteral("/d"));
    EXPECT_EQ(ResolveEnginePath(QStringLiteral("/x/d")), QStringLiteral("/x/d"));

    EXPECT_EQ(ClearNameSpace(), 0);
    EXPECT_THAT(ReplyLines(ListDataFrames()), IsEmpty());
}

// Each step makes an entry and reads it back at once through ReadEntryData. The truth and the
// falsehood share the name /b, so the second also shows that making an entry again replaces its
// value.
TEST_F(ProtocolContract, TheMirrorsEntriesAreMadeAsTheyAreRead)
{
    RunSteps({
        {"a field of texts", [] { return MakeStringField(QStringLiteral("/s"), 2); },
         [] {
             // The first value only: the mirror writes every text afterwards.
             const QStringList read = ReadEntryData(QStringLiteral("/s"));
             // One leading entry and two texts. The size is asserted first because read[1], the
             // first text, is indexed on the next line.
             ASSERT_EQ(read.size(), 3);
             EXPECT_EQ(read[1], QString());
         }},
        {"a field of integers", [] { return MakeIntField(QStringLiteral("/i"), 3); },
         [] { EXPECT_THAT(ReadEntryData(QStringLiteral("/i")), ElementsAre("1", "0", "0", "0")); }},
        {"a handle panel's number, unsigned",
         [] { return MakeIntField(QStringLiteral("/h"), 1, 4000000000u); },
         [] {
             // Kept as its 32 bits, which a reader takes back unsigned.
             const std::optional<QString> value = SingleValue(ReadEntryData(QStringLiteral("/h")));
             ASSERT_TRUE(value);
             // 4000000000 is above the largest signed 32-bit number, 2147483647, so the engine
             // holds it as 4000000000 - 4294967296 = -294967296. toInt reads that negative text
             // and the cast brings back the original. Text printed as 4000000000 would not fit
             // toInt, which would give 0 and fail here.
             EXPECT_EQ(static_cast<quint32>(value->toInt()), 4000000000u);
         }},
        {"an empty text", [] { return MakeEmptyText(QStringLiteral("/t")); },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/t"))), QString()); }},
        {"a number", [] { return MakeNumber(QStringLiteral("/k"), -7); },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/k"))), QStringLiteral("-7")); }},
        {"a truth", [] { return MakeTruth(QStringLiteral("/b"), true); },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/b"))), QStringLiteral("true")); }},
        {"a falsehood", [] { return MakeTruth(QStringLiteral("/b"), false); },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/b"))), QStringLiteral("false")); }},
    });
}

TEST_F(ProtocolContract, MacrosRunByNameAndOnlyWhenDefined)
{
    // Running this file defines GoEvent and makes /started straight away. The macro's body does
    // not run then: /went appears only when the third step calls GoEvent, so the file's step has
    // to come before it. A macro that was never defined, NoEvent, must be passed over with code 0
    // rather than reported.
    WriteFile("start.cmd",
              "BeginMacro GoEvent\nexpr -fout /went -expr 1;\nEndMacro\n"
              "expr -fout /started -expr 1;\n");
    WriteFile("chosen.cmd", "expr -fout /chosen -expr 2;\n");
    RunSteps({
        {"a macro file", [] { return RunMacroFile(QStringLiteral("start.cmd"), LineRun::Captured).Code; },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/started"))), QStringLiteral("1")); }},
        {"a file by its name alone",
         [] { return RunCommandFile(QStringLiteral("chosen.cmd"), LineRun::Echoed).Code; },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/chosen"))), QStringLiteral("2")); }},
        {"a defined macro", [] { return RunDefinedMacro(QStringLiteral("GoEvent"), LineRun::Captured).Code; },
         [] { EXPECT_EQ(SingleValue(ReadEntryData(QStringLiteral("/went"))), QStringLiteral("1")); }},
        {"a macro never defined",
         [] { return RunDefinedMacro(QStringLiteral("NoEvent"), LineRun::Echoed).Code; }, nullptr},
    });
    // The click macro: the default handler written at the start, with
    // flags 0 (it runs no handler of its own) and with a point.
    ClickRecord click;
    // First a click without any points, then the same record with one. Both must be accepted,
    // since the line sent for a click has to be valid for an empty list of points too.
    EXPECT_EQ(RunClickMacro(QStringLiteral("/"), QStringLiteral("g"), click, LineRun::Captured).Code, 0);
    click.points.append(MakeClickPoint(QPoint(10, 10), 100, 100));
    EXPECT_EQ(RunClickMacro(QStringLiteral("/"), QStringLiteral("g"), click, LineRun::Captured).Code, 0);
    // The graphic's own point macro fails: the click's reply holds the
    // engine's report, whole, and nothing else is taken for one.
    WriteFile("points.cmd", "BeginMacro gPointEvent\necho before\nload nosuch.txt -n x\nEndMacro\n");
    // Running the file only defines gPointEvent, named after the graphic g, so it answers 0
    // although the body is bound to fail. The load of a file that does not exist is reached at the
    // click below.
    ASSERT_EQ(RunMacroFile(QStringLiteral("points.cmd"), LineRun::Captured).Code, 0);
    // With flags 0 the two clicks above ran no handler of the graphic's own; with 4 the click
    // reaches gPointEvent.
    click.eventFlags = 4;
    const QStringList reports =
        ErrorReports(RunClickMacro(QStringLiteral("/"), QStringLiteral("g"), click, LineRun::Captured));
    // Asserted because first() may not be called on an empty list.
    ASSERT_FALSE(reports.isEmpty());
    // The leading blank belongs to the engine's text, so a report must come through untrimmed.
    EXPECT_TRUE(reports.first().startsWith(QStringLiteral(" Returned error"))) << reports.first().toStdString();
    // A report may be spread over several lines, so they are joined before the file name is looked
    // for.
    EXPECT_TRUE(reports.join(u'\n').contains(QStringLiteral("nosuch.txt"))) << reports.join(u'\n').toStdString();
    // The macro echoes "before" ahead of the failing load, so it stands in the same reply as
    // ordinary output and must not be picked up as an error.
    EXPECT_FALSE(reports.contains(QStringLiteral("before")));
}

// The switches are set one way and then the other, with a read after each. That way both answers
// are seen whatever state the graphic started in, and a reader that always gave the same answer
// would fail one of the two steps.
TEST_F(ProtocolContract, TheGraphicsStateIsSetAndReadBack)
{
    const QString g = graphic;
    RunSteps({
        {"drawn again", [g] { return RedrawIfExists(g); }, nullptr},
        {"drawn", [g] { return DrawGraphic(g); }, nullptr},
        {"a kind hidden", [g] { return ShowKind(g, QStringLiteral("fg"), false, LineRun::Captured); },
         [g] {
             // nullopt would mean that the state could not be read, which must not pass for a
             // graphic that shows no kinds; hence the ASSERT before the value is taken.
             ASSERT_TRUE(ReadShownKinds(g));
             EXPECT_THAT(*ReadShownKinds(g), Not(Contains("fg")));
         }},
        {"a kind shown", [g] { return ShowKind(g, QStringLiteral("fg"), true, LineRun::Echoed); },
         [g] { EXPECT_THAT(ReadShownKinds(g).value_or(QStringList()), Contains("fg")); }},
        {"the topology shown", [g] { return ShowTopology(g, true); },
         [g] { EXPECT_TRUE(ReadTopologyShown(g)); }},
        {"the topology hidden", [g] { return ShowTopology(g, false); },
         [g] { EXPECT_FALSE(ReadTopologyShown(g)); }},
        {"the links shown", [g] { return ShowSons(g, true); }, [g] { EXPECT_TRUE(ReadSonsShown(g)); }},
        {"the links hidden", [g] { return ShowSons(g, false); }, [g] { EXPECT_FALSE(ReadSonsShown(g)); }},
        {"a layer", [g] { return ShowLayer(g, 1, std::nullopt); },
         [g] {
             const std::optional<LayerSetting> layer = ReadLayer(g);
             ASSERT_TRUE(layer);
             EXPECT_EQ(layer->Shown, 1);
         }},
        {"a layer over the lowest", [g] { return ShowLayer(g, 1, 0); },
         [g] {
             const std::optional<LayerSetting> layer = ReadLayer(g);
             ASSERT_TRUE(layer);
             // The minimum asked for is 0, which by its value alone could not be told from no
             // minimum. MinimumSet makes the difference, so it is checked as well as the number.
             EXPECT_TRUE(layer->MinimumSet);
             EXPECT_EQ(layer->Minimum, 0);
         }},
        {"a viewpoint",
         [g] {
             return SetViewpoint(g, 30, 300, QStringLiteral("0.5"), QStringLiteral("0"),
                                 QStringLiteral("90"));
         },
         [g] {
             const std::optional<Viewpoint> view = ReadViewpoint(g);
             ASSERT_TRUE(view);
             // The angles go out as whole numbers and the shifts as texts, and all come back as
             // floating-point numbers parsed from what the engine prints, so they are compared
             // within 0.001.
             EXPECT_NEAR(view->XY, 30, 0.001);
             EXPECT_NEAR(view->YZ, 300, 0.001);
             EXPECT_NEAR(view->DX, 0.5, 0.001);
             EXPECT_NEAR(view->DZ, 90, 0.001);
         }},
    });
    // The map graphic's node colours come from n.v: a scale of that name.
    const std::vector<ScaleRange> scales = ReadScales(g);
    ASSERT_FALSE(scales.empty());
    EXPECT_TRUE(
        std::any_of(scales.begin(), scales.end(), [](const ScaleRange &s) { return s.Name == u"n.v"; }));
    // For a graphic that does not exist the readers answer nullopt instead of a state filled with
    // defaults, so a caller can tell the two apart.
    EXPECT_EQ(ReadViewpoint(QStringLiteral("/nosuch")), std::nullopt);
    EXPECT_EQ(ReadShownKinds(QStringLiteral("/nosuch")), std::nullopt);
    EXPECT_EQ(ReadLayer(QStringLiteral("/nosuch")), std::nullopt);

    const QString file = folder.filePath(QStringLiteral("g.ps"));
    EXPECT_EQ(WritePostScript(g, file, QStringLiteral("net"), 0, 0, 500, 500, 14), 0);
    // QFileInfo gives size 0 for a missing file, so this shows both that the file was made and
    // that something was written to it.
    EXPECT_GT(QFileInfo(file).size(), 0);
}

// Every kind of the status window's table is a word "getg" reads; a setting
// applied and removed with the option words the window composes.
TEST_F(ProtocolContract, TheStatusTablesWordsAreReadAndItsSettingsAppliedAndRemoved)
{
    ASSERT_TRUE(madeGraphic);
    // The table has to be loaded before GraphicStatusCommands is walked; with nothing loaded the
    // loop could pass without asking the engine anything.
    ASSERT_TRUE(LoadGraphicStatusCommands());
    for (const graphic_status_item_header &command : GraphicStatusCommands()) {
        if (command.disabled)
            continue;
        // Only the code is compared, because most graphics hold no setting of a given kind: the
        // engine must accept the word even when it has nothing to print for it.
        EXPECT_EQ(ReadSettings(graphic, command.command_word).Code, 0) << command.command_word.toStdString();
    }
    RunSteps({
        {"a node size",
         [this] {
             // The engine prints numbers with six decimals, so "2.5" sent comes back as
             // "2.500000".
             return ChangeSetting(graphic, QStringLiteral("nsize"), {"-v", "2.5"}).Code;
         },
         [this] { EXPECT_THAT(Named("nsize", u"-v"), ElementsAre("2.500000")); }},
        {"a bar with its scaling",
         [this] {
             return ChangeSetting(graphic, QStringLiteral("bar"),
                                  {"-f", "n.v", "-co", "red", "-sca", "abs", "-min", "0", "-max", "2"})
                 .Code;
         },
         [this] { EXPECT_THAT(Named("bar", u"-f"), ElementsAre("n.v")); }},
        {"the bar removed",
         [this] {
             // A removal names the setting by the same "-f" field it was made with and adds "-rm";
             // the colour and scaling are not repeated.
             return ChangeSetting(graphic, QStringLiteral("bar"), {"-f", "n.v", "-rm"}).Code;
         },
         [this] { EXPECT_THAT(Named("bar", u"-f"), IsEmpty()); }},
    });
    // A removal the engine refuses answers its reply for the window's box.
    const EngineReply refused = ChangeSetting(QStringLiteral("/nosuch"), QStringLiteral("bar"), {"-f", "n.v", "-rm"});
    EXPECT_NE(refused.Code, 0);
    // The line sent is kept in the reply: "@", the kind, the graphic's path and then the options
    // in the order given, joined by single blanks.
    EXPECT_EQ(refused.Line, QStringLiteral("@bar /nosuch -f n.v -rm"));
    EXPECT_THAT(refused.Lines, Not(IsEmpty()));
}

// The settings build on one another in one graphic. Most are taken off again by a later step, so
// an empty reading after a removal follows a reading that showed the setting there.
TEST_F(ProtocolContract, AxesAndWhatStandsOnThem)
{
    const QString g = graphic;
    // A scaling is a word with a minimum and a maximum. This one leaves both limits empty; abs
    // below gives them as texts, 0 and 2.
    const Scaling som{QStringLiteral("som"), {}, {}};
    const Scaling abs{QStringLiteral("abs"), QStringLiteral("0"), QStringLiteral("2")};
    RunSteps({
        {"an axis scale by a field",
         [=] { return SetAxisScale(g, QStringLiteral("x"), QStringLiteral("d.x"), som); },
         [g] {
             const QStringList lines = ReplyLines(ReadSettings(g, QStringLiteral("axis")));
             // The last argument is the index of a sub-axis, and an empty one asks for the main
             // axis. The sub-axis steps below pass "1" instead.
             EXPECT_EQ(LookupAxisScaling(lines, u'x', QString()).Word, QStringLiteral("som"));
         }},
        {"an axis scale alone", [=] { return SetAxisScale(g, QStringLiteral("y"), std::nullopt, abs); },
         [g] {
             const Scaling read =
                 LookupAxisScaling(ReplyLines(ReadSettings(g, QStringLiteral("axis"))), u'y', {});
             EXPECT_EQ(read.Word, QStringLiteral("abs"));
             // Compared as a number because the limit went out as "2" and comes back in the
             // engine's own number format.
             EXPECT_EQ(read.Maximum.toFloat(), 2.0f);
         }},
        {"the axis removed", [g] { return RemoveAxis(g, QStringLiteral("y")); },
         [g] {
             const QStringList lines = ReplyLines(ReadSettings(g, QStringLiteral("axis")));
             // An axis without a setting gives a Scaling with an empty word, so this is how a
             // removed axis reads.
             EXPECT_EQ(LookupAxisScaling(lines, u'y', {}).Word, QString());
         }},
        {"nodes on an axis", [g] { return PlaceNodes(g, QStringLiteral("z"), QStringLiteral("n.v")); },
         [this] { EXPECT_THAT(AxisFields("nplc", 2), ElementsAre("n.v")); }},
        {"the nodes taken off", [g] { return RemoveNodePlacement(g, QStringLiteral("z")); },
         [this] { EXPECT_THAT(AxisFields("nplc", 2), IsEmpty()); }},
        {"data on an axis",
         [g] {
             return PlaceData(g, QStringLiteral("d"), QStringLiteral("x"), QStringLiteral("d.x"),
                              QStringLiteral("red"));
         },
         [this] { EXPECT_THAT(Named("datplc", u"-n"), ElementsAre("d")); }},
        {"the data taken off", [g] { return RemoveDataPlacement(g, QStringLiteral("d")); },
         [this] { EXPECT_THAT(Named("datplc", u"-n"), IsEmpty()); }},
        {"a scatter plot's axis",
         [=] { return SetScatterAxis(g, QStringLiteral("x"), QString(), QStringLiteral("d.x"), som); },
         [this] { EXPECT_THAT(Named("saxis", u"-f"), Contains("d.x")); }},
        {"a sub-axis of an index",
         [=] { return SetSubaxis(g, QStringLiteral("1"), QStringLiteral("y"), abs, QStringLiteral("d.y")); },
         [g] {
             const QStringList lines = ReplyLines(ReadSettings(g, QStringLiteral("saxis")));
             EXPECT_EQ(LookupAxisScaling(lines, u'y', QStringLiteral("1")).Word, QStringLiteral("abs"));
         }},
        {"scatter data",
         [g] {
             return PlaceScatterData(g, QStringLiteral("d"), QStringLiteral("x"), QStringLiteral("d.x"),
                                     QStringLiteral("cl"), QStringLiteral("blue"));
         },
         [this] { EXPECT_THAT(Named("ndatplc", u"-n"), ElementsAre("d")); }},
        {"the scatter data taken off", [g] { return RemoveScatterData(g, QStringLiteral("d")); },
         [this] { EXPECT_THAT(Named("ndatplc", u"-n"), IsEmpty()); }},
        {"the sub-axes of an index removed",
         [g] { return RemoveSubaxes(g, QStringLiteral("1"), QStringLiteral("y")); },
         [g] {
             // The sub-axis made for index 1 stays in place while scatter data is put on and taken
             // off, and goes only with this step, so the lookup that found "abs" before must now
             // find nothing.
             const QStringList lines = ReplyLines(ReadSettings(g, QStringLiteral("saxis")));
             EXPECT_EQ(LookupAxisScaling(lines, u'y', QStringLiteral("1")).Word, QString());
         }},
    });
}

TEST_F(ProtocolContract, NodePropertiesAreSetAndReadBack)
{
    const QString g = graphic;
    const QStringList nodes = QStringList() << QStringLiteral("v");
    RunSteps({
        {"a shape", [g] { return SetNodeShape(g, QStringLiteral("circle")); },
         [g] { EXPECT_TRUE(ReplyHasShape(ReadSettings(g, QStringLiteral("nshape")).Lines, u"circle")); }},
        {"a size", [g] { return SetNodeSize(g, QStringLiteral("1.5")); },
         [g] {
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("nsize")).Lines, u"-v"),
                       QStringLiteral("1.500000"));
         }},
        {"a colour", [g] { return SetNodeColour(g, QStringLiteral("red")); },
         [g] {
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("ncolor")).Lines, u"-bg"),
                       QStringLiteral("red"));
         }},
        {"a background", [g] { return SetNodeBackground(g, QStringLiteral("n.v"), {}, true); },
         [g] {
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("ngray")).Lines, u"-f"),
                       QStringLiteral("n.v"));
         }},
        {"a diameter",
         [g] {
             return SetNodeDiameter(g, QStringLiteral("n.v"), {QStringLiteral("som"), {}, {}});
         },
         [g] {
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("ndiam")).Lines, u"-f"),
                       QStringLiteral("n.v"));
         }},
        {"the size reset", [g] { return ResetNodeSize(g); },
         [g] {
             // A reset leaves a setting with the default value, here size 1, rather than no
             // setting, so a value is still read back. The colour likewise returns to white.
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("nsize")).Lines, u"-v"),
                       QStringLiteral("1.000000"));
         }},
        {"the colour reset", [g] { return ResetNodeColour(g); },
         [g] {
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("ncolor")).Lines, u"-bg"),
                       QStringLiteral("white"));
         }},
        {"the diameter removed", [g] { return RemoveNodeDiameter(g); },
         [g] {
             // Unlike the two resets above, this removes the setting altogether, so there is no
             // value to read and the answer is nullopt.
             EXPECT_EQ(SingleReplyValue(ReadSettings(g, QStringLiteral("ndiam")).Lines, u"-f"), std::nullopt);
         }},
        {"a U-matrix over a frame",
         [g] { return ShowUmatFromData(g, QStringLiteral("d"), QStringLiteral("m")); },
         [g] { EXPECT_THAT(ReadEntryData(g + QStringLiteral("_umat")), Not(IsEmpty())); }},
        {"a U-matrix over chosen fields",
         [g] {
             // The fields are given in the order y, x, the reverse of their order in the frame d,
             // so the check below shows that the chosen order is kept and not the frame's.
             return ShowUmatFromFields(g, QStringLiteral("d"), {QStringLiteral("y"), QStringLiteral("x")},
                                       QStringLiteral("m"));
         },
         [g] { EXPECT_THAT(FrameFieldNames(UmatFieldsName(g)), ElementsAre("y", "x")); }},
        {"the U-matrix removed", [g] { return RemoveUmat(g); }, nullptr},
    });
}

TEST_F(ProtocolContract, DiagramsPathsAndLabelsAreShownListedAndRemoved)
{
    const QString g = graphic;
    RunSteps({
        {"bars",
         [g] {
             // The frame and the list of fields go in separately and come back joined in the row,
             // "n" and "v" as "n.v", followed by the colour. That joined name is what RemoveBar
             // takes.
             return ShowBars(g, QStringLiteral("n"), {QStringLiteral("v")}, QStringLiteral("red"), QString(),
                             {});
         },
         [g] { EXPECT_THAT(BarRows(ReadSettings(g, QStringLiteral("bar")).Lines), ElementsAre("n.v red")); }},
        {"a bar removed", [g] { return RemoveBar(g, QStringLiteral("n.v")); },
         [g] { EXPECT_THAT(BarRows(ReadSettings(g, QStringLiteral("bar")).Lines), IsEmpty()); }},
        {"a chart",
         [g] {
             return ShowChart(g, QString(), QStringLiteral("blue"), QStringLiteral("n"), QStringLiteral("v"),
                              {});
         },
         [g] {
             const QStringList rows = ChartRows(ReadSettings(g, QStringLiteral("ldgrv")).Lines);
             // The size must hold before rows[0] is used. Only the start of the row is compared,
             // so what follows the colour is left open.
             ASSERT_EQ(rows.size(), 1);
             EXPECT_TRUE(rows[0].startsWith(QStringLiteral("n.v blue "))) << rows[0].toStdString();
         }},
        {"the chart removed", [g] { return RemoveChart(g, QStringLiteral("n.v")); },
         [g] { EXPECT_THAT(ChartRows(ReadSettings(g, QStringLiteral("ldgrv")).Lines), IsEmpty()); }},
        {"a contour's field range",
         [] { return ComputeFieldRange(QStringLiteral("n"), QStringLiteral("v")); },
         [] {
             // The smallest and largest value of n.v, left by the change in entries of their own.
             // The limits 0 and 1 are compared as numbers, free of how the engine prints them.
             EXPECT_EQ(
                 SingleValue(ReadEntryData(QLatin1String(FieldRangeMinimum))).value_or(QString()).toFloat(),
                 0.0f);
             EXPECT_EQ(
                 SingleValue(ReadEntryData(QLatin1String(FieldRangeMaximum))).value_or(QString()).toFloat(),
                 1.0f);
         }},
        {"the range's frame removed", [] { return RemoveFieldRange(); },
         [] { EXPECT_THAT(ReadEntryData(QLatin1String(FieldRangeMinimum)), IsEmpty()); }},
        {"contours",
         [g] {
             // Two levels from 0.2 to 0.8 fall on the two ends. Each contour is named by the given
             // stem and a number counted from 1, so "c" gives c1 at 0.2 and c2 at 0.8, and c1 is
             // the name removed in the next step.
             return SendContours(g, QStringLiteral("c"), QStringLiteral("n"), QStringLiteral("v"),
                                 QStringLiteral("black"), AbsoluteSpacing(0.2f, 0.8f, 2), 2);
         },
         [g] {
             EXPECT_THAT(ContourRows(ReadSettings(g, QStringLiteral("cntr")).Lines),
                         ElementsAre("c1 n.v 0.200000 black", "c2 n.v 0.800000 black"));
         }},
        {"a contour removed", [g] { return RemoveContour(g, QStringLiteral("c1")); },
         [g] { EXPECT_EQ(ContourRows(ReadSettings(g, QStringLiteral("cntr")).Lines).size(), 1); }},
        {"field values", [g] { return ShowFieldValues(g, QStringLiteral("n.v"), QStringLiteral("4")); },
         [this] { EXPECT_THAT(Named("fval", u"-f"), ElementsAre("n.v")); }},
        {"the field values removed", [g] { return RemoveFieldValues(g, QStringLiteral("n.v")); },
         [this] { EXPECT_THAT(Named("fval", u"-f"), IsEmpty()); }},
        {"a rule label",
         [g] { return ShowRuleLabel(g, QStringLiteral("big"), QStringLiteral("'n.v' > 0.5;")); },
         [g] {
             EXPECT_THAT(RuleLabelRows(ReadSettings(g, QStringLiteral("rlab")).Lines),
                         ElementsAre("big  'n.v' > 0.5;"));
         }},
        {"the rule label removed", [g] { return RemoveRuleLabel(g, QStringLiteral("big")); },
         [g] { EXPECT_THAT(RuleLabelRows(ReadSettings(g, QStringLiteral("rlab")).Lines), IsEmpty()); }},
        {"record labels",
         [g] {
             // The function may answer no code at all. value_or(-1) turns that into a refusal, so
             // that RunSteps stops instead of taking it for success.
             return ShowRecordLabels(g, QStringLiteral("d.x"), QStringLiteral("1"), QStringLiteral("2"),
                                     QString())
                 .value_or(-1);
         },
         [this] { EXPECT_THAT(Named("reclab", u"-f"), ElementsAre("d.x")); }},
        {"the record labels removed", [g] { return RemoveRecordLabels(g); },
         [this] { EXPECT_THAT(Named("reclab", u"-f"), IsEmpty()); }},
    });
    // A series of trajectories, then one of them removed.
    TrajectoryRequest request;
    request.Path = g;
    request.Name = QStringLiteral("tr");
    request.Colour = QStringLiteral("green");
    request.Start = QStringLiteral("0");
    request.End = QStringLiteral("3");
    // Each further trajectory is shifted by the step. With start 0, end 3, step 2 and count 2, the
    // first runs from 0 to 3 and the second from 0 + 2 = 2 to 3 + 2 = 5. Their numbers count from
    // 0, giving tr0 and tr1, unlike the contours.
    request.Step = QStringLiteral("2");
    request.Count = QStringLiteral("2");
    // The class data the fixture's constructor made with @somcl.
    request.ClassData = QStringLiteral("cl");
    // Answers true on success, not a result code of 0, so it cannot stand as a step's change as it
    // is.
    ASSERT_TRUE(SendTrajectories(request));
    EXPECT_THAT(TrajectoryRows(ReadSettings(g, QStringLiteral("traj")).Lines),
                ElementsAre("tr0  0 3 green", "tr1  2 5 green"));
    EXPECT_EQ(RemoveTrajectory(g, QStringLiteral("tr0")), 0);
    // Removing one of the series leaves the other with its own name and range; tr1 is not
    // renumbered.
    EXPECT_THAT(TrajectoryRows(ReadSettings(g, QStringLiteral("traj")).Lines), ElementsAre("tr1  2 5 green"));
}

TEST_F(ProtocolContract, GroupsOfTheSelectedNodes)
{
    const QString g = graphic;
    // The fixture selected node 2, as a click does.
    RunSteps({
        {"class data", [] { return AddClassData(QStringLiteral("groups")); },
         [] { EXPECT_THAT(ListClassData().Lines, Contains("groups")); }},
        {"a group of the selection",
         [g] { return SetGroup(g, QStringLiteral("groups"), QStringLiteral("good"), QStringLiteral("red")); },
         [] { EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("groups"))), ElementsAre("good")); }},
        {"the same group again",
         [g] {
             // The group exists already and only its colour differs. The check below must still
             // find a single field "good", so setting a group again does not add a second one.
             return SetGroup(g, QStringLiteral("groups"), QStringLiteral("good"), QStringLiteral("blue"));
         },
         [] { EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("groups"))), ElementsAre("good")); }},
        {"a group by a rule",
         [] {
             return GroupByRule(QStringLiteral("groups"), QStringLiteral("low"),
                                QStringLiteral("'n.v' < 0.5;"));
         },
         [] {
             // A group made by a rule joins the one made from the selection in the same class
             // data, listed after it.
             EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("groups"))), ElementsAre("good", "low"));
         }},
        {"groups deleted",
         [g] {
             // One call deletes several groups. The listing below is empty but the class data
             // itself remains, apart from the selection in /gCur, which the last step clears on
             // its own.
             return DeleteGroups(g, QStringLiteral("groups"),
                                 {QStringLiteral("good"), QStringLiteral("low")});
         },
         [] { EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("groups"))), IsEmpty()); }},
        {"the selection's colour cleared", [g] { return ClearSelectionColour(g); }, nullptr},
        {"the selection cleared", [g] { return ClearSelectionClass(g); },
         [] { EXPECT_THAT(ReplyLines(ListFrameFields(QStringLiteral("/gCur"))), IsEmpty()); }},
    });
}

// The status window reads the engine's settings lines with the option
// readers, and the side bar's scaling and relative contour levels go out and
// come back as the engine writes them.
TEST_F(ProtocolContract, TheOptionReadersTakeTheEnginesOwnSettingsLines)
{
    const QString g = graphic;
    RunSteps({
        {"a bar with its scaling",
         [g] {
             return ChangeSetting(g, QStringLiteral("bar"),
                                  {"-f", "n.v", "-co", "red", "-sca", "abs", "-min", "0", "-max", "2"})
                 .Code;
         },
         [g] {
             const QStringList lines = ReplyLines(ReadSettings(g, QStringLiteral("bar")));
             // Asserted before front() is used, which needs at least one line. The reference taken
             // below stays valid as long as lines does, to the end of this check.
             ASSERT_EQ(lines.size(), 1);
             const QString &line = lines.front();
             EXPECT_EQ(LineWord(line, 0), QStringLiteral("bar"));
             EXPECT_EQ(ReadWord(line, 1), QStringLiteral("bar"));
             // The result is a position, which is negative when the option is not in the line.
             EXPECT_GE(FindOptionWord(line, u"-co"), 0);
             EXPECT_EQ(FieldListValue(line), QStringLiteral("n.v"));
             EXPECT_EQ(OptionWordValue(line, u"-co"), QStringLiteral("red"));
             const Scaling scaling = ParseScaling(line);
             EXPECT_EQ(scaling.Word, QStringLiteral("abs"));
             EXPECT_EQ(scaling.Minimum.toFloat(), 0.0f);
             EXPECT_EQ(scaling.Maximum.toFloat(), 2.0f);
             // What the side bar sends back of it, as the engine reads it.
             EXPECT_EQ(ScalingOptions(scaling).section(u' ', 0, 1), QStringLiteral("-sca abs"));
         }},
        {"contours over the middle half",
         [g] {
             // The range is 0 to 1, and the levels run between its shares 0.25 and 0.75. Three
             // levels lie (0.75 - 0.25) / 2 = 0.25 apart, which gives 0.25, 0.5 and 0.75, numbered
             // r1 to r3 from the lowest up.
             return SendContours(g, QStringLiteral("r"), QStringLiteral("n"), QStringLiteral("v"),
                                 QStringLiteral("blue"), RelativeSpacing(0, 1, 0.75f, 0.25f, 3), 3);
         },
         [g] {
             EXPECT_THAT(ContourRows(ReadSettings(g, QStringLiteral("cntr")).Lines),
                         ElementsAre("r1 n.v 0.250000 blue", "r2 n.v 0.500000 blue", "r3 n.v 0.750000 blue"));
         }},
    });
}

// The click macro's limit is the engine's: the longest line the shell lets
// through is run, one character more the engine refuses.
TEST_F(ProtocolContract, TheClickMacrosLimitIsTheEngines)
{
    ASSERT_TRUE(madeGraphic);
    QString folderName, name;
    // Fills in the folder first and the name second: "/g" is split into "/" and "g", the two parts
    // the click functions take.
    SplitEnginePath(graphic, folderName, name);
    EXPECT_EQ(folderName, QStringLiteral("/"));
    EXPECT_EQ(name, QStringLiteral("g"));
    ClickRecord click;
    click.areaType = 2;
    // The limit is approached in two passes. Points are added until one is too many, and that one
    // is taken off again below. A point takes up several characters, so some room may remain,
    // which the name then fills one character at a time.
    while (ClickMacroFits(folderName, name, click))
        click.points.append(MakeClickPoint(QPoint(10, 10), 100, 100));
    click.points.removeLast();
    // Lengthen the name to the last character that fits.
    while (ClickMacroFits(folderName, name + u'x', click))
        name += u'x';
    // The lengthened name belongs to no graphic, and the line must still be accepted: only its
    // length is being tried here.
    EXPECT_EQ(RunClickMacro(folderName, name, click, LineRun::Captured).Code, 0);
    // Confirms that the name stands exactly at the shell's limit, so that the refusal expected
    // next is for the one character more.
    ASSERT_FALSE(ClickMacroFits(folderName, name + u'x', click));
    EXPECT_NE(RunClickMacro(folderName, name + u'x', click, LineRun::Captured).Code, 0);
}

}  // namespace
