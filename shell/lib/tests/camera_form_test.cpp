// The graphic camera window on the fake engine: the viewpoint read from the
// "getg" reply, the lines its buttons, keys and rotator drags send, and the
// angles it keeps.
#include "camera/ril_camera_form.h"
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/graphic_state.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Qt::StringLiterals;

namespace {

// Expected texts come from the engine's own formatter, so the tests don't depend on how it spells
// an angle.
QString degreeText(float value)
{
    return QString::fromLatin1(Engine().DegreeToString(value));
}

QString singleText(float value)
{
    return QString::fromLatin1(Engine().SingleToString(value));
}

// The camera window of the graphic "/g", its viewpoint read from a reply.
class CameraFormTest : public ShellTest {
protected:
    // The form is picked up only after Initialize, and the reply is scripted before SetGraphicPath
    // asks for it. Clearing the lines last means each test starts with both angles 0, dz 100 and
    // nothing sent.
    CameraFormTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        form = CameraForm;
        ReplyViewpoint("/g", "viewp g -xy 0.000000 -yz 0.000000 -dx 0.000000 -dy 0.000000 -dz 100.000000");
        form->SetGraphicPath(QStringLiteral("/g"));
        engine.lines.clear();
    }

    void ReplyViewpoint(const char *path, const std::string &reply)
    {
        // The lines to answer are found by running ReadViewpoint itself, so the command's wording
        // isn't repeated here.
        engine.ScriptCalls([path] { ReadViewpoint(QLatin1String(path)); }, {{}, {reply}, 0, {}});
    }

    // What an action is to send, as the protocol's calls.
    std::vector<std::string> Calls(const std::function<void()> &calls) { return engine.LinesOf(calls); }

    const QString g = u"/g"_s;

    QStringList Edits() const
    {
        return {form->EditXY->text(), form->EditYZ->text(), form->EditDX->text(), form->EditDY->text(),
                form->EditDZ->text()};
    }

    void Key(QLineEdit *edit, Qt::Key key) { QTest::keyClick(edit, key); }

    // Setting the text alone is not enough for the form to take it: Return is what hands it over.
    void Type(QLineEdit *edit, const char *text)
    {
        edit->setText(QString::fromLatin1(text));
        Key(edit, Qt::Key_Return);
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        const QPointF local(at);
        // Qt's last button argument tells what is still held after the event, so a release passes
        // none while a press or a drag passes the button itself.
        QMouseEvent event(type, local, form->Rotator->mapToGlobal(local), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, {});
        // Delivered directly, not queued, so a test can check the angles on its next line.
        QApplication::sendEvent(form->Rotator, &event);
    }

    // Declared before core so that the engine is built first and destroyed last. The form is only
    // borrowed from CameraForm, which ResetEngineBinding deletes.
    FakeEngine engine;
    TRILCore core;
    TRILCameraForm *form = nullptr;
};

// Angles wrap by whole turns: 400 - 360 = 40 and -90 + 360 = 270. Whole turns keep their side: 720
// ends at 360 but -360 at 0. Infinities and NaN become 0.
TEST(CameraAngles, NormalizeAngleWrapsIntoZeroTo360AndZeroesWhatIsNoNumber)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {
        {0, 0},       {360, 360},   {720, 360},   {-360, 0},    {-90, 270}, {400, 40},
        {-45, 315},   {1080.5f, 0.5f}, {inf, 0},  {-inf, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto &[angle, normal] : cases)
        EXPECT_FLOAT_EQ(TRILCameraForm::NormalizeAngle(angle), normal) << angle;
    // Near the top of the float range neighbouring values lie far more than 360 apart, so no exact
    // remainder is expected, only a result within range.
    const float huge = TRILCameraForm::NormalizeAngle(3e38f);
    EXPECT_TRUE(huge >= 0 && huge <= 360) << huge;
}

TEST_F(CameraFormTest, SetGraphicPathReadsTheViewpointIntoTheEdits)
{
    ReplyViewpoint("/g", "viewp g -xy 90.000003 -yz 270.000000 -dx 1.500000 -dy -2.000000 -dz 50.000000");
    form->SetGraphicPath(QStringLiteral("/g"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Graph viewp: /g"));
    // The whole list is compared, so setting the path may send the viewpoint query and nothing
    // more.
    EXPECT_EQ(engine.lines, Calls([&] { ReadViewpoint(g); }));
    EXPECT_NEAR(form->XYAngle(), 90, 0.001);
    EXPECT_EQ(Edits(), QStringList({degreeText(90.000003f), degreeText(270), singleText(1.5f),
                                    singleText(-2), singleText(50)}));
}

TEST_F(CameraFormTest, AMissingOrErrorOrOddReplyReadsAsZeros)
{
    const QStringList zeros = {degreeText(0), degreeText(0), singleText(0), singleText(0), singleText(0)};
    struct Case {
        const char *path;
        const char *reply;  // null: no line
        QStringList edits;
    };
    // The three cases are no reply at all, an error text in place of the viewpoint, and a reply
    // with odd values. In the last one the good offsets 3 and 9 survive beside the two angles that
    // read as 0.
    const Case cases[] = {
        {"/none", nullptr, zeros},
        {"/bad", " Returned error 12", zeros},
        // Options are whole words after the name: a name holding "-dx" is
        // no option, and an angle that is no finite number reads as 0.
        {"/ui/cam-dx", "viewp /ui/cam-dx -xy inf -yz nan -dx 3.000000 -dy 0.000000 -dz 9.000000",
         {degreeText(0), degreeText(0), singleText(3), singleText(0), singleText(9)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // A null reply must not reach ReplyViewpoint, whose std::string parameter can't be built
        // from null.
        if (c.reply)
            ReplyViewpoint(c.path, c.reply);
        // The leftover 7 proves that the edit is overwritten even when the engine says nothing.
        form->EditXY->setText(QStringLiteral("7"));
        form->SetGraphicPath(QString::fromLatin1(c.path));
        EXPECT_EQ(Edits(), c.edits);
        EXPECT_EQ(form->XYAngle(), 0);
    }
}

TEST_F(CameraFormTest, PresetsSetTheAnglesAndSendOnlyWithAuto)
{
    // Auto is still off here, so the preset changes the edits but sends no line.
    form->ButtonPreset2->click();
    EXPECT_EQ(form->EditYZ->text(), degreeText(270));
    EXPECT_EQ(form->EditXY->text(), degreeText(90));
    EXPECT_THAT(engine.lines, IsEmpty());

    form->CheckBoxAuto->setChecked(true);
    form->ButtonPreset3->click();
    EXPECT_EQ(form->EditYZ->text(), degreeText(315));
    EXPECT_EQ(engine.lines, Calls([&] {
                  // Offsets go out spelled as they stand in the edits. That is why the presets
                  // send 0.000000, as first read, while Reset below writes and sends 0.0.
                  SetViewpoint(g, 45, 315, u"0.000000"_s, u"0.000000"_s, u"100.000000"_s);
                  DrawGraphic(g);
              }));

    engine.lines.clear();
    // A dx of 5 gives Reset something to undo besides the angles.
    form->EditDX->setText(QStringLiteral("5"));
    form->ButtonReset->click();
    EXPECT_EQ(Edits(), QStringList({degreeText(0), degreeText(0), "0.0", "0.0", "100.0"}));
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetViewpoint(g, 0, 0, u"0.0"_s, u"0.0"_s, u"100.0"_s);
                  DrawGraphic(g);
              }));

    // Apply sends whatever Auto says, offsets as typed; a dz of about 0
    // becomes 100.
    form->CheckBoxAuto->setChecked(false);
    form->ButtonPreset1->click();
    engine.lines.clear();
    form->EditDY->setText(QStringLiteral("2.5"));
    // Below the limit at which dz counts as 0; both the edit and the line sent must then show
    // 100.0.
    form->EditDZ->setText(QStringLiteral("0.0004"));
    form->ButtonApply->click();
    EXPECT_EQ(form->EditDZ->text(), QStringLiteral("100.0"));
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetViewpoint(g, 0, 0, u"0.0"_s, u"2.5"_s, u"100.0"_s);
                  DrawGraphic(g);
              }));
}

TEST_F(CameraFormTest, ReturnInTheAngleEditsTakesTheTypedAngle)
{
    // 400 wraps to 40. With Auto off, Return in this edit still sends a draw, but no viewpoint;
    // the same key in the YZ edit below sends nothing.
    Type(form->EditXY, "400");
    EXPECT_EQ(form->EditXY->text(), degreeText(40));
    EXPECT_EQ(engine.lines, Calls([&] { DrawGraphic(g); }));

    engine.lines.clear();
    Type(form->EditYZ, "-90");
    EXPECT_EQ(form->EditYZ->text(), degreeText(270));
    EXPECT_THAT(engine.lines, IsEmpty());

    // 1e39 is a proper number but beyond the float range of about 3.4e38, so it ends as 0 like the
    // two that are not finite.
    for (const char *text : {"inf", "1e39", "nan"}) {
        Type(form->EditXY, text);
        EXPECT_EQ(form->XYAngle(), 0) << text;
        EXPECT_EQ(form->EditXY->text(), degreeText(0)) << text;
    }

    form->CheckBoxAuto->setChecked(true);
    engine.lines.clear();
    // XY was left at 0 by the loop above, so both viewpoints carry 0 and 10. Each Return sends at
    // once, and the second adds dx as typed, "3" and not "3.000000".
    Type(form->EditYZ, "10");
    Type(form->EditDX, "3");
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetViewpoint(g, 0, 10, u"0.000000"_s, u"0.000000"_s, u"100.000000"_s);
                  DrawGraphic(g);
                  SetViewpoint(g, 0, 10, u"3"_s, u"0.000000"_s, u"100.000000"_s);
                  DrawGraphic(g);
              }));
}

TEST_F(CameraFormTest, UpAndDownStepTheEditsAndSendNothing)
{
    // With Auto on, the empty list at the end shows that stepping by key sends nothing in any
    // case.
    form->CheckBoxAuto->setChecked(true);
    // One step down from 0 is -1, which wraps to 359.
    Key(form->EditXY, Qt::Key_Down);
    EXPECT_EQ(form->EditXY->text(), degreeText(359));
    Key(form->EditYZ, Qt::Key_Up);
    EXPECT_EQ(form->EditYZ->text(), degreeText(1));

    struct Case {
        QLineEdit *edit;
        const char *before;
        Qt::Key key;
        float after;
    };
    // Each step is 1, and the offsets don't wrap. EditDZ has a special case: Down leaves 0 at 0,
    // though 0.5 passes through to -0.5, while EditDX does go from 0 to -1.
    const Case cases[] = {
        {form->EditDZ, "0.5", Qt::Key_Down, -0.5f}, {form->EditDZ, "0", Qt::Key_Down, 0},
        {form->EditDZ, "-3", Qt::Key_Up, -2},       {form->EditDX, "0", Qt::Key_Down, -1},
        {form->EditDY, "1.5", Qt::Key_Up, 2.5f},
    };
    for (const Case &c : cases) {
        c.edit->setText(QString::fromLatin1(c.before));
        Key(c.edit, c.key);
        EXPECT_EQ(c.edit->text(), singleText(c.after)) << c.before;
    }
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(CameraFormTest, DraggingTheRotatorTurnsTheAngles)
{
    // Seen from below (YZ over 180) a drag to the right lowers XY.
    form->ButtonPreset1->click();
    // XY starts at 100 and YZ at 200, clear of the wrap at 0 and 360, so the sums below stay
    // plain.
    Type(form->EditXY, "100");
    Type(form->EditYZ, "200");
    engine.lines.clear();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {20, 20});
    Mouse(QEvent::MouseMove, Qt::LeftButton, {25, 20});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {30, 25});
    // The drag covers 10 pixels to the right and 5 down at 0.8 degrees a pixel: 100 - 8 = 92 and
    // 200 + 4 = 204.
    EXPECT_FLOAT_EQ(form->XYAngle(), 92);
    EXPECT_FLOAT_EQ(form->YZAngle(), 204);
    EXPECT_EQ(form->EditXY->text(), degreeText(92));
    EXPECT_THAT(engine.lines, IsEmpty());

    // With Auto each move first sends the angles as they stand.
    form->CheckBoxAuto->setChecked(true);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {0, 0});
    Mouse(QEvent::MouseMove, Qt::LeftButton, {0, 10});
    // The viewpoint sent still has YZ at 204, although the mouse has already moved 10 pixels down.
    EXPECT_EQ(engine.lines, Calls([&] {
                  SetViewpoint(g, 92, 204, u"0.000000"_s, u"0.000000"_s, u"100.000000"_s);
                  DrawGraphic(g);
              }));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {0, 10});
    // 10 pixels down add 8 degrees: 204 + 8 = 212. The release at the same point adds nothing.
    EXPECT_FLOAT_EQ(form->YZAngle(), 212);
    // A move without a press does nothing.
    engine.lines.clear();
    // Auto is still on, so the empty list at the end of the test covers both this stray move and
    // the right click after it.
    Mouse(QEvent::MouseMove, Qt::NoButton, {50, 50});
    EXPECT_FLOAT_EQ(form->YZAngle(), 212);

    // A right click zeroes both angles and sends nothing.
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {10, 10});
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {10, 10});
    EXPECT_EQ(form->XYAngle(), 0);
    EXPECT_EQ(form->YZAngle(), 0);
    EXPECT_EQ(form->EditYZ->text(), degreeText(0));
    EXPECT_THAT(engine.lines, IsEmpty());
}

TEST_F(CameraFormTest, TheWindowStaysOnTopWithItsControls)
{
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->Rotator->size(), QSize(100, 100));
    EXPECT_EQ(form->Rotator->property("Tag").toInt(), 10000);
    EXPECT_EQ(form->EditXY->toolTip(), QStringLiteral("XY-angle"));
    EXPECT_EQ(form->ButtonApply->toolTip(), QStringLiteral("Apply changes"));
    // Auto starts off; the tests that expect no lines before they tick it rely on this.
    EXPECT_FALSE(form->CheckBoxAuto->isChecked());
    // The label's -90 is the YZ angle that the edit shows as 270 once wrapped.
    EXPECT_EQ(form->ButtonPreset2->text(), QStringLiteral("90/-90"));
}

}  // namespace
