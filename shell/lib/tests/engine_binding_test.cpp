// The engine binding on the fake engine: registration, start-up, command
// runs, print routing, reset and shut-down.
#include "core/engine_binding.h"
#include "camera/ril_camera_form.h"
#include "core/ril_view.h"
#include "host/engine_host.h"
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "status/ril_status_form.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A view that keeps what it is given.
class RecordingView : public TRILView {
public:
    using TRILView::TRILView;
    void PrintLine(const QString &Text) override { lines.append(Text); }
    // Stays empty while output is being captured, which is how the tests tell a captured run from
    // an echoed one.
    QStringList lines;
};

// Holds the fake engine, a temporary folder and the core. The core is declared last so that it is
// destroyed first, while the fake engine and the folder it works with still exist. No core is made
// up front, so a test can look at the registration before anything has started.
class EngineBindingTest : public ShellTest {
protected:
    // A started engine, its default files in a folder of the test's own.
    void Start()
    {
        core = std::make_unique<TRILCore>();
        // The slash matters: Initialize puts the file names directly behind this path.
        core->Initialize(folder.path() + u'/', QStringLiteral("/opt/ril"), QStringLiteral("./;/m/"), 9);
    }

    QByteArray FileBytes(const QString &name) const
    {
        QFile file(folder.filePath(name));
        // A file that is missing or cannot be opened gives an empty array, so callers check for
        // emptiness first. Opened without the Text flag, the bytes keep their CR LF pairs.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FakeEngine engine;
    QTemporaryDir folder;
    std::unique_ptr<TRILCore> core;
};

TEST_F(EngineBindingTest, TheFirstCoreRegistersTheCallbacksInOrderAndMakesTheToolWindowsOnce)
{
    core = std::make_unique<TRILCore>();
    const std::vector<std::string> registration = {
        "RIL_MachinesWay", "RIL_set_show_function", "RIL_set_showfz_function",
        "RIL_set_update_function", "RIL_set_mac_function", "RIL_set_print_gui_message"};
    EXPECT_EQ(engine.calls, registration);
    ASSERT_TRUE(StatusForm && CameraForm);

    // A second core made before the start registers again; the windows stay.
    TRILStatusForm *status = StatusForm;
    TRILCore second;
    // Six calls from each core make twelve.
    EXPECT_EQ(engine.calls.size(), 2 * registration.size());
    EXPECT_EQ(StatusForm, status);
    // The newest core is the current one. As a local it is destroyed before the fixture's core.
    EXPECT_EQ(CoreInstance, &second);

    // The Tools flag is one for all cores.
    second.SetTools(true);
    EXPECT_TRUE(core->GetTools());
    // Set by name through Qt's property system, so this also checks that the property reaches the
    // shared flag.
    core->setProperty("Tools", false);
    EXPECT_FALSE(second.GetTools());
}

TEST_F(EngineBindingTest, CommandsBeforeTheStartDoNothing)
{
    core = std::make_unique<TRILCore>();
    RecordingView view;
    RunEngineCommand(QStringLiteral("echo x"));
    // The captured form can report the refusal by its return code; the plain form above has none
    // to look at, so the empty lists below stand for both.
    EXPECT_EQ(RunEngineCommandCaptured(QStringLiteral("@pwd")), ERR_NO_ROOT);
    EXPECT_THAT(engine.lines, IsEmpty());
    EXPECT_THAT(view.lines, IsEmpty());
    EXPECT_THAT(CaptureList, IsEmpty());
}

TEST_F(EngineBindingTest, InitializeStartsTheEngineOnceAndWritesTheMissingDefaults)
{
    engine.calls.clear();
    Start();
    // Start() makes the core as well, so the six registrations come first. The paths must follow
    // them, and the root directory must exist before the system entry is set up in it.
    EXPECT_THAT(engine.calls, ElementsAre("RIL_MachinesWay", "RIL_set_show_function",
                                          "RIL_set_showfz_function", "RIL_set_update_function",
                                          "RIL_set_mac_function", "RIL_set_print_gui_message",
                                          "RIL_set_prog_path /opt/ril/", "RIL_set_include_path ./;/m/",
                                          "RIL_create_rootdir", "RIL_init_sys_entry"));
    EXPECT_NE(EngineRoot, nullptr);
    EXPECT_EQ(GraphicFontSize, 9);
    // Kept as it was given, while the engine call above got the same path with a slash added.
    EXPECT_EQ(EngineProgPath, QStringLiteral("/opt/ril"));

    // A second start is ignored, paths and font size included.
    const size_t calls = engine.calls.size();
    core->Initialize(QStringLiteral("/elsewhere/"), QStringLiteral("/p/"), QString(), 20);
    EXPECT_EQ(engine.calls.size(), calls);
    EXPECT_EQ(GraphicFontSize, 9);

    for (const char *name : {"GraphicClickEventHandler.cmd", "updateSelection", "selectNeuron"}) {
        const QByteArray bytes = FileBytes(QString::fromLatin1(name));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name;
        // Equal counts mean that no LF stands without its CR.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << name << ": every line ends with CR LF";
    }
    // The text searched for begins with a line break, so @echo -off is not the file's first line.
    EXPECT_TRUE(FileBytes(QStringLiteral("updateSelection"))
                    .contains("\r\n@echo -off\r\ngcolor $3 -cl $4 -co black\r\nupdgr $3 gcolor\r\ndraw $3\r\n"));
}

TEST_F(EngineBindingTest, AnExistingDefaultFileIsKeptAndAPathWithoutSlashGluesTheNames)
{
    QFile kept(folder.filePath(QStringLiteral("selectNeuron")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine\n");
    kept.close();
    core = std::make_unique<TRILCore>();
    // No slash follows "sub", so path and name run together: "sub" and "selectNeuron" give
    // "subselectNeuron" beside the other files, not a file in a folder "sub".
    core->Initialize(folder.filePath(QStringLiteral("sub")), QString(), QString(), 8);
    EXPECT_EQ(FileBytes(QStringLiteral("selectNeuron")), QByteArray("mine\n"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("subselectNeuron"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("subupdateSelection"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("updateSelection"))));
}

TEST_F(EngineBindingTest, AFailedStartIsShownAndTheShellGoesOn)
{
    struct Case {
        // What the fake answers for the two start-up calls; 0 is success.
        int createResult, initResult;
        const char *box;
    };
    for (const Case c : {Case{-2, 0, "create_rootdir failed with error code -2."},
                         Case{0, -100, "init_sys_entry failed with error code -100."}}) {
        // An engine that has started ignores a further Initialize, so the binding's globals go
        // back to their first state before each case.
        ResetEngineBinding();
        // Boxes add up over a test, and the check below wants exactly one for this case.
        boxes.clear();
        engine.createRootdirResult = c.createResult;
        engine.initSysEntryResult = c.initResult;
        Start();
        EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("Error"), QString::fromLatin1(c.box))));
        // The flag says that a start was made, not that it succeeded: it is set after both
        // failures.
        EXPECT_TRUE(EngineInitialised);
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("selectNeuron"))));
        // In the other case the root was made and just the system entry failed, so the refusal of
        // commands is not expected there.
        if (c.createResult != 0) {
            // Without a root nothing runs.
            RunEngineCommand(QStringLiteral("echo x"));
            EXPECT_THAT(engine.lines, IsEmpty());
        }
        // Destroyed before the next Start(), where make_unique would otherwise build the new core
        // while the old one is still alive.
        core.reset();
    }
}

TEST_F(EngineBindingTest, ACapturedRunKeepsEveryPrintedTextAndTheValuesFromTheViews)
{
    Start();
    RecordingView view;
    // A script gives the printed texts, the values, the return code and a function to call during
    // the run. The values end up behind the printed texts in the captured list.
    engine.Script("@three", {{"one", "two", "three"}, {"4", "5"}, 7, {}});
    EXPECT_EQ(RunEngineCommandCaptured(QStringLiteral("@three")), 7);
    EXPECT_EQ(CaptureList, QStringList({"one", "two", "three", "4", "5"}));
    // Neither the output nor a prompt line with the command reaches a view.
    EXPECT_THAT(view.lines, IsEmpty());

    // The caller's list loses its old lines; a text with line breaks becomes
    // several lines.
    engine.Script("@two", {{"a\r\nb", "c"}, {}, 0, {}});
    QStringList lines = {"old"};
    EXPECT_EQ(core->RunCommandCaptured(QStringLiteral("@two"), lines), 0);
    // The first text is cut at its line break into "a" and "b" with no CR left over, and "c"
    // follows as a text of its own.
    EXPECT_EQ(lines, QStringList({"a", "b", "c"}));
    engine.Script("@none", {});
    // A run without output still clears the list, or the lines of the run before would pass for
    // its result.
    core->RunCommandCaptured(QStringLiteral("@none"), lines);
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(EngineBindingTest, NestedCapturedRunsKeepBothRunsLines)
{
    Start();
    RecordingView view;
    QStringList inner;
    engine.Script("@inner", {{"B"}, {}, 0, {}});
    // The function runs inside @outer, after "A" has been printed. The nested run must collect
    // into a list of its own: with one list for both, "A" would be lost or "B" would end up among
    // the outer lines.
    engine.Script("@outer", {{"A"}, {}, 0, [&] {
                                 RunEngineCommandCaptured(QStringLiteral("@inner"));
                                 // Copied here because the end of the outer run puts its own lines
                                 // into CaptureList.
                                 inner = CaptureList;
                                 engine.Print("C");
                             }});
    RunEngineCommandCaptured(QStringLiteral("@outer"));
    EXPECT_EQ(inner, QStringList({"B"}));
    // The outer run ends last, so its lines remain: "A" from before the nested run and "C" from
    // after it.
    EXPECT_EQ(CaptureList, QStringList({"A", "C"}));
    EXPECT_THAT(view.lines, IsEmpty());
}

TEST_F(EngineBindingTest, EchoedOutputReachesEveryViewButTheOneBeingOpened)
{
    Start();
    RecordingView first, second;
    engine.Script("hello", {{"world"}, {"1"}, 0, {}});
    core->RunCommand(QStringLiteral("hello"));
    EXPECT_EQ(first.lines, QStringList({"RIL> hello", "world", "1"}));
    EXPECT_EQ(second.lines, first.lines);

    // While this is set, a print leaves out the view added last, here second, whose last line
    // therefore stays "1".
    OpeningGraphicWindow = true;
    engine.Print("building");
    EXPECT_EQ(first.lines.last(), QStringLiteral("building"));
    EXPECT_EQ(second.lines.last(), QStringLiteral("1"));
    OpeningGraphicWindow = false;

    {
        // A view enters the list when it is made and leaves it when it is destroyed, so the block
        // gives a list of three and then two.
        RecordingView gone;
        EXPECT_EQ(ViewList.size(), 3);
    }
    // The remaining views keep the order in which they were made.
    EXPECT_EQ(ViewList, QList<TRILView *>({&first, &second}));
}

TEST_F(EngineBindingTest, ResetEmptiesTheNameSpaceAndBuildsANewRoot)
{
    Start();
    engine.calls.clear();
    core->ResetEngine();
    // The expected lines come from running ClearNameSpace() itself, so a change to its commands
    // needs no change here.
    EXPECT_EQ(engine.lines, engine.LinesOf([] { ClearNameSpace(); }));
    // Taken down in the reverse order of the building: the system entry goes before the root it
    // belongs to.
    EXPECT_THAT(engine.calls, ElementsAre("RIL_delete_sys_entry", "RIL_delete_rootdir",
                                          "RIL_create_rootdir", "RIL_init_sys_entry"));
    EXPECT_NE(EngineRoot, nullptr);
    EXPECT_THAT(boxes, IsEmpty());
    EXPECT_EQ(quits, 0);

    // A root that cannot be made again asks the application to end.
    engine.createRootdirResult = -2;
    core->ResetEngine();
    // The system entry is still tried after the root has failed, and so a second box follows the
    // first.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].second, QStringLiteral("create_rootdir failed with error code -2."));
    EXPECT_EQ(boxes[1].second, QStringLiteral("init_sys_entry failed with error code -130."));
    // That the application is asked to end matters, not how often.
    EXPECT_GE(quits, 1);
}

TEST_F(EngineBindingTest, ResetAndShutDownStopAtAFailedDelete)
{
    Start();
    engine.deleteSysEntryResult = -104;
    core->ResetEngine();
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("Error"),
                                             QStringLiteral("delete_sys_entry failed with error code -104."))));
    // The failed delete is the last call: the root is neither deleted nor built anew on top of
    // what is left.
    EXPECT_EQ(engine.calls.back(), "RIL_delete_sys_entry");
    // Unlike a root that cannot be rebuilt, this failure does not end the application.
    EXPECT_EQ(quits, 0);
}

TEST_F(EngineBindingTest, ShutDownFreesTheEngineAndTheToolWindows)
{
    Start();
    RecordingView view;
    // A QPointer turns null when its object is deleted, so these two show the freeing itself and
    // not just a cleared global.
    QPointer<TRILCameraForm> camera = CameraForm.data();
    QPointer<TRILStatusForm> status = StatusForm.data();
    engine.calls.clear();
    core.reset();
    EXPECT_THAT(engine.calls, ElementsAre("RIL_delete_sys_entry", "RIL_delete_rootdir"));
    EXPECT_EQ(EngineRoot, nullptr);
    // The view object is still alive here, but it is off the list, so the late print below cannot
    // reach it.
    EXPECT_THAT(ViewList, IsEmpty());
    EXPECT_FALSE(StatusForm);
    EXPECT_FALSE(status);  // freed with the core
    // The camera window is deleted through a deferred-delete event. No event loop runs in the
    // test, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(camera);
    engine.Print("after");
    EXPECT_THAT(view.lines, IsEmpty());
}

}  // namespace
