// The grid view and the clipboard frames on the fake engine.
#include "core/engine_binding.h"
#include "host/ril_core.h"
#include "protocol/name_space.h"
#include "testing/fake_engine.h"
#include "testing/shell_test.h"
#include "views/clipboard_frames.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_grid_view.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numeric>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using namespace Qt::StringLiterals;

namespace {

// Each test adds frames to the fake engine, names one in FrameBox and then reads the table, the
// labels, the recorded engine calls, the message boxes or the clipboard. The member order matters:
// engine is built first and destroyed last, so core and grid live entirely within its lifetime.
class GridViewTest : public ShellTest {
protected:
    // With "/" as the current folder, Show("m") reaches the frame "/m". A test that needs another
    // folder calls Folder again.
    GridViewTest()
    {
        core.Initialize(QStringLiteral("/nonexistent/"), QString(), QString(), 10);
        Folder("/");
    }

    // Setting the text is the whole trigger: the tests read the table right afterwards, with no
    // separate reload.
    void Show(const char *frame) { grid.FrameBox->setEditText(QString::fromLatin1(frame)); }

    // The engine's current folder, as a relative name is resolved against it.
    void Folder(const char *folder)
    {
        // The name f is only a sample. What matters is the folder in the reply, against which
        // tests then show names such as "m" and "big".
        engine.ScriptCalls([] { ResolveEnginePath(u"f"_s); }, {{}, {folder}, 0, {}});
    }

    QString Cell(int row, int col) const
    {
        const QTableWidgetItem *item = grid.Grid->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // The labels carry record numbers, so they tell which page is shown. This relies on the grid
    // giving each row a header item.
    QStringList RowLabels() const
    {
        QStringList labels;
        for (int r = 0; r < grid.Grid->rowCount(); r++)
            labels.append(grid.Grid->verticalHeaderItem(r)->text());
        return labels;
    }

    // Hands the action with this caption straight to the click handler, so the menu need not be
    // opened. A caption that matches no action clicks nothing.
    void Menu(const char *caption)
    {
        for (QAction *action : grid.GridMenu->actions())
            if (action->text() == QLatin1String(caption))
                grid.GridMenuClick(action);
    }

    // Frame "/m": ints a = 1, 2, 3, floats b = 0.5, 1.5, strings c = "x", null,
    // "z", and a member d that is itself a frame of 5 members.
    void AddMixedFrame()
    {
        engine.AddFrame("/m");
        engine.AddIntField("/m", "a", {1, 2, 3});
        // One value fewer than a and c, so the last row must leave this cell blank rather than
        // read past the end of the array.
        engine.AddFloatField("/m", "b", {0.5f, 1.5f});
        engine.AddStringField("/m", "c", {"x", nullptr, "z"});
        engine.AddFrameMember("/m", "d", 5);
    }

    FakeEngine engine;
    TRILCore core;
    TRILGridView grid;
};

TEST_F(GridViewTest, AFrameFillsNamesAcrossAndRecordsDownReadingNoMemberPastItsEnd)
{
    AddMixedFrame();
    Show("m");
    EXPECT_EQ(grid.Grid->columnCount(), 4);
    EXPECT_EQ(grid.Grid->horizontalHeaderItem(2)->text(), QStringLiteral("c"));
    EXPECT_EQ(RowLabels(), QStringList({"0", "1", "2"}));
    // The total is 3, the length of a and c. The 5 members of the subframe d do not count as
    // records.
    EXPECT_EQ(grid.CountLabel->text(), QStringLiteral(" of 3"));
    // Row 1 has a null string in c and row 2 has no third value in b; both come out as empty text.
    // The column of d stays blank in all three rows.
    const QStringList expected[] = {{"1", "0.5", "x", ""},
                                    {"2", "1.5", "", ""},
                                    {"3", "", "z", ""}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(Cell(r, c), expected[r][c]) << r << "," << c;

    // A missing frame empties the view.
    Show("nothing");
    EXPECT_EQ(grid.Grid->columnCount(), 0);
    EXPECT_EQ(grid.CountLabel->text(), QStringLiteral(" of 0"));
    // The maximum is the index of the last record, so 5000 records give 4999. Without records it
    // stops at 0 and does not become -1.
    EXPECT_EQ(grid.LastRecordEdit->maximum(), 0);
}

// A float shows as the file and getdata write it: the shortest text that
// reads back as the same float, not six decimals of its 32-bit value; the
// copy writes the same text, and a paste of it gives the same floats.
TEST_F(GridViewTest, FloatsShowAndCopyAsTheShortestTextThatReadsBackTheSameFloat)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Whole values keep their ".0", which marks the cell as a float: ClassifyCell would take a
    // bare "3" for an integer. The other rows cover exponents, infinity and nan.
    const struct {
        float value;
        const char *shown;
    } cases[] = {{152.7f, "152.7"},     {20.7f, "20.7"},     {0.1f, "0.1"},
                 {3.0f, "3.0"},         {-2.0f, "-2.0"},     {1.2345679e-07f, "1.2345679e-07"},
                 {3.1415927f, "3.1415927"}, {16777216.0f, "16777216.0"}, {1e20f, "1e+20"},
                 {-inf, "-inf"},        {std::numeric_limits<float>::quiet_NaN(), "nan"}};
    std::vector<float> values;
    for (const auto &c : cases)
        values.push_back(c.value);
    engine.AddFrame("/f");
    engine.AddFloatField("/f", "v", values);
    Show("f");
    // The expected copy is built from the same strings the cells are checked against, so the view
    // and the clipboard cannot differ unnoticed. It starts with the names line and ends each line
    // with CR LF.
    QString copied = QStringLiteral("v\r\n");
    for (size_t r = 0; r < std::size(cases); r++) {
        EXPECT_EQ(Cell(static_cast<int>(r), 0).toStdString(), cases[r].shown) << r;
        copied += QLatin1String(cases[r].shown) + QStringLiteral("\r\n");
    }
    Menu("Copy");
    EXPECT_EQ(clipboard, copied);

    // The copy without its names line pastes back as the same floats.
    clipboard = copied.sliced(copied.indexOf(u'\n') + 1);
    Show("back");
    Menu("Paste");
    // A paste without a names line calls its first field Var0. Had the line "v" been left on top,
    // the field would be named v instead.
    const name_entry *back = engine.Member("/back.Var0");
    ASSERT_NE(back, nullptr);
    // Type and count are asserted before the data is read as floats; a wrong type or a shorter
    // field would make the loop below read something else.
    ASSERT_EQ(back->type, TYPE_FLOAT);
    ASSERT_EQ(back->count, static_cast<int>(values.size()));
    for (size_t r = 0; r < values.size(); r++) {
        const float got = static_cast<const float *>(back->data)[r];
        // A nan is unequal even to itself, so it needs its own test. Infinity compares as usual.
        if (std::isnan(values[r]))
            EXPECT_TRUE(std::isnan(got)) << r;
        else
            EXPECT_EQ(got, values[r]) << r;
    }
}

TEST_F(GridViewTest, AtMostAThousandRecordsAreShown)
{
    std::vector<int32_t> values(5000);
    // Each record holds its own index, so the text of a cell tells which record it came from.
    std::iota(values.begin(), values.end(), 0);
    engine.AddFrame("/big");
    engine.AddIntField("/big", "n", values);
    Show("big");
    EXPECT_EQ(grid.CountLabel->text(), QStringLiteral(" of 5000"));
    EXPECT_EQ(grid.Grid->rowCount(), 1000);
    EXPECT_EQ(RowLabels().last(), QStringLiteral("999"));
    EXPECT_EQ(grid.LastRecordEdit->maximum(), 4999);

    // A first record typed digit by digit shows the page from it, up to the
    // last record.
    grid.FirstRecordEdit->selectAll();
    // The old value is selected first, so the digits replace it instead of being added to it.
    QTest::keyClicks(grid.FirstRecordEdit, QStringLiteral("4500"));
    EXPECT_EQ(grid.FirstRecordEdit->value(), 4500);
    // A full page from 4500 would run to 4500 + 999 = 5499. It is cut at the last record, 4999,
    // which leaves 4999 - 4500 + 1 = 500 rows.
    EXPECT_EQ(grid.LastRecordEdit->value(), 4999);
    EXPECT_EQ(grid.Grid->rowCount(), 500);
    EXPECT_EQ(RowLabels().first(), QStringLiteral("4500"));
    EXPECT_EQ(Cell(499, 0), QStringLiteral("4999"));

    // Back to 1000: a page again, not the old last record 4999.
    grid.FirstRecordEdit->setValue(1000);
    // 1000 + 999 = 1999. Keeping 4999 would ask for 4000 records, four times what the view shows.
    EXPECT_EQ(grid.LastRecordEdit->value(), 1999);
    EXPECT_EQ(RowLabels().last(), QStringLiteral("1999"));
    // A last record within the page stays where it is.
    grid.LastRecordEdit->setValue(1009);
    // A page from 1005 could reach 2004, and 1009 lies within that, so the last record is kept and
    // five rows remain.
    grid.FirstRecordEdit->setValue(1005);
    EXPECT_EQ(RowLabels(), QStringList({"1005", "1006", "1007", "1008", "1009"}));
}

TEST_F(GridViewTest, NamesResolveAgainstTheCurrentDirectory)
{
    // Takes the place of the "/" set by the constructor, so "f" now means "/ui/f". The relative
    // name and the full path must lead to the same cell.
    Folder("/ui");
    engine.AddFrame("/ui/f");
    engine.AddIntField("/ui/f", "v", {7});
    Show("f");
    EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));
    Show("/ui/f");
    EXPECT_EQ(Cell(0, 0), QStringLiteral("7"));
}

TEST_F(GridViewTest, TheFrameBoxListsTheDataFramesAndSelectsOnlyListedNames)
{
    engine.ScriptCalls([] { ListDataFrames(); }, {{"f1", "f2"}, {}, 0, {}});
    grid.FrameBox->setEditText(QStringLiteral("typed"));
    grid.ListFrames();
    EXPECT_EQ(grid.FrameBox->count(), 2);
    // Filling the list must not replace the typed name by the first entry, or a refresh of the
    // list would switch the frame in view.
    EXPECT_EQ(grid.FrameBox->currentText(), QStringLiteral("typed"));
    grid.SetRILName(QStringLiteral("f2"));
    EXPECT_EQ(grid.FrameBox->currentText(), QStringLiteral("f2"));
    EXPECT_EQ(grid.GetRILName(), QStringLiteral("f2"));
    // The name f3 is not in the list, so the call changes nothing and f2 stays selected.
    grid.SetRILName(QStringLiteral("f3"));
    EXPECT_EQ(grid.GetRILName(), QStringLiteral("f2"));

    engine.ScriptCalls([] { ListDataFrames(); }, {});
    grid.ListFrames();
    // An empty listing leaves one entry, a single space, rather than a box with no entries.
    EXPECT_EQ(grid.FrameBox->count(), 1);
    EXPECT_EQ(grid.FrameBox->itemText(0), QStringLiteral(" "));
}

// With a folder the box lists that folder's frames by their full paths,
// whatever the current directory: an application's results stay listed
// when the console moves elsewhere.
TEST_F(GridViewTest, AFolderListsItsFramesByTheirFullPaths)
{
    // The engine answers with bare names; the box puts the folder and a slash before each, so
    // "data" becomes "/vore/frames/data".
    engine.ScriptCalls([] { ListDataFramesIn(QStringLiteral("/vore/frames")); }, {{"completed", "data"}, {}, 0, {}});
    grid.SetFolder(QStringLiteral("/vore/frames"));
    grid.ListFrames();
    ASSERT_EQ(grid.FrameBox->count(), 2);
    EXPECT_EQ(grid.FrameBox->itemText(0), QStringLiteral("/vore/frames/completed"));
    EXPECT_EQ(grid.FrameBox->itemText(1), QStringLiteral("/vore/frames/data"));
    // These are the lines a listing of the current directory would send. That the first of them
    // never reached the engine shows that the folder's own listing was used instead.
    const std::vector<std::string> current = engine.LinesOf([] { ListDataFrames(); });
    EXPECT_THAT(engine.lines, ::testing::Not(::testing::Contains(current[0])));
}

TEST_F(GridViewTest, EditedCellsAreStoredThroughTheExports)
{
    engine.AddFrame("/e");
    engine.AddIntField("/e", "i", std::vector<int32_t>(10, 0));
    engine.AddFloatField("/e", "f", std::vector<float>(10, 0.0f));
    engine.AddStringField("/e", "s", std::vector<const char *>(10, nullptr));
    // The table still has ten rows because of the other fields, so a cell of this column can be
    // edited in a row that the field does not have.
    engine.AddIntField("/e", "short", {0});  // one record: later ones are outside
    engine.AddFrameMember("/e", "sub", 10);
    Show("e");
    // The column comes before the row, as in EditCell but the other way round from Cell.
    struct Case {
        int col, row;
        const char *text;
        const char *call;  // "" when nothing is stored
        const char *box;   // "" when no box is shown
    };
    // Texts that do not convert are refused before any engine call: "1-2" is no integer, and
    // 4294967296 is 2 to the power 32, too large for 32 bits. Row 4 of "short" is different: the
    // call is made, the engine refuses it, and its error code appears in the box. The subframe
    // column is turned down without a call.
    const Case cases[] = {
        {1, 7, "3.5", "RIL_set_float /e.f 7 3.500000", ""},
        {1, 2, "-.25", "RIL_set_float /e.f 2 -0.250000", ""},
        {2, 3, "cost $5 \"x\";", "RIL_set_string /e.s 3 cost $5 \"x\";", ""},
        {0, 1, "-12", "RIL_set_int /e.i 1 -12", ""},
        {0, 1, "1-2", "", "\"1-2\" is not an integer value."},
        {0, 1, "4294967296", "", "\"4294967296\" is not an integer value."},
        {1, 1, "1e5", "", "\"1e5\" is not a number."},
        {3, 4, "5", "RIL_set_int /e.short 4 5", "Cannot store the value: error code -1200."},
        {4, 0, "5", "", "Cannot edit that type of field."},
    };
    for (const Case &c : cases) {
        // ElementsAre compares the whole list, so calls and boxes of the previous case must be
        // gone before the next edit.
        engine.calls.clear();
        boxes.clear();
        grid.EditCell(c.col, c.row, QString::fromUtf8(c.text));
        if (*c.call)
            EXPECT_THAT(engine.calls, ElementsAre(c.call)) << c.text;
        else
            EXPECT_THAT(engine.calls, IsEmpty()) << c.text;
        if (*c.box)
            EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("Error"), QString::fromUtf8(c.box))));
        else
            EXPECT_THAT(boxes, IsEmpty()) << c.text;
    }
    // Quotes, the dollar sign and the semicolon arrive unchanged because the text is passed as an
    // argument. The check below that no line holds "setdata" confirms that no command was put
    // together from it.
    EXPECT_STREQ(static_cast<char **>(engine.Member("/e.s")->data)[3], "cost $5 \"x\";");
    // A refused text shows the stored value again.
    EXPECT_EQ(Cell(1, 0), QStringLiteral("-12"));
    EXPECT_THAT(engine.lines, ::testing::Each(::testing::Not(::testing::HasSubstr("setdata"))));

    // A committed edit in the grid stores once.
    engine.calls.clear();
    // Changing the item's text acts like a finished edit by the user. The exact list of one call
    // also shows that the refresh after storing does not store a second time.
    grid.Grid->item(5, 0)->setText(QStringLiteral("42"));
    EXPECT_THAT(engine.calls, ElementsAre("RIL_set_int /e.i 5 42"));
}

TEST_F(GridViewTest, CopyWritesTheFrameAndCopySelectionTheBlock)
{
    engine.AddFrame("/two");
    engine.AddIntField("/two", "a", {1, 3});
    engine.AddIntField("/two", "b", {2, 4});
    Show("two");
    Menu("Copy");
    EXPECT_EQ(clipboard, QStringLiteral("a\tb\r\n1\t2\r\n3\t4\r\n"));
    grid.EditBox->click();  // range selection
    // The range is top, left, bottom, right with both ends included, so it covers two rows and two
    // columns. That is the whole frame, and the text equals that of the full copy.
    grid.Grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    Menu("Copy selection");
    EXPECT_EQ(clipboard, QStringLiteral("a\tb\r\n1\t2\r\n3\t4\r\n"));

    Show("gone");
    boxes.clear();
    Menu("Copy");
    // The message quotes the name as it was typed, "gone", not the resolved path "/gone".
    EXPECT_THAT(boxes, ElementsAre(std::pair(QStringLiteral("INFORMATION"),
                                             QStringLiteral("Current data frame(gone) is empty, nothing to copy."))));
}

TEST_F(GridViewTest, CopyReadsEveryMemberOnlyWithinItsOwnLength)
{
    AddMixedFrame();
    // Being longest, it adds a fourth line in which the other columns must be empty: a, b and c
    // have no fourth record.
    engine.AddIntField("/m", "e", {9, 8, 7, 6});  // the last field is the longest
    const std::optional<FrameMembers> frame = LookUpDataFrame(QStringLiteral("/m"));
    ASSERT_TRUE(frame);
    // The subframe d has no text of its own but keeps its tab in every line, so the values of e
    // stay under their name.
    EXPECT_EQ(FrameClipboardText(*frame), QStringLiteral("a\tb\tc\td\te\r\n"
                                                         "1\t0.5\tx\t\t9\r\n"
                                                         "2\t1.5\t\t\t8\r\n"
                                                         "3\t\tz\t\t7\r\n"
                                                         "\t\t\t\t6\r\n"));
    // With no members the names line is still written, only without names, which leaves the bare
    // line end.
    EXPECT_EQ(FrameClipboardText(FrameMembers{}), QStringLiteral("\r\n"));
}

TEST_F(GridViewTest, CopySelectionCountsRecordsFromTheFirstShown)
{
    std::vector<int32_t> numbers(200);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::vector<const char *> names(200, "n");
    engine.AddFrame("/r");
    engine.AddIntField("/r", "k", numbers);
    engine.AddStringField("/r", "s", names);
    Show("r");
    // Table row 0 now stands for record 100. Selecting rows 0 and 1 must therefore copy 100 and
    // 101, not the frame's first two records.
    grid.FirstRecordEdit->setValue(100);
    grid.EditBox->click();
    grid.Grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 1), true);
    Menu("Copy selection");
    EXPECT_EQ(clipboard, QStringLiteral("k\ts\r\n100\tn\r\n101\tn\r\n"));
}

// The kinds are 1 for integer, 2 for float and 3 for string. The test looks at the shape of the
// text, not at whether it converts: "1-2" counts as an integer and "1.2.3" as a float. A column
// typed this way can still fail when its values are written, as the c4 case of the paste failures
// shows.
TEST_F(GridViewTest, ClassifyCellTellsIntegersFloatsAndStrings)
{
    struct Case {
        const char16_t *text;
        int kind;
    };
    for (const Case c : {Case{u"12", 1}, Case{u"-3", 1}, Case{u"1-2", 1}, Case{u"2.5", 2},
                         Case{u"1.2.3", 2}, Case{u"1,5", 3}, Case{u"a", 3}, Case{u"1 2", 3},
                         Case{u"1.2345679e-07", 2}, Case{u"1e+20", 2}, Case{u"-inf", 2}, Case{u"nan", 2},
                         Case{u"1e", 3}, Case{u"e5", 3}, Case{u"1e5x", 3}})
        EXPECT_EQ(ClassifyCell(QStringView(c.text)), c.kind) << QString::fromUtf16(c.text).toStdString();
}

// Pastes through the grid's menu, then reads the resulting fields straight from the engine's
// memory, so the checks do not depend on how the grid displays them.
class PasteTest : public GridViewTest {
protected:
    // The frame named in the box is the one the paste creates, so the clipboard and the name must
    // both be set before the menu is clicked.
    void Paste(const QString &text, const char *frame = "p")
    {
        clipboard = text;
        Show(frame);
        Menu("Paste");
    }

    // The path must name an existing integer field; the data is read as 32-bit integers without
    // looking at the type.
    std::vector<int32_t> Ints(const char *path) const
    {
        const name_entry *m = engine.Member(path);
        const auto *v = static_cast<const int32_t *>(m->data);
        return {v, v + m->count};
    }
    std::vector<float> Floats(const char *path) const
    {
        const name_entry *m = engine.Member(path);
        const auto *v = static_cast<const float *>(m->data);
        return {v, v + m->count};
    }
    // A null entry becomes "(null)", which keeps it apart from an empty string; a std::string
    // cannot be built from a null pointer.
    std::vector<std::string> Strings(const char *path) const
    {
        const name_entry *m = engine.Member(path);
        std::vector<std::string> texts;
        for (int i = 0; i < m->count; i++) {
            const char *t = static_cast<char *const *>(m->data)[i];
            texts.push_back(t ? t : "(null)");
        }
        return texts;
    }
};

TEST_F(PasteTest, ColumnsAreTypedByTheirCellsWhateverTheLineEnds)
{
    for (const char *end : {"\r\n", "\n", "\r"}) {
        const QString eol = QString::fromLatin1(end);
        // Each line end gets a frame of its own. For a one-character line end, end[1] is the
        // terminating zero, so only CR LF picks "crlf"; end[0] then tells "lf" from "cr".
        Paste(QStringLiteral("1\t2.5\tx") + eol + QStringLiteral("3\t\ty") + eol,
              end[1] ? "crlf" : end[0] == '\n' ? "lf" : "cr");
    }
    for (const std::string frame : {"/crlf", "/lf", "/cr"}) {
        EXPECT_EQ(engine.Member(frame + ".Var0")->type, TYPE_INT) << frame;
        EXPECT_THAT(Ints((frame + ".Var0").c_str()), ElementsAre(1, 3)) << frame;
        // The empty middle cell of the second line is stored as -10000 and does not turn the
        // column into strings.
        EXPECT_THAT(Floats((frame + ".Var1").c_str()), ElementsAre(2.5f, -10000.0f)) << frame;
        EXPECT_THAT(Strings((frame + ".Var2").c_str()), ElementsAre("x", "y")) << frame;
    }
    EXPECT_THAT(boxes, IsEmpty());
    // The new frame is shown.
    EXPECT_EQ(grid.Grid->columnCount(), 3);
    EXPECT_EQ(Cell(1, 1), QStringLiteral("-10000.0"));
}

TEST_F(PasteTest, ShortLinesRepeatTheirLastCellAndASingleLineNeedsNoEnd)
{
    // The line "7" has one cell, which fills all three columns. The line "8" plus a tab has an
    // empty second cell, which is repeated into the third column, so both get -10000. The 1 in the
    // first line keeps it from being taken as names.
    Paste(QStringLiteral("a\t1\tc\r\n7\r\n8\t\r\n"), "short");
    EXPECT_THAT(Strings("/short.Var0"), ElementsAre("a", "7", "8"));
    EXPECT_THAT(Ints("/short.Var1"), ElementsAre(1, 7, -10000));
    // The c makes this a string column, so the repeated 7 and the filler -10000 are stored as
    // text.
    EXPECT_THAT(Strings("/short.Var2"), ElementsAre("c", "7", "-10000"));
    Paste(QStringLiteral("4\t5"), "single");
    EXPECT_THAT(Ints("/single.Var1"), ElementsAre(5));
}

// A first line of names (texts that are no numbers, no two alike, each a
// name the engine takes) above records names the fields; any other first
// line is a record.
TEST_F(PasteTest, AFirstLineOfNamesNamesTheFields)
{
    // The count in records includes the first line whenever that line is taken as data, which is
    // why the refused headers expect 2 where accepted ones above a single line expect 1.
    struct Case {
        const char *frame;
        QString text;
        std::vector<std::string> names;
        int records;
    };
    const QString longName(300, u'n');
    // A refused header falls back to Var0 and Var1 and becomes record 0. In "twice" that puts n
    // above 1, so the column turns to strings holding "n" and "1". In "alone" nothing follows the
    // first line, so it is a record itself.
    const Case cases[] = {
        {"names", u"n\tv\ts\r\n1\t2.5\tx\r\n3\tnan\ty\r\n"_s, {"n", "v", "s"}, 2},
        {"strings", u"name\tcity\r\nbob\tparis\r\n"_s, {"name", "city"}, 1},
        {"spaced", u"unit price\tqty\r\n2.5\t3\r\n"_s, {"unit price", "qty"}, 1},
        {"twice", u"n\tn\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
        {"number", u"n\t5\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
        {"empty", u"n\t\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
        {"alone", u"n\tv"_s, {"Var0", "Var1"}, 1},
        // Spreadsheet headers that are no field names.
        {"point", u"No.\tname\r\n1\tbob\r\n"_s, {"Var0", "Var1"}, 2},
        {"part", u"a.b\tc\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
        {"slash", u"km/h\tt\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
        {"long", u"n\t"_s + longName + u"\r\n1\t2\r\n"_s, {"Var0", "Var1"}, 2},
    };
    for (const Case &c : cases) {
        Paste(c.text, c.frame);
        const std::optional<FrameMembers> frame = LookUpDataFrame(u'/' + QLatin1String(c.frame));
        ASSERT_TRUE(frame) << c.frame;
        std::vector<std::string> names;
        for (int f = 0; f < frame->count; f++) {
            names.push_back(frame->members[f]->name);
            EXPECT_EQ(frame->members[f]->count, c.records) << c.frame;
        }
        EXPECT_EQ(names, c.names) << c.frame;
    }
    // Both 2.5 and nan count as floats, and the header v was not weighed in, or the column would
    // hold strings.
    EXPECT_EQ(engine.Member("/names.v")->type, TYPE_FLOAT);
    EXPECT_THAT(Strings("/twice.Var0"), ElementsAre("n", "1"));
    EXPECT_THAT(Strings("/point.Var0"), ElementsAre("No.", "1"));
    EXPECT_THAT(Strings("/long.Var1"), ElementsAre(longName.toStdString(), "2"));
    EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(PasteTest, FailuresAreShownAndKeepWhatWasMade)
{
    // No text at all (nullopt) and an empty text are different cases with different messages.
    struct Case {
        const char *frame;
        std::optional<QString> text;
        const char *title;
        const char *box;
    };
    // The order counts: the last case pastes into c4 again and is refused because the failed paste
    // before it left that frame behind. In c3, record 1 is the second line, since records count
    // from 0.
    const Case cases[] = {
        {"", QStringLiteral("1"), "INFORMATION", "Data frame name must not be empty, specify a name"},
        {"c1", std::nullopt, "INFORMATION", "Clipboard is empty or unsupported data format."},
        {"c2", QString(), "INFORMATION", "Clipboard is empty, nothing to paste."},
        {"c3", QStringLiteral("1\t2\n3\t4\t5\n6\t7\n"), "ERROR",
         "Unable to create data frame /c3: record 1 has 3 cells, more than the 2 fields the first line makes."},
        {"c4", QStringLiteral("1\n2\n1-2\n4\n"), "ERROR",
         "Unable to create data frame /c4: \"1-2\" is not an integer value."},
        {"c4", QStringLiteral("1\n"), "ERROR", "Unable to create data frame /c4: an entry of that name exists."},
    };
    for (const Case &c : cases) {
        boxes.clear();
        clipboard = c.text;
        Show(c.frame);
        Menu("Paste");
        EXPECT_THAT(boxes, ElementsAre(std::pair(QString::fromLatin1(c.title), QString::fromLatin1(c.box))))
            << c.frame;
    }
    EXPECT_FALSE(engine.HasFrame("/c1"));
    // The values written before the failure stay.
    EXPECT_THAT(Ints("/c3.Var0"), ElementsAre(1, 3, 0));
    // The fields have room for all three records and unwritten ones read 0. Record 1 had stored 3
    // and 4 before its third cell was refused, and record 2 was never reached.
    EXPECT_THAT(Ints("/c3.Var1"), ElementsAre(2, 4, 0));
    // 1-2 looks like an integer, so the column is typed as one and the paste fails only at record
    // 2. Records 2 and 3 stay 0, and the refused second paste changed nothing.
    EXPECT_THAT(Ints("/c4.Var0"), ElementsAre(1, 2, 0, 0));
}

}  // namespace
