// The application writers' reference (rilshellhelp/index.html) against the
// shell it describes: the keys its table names for each kind are the keys
// the kind reads, and its example application, copied from the page into a
// copy of the staged folder, runs as printed and every control of it shows
// what its macros made.
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "interpreter/kind_keys.h"
#include "mirror/control_values.h"
#include "testing/staged_application.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_grid_view.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

QString referencePage()
{
    QFile page(QStringLiteral(RIL_PACKAGE_DIR "rilshellhelp/index.html"));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(page.readAll());
}

QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The words of two capital letters or more: kind words and keys.
QStringList capitalWords(const QString &text)
{
    QStringList words;
    static const QRegularExpression word(QStringLiteral("\\b[A-Z]{2,}\\b"));
    for (const QRegularExpressionMatch &match : word.globalMatch(text))
        words.append(match.captured());
    return words;
}

struct KindRow {
    QStringList kinds;
    QStringList keys;
    // Keys the row says the kinds do not read ("no HINT"), and whether it
    // says they read "no other key".
    QStringList refused;
    bool noOtherKey = false;
};

// The cells of each row of the table of kinds, as plain text.
QList<QStringList> kindTableCells(const QString &page)
{
    const qsizetype start = page.indexOf(QStringLiteral("<th>its keys</th>"));
    const qsizetype end = page.indexOf(QStringLiteral("</table>"), start);
    if (start < 0 || end < 0)
        return {};
    QList<QStringList> rows;
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QString &row : page.sliced(start, end - start).split(QStringLiteral("<tr>")).mid(1)) {
        QStringList cells;
        for (const QRegularExpressionMatch &match : cell.globalMatch(row))
            cells.append(plainText(match.captured(1)).simplified());
        rows.append(cells);
    }
    return rows;
}

// The rows of the table of kinds and their keys: the first cell's kinds,
// the second cell's keys (kind words there name no key), but the ones
// after "no".
QList<KindRow> kindRows(const QString &page)
{
    QList<KindRow> rows;
    for (const QStringList &cells : kindTableCells(page)) {
        if (cells.size() < 2)
            continue;
        KindRow kinds{capitalWords(cells[0]), {}, {}, cells[1].contains(QStringLiteral("no other key"))};
        static const QRegularExpression refused(QStringLiteral("\\bno ([A-Z]{2,})\\b"));
        for (const QRegularExpressionMatch &match : refused.globalMatch(cells[1]))
            kinds.refused.append(match.captured(1));
        for (const QString &word : capitalWords(cells[1]))
            if (FindComponentKind(word) == TComponentKind::None && !kinds.refused.contains(word))
                kinds.keys.append(word);
        rows.append(kinds);
    }
    return rows;
}

// Keys every kind is checked with, whether the page names them or not.
const QStringList commonKeys{"COMPONENT", "NAME",  "APPNAME", "PARENT", "FORM", "ALIGN",
                             "LEFT",      "TOP",   "WIDTH",   "HEIGHT", "HINT", "EVENT"};

// A key the page names for a kind that refuses it sends a writer to a
// "Parse error!" box; a key a kind reads that the page leaves out is never
// found; HINT, which the page says every control reads, is refused only
// where the kind's row says so. Every kind has its row.
TEST(ReferencePageTest, TheKindsTableNamesForEachKindTheKeysItReads)
{
    const QList<KindRow> rows = kindRows(referencePage());
    ASSERT_FALSE(rows.isEmpty());
    QHash<QString, QStringList> named;
    for (const KindRow &row : rows)
        for (const QString &kind : row.kinds) {
            ASSERT_NE(FindComponentKind(kind), TComponentKind::None) << kind.toStdString();
            for (const QString &key : row.keys)
                EXPECT_TRUE(KindReadsKey(FindComponentKind(kind), key))
                    << "the page names " << key.toStdString() << " for " << kind.toStdString();
            for (const QString &key : row.refused)
                EXPECT_FALSE(KindReadsKey(FindComponentKind(kind), key))
                    << "the page says " << kind.toStdString() << " reads no " << key.toStdString();
            named[kind] += row.keys;
            if (!KindReadsKey(FindComponentKind(kind), QStringLiteral("HINT"))) {
                EXPECT_TRUE(row.noOtherKey || row.refused.contains(QStringLiteral("HINT")))
                    << "the page says every control reads HINT, but " << kind.toStdString() << " refuses it";
            }
        }
    for (int k = int(TComponentKind::None) + 1; k <= int(TComponentKind::TRILGRIDVIEW); k++) {
        const auto kind = TComponentKind(k);
        const QString word = ComponentKindWord(kind);
        ASSERT_TRUE(named.contains(word)) << word.toStdString() << " has no row";
        for (const QString &key : AllDescKeys()) {
            if (!KindReadsKey(kind, key) || commonKeys.contains(key))
                continue;
            EXPECT_TRUE(named[word].contains(key))
                << word.toStdString() << " reads " << key.toStdString() << ", which the page leaves out";
        }
    }
}

// The text of the kinds table's /ui entry column in the kind's row.
QString uiEntryOf(const QString &page, const QString &kind)
{
    for (const QStringList &cells : kindTableCells(page))
        if (cells.size() == 3 && capitalWords(cells[0]).contains(kind))
            return cells[2];
    return {};
}

// A memo without lines has no /ui entry, where an edit without text has an
// empty one: the table says so, for a macro that would read it.
TEST(ReferencePageTest, TheTableSaysAnEmptyMemoHasNoUiEntry)
{
    StagedApplication app;
    ASSERT_TRUE(app.Ready());
    QFile file(app.Folder() + QStringLiteral("empty.cmd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#COMPONENT=TFORM;NAME=W;\n"
               "#COMPONENT=TMEMO;PARENT=W;NAME=Notes;WIDTH=100;HEIGHT=50;\n"
               "#COMPONENT=TEDIT;PARENT=W;NAME=Name;TOP=60;WIDTH=100;HEIGHT=24;\n");
    file.close();
    app.SetMainKey(QStringLiteral("Macrofile"), QStringLiteral("empty.cmd"));
    app.Start();
    const QStringList entries = app.FolderNames(QStringLiteral("/ui"));
    EXPECT_TRUE(entries.contains(QStringLiteral("Name"))) << entries.join(u' ').toStdString();
    EXPECT_FALSE(entries.contains(QStringLiteral("Notes"))) << entries.join(u' ').toStdString();
    EXPECT_TRUE(uiEntryOf(referencePage(), QStringLiteral("TMEMO")).contains(QStringLiteral("none while the memo is empty")))
        << uiEntryOf(referencePage(), QStringLiteral("TMEMO")).toStdString();
}

// The page's example application, as a writer copies it: the last example
// that defines a macro.
QByteArray exampleApplication()
{
    const QString page = referencePage();
    const qsizetype macro = page.lastIndexOf(QStringLiteral("\nBeginMacro "));
    if (macro < 0)
        return {};
    const qsizetype start = page.lastIndexOf(QStringLiteral("<pre>"), macro) + 5;
    return plainText(page.sliced(start, page.indexOf(QStringLiteral("</pre>"), macro) - start)).toUtf8() + '\n';
}

// The share of the picture's pixels that are not white.
double inkedShare(const QImage &picture)
{
    qsizetype inked = 0;
    for (int y = 0; y < picture.height(); y++)
        for (int x = 0; x < picture.width(); x++)
            inked += picture.pixel(x, y) != qRgb(255, 255, 255);
    return picture.isNull() ? 0.0 : double(inked) / double(picture.width() * picture.height());
}

// The example saved as survey.cmd in a copy of the staged folder (laid out
// as installed) and started with it, its window shown.
class ReferenceExampleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.Ready());
        const QByteArray example = exampleApplication();
        ASSERT_FALSE(example.isEmpty());
        QFile file(app.Folder() + QStringLiteral("survey.cmd"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(example);
        file.close();
        app.SetMainKey(QStringLiteral("Macrofile"), QStringLiteral("survey.cmd"));
        TMainForm &main = app.Start();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        app.ShowHolder(QStringLiteral("kov_Map"));
        app.Settle();
        ASSERT_THAT(app.TakeBoxes(), IsEmpty());
    }

    QImage MapPicture() const
    {
        auto *map = app.Control<TRILGraphicView>(QStringLiteral("kov_Map"));
        return map ? map->PaintBox->grab().toImage() : QImage();
    }

    StagedApplication app;
};

// The edit names the example data as installed: Load reads it with no box;
// a file that cannot be read shows the macro's box, not only the console's
// error.
TEST_F(ReferenceExampleTest, LoadReadsTheFileAsPrintedAndAFileThatCannotBeReadShowsABox)
{
    ASSERT_TRUE(app.Click(QStringLiteral("kov_Load")));
    EXPECT_THAT(app.TakeBoxes(), IsEmpty());
    EXPECT_EQ(app.Control<QLabel>(QStringLiteral("kov_Note"))->text(), QStringLiteral("Loaded"));
    EXPECT_EQ(app.Records(QStringLiteral("/survey")), 5000);

    app.Control<QLineEdit>(QStringLiteral("kov_File"))->setText(QStringLiteral("survey.txt"));
    ASSERT_TRUE(app.Click(QStringLiteral("kov_Load")));
    EXPECT_THAT(app.TakeBoxes(),
                ElementsAre("critical Error: Cannot load survey.txt: see the console page."));
    EXPECT_THAT(app.Values(QStringLiteral("/ui/errormessage")), IsEmpty());
}

// Each control shows what the macros made, without a draw and without the
// writer naming the grid's frame anywhere but in /ui: the field list,
// the statistics in the grid view, the map in the graphic view, and after a
// second training of another layer, that layer's picture.
TEST_F(ReferenceExampleTest, EveryControlShowsWhatItsMacrosMade)
{
    ASSERT_FALSE(MapPicture().isNull());
    EXPECT_EQ(inkedShare(MapPicture()), 0.0);
    ASSERT_TRUE(app.Click(QStringLiteral("kov_Load")));
    EXPECT_THAT(app.TakeBoxes(), IsEmpty());
    EXPECT_EQ(ListItems(app.Control<QListWidget>(QStringLiteral("kov_Fields"))),
              QStringList({"id", "age", "sex", "region", "educ", "hhsize", "hours", "income"}));
    auto *stats = app.Control<TRILGridView>(QStringLiteral("kov_Stats"));
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->FrameBox->currentText(), QStringLiteral("stats"));
    ASSERT_EQ(stats->Grid->columnCount(), 3);
    EXPECT_EQ(stats->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("min"));
    EXPECT_EQ(stats->Grid->horizontalHeaderItem(2)->text(), QStringLiteral("avg"));
    EXPECT_EQ(stats->Grid->rowCount(), 8);
    // The survey's missing values, coded -9, are no field's smallest value.
    for (int row = 0; row < stats->Grid->rowCount(); row++)
        EXPECT_NE(stats->Grid->item(row, 0)->text().toDouble(), -9.0) << "row " << row;
    EXPECT_THAT(app.Values(QStringLiteral("/ui/kov_Stats")), IsEmpty());

    ASSERT_TRUE(app.Click(QStringLiteral("kov_Train")));
    EXPECT_THAT(app.TakeBoxes(), IsEmpty());
    const QImage layerTwo = MapPicture();
    EXPECT_GT(inkedShare(layerTwo), 0.01);
    QTest::keyClick(app.Control<QSpinBox>(QStringLiteral("kov_Layer")), Qt::Key_Down);
    ASSERT_TRUE(app.Click(QStringLiteral("kov_Train")));
    const QImage layerOne = MapPicture();
    EXPECT_GT(inkedShare(layerOne), 0.01);
    EXPECT_NE(layerOne, layerTwo);
    // The same layer drawn by the engine's draw: the view showed it already.
    app.Main().RILCore->RunCommand(QStringLiteral("@draw /ui/kov_Map"));
    EXPECT_EQ(MapPicture(), layerOne);
    EXPECT_THAT(app.TakeBoxes(), IsEmpty());
}

}  // namespace
