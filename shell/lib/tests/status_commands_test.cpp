// The status window's table of kinds, its parser, the parameter panels made
// from it, and the whole-word option lookup in settings lines.
#include "status/graphic_status_commands.h"
#include "status/option_words.h"
#include "status/parameter_panels.h"
#include "testing/shell_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// The lookup skips the first two words of the line, so a path or command word that resembles an
// option can't match. An option that is absent, or an empty option string, gives an empty value
// rather than an error.
TEST(OptionWords, AnOptionIsAWholeWordAfterTheWordAndTheGraphic)
{
    // The "-expr" rows are the exception to values ending at a blank: an expression may hold
    // blanks, so it runs up to and including its semicolon. "-expr 'd.x' > 0; -co red" gives
    // "'d.x' > 0;", and without a semicolon the value reaches the end of the line.
    struct Case {
        const char *line, *option, *value;
    } cases[] = {
        {"bar g -inx 0 -f d.x -co red  -sca abs  -min 0.000000 -max 1.000000 -expr 'd.x';", "-f", "d.x"},
        {"bar g -inx 0 -f d.x -co red  -sca abs  -min 0.000000", "-sca", "abs"},
        {"bar g -f d.x -expr 'd.x' > 0; -co red", "-expr", "'d.x' > 0;"},
        {"nvsbl g -expr 'd.x' > 0", "-expr", "'d.x' > 0"},
        // "-c" is not found inside the "-co" written before it.
        {"traj g -n tr -min 0 -max 3 -co green -step 2 -c cl -d d", "-c", "cl"},
        {"ndatplc g -n nd -ax y -f d.y -co blue", "-c", ""},
        // Nor inside the graphic's path.
        {"ldgr /ui/som-net -co blue", "-n", ""},
        {"rlab /ui/som-net -n rl -expr 'd.x';", "-n", "rl"},
        // A value ends at the next blank, so a word directly after two blanks
        // or none at all reads as empty.
        {"sons g -on", "-on", ""},
        {"axis g -ax x -f  d.x", "-f", ""},
        {"axis g -ax x", "", ""},
        // The second word is the graphic's name even when it looks like an option.
        {"axis -ax -ax y", "-ax", "y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OptionWordValue(QString::fromLatin1(c.line), QString::fromLatin1(c.option)),
                  QString::fromLatin1(c.value))
            << c.line << " / " << c.option;
}

TEST(OptionWords, FieldListsWordsAndPositions)
{
    // The "-f" word may be repeated, and the values come back in line order joined by one blank,
    // whatever the spacing between them in the line.
    EXPECT_EQ(FieldListValue(u"rngplt g -n r -inx 0 -co blue  -f d.x -f d.y  -sca abs -labs"),
              QStringLiteral("d.x d.y"));
    EXPECT_EQ(FieldListValue(u"rngplt g -n r -f a"), QStringLiteral("a"));
    // "-fw" and "-fb" are words of their own and don't count as "-f". QString compares null and
    // empty as equal, so this check accepts either.
    EXPECT_EQ(FieldListValue(u"vecfld g -n v -d d -fw d.x -fb d.y"), QString());
    // Words are counted from 0: 0 is the command word, 1 the graphic, 2 the first word after them.
    // A line too short for the position gives an empty string.
    EXPECT_EQ(LineWord(u"nshape g circle -expr 'd.x';", 2), QStringLiteral("circle"));
    EXPECT_EQ(LineWord(u"topo g", 2), QString());
    // The result is the offset of the option in the whole line. "bar g -co red " takes up offsets
    // 0 to 13, so "-c" stands at 14; a match inside "-co" would have given 6.
    EXPECT_EQ(FindOptionWord(u"bar g -co red -c cl", u"-c"), 14);
    // The "-c" at offset 0 is the command word and "-co" is a longer word, so nothing matches and
    // the answer is -1.
    EXPECT_EQ(FindOptionWord(u"-c g -co red", u"-c"), -1);
}

// Fixture for the table and the panels built from it. The parsed table outlives a single test, so
// it is dropped both before and after each one; otherwise a test would read the table that an
// earlier one had loaded.
class StatusTableTest : public ShellTest {
protected:
    StatusTableTest() { ForgetGraphicStatusCommands(); }
    ~StatusTableTest() override { ForgetGraphicStatusCommands(); }

    // Finds a kind by its command word. The table must be loaded first; an unknown word throws,
    // which fails the test at once instead of comparing against some other kind.
    const graphic_status_item_header &Command(const char *word)
    {
        for (const graphic_status_item_header &command : GraphicStatusCommands())
            if (command.command_word == QLatin1String(word))
                return command;
        throw std::runtime_error(word);
    }

    // The controls of one kind, as ShowParameters shows them.
    std::vector<QWidget *> ShowKind(const graphic_status_item_header &command)
    {
        std::vector<QWidget *> shown;
        for (QWidget *control : panel.Controls) {
            // A label's tag is the index of its kind, not a control number. Taken as a number it
            // could fall into the range of an unrelated kind, so labels are passed over before the
            // tag is read.
            if (qobject_cast<QLabel *>(control))
                continue;
            // An option box carries its control number plus OptionBoxTag. The remainder takes that
            // offset off again, so both sorts of tag can be compared with the kind's first and
            // last number.
            const int number = ControlTag(control) % OptionBoxTag;
            if (number >= command.first_control && number <= command.last_control) {
                // The parent is never shown here, so the control doesn't become visible on screen;
                // show() only clears its hidden state, which is what isHidden() reports. Controls
                // shown earlier stay shown, so a test must hide them itself when it moves on to a
                // kind on its own.
                control->show();
                shown.push_back(control);
            }
        }
        return shown;
    }

    // Loads the built-in table, then builds all its panels at the origin (5, 7), which the
    // expected positions below include. The order matters, as the panels are made from the loaded
    // table, and a failed load skips the building.
    bool Build(bool oneColumn = false)
    {
        return LoadGraphicStatusCommands()
               && BuildParameterPanels(panel, &parent, 5, 7, oneColumn, handlers);
    }

    // The controls are children of this widget, which deletes them. It is declared before the
    // panel and so outlives it.
    QWidget parent;
    ParameterPanel panel;
    ParameterHandlers handlers;
};

TEST_F(StatusTableTest, TheBuiltInTableHoldsThirtyThreeKindsWithTheirQuirks)
{
    ASSERT_TRUE(LoadGraphicStatusCommands());
    const std::vector<graphic_status_item_header> &commands = GraphicStatusCommands();
    ASSERT_EQ(commands.size(), 33u);
    int groups = 0;
    for (size_t i = 0; i < commands.size(); i++) {
        EXPECT_EQ(commands[i].index, static_cast<int>(i));
        // A parameter group is seven lines: class and caption, option, x, y, width, height and
        // value. Any remainder would shift the lines of the groups after it.
        EXPECT_EQ(commands[i].parameter_lines.size() % 7, 0);
        groups += commands[i].GroupCount();
    }
    EXPECT_EQ(groups, 142);
    EXPECT_TRUE(boxes.empty());

    const graphic_status_item_header &layer = Command("layer");
    EXPECT_TRUE(layer.no_remove && layer.is_static && !layer.enable);
    EXPECT_EQ(layer.name, QStringLiteral("Layer"));
    EXPECT_EQ(layer.x_align, QStringLiteral("8"));
    EXPECT_EQ(layer.parameter_lines.mid(0, 7),
              QStringList({"I.Layer", "-l", "2", "2", "40", "20", "1"}));
    // The group written "WIDHT=120" reads 120 all the same.
    EXPECT_EQ(Command("ngray").GroupLine(0, 4), QStringLiteral("120"));
    // "<NULL>" options are empty lines; Neuron shape's MAIN= is present and empty.
    EXPECT_EQ(Command("ngray").GroupLine(1, 1), QString());
    EXPECT_EQ(Command("nshape").main_option, QString());
    EXPECT_EQ(Command("gcolor").remove_source, QStringLiteral("-g"));
    EXPECT_TRUE(Command("gcolor").no_remove && Command("gcolor").enable);
    EXPECT_EQ(Command("pmat").remove_source_id, QStringLiteral("-id"));
    EXPECT_TRUE(Command("reclab").no_remove_source);
    EXPECT_EQ(Command("bar").remove_flag, QStringLiteral("-rm"));
    EXPECT_EQ(Command("saxis").source_option, QStringLiteral("-ax"));
    EXPECT_EQ(Command("saxis").index_option, QStringLiteral("-inx"));
    EXPECT_EQ(Command("fval").hint, QStringLiteral("Subgraph field values filter."));
    EXPECT_TRUE(Command("bar").has_field);
    EXPECT_FALSE(Command("rngplt").has_field);  // "-f*" only
    int enabled = 0;
    for (const graphic_status_item_header &command : commands)
        enabled += command.enable;
    EXPECT_EQ(enabled, 16);
    // Parsed once: a second load answers at once.
    EXPECT_TRUE(LoadGraphicStatusCommands(QStringList{"COMMANDS=x"}));
    // The bad count in that second load would have raised an error box if its lines had been
    // parsed, so the empty list shows that they were not read.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StatusTableTest, BrokenTablesAreReportedAndEndTheProgram)
{
    // One complete block with a single group of seven lines. The cases below put it after
    // different heads or repeat it, so that only the fault under test differs.
    const QStringList block = {"{", "NAME=A", "CMD=a", "PARAMETERS=[", "T.Name", "-n", "XPOS=2",
                               "YPOS=2", "WIDTH=20", "HEIGHT=20", "VALUE=", "]", "}"};
    // A bad count doesn't stop the parser: it is reported, then the comparison with the blocks
    // found fails too, giving two boxes but one quit. A missing end mark gives just its own box.
    // Rows are counted from 0 over all lines, blank ones included: without "}", row 3 is the last
    // line, "NAME=A".
    struct Case {
        const char *what;
        QStringList table;
        bool result;
        QStringList texts;
        int quits;
    } cases[] = {
        {"good", QStringList{"; comment", "COMMANDS=1", ""} + block + QStringList{"", ""}, true, {}, 0},
        {"no number", QStringList{"COMMANDS=x"} + block, false,
         {"Tag COMMANDS= is not a number.",
          "gsmacro.txt is corrupted - COMMANDS count does not match with actual command count"},
         1},
        {"no }", QStringList{"COMMANDS=1", "", "{", "NAME=A"}, false,
         {"GsMacroData is corrupted - command close end mark } is missing, row=3"}, 1},
        {"no ]", QStringList{"COMMANDS=1", "{", "NAME=A", "PARAMETERS=[", "T.Name", "}"}, false,
         {"GsMacroData is corrupted - parameter end mark ] is missing, row=4"}, 1},
        {"one block too many", QStringList{"COMMANDS=1"} + block + block, false,
         {"gsmacro.txt is corrupted - COMMANDS count does not match with actual command count"}, 1},
    };
    for (Case &c : cases) {
        // The first case succeeds and leaves a parsed table, from which each later load would
        // answer true without looking at its own lines.
        ForgetGraphicStatusCommands();
        boxes.clear();
        quits = 0;
        EXPECT_EQ(LoadGraphicStatusCommands(c.table), c.result) << c.what;
        QStringList texts;
        for (const auto &[title, text] : boxes)
            texts.append(text);
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_EQ(quits, c.quits) << c.what;
    }
    // These are the boxes of the last case in the list, so that case has to be one that reports
    // exactly one error.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("Error"));
}

TEST_F(StatusTableTest, KeysAreTestedCaseSensitivelyFromTheLinesStartAndEveryOneCounts)
{
    // Each near miss would leave a trace if it counted: "name=other" and " CMD=x" differ from the
    // values expected, "<STATIC>" isn't at the start of its line, and REMOVESOURCEID= must not
    // also fill the field of the shorter key REMOVESOURCE=.
    ASSERT_TRUE(LoadGraphicStatusCommands(
        {"NAME=outside", "COMMANDS=1", "{", "NAME=Kind", "name=other", " CMD=x", "CMD=k",
         "<ENABLE> <STATIC>", "REMOVESOURCEID=-id", "REMOVEFLAG=-off", "SOURCE=-s", "FRONT=f", "PARAMETERS=[",
         "W.Field ?", "<NULL> text", "XPOS=1", "YPOS=2", "WIDTH=3", "HEIGHT=4", "VALUE=v", "]", "}"}));
    const graphic_status_item_header &kind = GraphicStatusCommands()[0];
    EXPECT_EQ(kind.name, QStringLiteral("Kind"));
    EXPECT_EQ(kind.command_word, QStringLiteral("k"));
    EXPECT_TRUE(kind.enable);
    EXPECT_FALSE(kind.is_static);
    EXPECT_EQ(kind.remove_source_id, QStringLiteral("-id"));
    EXPECT_EQ(kind.remove_source, QString());
    EXPECT_EQ(kind.remove_flag, QStringLiteral("-off"));
    EXPECT_EQ(kind.source_option, QStringLiteral("-s"));
    EXPECT_EQ(kind.front, QStringLiteral("f"));
    EXPECT_EQ(kind.parameter_lines, QStringList({"W.Field ?", "", "1", "2", "3", "4", "v"}));
}

TEST_F(StatusTableTest, PanelsMakeALabelAndAControlPerGroupButTheScaleOnes)
{
    ASSERT_TRUE(Build());
    int controls = 0, labels = 0;
    for (QWidget *control : panel.Controls) {
        EXPECT_TRUE(control->isHidden());
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(control->parentWidget(), &parent);
        (qobject_cast<QLabel *>(control) ? labels : controls)++;
    }
    // The table's 142 groups give 109 controls, so 33 groups make none. Control numbers run on
    // through all kinds without a gap, from 0 for Layer's first to 108 for the last one.
    EXPECT_EQ(controls, 109);
    EXPECT_EQ(labels, 109);
    EXPECT_EQ(Command("layer").first_control, 0);
    EXPECT_EQ(Command("viewp").last_control, 108);

    // Neuron shape: a word list after an empty item, captioned by its first word.
    const std::vector<QWidget *> shape = ShowKind(Command("nshape"));
    ASSERT_EQ(shape.size(), 2u);
    auto *combo = qobject_cast<QComboBox *>(shape[0]);
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); i++)
        items.append(combo->itemText(i));
    EXPECT_EQ(items, QStringList({"", "rectangle", "circle", "polygon"}));
    EXPECT_EQ(combo->currentText(), QString());
    // Labels are told apart from controls by class, and their tag is compared with the kind's
    // index. The search stops at the first match, which is the label of the kind's first group.
    const auto label = std::find_if(panel.Controls.begin(), panel.Controls.end(), [&](QWidget *w) {
        return qobject_cast<QLabel *>(w) && ControlTag(w) == Command("nshape").index;
    });
    ASSERT_NE(label, panel.Controls.end());
    EXPECT_EQ(qobject_cast<QLabel *>(*label)->text(), QStringLiteral("Shape:"));

    // Subaxis: no controls for its scale; Layer's "-min" is an ordinary edit.
    QStringList options;
    for (QWidget *control : ShowKind(Command("saxis")))
        options.append(ControlOption(control));
    EXPECT_EQ(options, QStringList({"-ax", "-inx", "-f", "-step"}));
    const std::vector<QWidget *> layer = ShowKind(Command("layer"));
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(layer[1]));
    EXPECT_EQ(ControlOption(layer[1]), QStringLiteral("-min"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(layer[0])->text(), QStringLiteral("1"));

    // Neuron size (XALIGN 8): controls 48 pixels right of their labels; its
    // option box is tagged 8192 above its number.
    const std::vector<QWidget *> size = ShowKind(Command("nsize"));
    ASSERT_EQ(size.size(), 2u);
    // The 48 pixels are XALIGN 8 times 6. With the origin 5 and the group's own 2, x is 55; y is 7
    // + 2 = 9.
    EXPECT_EQ(size[0]->geometry(), QRect(5 + 2 + 48, 7 + 2, 60, 20));
    EXPECT_EQ(ControlTag(size[1]), Command("nsize").last_control + OptionBoxTag);
    // A colour combo box lists the ten words and shows black.
    auto *colour = qobject_cast<QComboBox *>(ShowKind(Command("ldgr"))[1]);
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->count(), 10);
    EXPECT_EQ(colour->currentText(), QStringLiteral("black"));
    EXPECT_EQ(colour->itemText(9), QStringLiteral("cyan"));
}

TEST_F(StatusTableTest, OneColumnModeStacksAKindsGroups)
{
    ASSERT_TRUE(Build(true));
    const std::vector<QWidget *> bar = ShowKind(Command("bar"));
    ASSERT_EQ(bar.size(), 4u);
    // Rows are 23 pixels apart, so the four controls stand at y 9, 32, 55 and 78 whatever YPOS
    // their groups give.
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(bar[static_cast<size_t>(k)]->y(), 7 + 2 + 23 * k) << k;
    EXPECT_EQ(bar[0]->x(), 5 + 2 + 6 * 10);
}

// The parser keeps positions as text, so the load succeeds and the bad XPOS shows up only in
// building. What was built before stays: the label and edit of "T.A". "T.C" is valid but comes
// after the fault, so it isn't made; merely skipping the bad group would have left four widgets.
TEST_F(StatusTableTest, APositionThatIsNoNumberStopsTheBuilding)
{
    ASSERT_TRUE(LoadGraphicStatusCommands(
        {"COMMANDS=2", "{", "CMD=a", "PARAMETERS=[", "T.A", "-a", "XPOS=2", "YPOS=2", "WIDTH=20",
         "HEIGHT=20", "VALUE=", "]", "}", "{", "CMD=b", "PARAMETERS=[", "T.B", "-b", "XPOS=x",
         "YPOS=2", "WIDTH=20", "HEIGHT=20", "VALUE=", "T.C", "-c", "XPOS=2", "YPOS=2", "WIDTH=20",
         "HEIGHT=20", "VALUE=", "]", "}"}));
    EXPECT_FALSE(BuildParameterPanels(panel, &parent, 0, 0, false, handlers));
    EXPECT_THAT(boxes, ElementsAre(Pair(QStringLiteral("gsmacro.txt parse error"),
                                        QStringLiteral("Position or size data is not valid."))));
    EXPECT_EQ(panel.Controls.size(), 2u);
}

// Composing appends to the line and reads whichever controls are shown, each part with a blank
// before it. That is why the line is cleared between steps and the controls are hidden between
// kinds.
TEST_F(StatusTableTest, ComposedOptionsFollowTheShownControls)
{
    ASSERT_TRUE(Build());
    // Range plot: one "-f" per field, the last one too.
    std::vector<QWidget *> range = ShowKind(Command("rngplt"));
    qobject_cast<QLineEdit *>(range[0])->setText(QStringLiteral("r"));
    qobject_cast<QLineEdit *>(range[1])->setText(QStringLiteral("a b"));
    QString line = QStringLiteral("@rngplt /g -n r");
    ComposeParameterOptions(panel, line, Command("rngplt").index);
    // The name is the source option: it is left out.
    EXPECT_EQ(line, QStringLiteral("@rngplt /g -n r -f a -f b -co black"));
    HideParameterControls(&parent);

    // Topology: an on/off box, an empty combo box, an option box.
    std::vector<QWidget *> topo = ShowKind(Command("topo"));
    ASSERT_EQ(topo.size(), 3u);
    // An unticked on/off box still writes "-off", while an option box writes its option only when
    // ticked and an empty combo box writes nothing. Hence " -off -all" with just this box ticked.
    qobject_cast<QCheckBox *>(topo[2])->setChecked(true);
    line.clear();
    ComposeParameterOptions(panel, line, Command("topo").index);
    EXPECT_EQ(line, QStringLiteral(" -off -all"));
    qobject_cast<QCheckBox *>(topo[0])->setChecked(true);
    qobject_cast<QComboBox *>(topo[1])->setEditText(QStringLiteral("cl"));
    line.clear();
    ComposeParameterOptions(panel, line, Command("topo").index);
    EXPECT_EQ(line, QStringLiteral(" -on -c cl -all"));
    EXPECT_EQ(GetComboValue(panel, QStringLiteral("-c")), QStringLiteral("cl"));
    HideParameterControls(&parent);
    // The value counts only while its combo box is shown; after hiding, the same question gives an
    // empty string.
    EXPECT_EQ(GetComboValue(panel, QStringLiteral("-c")), QString());

    // Neuron shape: a combo box without an option writes its text alone;
    // Neuron background's option box without option a bare blank.
    std::vector<QWidget *> shape = ShowKind(Command("nshape"));
    qobject_cast<QComboBox *>(shape[0])->setCurrentIndex(2);
    qobject_cast<QLineEdit *>(shape[1])->setText(QStringLiteral("'d.x';"));
    // Neuron shape's controls are left shown on purpose. The line composed for Neuron background
    // then holds the parts of both kinds, which shows that the hidden state, not the index passed
    // in, decides what is written.
    std::vector<QWidget *> gray = ShowKind(Command("ngray"));
    qobject_cast<QCheckBox *>(gray[1])->setChecked(true);
    line.clear();
    ComposeParameterOptions(panel, line, Command("ngray").index);
    EXPECT_EQ(line, QStringLiteral(" circle -expr 'd.x'; "));
}

TEST_F(StatusTableTest, HidingLeavesTheWindowsOwnButtonsAndShowsOtherButtons)
{
    ASSERT_TRUE(Build());
    // Both buttons start out hidden, so the outcome tells them apart: the one tagged
    // FixedControlTag is left as it was, the untagged one is shown and enabled. Hiding works on
    // the parent's children, so a button added to the window needs that tag to keep its state.
    auto *own = new QPushButton(&parent);
    own->setProperty("Tag", FixedControlTag);
    own->hide();
    auto *other = new QPushButton(&parent);
    other->hide();
    other->setEnabled(false);
    ShowKind(Command("bar"));
    HideParameterControls(&parent);
    EXPECT_TRUE(own->isHidden());
    EXPECT_FALSE(other->isHidden());
    EXPECT_TRUE(other->isEnabled());
    for (QWidget *control : panel.Controls)
        EXPECT_TRUE(control->isHidden());
}

}  // namespace
