// The shipped application at the font sizes a person may set ([FORM]
// FontSize), on the real engine under an X server of its own: clusters
// loaded and a map with missing values trained with flagging ticked, by
// clicks through the server, then every page chosen by its tab. On the
// screen every caption of the application's controls shows whole (the
// labels, buttons, check boxes, the radio groups' titles and buttons, the
// Log's prompt) and the Counts box shows its lines without scroll bars,
// the window as it opens and 1040 pixels wide. At the shipped size every
// control stands where its description puts it. At the smallest size the
// Counts box shows whole the line of the values the rules left as read in
// fields not trained, however many such fields there are.
#include "descriptions/form_readers.h"
#include "testing/pixel_helpers.h"
#include "testing/staged_application.h"
#include "testing/window_system_input.h"
#include "views/ril_command_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

struct FontCase {
    const char *name;
    int fontSize;  // 0: the shipped rilshell.ini's
};

void PrintTo(const FontCase &c, std::ostream *out)
{
    *out << c.name;
}

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// The ink the control's text leaves on the screen grab of Page: the dark
// pixels inside the control that it does not draw with its text taken
// away (a check box's box, a button's frame, a help button's glyph), and
// that another control drew over it (a radio button's neighbour) counts.
QRect TextInkShown(const QImage &screen, QWidget *page, QWidget *control)
{
    auto *label = qobject_cast<QLabel *>(control);
    auto *button = qobject_cast<QAbstractButton *>(control);
    const QString text = label ? label->text() : button->text();
    QImage bare(control->size(), QImage::Format_RGB32);
    bare.fill(control->palette().color(QPalette::Window));
    label ? label->setText(QString()) : button->setText(QString());
    control->render(&bare, QPoint(), QRegion(), QWidget::DrawChildren);
    label ? label->setText(text) : button->setText(text);
    const QPoint at = control->mapTo(page, QPoint(0, 0));
    QRect ink;
    for (int y = 0; y < control->height(); y++)
        for (int x = 0; x < control->width(); x++) {
            const QPoint p = at + QPoint(x, y);
            if (screen.rect().contains(p) && IsDark(screen.pixel(p)) && !IsDark(bare.pixel(x, y)))
                ink |= QRect(p, QSize(1, 1));
        }
    return ink;
}

// The ink of Text drawn alone in the control's font.
QRect TextInkAlone(const QWidget *control, const QString &text)
{
    const QImage alone = TextAlone(text, control->font(), control->palette().color(control->foregroundRole()),
                                   control->palette().color(QPalette::Window));
    return InkBox(alone, alone.rect());
}

// Drawn at another fraction of a pixel, a text's ink may be a pixel
// narrower or wider; a text cut loses a letter or a line of pixels, and a
// text drawn over another one gains them.
void ExpectWhole(const QRect &shown, const QRect &alone, const std::string &what)
{
    EXPECT_NEAR(shown.width(), alone.width(), 1) << what << ": the text's ink is " << shown.width() << " wide, "
                                                 << alone.width() << " drawn alone";
    EXPECT_NEAR(shown.height(), alone.height(), 1) << what << ": the text's ink is " << shown.height()
                                                   << " high, " << alone.height() << " drawn alone";
}

// Every caption on the page: of its labels, buttons, check boxes and radio
// buttons by their ink; of a group's title within the title's place. The
// page's picture goes into Folder.
void ExpectCaptionsWhole(QWidget *page, const QString &pageName, const QString &folder)
{
    const QImage screen = GrabShownWidget(page);
    ASSERT_FALSE(screen.isNull());
    screen.save(folder + pageName + QStringLiteral(".png"));
    for (QWidget *control : page->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(page))
            continue;
        const std::string what = pageName.toStdString() + " " + control->objectName().toStdString();
        if (auto *group = qobject_cast<QGroupBox *>(control); group && !group->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect title = group->style()
                                    ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)
                                    .translated(group->mapTo(page, QPoint(0, 0)));
            ExpectWhole(InkBox(screen, title), TextInkAlone(group, group->title()), what + " title");
            continue;
        }
        const auto *label = qobject_cast<QLabel *>(control);
        const auto *button = qobject_cast<QAbstractButton *>(control);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.trimmed().isEmpty())
            continue;
        ExpectWhole(TextInkShown(screen, page, control), TextInkAlone(control, text.trimmed()),
                    what + " '" + text.toStdString() + "'");
    }
}

// Whether the box shows all its lines: it needs to scroll neither way.
bool NoScrollBars(const QPlainTextEdit *box)
{
    return box->horizontalScrollBar()->maximum() == 0 && box->verticalScrollBar()->maximum() == 0;
}

class ApplicationFontWindowsTest : public ::testing::Test {
protected:
    // The application started at that font size (0: the shipped one) and
    // shown.
    void Start(int fontSize)
    {
        ASSERT_TRUE(input.Ready());
        ASSERT_TRUE(app.Ready());
        // The pictures go beside the program, where the other window tests
        // keep theirs, not into the application's folder.
        pictureFolder = QDir::currentPath() + u'/';
        if (fontSize > 0)
            app.SetKey(QStringLiteral("FORM"), QStringLiteral("FontSize"), QString::number(fontSize));
        TMainForm &main = app.Start();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_TRUE(app.TakeBoxes().isEmpty());
    }

    // A click through the server on the middle of the control, on its page,
    // once the windows have taken what came before it.
    void ClickOn(QWidget *control)
    {
        QGuiApplication::sync();
        input.Click(control->mapToGlobal(control->rect().center()));
        input.Sync();
    }

    // The page chosen by a click on its tab.
    QWidget *ChoosePage(int index)
    {
        QTabWidget *pages = app.Main().FPageControl;
        QTabBar *tabs = pages->tabBar();
        QGuiApplication::sync();
        input.Click(tabs->mapToGlobal(tabs->tabRect(index).center()));
        input.Sync();
        EXPECT_TRUE(QTest::qWaitFor([&] { return pages->currentIndex() == index; }, 5000)) << index;
        return pages->widget(index);
    }

    QRadioButton *RadioOf(const char *group, const char *caption)
    {
        for (QRadioButton *radio : app.Widget(QLatin1String(group))->findChildren<QRadioButton *>())
            if (radio->text() == QLatin1String(caption))
                return radio;
        return nullptr;
    }

    StagedApplication app;
    WindowSystemInput input;
    QString pictureFolder;
};

class ApplicationFontSizesTest : public ApplicationFontWindowsTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ApplicationFontSizesTest, EveryCaptionShowsWholeAndTheCountsNeedNoScrollBars)
{
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().fontSize));
    // Clusters loaded, the map with missing values trained with flagging:
    // its Counts hold the longest line the application writes there.
    ASSERT_TRUE(app.Choose(QStringLiteral("vore_Example"), QStringLiteral("clusters")));
    app.ShowHolder(QStringLiteral("vore_LoadExample"));
    ClickOn(app.Widget(QStringLiteral("vore_LoadExample")));
    auto *status = app.Control<QLabel>(QStringLiteral("vore_Status"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith(QStringLiteral("600 records")); }, 20000))
        << status->text().toStdString();
    app.ShowHolder(QStringLiteral("vore_Train"));
    QRadioButton *missing = RadioOf("vore_Method", "map with missing values");
    ASSERT_NE(missing, nullptr);
    ClickOn(missing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing->isChecked(); }, 5000));
    auto *flag = app.Control<QAbstractButton>(QStringLiteral("vore_FlagErrors"));
    ClickOn(flag);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag->isChecked(); }, 5000));
    auto *counts = app.Control<QPlainTextEdit>(QStringLiteral("vore_Counts"));
    ClickOn(app.Widget(QStringLiteral("vore_Train")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !counts->toPlainText().isEmpty(); }, 60000));
    app.Settle();
    EXPECT_TRUE(app.TakeBoxes().isEmpty());
    ASSERT_TRUE(counts->toPlainText().contains(QStringLiteral("does not flag"))) << counts->toPlainText().toStdString();
    // The radio button clicked keeps the focus, and its frame round the
    // caption would count as ink.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();

    const QString name = QLatin1String(GetParam().name);
    QTabWidget *pages = app.Main().FPageControl;
    for (int i = 0; i < pages->count(); i++) {
        QWidget *page = ChoosePage(i);
        ExpectCaptionsWhole(page, QStringLiteral("application_%1_%2").arg(name, pages->tabText(i)), pictureFolder);
    }

    app.ShowHolder(QStringLiteral("vore_Counts"));
    for (int width : {640, 1040}) {
        app.Main().resize(width, app.Main().height());
        app.Settle();
        QTest::qWait(50);
        EXPECT_TRUE(NoScrollBars(counts)) << "the window " << app.Main().width() << " wide:\n"
                                          << counts->toPlainText().toStdString();
    }
}

// At the shipped size the pages look as they are described: every control
// that is not aligned stands at its LEFT and TOP, WIDTH by HEIGHT.
TEST_F(ApplicationFontWindowsTest, AtTheShippedSizeEveryControlKeepsItsDescribedPlace)
{
    ASSERT_NO_FATAL_FAILURE(Start(0));
    QFile file(app.Folder() + QStringLiteral("vore.cmd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int placed = 0;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!IsDescLine(text))
            continue;
        const DescLine line = NormaliseDescLine(text);
        const QString name = GetDescValue(line, QStringLiteral("NAME"), {});
        const QString parent = GetDescValue(line, QStringLiteral("PARENT"), {});
        if (name.isEmpty() || parent.isEmpty() ||
            GetDescValue(line, QStringLiteral("ALIGN"), QStringLiteral("alNone")) != u"alNone")
            continue;
        const QWidget *control = app.Widget(QStringLiteral("vore_") + name);
        ASSERT_NE(control, nullptr) << name.toStdString();
        const QRect described(GetDescInt(line, QStringLiteral("LEFT"), QStringLiteral("0")),
                              GetDescInt(line, QStringLiteral("TOP"), QStringLiteral("0")),
                              GetDescInt(line, QStringLiteral("WIDTH"), QStringLiteral("0")),
                              GetDescInt(line, QStringLiteral("HEIGHT"), QStringLiteral("0")));
        EXPECT_EQ(control->geometry(), described) << name.toStdString();
        placed++;
    }
    EXPECT_GT(placed, 60);
}

// The survey example with four of its fields unticked, so that the rules
// change values in each of them: the Counts box lists the four, over two
// lines, and needs no scroll bar at FontSize 8 (the picture
// application_counts_font_8.png shows it).
TEST_F(ApplicationFontWindowsTest, TheCountsShowWholeTheFieldsLeftAsReadAtFontSize8)
{
    ASSERT_NO_FATAL_FAILURE(Start(8));
    ASSERT_TRUE(app.Choose(QStringLiteral("vore_Example"), QStringLiteral("survey")));
    app.ShowHolder(QStringLiteral("vore_LoadExample"));
    ClickOn(app.Widget(QStringLiteral("vore_LoadExample")));
    auto *status = app.Control<QLabel>(QStringLiteral("vore_Status"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith(QStringLiteral("5000 records")); }, 20000))
        << status->text().toStdString();
    auto *use = app.Control<QListWidget>(QStringLiteral("vore_Use"));
    ASSERT_NE(use, nullptr);
    app.ShowHolder(QStringLiteral("vore_Use"));
    for (const char *field : {"age", "sex", "hhsize", "hours"}) {
        const QList<QListWidgetItem *> found = use->findItems(QLatin1String(field), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field;
        found.front()->setCheckState(Qt::Unchecked);
        app.Settle();
    }
    ASSERT_EQ(app.Values(QStringLiteral("/ui/vore_Use.checked")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    app.ShowHolder(QStringLiteral("vore_Train"));
    auto *counts = app.Control<QPlainTextEdit>(QStringLiteral("vore_Counts"));
    ClickOn(app.Widget(QStringLiteral("vore_Train")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !counts->toPlainText().isEmpty(); }, 60000));
    app.Settle();
    EXPECT_TRUE(app.TakeBoxes().isEmpty());
    EXPECT_TRUE(counts->toPlainText().contains(QStringLiteral("Left as read in fields not trained: 53 (age 22, sex 10,\n"
                                                              "  hhsize 14, hours 7)")))
        << counts->toPlainText().toStdString();
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QWidget *page = counts->parentWidget();
    app.Settle();
    QTest::qWait(50);
    const QImage screen = GrabShownWidget(page);
    ASSERT_FALSE(screen.isNull());
    screen.save(pictureFolder + QStringLiteral("application_counts_font_8.png"));
    EXPECT_TRUE(NoScrollBars(counts)) << counts->toPlainText().toStdString();
}

const FontCase fontCases[] = {
    {"shipped", 0}, {"font_11", 11}, {"font_12", 12}, {"font_13", 13}, {"font_14", 14},
};

INSTANTIATE_TEST_SUITE_P(Sizes, ApplicationFontSizesTest, ::testing::ValuesIn(fontCases),
                         [](const ::testing::TestParamInfo<FontCase> &c) { return std::string(c.param.name); });

}  // namespace
