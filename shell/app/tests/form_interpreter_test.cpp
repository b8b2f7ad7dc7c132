// The description pass: which lines it reads, the name prefix, the checks of
// PARENT, FORM and NAME with their boxes, the name rules, and the errors
// that end the pass.
#include "script/script_components.h"
#include "testing/form_pass_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each case runs on a new form and compares the full list of boxes, so a box too many fails as
// well as a missing one. The names in built and absent then show what the pass made.
TEST_F(FormPassTest, LinesPrefixesAndChecksGiveOneBoxPerFailingLineAndBuildNothingOfIt)
{
    struct Case {
        const char *lines;
        std::vector<std::string> errors;
        QStringList built;
        QStringList absent;
    };
    // In the first case a blank before "#" hides the line, #FILE: is no description, and the
    // unknown kind TWIDGET is passed over without a box. Blanks after "#" and a kind in small
    // letters are accepted. In the third case the value empty_string leaves the prefix kov in
    // force, so M becomes kov_M, while the empty #APPNAME=; of the fourth clears it and Main is no
    // longer found.
    const Case cases[] = {
        {" #COMPONENT=TFORM;NAME=A;\n#FILE: kov_Form.form\n#COMPONENT=TWIDGET;NAME=B;\n", {}, {}, {"A", "B"}},
        {"#   COMPONENT=tframedform;NAME=A;  \r\n#COMPONENT=tlabel;PARENT=A;NAME=L;\r\n", {}, {"A", "L"}, {}},
        {"#APPNAME=kov;\n#COMPONENT=TFORM;NAME=Main;\n#COMPONENT=TLABEL;PARENT=Main;NAME=L;\n"
         "#APPNAME=empty_string;\n#COMPONENT=TLABEL;PARENT=Main;NAME=M;\n",
         {},
         {"kov_Main", "kov_L", "kov_M"},
         {"Main", "L"}},
        {"#APPNAME=kov;\n#COMPONENT=TFORM;NAME=Main;\n#APPNAME=;\n#COMPONENT=TLABEL;PARENT=Main;NAME=L;\n",
         {"Error: Defined PARENT \"Main\" is not previously known. | Line: "
          "COMPONENT=TLABEL;PARENT=Main;NAME=L;"},
         {"kov_Main"},
         {"L", "kov_L"}},
        // The key lookup finds NAME inside APPNAME, which stands first.
        {"#APPNAME=kov;COMPONENT=TFORM;NAME=Main;\n", {}, {"kov_kov"}, {"kov_Main"}},
        {"#COMPONENT=TLABEL;\n#COMPONENT=TFORM;NAME=A\n",
         {"Error: Parameter PARENT is not present. | Line: COMPONENT=TLABEL;",
          "Error: Parameter NAME is not present. | Line: COMPONENT=TFORM;NAME=A"},
         {},
         {"A"}},
        {"#COMPONENT=TLABEL;PARENT=W;NAME=L;\n#COMPONENT=TFORM;NAME=W;\n",
         {"Error: Defined PARENT \"W\" is not previously known. | Line: COMPONENT=TLABEL;PARENT=W;NAME=L;"},
         {"W"},
         {"L"}},
        {"#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TFORM;NAME=W;CAPTION=second;\n"
         "#COMPONENT=TLABEL;PARENT=W;NAME=W;\n",
         {"Error: Defined NAME \"W\" is previously known. | Line: COMPONENT=TFORM;NAME=W;CAPTION=second;",
          "Error: Defined NAME \"W\" is previously known. | Line: COMPONENT=TLABEL;PARENT=W;NAME=W;"},
         {"W"},
         {}},
        {"#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TSHOWFORMMENUITEM;PARENT=W;NAME=E;\n"
         "#COMPONENT=THIDEFORMMENUITEM;PARENT=W;NAME=E;FORM=X;\n#COMPONENT=TSHOWMENUITEM;PARENT=W;FORM=W;\n",
         {"Error: Parameter FORM is not present. | Line: COMPONENT=TSHOWFORMMENUITEM;PARENT=W;NAME=E;",
          "Error: Defined FORM \"X\" is not previously known. | Line: "
          "COMPONENT=THIDEFORMMENUITEM;PARENT=W;NAME=E;FORM=X;",
          "Error: Parameter NAME is not present. | Line: COMPONENT=TSHOWMENUITEM;PARENT=W;FORM=W;"},
         {"W"},
         {"E"}},
        // A component without a place on screen is checked like the controls.
        {"#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TLISTBOX;PARENT=W;NAME=LB;\n#COMPONENT=TTIMER;PARENT=W;\n",
         {"Error: Parameter NAME is not present. | Line: COMPONENT=TTIMER;PARENT=W;"},
         {"W", "LB"},
         {}},
    };
    for (const Case &c : cases) {
        // The boxes of the case before must go, since ParseErrors would report them again.
        prompts.events.clear();
        // The old form is destroyed before the next one starts. Names such as W and A recur in the
        // cases and would otherwise be refused as known.
        form.reset();
        StartRecording();
        Parse(c.lines);
        EXPECT_EQ(ParseErrors(), c.errors) << c.lines;
        for (const QString &name : c.built)
            EXPECT_NE(Find(name), nullptr) << name.toStdString() << " in " << c.lines;
        for (const QString &name : c.absent)
            EXPECT_EQ(Find(name), nullptr) << name.toStdString() << " in " << c.lines;
    }
}

// Without care for these bytes the first line would not begin with "#", or the whole file would
// read as a single line.
TEST_F(FormPassTest, AByteOrderMarkAndLineEndsOfCarriageReturnsHideNoLine)
{
    // The cases are a mark with plain line feeds, carriage returns alone, and a mark with both
    // characters where the last line has no end at all.
    const QByteArray cases[] = {
        "\xEF\xBB\xBF#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TLABEL;PARENT=W;NAME=L;\n",
        "#COMPONENT=TFORM;NAME=W;\r#COMPONENT=TLABEL;PARENT=W;NAME=L;\r",
        "\xEF\xBB\xBF#COMPONENT=TFORM;NAME=W;\r\n#COMPONENT=TLABEL;PARENT=W;NAME=L;",
    };
    for (const QByteArray &lines : cases) {
        prompts.events.clear();
        form.reset();
        StartRecording();
        Parse(lines);
        EXPECT_THAT(ParseErrors(), IsEmpty()) << lines.toStdString();
        EXPECT_NE(Find(QStringLiteral("W")), nullptr) << lines.toStdString();
        // L is the line that proves the split: it is found only if the end of the first line was
        // recognised.
        EXPECT_NE(Find(QStringLiteral("L")), nullptr) << lines.toStdString();
    }
}

TEST_F(FormPassTest, AFieldWithoutItsEqualsSignOrItsSemicolonIsRefused)
{
    StartRecording();
    // A, B and C each break the KEY=value; form in one way: no "=", no closing ";", and a missing
    // ";" between two fields. "LEFT=8 TOP=16" is caught because TOP= is itself a key, while the "x
    // = y" in the hint of D is not.
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=A;CAPTION Hello;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=B;CAPTION=Hello\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=C;LEFT=8 TOP=16;\n"
          // A value may hold "=" and blanks.
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=D;ITEMS=|*=ALL|a b;HINT=x = y;\n"
          "# A comment line names no kind: it is no description\n");
    // The comment line at the end names no kind and gives no box, so three boxes are the full
    // list.
    EXPECT_THAT(ParseErrors(),
                ElementsAre("Error: Field \"CAPTION Hello\" has no \"=\". | Line: "
                            "COMPONENT=TLABEL;PARENT=W;NAME=A;CAPTION Hello;",
                            "Error: Field \"CAPTION=Hello\" does not end with \";\". | Line: "
                            "COMPONENT=TLABEL;PARENT=W;NAME=B;CAPTION=Hello",
                            "Error: Field \"LEFT=8 TOP=16\" holds a second key \"TOP=\": a \";\" is missing. | "
                            "Line: COMPONENT=TLABEL;PARENT=W;NAME=C;LEFT=8 TOP=16;"));
    // A refused line is dropped as a whole. No label is built from the fields that did read well.
    for (const char *refused : {"A", "B", "C"})
        EXPECT_EQ(Find(QLatin1String(refused)), nullptr) << refused;
    // The "=" in "*=ALL" and the blank in "a b" do not stop the combo box from being built.
    EXPECT_NE(Find(QStringLiteral("D")), nullptr);
}

// A key is read from its first "KEY=" anywhere in the line, in any case. A
// value that holds one is text where that is not where its key is read:
// after the key's own field, or a key its kind does not read. Where the
// key would be read from inside the value, the line is refused.
TEST_F(FormPassTest, AKeyInsideAValueIsTextUnlessItsKeyWouldBeReadFromThere)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=A;CAPTION=Your NAME=here;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=B;LEFT=8;CAPTION=Set LEFT=5 or INTERVAL=2;\n"
          "#COMPONENT=TLABEL;PARENT=W;CAPTION=Your NAME=here;NAME=C;\n"
          "#COMPONENT=TCOMBOBOX;PARENT=W;NAME=D;HINT=set top=1 or Width=2;\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;HINT=a=b TEXT=c;TEXT=d;\n");
    // C and E have a field of their own for the key, but it stands after the value, so the first
    // match would be the wrong one: E would get the text "c" instead of "d". D has no TOP field at
    // all, so its "top=" is reported as a second key. Only the first such key of a line gets a
    // box, and "Width=2" goes unnamed.
    EXPECT_THAT(ParseErrors(),
                ElementsAre("Error: Field \"CAPTION=Your NAME=here\" holds \"NAME=\", which the key NAME would be "
                            "read from: write the NAME field before it. | Line: "
                            "COMPONENT=TLABEL;PARENT=W;CAPTION=Your NAME=here;NAME=C;",
                            "Error: Field \"HINT=set top=1 or Width=2\" holds a second key \"top=\": a \";\" is "
                            "missing. | Line: COMPONENT=TCOMBOBOX;PARENT=W;NAME=D;HINT=set top=1 or Width=2;",
                            "Error: Field \"HINT=a=b TEXT=c\" holds \"TEXT=\", which the key TEXT would be read "
                            "from: write the TEXT field before it. | Line: "
                            "COMPONENT=TEDIT;PARENT=W;NAME=E;HINT=a=b TEXT=c;TEXT=d;"));
    // A and B are accepted for the order of their fields: NAME and LEFT are read before the
    // caption is reached. INTERVAL is no key of a label, so it may stand in the text as well.
    const auto *a = qobject_cast<QLabel *>(Find(QStringLiteral("A")));
    const auto *b = qobject_cast<QLabel *>(Find(QStringLiteral("B")));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->text(), QStringLiteral("Your NAME=here"));
    EXPECT_EQ(b->text(), QStringLiteral("Set LEFT=5 or INTERVAL=2"));
    // The place comes from the field LEFT=8, not from the "LEFT=5" inside the caption.
    EXPECT_EQ(b->x(), 8);
    // "here" is in the list because a NAME read out of the caption would have built the label
    // under that name.
    for (const char *refused : {"C", "here", "D", "E"})
        EXPECT_EQ(Find(QLatin1String(refused)), nullptr) << refused;
}

// The engine's full field names hold 49 characters: "/ui/" and the name and
// the longest field a kind writes, or "/macros/" and the name and "Event".
TEST_F(FormPassTest, NamesTooLongForTheirEntriesOrEventMacroAreRefused)
{
    // longest is the greatest length accepted for the full name, and what is the wording the box
    // gives for the limit. A null what means that the kind has no limit of this sort.
    struct Case {
        const char *kind;
        const char *event;
        int longest;
        const char *what;
    };
    // An edit has 49 - 4 for "/ui/" = 45 characters. A list box also writes ".selected", nine
    // more, which leaves 36; a handle panel's ".height" takes seven and leaves 38. An event macro
    // has 49 - 8 for "/macros/" - 5 for "Event" = 36, and a tab sheet's "ShowEvent" or "HideEvent"
    // brings that to 32. A label stays at 45 even with EVENT=True.
    const Case cases[] = {
        {"TEDIT", "False", 45, "its /ui entries"},
        {"TLABEL", "True", 45, "its /ui entries"},
        {"TLISTBOX", "False", 36, "its /ui entries"},
        {"TCHECKLISTBOX", "False", 36, "its /ui entries"},
        {"TOPENDIALOG", "False", 36, "its /ui entries"},
        {"THANDLEPANEL", "False", 38, "its /ui entries"},
        {"TEDIT", "True", 36, "its event macro"},
        {"TBUTTON", "True", 36, "its event macro"},
        {"TTABSHEET", "True", 32, "its event macro"},
        {"TSCROLLBOX", "False", 200, nullptr},
    };
    StartRecording();
    // The prefix is part of the full name.
    Parse("#APPNAME=k;\n#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TPAGECONTROL;PARENT=W;NAME=P;\n");
    // The number goes into every name, so that no line is refused for a name already used instead
    // of for its length.
    int serial = 0;
    for (const Case &c : cases) {
        // Both sides of the limit are tried: the longest name must build, and one character more
        // must be refused.
        for (const int length : {c.longest, c.longest + 1}) {
            prompts.events.clear();
            QString name = QStringLiteral("k_%1").arg(serial++, 3, 10, QLatin1Char('0'));
            // The prefix and the number take five characters, as in "k_000"; the rest is filled
            // with "x" until the full name has the wanted length.
            name += QString(length - name.size(), u'x');
            // A tab sheet needs a page control as its parent. The other kinds go straight into the
            // window.
            const char *parent = std::string_view(c.kind) == "TTABSHEET" ? "P" : "W";
            // A panel reads no EVENT: the key stands only where it is true.
            const QString event = std::string_view(c.event) == "True" ? QStringLiteral("EVENT=True;") : QString();
            // The first two characters, "k_", are cut off because #APPNAME=k; puts them back. Left
            // in, they would make the full name two characters too long.
            Parse(QStringLiteral("#APPNAME=k;\n#COMPONENT=%1;PARENT=%2;NAME=%3;%4\n")
                      .arg(QLatin1String(c.kind), QLatin1String(parent), name.sliced(2), event)
                      .toUtf8());
            // The scroll box has no limit, so its 201 characters must build as well as its 200.
            if (length == c.longest || !c.what) {
                EXPECT_THAT(ParseErrors(), IsEmpty()) << c.kind << " " << length;
                EXPECT_NE(Find(name), nullptr) << c.kind << " " << length;
                continue;
            }
            // The count is asserted, since the next line reads element 0.
            ASSERT_EQ(ParseErrors().size(), 1u) << c.kind << " " << length;
            const std::string error = ParseErrors()[0];
            // Only the part before " | " is compared, because the description line follows it. The
            // last placeholder fits the verb to its subject: "its event macro allows", but "its
            // /ui entries allow".
            EXPECT_EQ(error.substr(0, error.find(" | ")),
                      QStringLiteral("Error: Defined NAME \"%1\" is longer than %2 characters, the most %3 allow%4.")
                          .arg(name)
                          .arg(c.longest)
                          .arg(QLatin1String(c.what),
                               QLatin1String(std::string_view(c.what) == "its event macro" ? "s" : ""))
                          .toStdString());
            EXPECT_EQ(Find(name), nullptr) << c.kind << " " << length;
        }
    }
}

// Places and sizes beyond 8192 pixels are refused before anything is built;
// the extremes within it build without an overflow in the geometry sums.
TEST_F(FormPassTest, PlacesAndSizesBeyondTheBoundAreRefused)
{
    StartRecording();
    // The scroll box and the page control are parents for the cases below, which need a place
    // where controls may lie far outside the visible part, and one that takes a tab sheet.
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n"
          "#COMPONENT=TSCROLLBOX;PARENT=W;NAME=Box;WIDTH=200;HEIGHT=100;\n"
          "#COMPONENT=TPAGECONTROL;PARENT=W;NAME=P;\n");
    // error holds the field as the box quotes it, or null where the line must build.
    struct Case {
        const char *line;
        const char *error;
    };
    // Where two fields are out of range, only one is named: LEFT before WIDTH, TOP before HEIGHT.
    // The box gives the number in decimal, so $7FFFFFFF appears as 2147483647. 8193 and -8193 lie
    // one step beyond the bound, and 8192 and -8192 are still accepted.
    const Case cases[] = {
        {"COMPONENT=TBITBTN;PARENT=W;NAME=A;WIDTH=40000;HEIGHT=20000;", "WIDTH=40000"},
        {"COMPONENT=TBUTTON;PARENT=Box;NAME=B;LEFT=2147483647;WIDTH=2147483647;", "LEFT=2147483647"},
        {"COMPONENT=TLABEL;PARENT=W;NAME=C;TOP=-2147483648;HEIGHT=-2147483648;", "TOP=-2147483648"},
        {"COMPONENT=TFRAMEDFORM;NAME=D;LEFT=0;TOP=0;WIDTH=640;HEIGHT=$7FFFFFFF;", "HEIGHT=2147483647"},
        // The shorter key first: WIDTH would be found inside BEVELWIDTH.
        {"COMPONENT=TPANEL;PARENT=W;NAME=E;WIDTH=9;BEVELINNER=bvLowered;BEVELOUTER=bvRaised;BEVELWIDTH=1073741824;",
         "BEVELWIDTH=1073741824"},
        {"COMPONENT=TSTRINGGRID;PARENT=W;NAME=F;HEIGHT=9;DEFAULTHEIGHT=8193;", "DEFAULTHEIGHT=8193"},
        {"COMPONENT=TSPLITTER;PARENT=W;NAME=G;ALIGN=alLeft;MINSIZE=-8193;", "MINSIZE=-8193"},
        {"COMPONENT=TTABSHEET;PARENT=P;NAME=H;WIDTH=9000;", "WIDTH=9000"},
        {"COMPONENT=TBITBTN;PARENT=Box;NAME=I;LEFT=8192;TOP=8192;WIDTH=8192;HEIGHT=8192;", nullptr},
        {"COMPONENT=TPANEL;PARENT=Box;NAME=J;LEFT=-8192;TOP=-8192;WIDTH=-8192;HEIGHT=-8192;"
         "BEVELINNER=bvLowered;BEVELOUTER=bvRaised;BEVELWIDTH=8192;",
         nullptr},
        {"COMPONENT=TFRAMEDFORM;NAME=K;LEFT=-8192;TOP=8192;WIDTH=8192;HEIGHT=8192;VISIBLE=False;", nullptr},
    };
    for (const Case &c : cases) {
        prompts.events.clear();
        // Each case is a file of one line. The form is kept throughout, so W, Box and P stay
        // known.
        Parse(QByteArray("#") + c.line + "\n");
        if (!c.error) {
            EXPECT_THAT(ParseErrors(), IsEmpty()) << c.line;
            continue;
        }
        EXPECT_THAT(ParseErrors(), ElementsAre(std::string("Error: ") + c.error +
                                               " is outside the range -8192 to 8192. | Line: " + c.line))
            << c.line;
    }
    for (const char *refused : {"A", "B", "C", "D", "E", "F", "G", "H"})
        EXPECT_EQ(Find(QLatin1String(refused)), nullptr) << refused;
    // The window is shown and its events are handled so that the layout really works with the
    // extreme places. Building the controls alone might not reach those sums.
    Find<QWidget>("W")->show();
    QCoreApplication::processEvents();
    // The accepted extremes come through unchanged, neither cut down nor wrapped.
    EXPECT_EQ(Find<QWidget>("I")->geometry(), QRect(8192, 8192, 8192, 8192));
}

// A key the kind does not read, misspelt or meant for another kind, would
// do nothing; a number that does not read as a 32-bit one would fall back
// to the key's default; both without a word.
TEST_F(FormPassTest, KeysTheKindDoesNotReadAndNumbersThatDoNotReadAreRefused)
{
    // One window serves all the cases, as the parent and as the FORM that some kinds ask for.
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n");
    struct Case {
        const char *line;
        const char *error;
    };
    // 4294967396 is 2 to the power 32 plus 100, so cut to 32 bits it would pass for a width of
    // 100; $100000000 would become 0 in the same way. A key the kind does not have is reported as
    // such even when its number is too large, as with WIDTH=99999 on a timer. In the accepted
    // edit, WIDTH=40 stands before the text, so the "WIDTH=12px" within TEXT is not read as a
    // number.
    const Case cases[] = {
        {"COMPONENT=TEDIT;PARENT=W;NAME=A;TEXTT=hello;", "A TEDIT has no key \"TEXTT\"."},
        // The reader looks for "CAPTION=": a blank before the "=" hides it.
        {"COMPONENT=TLABEL;PARENT=W;NAME=A;CAPTION =x;", "A TLABEL has no key \"CAPTION \"."},
        {"COMPONENT=TEDIT;PARENT=W;NAME=A;Caption=x;", "A TEDIT has no key \"Caption\"."},
        {"COMPONENT=TPANEL;PARENT=W;NAME=A;EVENT=True;", "A TPANEL has no key \"EVENT\"."},
        {"COMPONENT=TSHOWFORMBUTTON;PARENT=W;NAME=A;FORM=W;EVENT=True;",
         "A TSHOWFORMBUTTON has no key \"EVENT\"."},
        {"COMPONENT=TTIMER;PARENT=W;NAME=A;WIDTH=99999;", "A TTIMER has no key \"WIDTH\"."},
        {"COMPONENT=TFORM;NAME=A;PARENT=W;", "A TFORM has no key \"PARENT\"."},
        {"COMPONENT=TBUTTON;PARENT=W;NAME=A;FORM=W;", "A TBUTTON has no key \"FORM\"."},
        {"COMPONENT=TEDIT;PARENT=W;NAME=A;WIDTH=99999999999999999999;",
         "WIDTH=99999999999999999999 is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TEDIT;PARENT=W;NAME=A;WIDTH=4294967396;",
         "WIDTH=4294967396 is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TLABEL;PARENT=W;NAME=A;height=12px;", "height=12px is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TSPINEDIT;PARENT=W;NAME=A;VALUE=;", "VALUE= is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TSCROLLBAR;PARENT=W;NAME=A;POSITION=1e3;",
         "POSITION=1e3 is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TTIMER;PARENT=W;NAME=A;INTERVAL=$100000000;",
         "INTERVAL=$100000000 is no whole number from -2147483648 to 2147483647."},
        {"COMPONENT=TCOMBOBOX;PARENT=W;NAME=A;DROPDOWNCOUNT=2000000000;",
         "DROPDOWNCOUNT=2000000000 is outside the range 1 to 1000."},
        {"COMPONENT=TCOMBOBOX;PARENT=W;NAME=A;DROPDOWNCOUNT=0;", "DROPDOWNCOUNT=0 is outside the range 1 to 1000."},
        // What the kinds read, in any letter case, hexadecimal, with blanks
        // before a key or a number; a word key's value stays text.
        {"COMPONENT=TCOMBOBOX;PARENT=W;NAME=A; dropdowncount=1000;STYLE=csDropDownList;", nullptr},
        {"COMPONENT=TTRACKBAR;PARENT=W;NAME=B;MIN=-2147483648;MAX=$7FFFFFFF;POSITION= -5;FREQUENCY=0;", nullptr},
        {"COMPONENT=TFORM;NAME=C;WINDOWSTATE=wsNormal;POSITION=poDesigned;SAVESETTINGS=False;VISIBLE=False;",
         nullptr},
        {"COMPONENT=TEDIT;PARENT=W;NAME=D;WIDTH=40;TEXT=WIDTH=12px;HINT=x;", nullptr},
        {"COMPONENT=TSHOWFORMMENUITEM;PARENT=W;NAME=E;FORM=W;CAPTION=Show;APPNAME=;", nullptr},
        {"COMPONENT=TRILGRIDVIEW;PARENT=W;NAME=F;WIDTH=100;HEIGHT=80;FOLDER=/frames;", nullptr},
    };
    for (const Case &c : cases) {
        // The boxes are emptied for each line, so the single element expected below belongs to
        // this case.
        prompts.events.clear();
        Parse(QByteArray("#") + c.line + "\n");
        if (!c.error) {
            EXPECT_THAT(ParseErrors(), IsEmpty()) << c.line;
            continue;
        }
        EXPECT_THAT(ParseErrors(), ElementsAre(std::string("Error: ") + c.error + " | Line: " + c.line)) << c.line;
        // Every refused line uses the name A. That works only while none of them registers it, and
        // the first accepted line then takes the name.
        EXPECT_EQ(Find(QStringLiteral("A")), nullptr) << c.line;
    }
    // These are looked up after the loop, so a later refused line must not have removed a
    // component built earlier.
    for (const char *built : {"A", "B", "C", "D", "E", "F"})
        EXPECT_NE(Find(QLatin1String(built)), nullptr) << built;
}

// A truth or an enumeration word that is none of its key's would build the
// control with the default: the line is refused, naming the words it may
// be. A key of two enumerations takes the words of its own kind.
TEST_F(FormPassTest, WordsAndTruthValuesThatAreNoneOfTheirKeysAreRefused)
{
    // The window W is the parent of the controls below, and the refused forms show that a
    // top-level line is checked in the same way.
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;WIDTH=300;HEIGHT=200;\n");
    struct Case {
        const char *line;
        const char *error;
    };
    // The words allowed depend on the kind as well as the key. LAYOUT takes tl words on a label
    // and bl words on a bit button, STYLE differs between a bevel and a combo box, and POSITION is
    // a word for a form but a number for a track bar. An empty value is refused too, as EVENT=
    // shows.
    const Case cases[] = {
        {"COMPONENT=TEDIT;PARENT=W;NAME=A;ALIGNMENT=center;",
         "ALIGNMENT=center is not one of taLeftJustify, taCenter, taRightJustify."},
        {"COMPONENT=TLABEL;PARENT=W;NAME=A;ALIGN=alMiddle;",
         "ALIGN=alMiddle is not one of alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom."},
        {"COMPONENT=TCHECKBOX;PARENT=W;NAME=A;CHECKED=yes;", "CHECKED=yes is not one of True, False, 1, 0."},
        {"COMPONENT=TBUTTON;PARENT=W;NAME=A;EVENT=;", "EVENT= is not one of True, False, 1, 0."},
        // The reader compares the whole value: a blank makes another word.
        {"COMPONENT=TFORM;NAME=A;VISIBLE= False;", "VISIBLE= False is not one of True, False, 1, 0."},
        {"COMPONENT=TFORM;NAME=A;POSITION=center;",
         "POSITION=center is not one of poDefault, poDefaultPosOnly, poDefaultSizeOnly, poDesigned, "
         "poDesktopCenter, poMainFormCenter, poOwnerFormCenter, poScreenCenter."},
        {"COMPONENT=TLABEL;PARENT=W;NAME=A;LAYOUT=blGlyphTop;",
         "LAYOUT=blGlyphTop is not one of tlTop, tlCenter, tlBottom."},
        {"COMPONENT=TBEVEL;PARENT=W;NAME=A;STYLE=tsTabs;", "STYLE=tsTabs is not one of bsLowered, bsRaised."},
        {"COMPONENT=TCOMBOBOX;PARENT=W;NAME=A;STYLE=csDropDownOnly;",
         "STYLE=csDropDownOnly is not one of csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, "
         "csOwnerDrawVariable."},
        {"COMPONENT=TTRACKBAR;PARENT=W;NAME=A;TICKSTYLE=tsManual;", "TICKSTYLE=tsManual is not one of tsNone, tsAuto."},
        // Any letter case; each kind's own words; a bar's POSITION is a number.
        {"COMPONENT=TLABEL;PARENT=W;NAME=B;ALIGN=alclient;ALIGNMENT=TACENTER;LAYOUT=tlBottom;TRANSPARENT=false;",
         nullptr},
        {"COMPONENT=TBITBTN;PARENT=W;NAME=C;KIND=bkok;LAYOUT=blGlyphTop;DEFAULT=1;EVENT=TRUE;", nullptr},
        {"COMPONENT=TCHECKBOX;PARENT=W;NAME=D;CHECKED=0;ALIGN=alNone;", nullptr},
        {"COMPONENT=TTRACKBAR;PARENT=W;NAME=E;POSITION=5;ORIENTATION=trVertical;TICKMARKS=tmBoth;", nullptr},
        {"COMPONENT=TCOMBOBOX;PARENT=W;NAME=F;STYLE=csSimple;SORTED=True;", nullptr},
        {"COMPONENT=TFORM;NAME=G;POSITION=poScreenCenter;WINDOWSTATE=wsMinimized;VISIBLE=False;", nullptr},
    };
    // The refused lines come first and share the name A; the accepted ones have names of their
    // own, which are checked after the loop.
    for (const Case &c : cases) {
        prompts.events.clear();
        Parse(QByteArray("#") + c.line + "\n");
        if (!c.error) {
            EXPECT_THAT(ParseErrors(), IsEmpty()) << c.line;
            continue;
        }
        EXPECT_THAT(ParseErrors(), ElementsAre(std::string("Error: ") + c.error + " | Line: " + c.line)) << c.line;
        // Every case is written as a file of its own, so its line is number 1 each time and the
        // count does not run on from the case before.
        EXPECT_THAT(ParseErrorPlaces(), ElementsAre("forms.cmd, line 1")) << c.line;
        // The default is not used in place of the bad word: there is no control at all.
        EXPECT_EQ(Find(QStringLiteral("A")), nullptr) << c.line;
    }
    for (const char *built : {"B", "C", "D", "E", "F", "G"})
        EXPECT_NE(Find(QLatin1String(built)), nullptr) << built;
}

// The box names the file as the program folder holds it and the line's
// number in it, counting every line, whatever ends it.
TEST_F(FormPassTest, AParseErrorNamesTheFileAndTheLineNumber)
{
    StartRecording();
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "echo not a description\r\n"
          "\n"
          "#COMPONENT=TEDIT;PARENT=W;NAME=E;TEXTT=hello;\r"
          "# a comment\n"
          "#COMPONENT=TLABEL;PARENT=X;NAME=L;\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    // The file lies in a subfolder of the program folder, so its box should give the path from
    // there, "sub/app.cmd". The byte order mark in front must not shift the count.
    WriteFile(QStringLiteral("sub/app.cmd"), "\xEF\xBB\xBF#COMPONENT=TEDIT;PARENT=W;NAME=F;WIDTH=4294967396;\n");
    form->ParseFormDescriptions(folder.filePath(QStringLiteral("sub/app.cmd")));
    // A second temporary folder lies outside the program folder. There is no short path for a file
    // in it, so the box is expected to give the full one.
    QTemporaryDir elsewhere;
    QFile outside(elsewhere.filePath(QStringLiteral("other.cmd")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("\n#COMPONENT=TBUTTON;PARENT=W;NAME=B;CAPTON=Go;\n");
    // The file is closed before the pass reads it, since the written bytes may still sit in the
    // buffer.
    outside.close();
    form->ParseFormDescriptions(outside.fileName());
    // The places stand in the order of the passes, and every pass begins its count anew.
    EXPECT_THAT(ParseErrorPlaces(),
                ElementsAre("forms.cmd, line 4", "forms.cmd, line 6", "sub/app.cmd, line 1",
                            (outside.fileName() + QStringLiteral(", line 2")).toStdString()));
}

TEST_F(FormPassTest, NamesMustBeIdentifiersAndDifferInLetterCaseWithinTheirOwner)
{
    StartRecording();
    // Six of these lines are built, in the order W, V, Lab, the LAB in V, _ok9 and Tools1. The
    // second LAB therefore has index 3, three before the end, which is the index looked up further
    // down.
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TFORM;NAME=V;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Lab;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=LAB;\n"
          "#COMPONENT=TLABEL;PARENT=V;NAME=LAB;\n"
          "#COMPONENT=TFORM;NAME=w;\n"
          "#COMPONENT=TFORM;NAME=tools1;\n"
          "#COMPONENT=TFORM;NAME=MenuAbout;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=2x;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=a b;\n"
          "#APPNAME=k-v;\n"
          "#COMPONENT=TFORM;NAME=Form;\n"
          "#APPNAME=;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=_ok9;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=Tools1;\n");
    // LAB in W clashes with Lab there, but the same name in V is accepted because the owner is
    // another one. The windows w, tools1 and MenuAbout clash with names the main window already
    // owns. A prefix is checked with the name: Form alone would do, but k-v_Form holds a hyphen.
    EXPECT_THAT(
        ParseErrors(),
        ElementsAre(
            "Error: Defined NAME \"LAB\" is already in use. | Line: COMPONENT=TLABEL;PARENT=W;NAME=LAB;",
            "Error: Defined NAME \"w\" is already in use. | Line: COMPONENT=TFORM;NAME=w;",
            "Error: Defined NAME \"tools1\" is already in use. | Line: COMPONENT=TFORM;NAME=tools1;",
            "Error: Defined NAME \"MenuAbout\" is already in use. | Line: COMPONENT=TFORM;NAME=MenuAbout;",
            "Error: Defined NAME \"2x\" is not a valid name. | Line: COMPONENT=TLABEL;PARENT=W;NAME=2x;",
            "Error: Defined NAME \"a b\" is not a valid name. | Line: COMPONENT=TLABEL;PARENT=W;NAME=a b;",
            "Error: Defined NAME \"k-v_Form\" is not a valid name. | Line: COMPONENT=TFORM;NAME=Form;"));
    // An underscore may begin a name and digits may follow, whereas 2x is refused for its first
    // character.
    EXPECT_NE(Find(QStringLiteral("_ok9")), nullptr);
    // A control may share a name with a main-window entry: its owner differs.
    EXPECT_NE(Find(QStringLiteral("Tools1")), nullptr);
    // Two components of one name in different owners: the last one is found.
    EXPECT_EQ(form->FindScriptComponent(QStringLiteral("LAB")), int(form->FScriptComponents.size()) - 3);
    // Names are kept apart without regard to letter case within one owner, yet the lookup compares
    // the case exactly: "lab" finds neither Lab nor LAB.
    EXPECT_EQ(form->FindScriptComponent(QStringLiteral("lab")), -1);
    // Two steps up are needed because the label does not lie in the window directly, but in a
    // widget inside it.
    EXPECT_EQ(Find(QStringLiteral("Lab"))->parent()->parent(), Find(QStringLiteral("W")));
}

TEST_F(FormPassTest, AParentThatCannotHoldTheComponentIsRefused)
{
    StartRecording();
    // L, M and E are themselves built without an error, so the refusals below come from the kind
    // of the parent and not from a missing one.
    Parse("#COMPONENT=TFORM;NAME=W;\n"
          "#COMPONENT=TLABEL;PARENT=W;NAME=L;\n"
          "#COMPONENT=TBUTTON;PARENT=L;NAME=B;\n"
          "#COMPONENT=TMAINMENU;PARENT=W;NAME=M;\n"
          "#COMPONENT=TMENUITEM;PARENT=M;NAME=E;\n"
          "#COMPONENT=TEDIT;PARENT=E;NAME=Ed;\n"
          "#COMPONENT=TIMAGE;PARENT=M;NAME=I;\n"
          "#COMPONENT=TMENUITEM;PARENT=L;NAME=F;\n");
    // The box gives the parent's name and the kind that it cannot hold. A label takes no button, a
    // menu entry no edit, and a main menu no image.
    EXPECT_THAT(
        ParseErrors(),
        ElementsAre(
            "Error: Defined PARENT \"L\" cannot hold a TBUTTON. | Line: COMPONENT=TBUTTON;PARENT=L;NAME=B;",
            "Error: Defined PARENT \"E\" cannot hold a TEDIT. | Line: COMPONENT=TEDIT;PARENT=E;NAME=Ed;",
            "Error: Defined PARENT \"M\" cannot hold a TIMAGE. | Line: COMPONENT=TIMAGE;PARENT=M;NAME=I;"));
    // The check comes before the component is registered, so the refused button cannot be found by
    // its name.
    EXPECT_EQ(Find(QStringLiteral("B")), nullptr);
    // A menu entry takes any owner.
    EXPECT_NE(Find(QStringLiteral("F")), nullptr);
}

TEST_F(FormPassTest, AFileReadTwiceRefusesEveryComponentLine)
{
    StartRecording();
    // The prefix is part of the file, so the second pass forms the same full names, kov_W and
    // kov_B, and meets those of the first.
    const QByteArray lines = "#APPNAME=kov;\n#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TBUTTON;PARENT=W;NAME=B;\n";
    Parse(lines);
    EXPECT_THAT(ParseErrors(), IsEmpty());
    // The size is taken between the two passes to show that the second one adds no entry.
    const qsizetype count = form->FScriptComponents.size();
    Parse(lines);
    // The button gets a box for its name and none for its parent, because W still leads to the
    // kov_W of the first pass.
    EXPECT_THAT(
        ParseErrors(),
        ElementsAre("Error: Defined NAME \"kov_W\" is previously known. | Line: COMPONENT=TFORM;NAME=W;",
                    "Error: Defined NAME \"kov_B\" is previously known. | Line: "
                    "COMPONENT=TBUTTON;PARENT=W;NAME=B;"));
    EXPECT_EQ(form->FScriptComponents.size(), count);
    // The window has one entry in the Forms1 menu. A refused form line must not leave a second one
    // there.
    EXPECT_EQ(form->Forms1->actions().size(), 1);
}

TEST_F(FormPassTest, AnUnreadablePictureEndsThePassAtItsLineAndAMissingOneIsNoError)
{
    StartRecording();
    // The file begins like a GIF but holds no picture, so it is found and then fails to read. That
    // is a different case from gone.gif, which is not there at all.
    WriteFile(QStringLiteral("bad.gif"), "GIF89a but nothing more");
    // The four lines give a window, a missing picture, an unreadable picture and a label. What is
    // built shows how far the pass went.
    WriteFile(QStringLiteral("forms.cmd"), "#COMPONENT=TFORM;NAME=W;\n"
                                           "#COMPONENT=TIMAGE;PARENT=W;NAME=Gone;FILE=gone.gif;\n"
                                           "#COMPONENT=TIMAGE;PARENT=W;NAME=Bad;FILE=bad.gif;\n"
                                           "#COMPONENT=TLABEL;PARENT=W;NAME=After;\n");
    // The pass is called directly here, so that the exception reaches the test.
    EXPECT_THROW(form->ParseFormDescriptions(folder.filePath(QStringLiteral("forms.cmd"))),
                 std::runtime_error);
    // This failure is thrown and not shown: unlike a refused line, it gives no box from the pass
    // itself.
    EXPECT_THAT(prompts.events, IsEmpty());
    // The label is asserted first because the next line uses it. It stays in the window without a
    // picture.
    ASSERT_NE(Find<QLabel>(QStringLiteral("Gone")), nullptr);
    EXPECT_TRUE(Find<QLabel>(QStringLiteral("Gone"))->pixmap().isNull());
    // Bad is not registered, and After is not reached. A refused line lets the pass go on to the
    // next one, but an exception ends it.
    EXPECT_EQ(Find(QStringLiteral("Bad")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("After")), nullptr);
    // Nothing of the failing line is left in its window.
    EXPECT_EQ(Find<QWidget>(QStringLiteral("W"))->findChildren<QLabel *>().size(), 1);
    // A description file that cannot be opened ends in the same kind of exception as the
    // unreadable picture.
    EXPECT_THROW(form->ParseFormDescriptions(folder.filePath(QStringLiteral("none.cmd"))),
                 std::runtime_error);
}

TEST_F(FormPassTest, AFailingPassAtStartUpIsReportedAndTheStartUpGoesOn)
{
    // All the files must be in place before StartRecording, because the start-up itself reads the
    // settings and the macro files named in them.
    WriteFile(QStringLiteral("bad.gif"), "GIF89a");
    WriteFile(QStringLiteral("app.cmd"),
              "#COMPONENT=TFORM;NAME=W;\n#COMPONENT=TIMAGE;PARENT=W;NAME=I;FILE=bad.gif;\n");
    MacroFile(QStringLiteral("other.cmd"));
    // The failing file is named first and a second one follows, so the start-up has something left
    // to do after the error.
    WriteFile(QStringLiteral("rilshell.ini"), "[MAIN]\nMacrofile=app.cmd,other.cmd\n");
    StartRecording();
    // One failure must give one box. The count is asserted because the next line reads the first
    // element.
    ASSERT_EQ(prompts.events.size(), 1);
    // Only the beginning of the message is compared, and what follows it is left open.
    EXPECT_TRUE(prompts.events[0].startsWith(QStringLiteral("critical Error: The picture file ")))
        << prompts.events[0].toStdString();
    // The window was described before the failing line and remains: what the pass has built is not
    // taken back.
    EXPECT_NE(Find(QStringLiteral("W")), nullptr);
}

}  // namespace
