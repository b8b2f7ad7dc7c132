// The basic controls: their keys and defaults, the events their handlers
// get (none while they are built), the default button and the picture's
// click.
#include "testing/form_pass_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One description builds every control, so the last checks can show that texts, values and check
// marks set during the build reached no handler.
TEST_F(FormPassTest, ControlsTakeTheirKeysInOrderAndTheirDefaults)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Bare;CAPTION=hidden by its size;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=L;LEFT=3;TOP=4;WIDTH=80;HEIGHT=20;CAPTION=a<b>;HINT=h;"
          "ALIGNMENT=taRightJustify;LAYOUT=tlBottom;TRANSPARENT=False;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;TEXT= x;READONLY=True;ALIGNMENT=taCenter;\n"
          "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;MIN=10;MAX=20;PREFIX=<;SUFFIX=>;SPECIALTEXT=none;WRAP=1;"
          "INCREMENT=5;\n"
          "#COMPONENT=TSPINEDIT;PARENT=W;NAME=Plain;\n"
          "#COMPONENT=TMEMO;PARENT=W;NAME=M;LINES=first|second||fourth;READONLY=1;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=B;CAPTION=&Go;HINT=go on;\n"
          "#COMPONENT=TCHECKBOX;PARENT=W;NAME=C;CHECKED=1;CAPTION=Use LOG scale;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R;\n"
          "#COMPONENT=TBITBTN;PARENT=W;NAME=Ok;KIND=bkOK;\n"
          "#COMPONENT=TBITBTN;PARENT=W;NAME=Custom;CAPTION=Mine;LAYOUT=blGlyphTop;\n");
    EXPECT_THAT(ParseErrors(), IsEmpty());

    auto *bare = Find<QLabel>(QStringLiteral("Bare"));
    // Without LEFT, TOP, WIDTH or HEIGHT a label gets 0 by 0 pixels. Its caption is then not seen,
    // although the widget itself counts as visible because it was shown with its window.
    EXPECT_EQ(bare->geometry(), QRect(0, 0, 0, 0));
    EXPECT_TRUE(bare->isVisible());
    auto *label = Find<QLabel>(QStringLiteral("L"));
    EXPECT_EQ(label->geometry(), QRect(3, 4, 80, 20));
    EXPECT_EQ(label->text(), QStringLiteral("a<b>"));
    // QLabel guesses the format by default and could take the <b> in a<b> for markup. Plain text
    // keeps the caption as typed.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->toolTip(), QStringLiteral("h"));
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignBottom);
    EXPECT_TRUE(label->autoFillBackground());

    auto *edit = Find<QLineEdit>(QStringLiteral("E"));
    // The blank after TEXT= belongs to the value, so values must not be trimmed.
    EXPECT_EQ(edit->text(), QStringLiteral(" x"));
    EXPECT_TRUE(edit->isReadOnly());
    // The mask leaves out the vertical flags, which QLineEdit keeps in the same value and which
    // ALIGNMENT does not set.
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    auto *spin = Find<QSpinBox>(QStringLiteral("S"));
    // S names no value. The start value 50, which Plain keeps within its 0 to 100, lies above
    // MAX=20, so S is brought down to 20.
    EXPECT_EQ(spin->value(), 20);
    EXPECT_EQ(spin->singleStep(), 5);
    // The shown text is prefix, number and suffix. SPECIALTEXT replaces it only at the minimum,
    // here 10, so at 20 it is stored but not shown.
    EXPECT_EQ(spin->text(), QStringLiteral("<20>"));
    EXPECT_EQ(spin->specialValueText(), QStringLiteral("none"));
    EXPECT_TRUE(spin->wrapping());
    auto *plain = Find<QSpinBox>(QStringLiteral("Plain"));
    EXPECT_EQ(plain->value(), 50);
    EXPECT_EQ(plain->minimum(), 0);
    EXPECT_EQ(plain->maximum(), 100);

    auto *memo = Find<QPlainTextEdit>(QStringLiteral("M"));
    // The bars in LINES separate the lines, and the empty part between two bars stays a line:
    // first, second, an empty one and fourth make 4 blocks.
    EXPECT_EQ(memo->document()->blockCount(), 4);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond\n\nfourth"));
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(memo->isReadOnly());

    EXPECT_EQ(Find<QPushButton>(QStringLiteral("B"))->text(), QStringLiteral("&Go"));
    EXPECT_EQ(Find<QPushButton>(QStringLiteral("B"))->toolTip(), QStringLiteral("go on"));
    // CHECKED=1 here and READONLY=True on the edit show that both spellings switch a key on.
    EXPECT_TRUE(Find<QCheckBox>(QStringLiteral("C"))->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(QStringLiteral("R"))->isChecked());

    auto *ok = Find<QToolButton>(QStringLiteral("Ok"));
    EXPECT_FALSE(ok->icon().isNull());
    // KIND=bkOK brings an icon but no caption: without a CAPTION key the text stays empty.
    EXPECT_EQ(ok->text(), QString());
    EXPECT_EQ(ok->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    auto *custom = Find<QToolButton>(QStringLiteral("Custom"));
    EXPECT_TRUE(custom->icon().isNull());
    EXPECT_EQ(custom->text(), QStringLiteral("Mine"));
    // blGlyphTop puts the picture above, hence the text under it; without a LAYOUT key the text
    // stands beside the icon, as on Ok.
    EXPECT_EQ(custom->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Building fired nothing but the window's show.
    EXPECT_THAT(recording->handled, ElementsAre("ScriptFormShow W"));
    // A check box without an EVENT key keeps Tag 0, even when it starts checked. The edit with
    // EVENT=True in the next test gets 1.
    EXPECT_EQ(form->FScriptComponents[form->FindScriptComponent(QStringLiteral("C"))].Tag, 0);
}

// Each control is changed once through its Qt interface, and the recorded calls must name the same
// controls in the same order, with nothing in between.
TEST_F(FormPassTest, ChangesAndClicksReachTheirHandlersAfterTheBuild)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;EVENT=True;\n"
          "#COMPONENT=TSPINEDIT;PARENT=W;NAME=S;\n"
          "#COMPONENT=TMEMO;PARENT=W;NAME=M;\n"
          "#COMPONENT=TCHECKBOX;PARENT=W;NAME=C;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R1;CHECKED=True;\n"
          "#COMPONENT=TRADIOBUTTON;PARENT=W;NAME=R2;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=B;\n"
          "#COMPONENT=TBITBTN;PARENT=W;NAME=BB;\n"
          "#COMPONENT=TIMAGE;PARENT=W;NAME=I;LEFT=10;TOP=10;WIDTH=20;HEIGHT=20;\n");
    // Drops the window's show, so that the list below holds only what the changes cause.
    recording->handled.clear();
    Find<QLineEdit>(QStringLiteral("E"))->setText(QStringLiteral("typed"));
    // The value has to differ from the start value: QSpinBox signals nothing when it is set to the
    // number it already has. The handler's record carries the new value as well.
    Find<QSpinBox>(QStringLiteral("S"))->setValue(7);
    Find<QPlainTextEdit>(QStringLiteral("M"))->setPlainText(QStringLiteral("x"));
    Find<QCheckBox>(QStringLiteral("C"))->setChecked(true);
    // R1 starts checked and loses its mark here, since radio buttons with one parent exclude each
    // other. Only R2 is expected in the record, so losing the mark must not be reported as a
    // click.
    Find<QRadioButton>(QStringLiteral("R2"))->setChecked(true);
    Find<QPushButton>(QStringLiteral("B"))->click();
    Find<QToolButton>(QStringLiteral("BB"))->click();
    // The picture is a label and has no click() to call, so a real press and release are sent to
    // its middle. It needs a size for that.
    QTest::mouseClick(Find<QWidget>(QStringLiteral("I")), Qt::LeftButton);
    // Push button, bitmap button and picture share one handler and are told apart by the name
    // passed to it.
    EXPECT_THAT(recording->handled,
                ElementsAre("ScriptEditChange E", "ScriptSpinEditChanged S 7", "ScriptMemoChange M",
                            "ScriptCheckBoxClick C", "ScriptRadioButtonClick R2", "ScriptButtonClick B",
                            "ScriptButtonClick BB", "ScriptButtonClick I"));
    // The entries follow the description lines: the window is entry 0 and E is entry 1.
    EXPECT_EQ(form->FScriptComponents[1].Tag, 1);
}

// W has two buttons marked as default and V has none. Return in E must press the one described
// last, and Return in F must press nothing, not even W's default button.
TEST_F(FormPassTest, ReturnPressesTheDefaultButtonOfTheControlsWindow)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;WIDTH=50;HEIGHT=20;\n"
          "#COMPONENT=TBUTTON;PARENT=W;NAME=First;DEFAULT=True;\n"
          "#COMPONENT=TBITBTN;PARENT=W;NAME=Last;DEFAULT=True;\n"
          "#COMPONENT=TFORM;NAME=V;\n"
          "#COMPONENT=TEDIT;PARENT=V;NAME=F;WIDTH=50;HEIGHT=20;\n");
    recording->handled.clear();
    QTest::keyClick(Find<QWidget>(QStringLiteral("E")), Qt::Key_Return);
    QTest::keyClick(Find<QWidget>(QStringLiteral("F")), Qt::Key_Return);
    EXPECT_THAT(recording->handled, ElementsAre("ScriptButtonClick Last"));
}

TEST_F(FormPassTest, APictureComesFromThePathFolderOrAsWritten)
{
    StartRecording();
    QImage picture(6, 4, QImage::Format_RGB32);
    // The two files differ in size, 6 by 4 and 3 by 2, so the size of a loaded pixmap tells which
    // file it came from.
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("in_path.png"))));
    // The folder is deleted with this object, so it has to live until Parse has loaded the
    // picture.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.png"));
    ASSERT_TRUE(picture.scaled(3, 2).save(outside));
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TIMAGE;PARENT=W;NAME=A;FILE=in_path.png;STRETCH=True;CENTER=False;\n"
          "#COMPONENT=TIMAGE;PARENT=W;NAME=B;FILE=" +
          outside.toUtf8() +
          ";\n"
          "#COMPONENT=TIMAGE;PARENT=W;NAME=C;\n");
    // No prompt may appear, not even for C, which names no file and simply stays empty.
    EXPECT_THAT(prompts.events, IsEmpty());
    auto *a = Find<QLabel>(QStringLiteral("A"));
    EXPECT_EQ(a->pixmap().size(), QSize(6, 4));
    EXPECT_TRUE(a->hasScaledContents());
    EXPECT_EQ(a->alignment(), Qt::AlignLeft | Qt::AlignTop);
    auto *b = Find<QLabel>(QStringLiteral("B"));
    EXPECT_EQ(b->pixmap().size(), QSize(3, 2));
    // B has no CENTER or TRANSPARENT key: a picture is centred and leaves its background unfilled
    // by default.
    EXPECT_EQ(b->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(b->autoFillBackground());
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("C"))->pixmap().isNull());
}

}  // namespace
