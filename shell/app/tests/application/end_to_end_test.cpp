// The editing and imputation application as a person uses it, in this
// process on the real engine and under an X server of its own: the survey
// example loaded and a map trained with the defaults (once, for every case),
// then the completed survey, the evaluation against the true values and its
// copied table, the saved file and the questions around it, the map's
// picture and the results table checked against the worked job; last, new
// data clear what showed the old.
#include "core/shell_hooks.h"
#include "graphic/ril_graphic_view.h"
#include "host/ril_core.h"
#include "mirror/ui_entries.h"
#include "protocol/name_space.h"
#include "testing/graphic_windows.h"
#include "testing/pixel_helpers.h"
#include "testing/staged_application.h"
#include "views/drop_down_combo_box.h"
#include "views/ril_command_view.h"
#include "views/ril_grid_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using ::testing::IsEmpty;

namespace {

// The text a label or a box shows.
QString ShownText(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(control))
        return box->toPlainText();
    const auto *label = qobject_cast<const QLabel *>(control);
    return label ? label->text() : QString();
}

// Counts the paints of a widget that come while the training runs: the Log
// shows a layer's line already, the Counts box nothing yet. At the first
// one it notes the cursor and clicks Train again, as a person does who
// waits: the click is queued, as the window system queues it, until the
// training lets the window take it.
class PaintsWhileTraining : public QObject {
public:
    PaintsWhileTraining(const QWidget *Counts, const QListWidget *Log, QWidget *Train)
        : FCounts(Counts), FLog(Log), FTrain(Train)
    {
    }
    int paints = 0;
    bool busyCursor = false;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        if (Event->type() == QEvent::Paint && ShownText(FCounts).isEmpty() && FLog->count() > 0 &&
            FLog->item(FLog->count() - 1)->text().contains(QStringLiteral("Trained layer"))) {
            if (paints++ == 0)
                ClickTrainAgain();
        }
        return false;
    }

private:
    void ClickTrainAgain()
    {
        busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        const QPointF centre = QRectF(FTrain->rect()).center();
        const QPointF global = FTrain->mapToGlobal(centre);
        QCoreApplication::postEvent(FTrain, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(FTrain, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }

    const QWidget *FCounts;
    const QListWidget *FLog;
    QWidget *FTrain;
};

// Counts the presses a widget takes.
class Presses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *Event) override
    {
        count += Event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

class ApplicationEndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pictureFolder = QDir::currentPath() + u'/';
        app = new StagedApplication();
        failure = QStringLiteral("the staged folder was not copied");
        if (!app->Ready())
            return;
        QElapsedTimer clock;
        clock.start();
        TMainForm &main = app->Start();
        main.resize(900, 700);
        main.show();
        failure = QStringLiteral("the main window did not show");
        if (!QTest::qWaitForWindowExposed(&main))
            return;
        startUpBoxes = app->TakeBoxes();
        const qint64 started = clock.restart();
        failure = QStringLiteral("no survey example to load");
        if (!app->Choose(QStringLiteral("vore_Example"), QStringLiteral("survey")) ||
            !app->Click(QStringLiteral("vore_LoadExample")))
            return;
        const qint64 loading = clock.restart();
        failure = QStringLiteral("no Train button, Counts box or Log");
        QWidget *counts = app->Widget(QStringLiteral("vore_Counts"));
        auto *log = app->Control<TRILCommandView>(QStringLiteral("vore_Log"));
        auto *train = app->Control<QAbstractButton>(QStringLiteral("vore_Train"));
        if (!counts || !log || !train)
            return;
        PaintsWhileTraining watcher(counts, log->OutputList, train);
        Presses presses;
        counts->installEventFilter(&watcher);
        train->installEventFilter(&presses);
        if (!app->Click(QStringLiteral("vore_Train")))
            return;
        // Whatever was queued has come by now.
        QTest::qWait(50);
        app->Settle();
        counts->removeEventFilter(&watcher);
        train->removeEventFilter(&presses);
        paintsWhileTraining = watcher.paints;
        busyWhileTraining = watcher.busyCursor;
        trainPresses = presses.count;
        for (int i = 0; i < log->OutputList->count(); i++)
            trainings += log->OutputList->item(i)->text().contains(QStringLiteral("Training time"));
        std::printf("start-up %lld ms, load %lld ms, train %lld ms\n", static_cast<long long>(started),
                    static_cast<long long>(loading), static_cast<long long>(clock.elapsed()));
        trainingBoxes = app->TakeBoxes();
        failure.clear();
    }

    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(failure.isEmpty()) << failure.toStdString(); }

    // What the label shows, or a note that there is none.
    static QString Caption(const char *name)
    {
        const auto *label = app->Control<QLabel>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(no label %1)").arg(QLatin1String(name));
    }

    // The pictures go beside the program, where the other window tests keep
    // theirs, not into the scratch folder.
    static void Keep(const QImage &picture, const char *name)
    {
        picture.save(pictureFolder + QLatin1String(name) + QStringLiteral(".png"));
    }

    // The number of records of each class of the class data, by name.
    static QHash<QString, int> ClassSizes(const QString &Path)
    {
        QHash<QString, int> sizes;
        TRILCore &core = *app->Main().RILCore;
        QStringList lines;
        if (core.RunCommandCaptured(QStringLiteral("@clhits -c %1 -fout /e2e_hits").arg(Path), lines) != 0)
            return sizes;
        const QStringList names = FrameFieldNames(Path), hits = app->Values(QStringLiteral("/e2e_hits"));
        core.RunCommandCaptured(QStringLiteral("@rm /e2e_hits"), lines);
        for (qsizetype i = 0; i < names.size() && i < hits.size(); i++)
            sizes.insert(names[i], hits[i].toInt());
        return sizes;
    }

    // The questions asked since the last TakeBoxes, which takes them too.
    static std::vector<std::string> Questions()
    {
        std::vector<std::string> questions;
        for (const QString &event : app->prompts.events)
            if (event.startsWith(QStringLiteral("question ")))
                questions.push_back(event.toStdString());
        return questions;
    }

    static StagedApplication *app;
    static QString pictureFolder;
    static QStringList startUpBoxes, trainingBoxes;
    static int paintsWhileTraining;
    static bool busyWhileTraining;
    static int trainPresses, trainings;
    // What went wrong before the cases, or nothing.
    static QString failure;
};

StagedApplication *ApplicationEndToEndTest::app = nullptr;
QString ApplicationEndToEndTest::pictureFolder;
QStringList ApplicationEndToEndTest::startUpBoxes, ApplicationEndToEndTest::trainingBoxes;
int ApplicationEndToEndTest::paintsWhileTraining = 0;
bool ApplicationEndToEndTest::busyWhileTraining = false;
int ApplicationEndToEndTest::trainPresses = 0, ApplicationEndToEndTest::trainings = 0;
QString ApplicationEndToEndTest::failure;

// The area around the node up to halfway to its nearest neighbours.
QRect cellOf(const DrawnNode &node, const std::vector<DrawnNode> &nodes)
{
    int across = 10000, down = 10000;
    for (const DrawnNode &other : nodes) {
        if (const int dx = std::abs(other.centre.x() - node.centre.x()); dx > 0)
            across = std::min(across, dx);
        if (const int dy = std::abs(other.centre.y() - node.centre.y()); dy > 0)
            down = std::min(down, dy);
    }
    return QRect(node.centre - QPoint(across / 2, down / 2), QSize(across, down));
}

// The number after the word in the text (any letter case), or -1.
int countAfter(const QString &text, const char *word)
{
    const QRegularExpression number(QLatin1String(word) + QStringLiteral("\\D*(\\d+)"),
                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_F(ApplicationEndToEndTest, TrainingCompletesTheSurveyAndCountsAsTheWorkedJob)
{
    EXPECT_THAT(startUpBoxes, IsEmpty());
    EXPECT_THAT(trainingBoxes, IsEmpty());
    EXPECT_EQ(app->Records(QStringLiteral("/vore/completed")), 5000);
    for (const QString &field : FrameFieldNames(QStringLiteral("/vore/completed"))) {
        const QStringList values = app->Values(QStringLiteral("/vore/completed.") + field);
        EXPECT_EQ(values.size(), 5000) << field.toStdString();
        EXPECT_EQ(values.count(QStringLiteral("-9")), 0) << field.toStdString() << " keeps missing values";
    }
    const QString counts = ShownText(app->Widget(QStringLiteral("vore_Counts")));
    std::printf("Counts: %s\n", qPrintable(counts));
    EXPECT_EQ(countAfter(counts, "edited"), 10) << counts.toStdString();
    EXPECT_EQ(countAfter(counts, "marked"), 43) << counts.toStdString();
    EXPECT_EQ(countAfter(counts, "imputed"), 763) << counts.toStdString();
    // The window showed the training's progress as it went, with the busy
    // cursor; the click on Train that came meanwhile never reached the
    // button, so one training ran.
    EXPECT_GT(paintsWhileTraining, 0);
    EXPECT_TRUE(busyWhileTraining);
    EXPECT_EQ(trainPresses, 1);
    EXPECT_EQ(trainings, 1);
    Keep(GrabShownWidget(app->Widget(QStringLiteral("vore_PageTrain"))), "application_train_page");
    app->ShowHolder(QStringLiteral("vore_Imp"));
    Keep(GrabShownWidget(app->Widget(QStringLiteral("vore_PageFields"))), "application_fields_page");
}

// The worked job's bounds of its three figures: error and mean-fill error.
struct FieldBounds {
    const char *field;
    double errorLow, errorHigh, baselineLow, baselineHigh;
};
const FieldBounds workedJobBounds[] = {
    {"age", 10, 17, 18.5, 19.5},
    {"hours", 5, 11, 16, 17},
    {"income", 5, 12, 14, 14.7},
};

TEST_F(ApplicationEndToEndTest, EvaluationBeatsFillingInTheMeanWithinTheWorkedJobsBounds)
{
    ASSERT_TRUE(app->Click(QStringLiteral("vore_Evaluate")));
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    const auto *grid = app->Control<QTableWidget>(QStringLiteral("vore_Eval"));
    ASSERT_TRUE(grid);
    // Columns: field, missing, known true values, error, mean-fill error, KS.
    ASSERT_EQ(grid->columnCount(), 6);
    const auto cell = [grid](int row, int column) {
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    };
    for (int r = 0; r < grid->rowCount(); r++) {
        const QStringList row{cell(r, 0), cell(r, 1), cell(r, 2), cell(r, 3), cell(r, 4), cell(r, 5)};
        std::printf("Eval: %s\n", qPrintable(row.join(QStringLiteral(" | "))));
    }
    for (const FieldBounds &bounds : workedJobBounds) {
        SCOPED_TRACE(bounds.field);
        const auto rows = grid->findItems(QLatin1String(bounds.field), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        const int row = rows[0]->row();
        bool ok = false, okBaseline = false;
        const double error = cell(row, 3).toDouble(&ok), baseline = cell(row, 4).toDouble(&okBaseline);
        ASSERT_TRUE(ok && okBaseline) << cell(row, 3).toStdString() << " " << cell(row, 4).toStdString();
        EXPECT_GT(cell(row, 1).toInt(), 0) << "missing values";
        EXPECT_EQ(cell(row, 2), cell(row, 1)) << "the survey's true values are all known";
        EXPECT_LT(error, baseline);
        EXPECT_THAT(error, ::testing::AllOf(::testing::Ge(bounds.errorLow), ::testing::Le(bounds.errorHigh)));
        EXPECT_THAT(baseline,
                    ::testing::AllOf(::testing::Ge(bounds.baselineLow), ::testing::Le(bounds.baselineHigh)));
        if (QLatin1String(bounds.field) == u"income") {
            EXPECT_THAT(cell(row, 5).toDouble(), ::testing::AllOf(::testing::Ge(0), ::testing::Le(0.2)));
        }
    }
    // The grid's columns became /ui fields the engine takes.
    EXPECT_THAT(app->LongUiPaths(50), IsEmpty());

    // Copy table puts the table on the clipboard: a line of names, then a
    // line per field.
    QString copied;
    const auto savedWrite = Hooks().writeClipboard;
    Hooks().writeClipboard = [&copied](const QString &Text) { copied = Text; };
    ASSERT_TRUE(app->Click(QStringLiteral("vore_CopyEval")));
    Hooks().writeClipboard = savedWrite;
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    const QStringList lines = copied.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), grid->rowCount() + 1) << copied.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("known"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("age"))) << lines[1].toStdString();
}

// Whether the label's or box's whole text shows: a label's line fits its
// width; a box needs to scroll neither way.
bool WholeTextShown(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width();
    const auto *box = qobject_cast<const QPlainTextEdit *>(control);
    return box && box->horizontalScrollBar()->maximum() == 0 && box->verticalScrollBar()->maximum() == 0;
}

// With both flag boxes ticked the counts are longest: every one shows, the
// window as it opened, and wider.
TEST_F(ApplicationEndToEndTest, TheCountsOfAFlaggedTrainingShowWhole)
{
    ASSERT_TRUE(app->Click(QStringLiteral("vore_FlagErrors")));
    ASSERT_TRUE(app->Click(QStringLiteral("vore_ImputeFlagged")));
    ASSERT_TRUE(app->Click(QStringLiteral("vore_Train")));
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    QWidget *counts = app->Widget(QStringLiteral("vore_Counts"));
    ASSERT_TRUE(counts);
    const QString text = ShownText(counts);
    std::printf("Counts: %s\n", qPrintable(QString(text).replace(u'\n', QStringLiteral(" | "))));
    for (const char *word : {"edited", "marked", "flagged", "replaced", "imputed"})
        EXPECT_GE(countAfter(text, word), 0) << word << " in " << text.toStdString();
    EXPECT_TRUE(WholeTextShown(counts)) << text.toStdString();
    Keep(GrabShownWidget(app->Widget(QStringLiteral("vore_PageTrain"))), "application_train_counts");
    const QSize opened = app->Main().size();
    app->Main().resize(opened.width() + 400, opened.height());
    app->Settle();
    EXPECT_TRUE(WholeTextShown(counts)) << "wider";
    app->Main().resize(opened);
    app->Settle();
    ASSERT_TRUE(app->Click(QStringLiteral("vore_FlagErrors")));
    ASSERT_TRUE(app->Click(QStringLiteral("vore_ImputeFlagged")));
}

TEST_F(ApplicationEndToEndTest, SaveWritesTheCompletedSurveyAsTabText)
{
    // Closing before the results are saved asks; No keeps the window.
    app->prompts.answers.push_back(false);
    app->Main().close();
    EXPECT_TRUE(app->Main().isVisible());
    EXPECT_THAT(Questions(), ::testing::ElementsAre(::testing::StartsWith("question Close: The completed data")));
    app->TakeBoxes();

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // A name with a blank, as dialogs give them.
    const QString name = out.filePath(QStringLiteral("completed survey.txt"));
    app->prompts.files.push_back(name);
    ASSERT_TRUE(app->Click(QStringLiteral("vore_SaveData")));
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    QFile saved(name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().chopped(1).split('\n');
    EXPECT_EQ(lines.size(), 5001);
    QFile survey(app->Folder() + QStringLiteral("datasets/survey.txt"));
    ASSERT_TRUE(survey.open(QIODevice::ReadOnly));
    EXPECT_EQ(lines[0].trimmed(), survey.readLine().trimmed());
    // As other programs read tab text: as many values as names on every
    // line, TABs only between them.
    const qsizetype fields = lines[0].split('\t').size();
    for (const QByteArray &line : lines) {
        ASSERT_FALSE(line.endsWith('\t')) << line.constData();
        ASSERT_EQ(line.split('\t').size(), fields) << line.constData();
    }
    // Saved: closing asks nothing more.
    EXPECT_TRUE(app->Main().CloseQuery());
    EXPECT_THAT(Questions(), IsEmpty());
}

TEST_F(ApplicationEndToEndTest, SavingOverTheDataFileAsksFirst)
{
    const QString input = app->Folder() + QStringLiteral("datasets/survey.txt");
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // No: the file stays as it was.
    app->prompts.files.push_back(input);
    app->prompts.answers.push_back(false);
    ASSERT_TRUE(app->Click(QStringLiteral("vore_SaveData")));
    EXPECT_THAT(Questions(), ::testing::ElementsAre(::testing::HasSubstr("holds the data loaded")));
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // Yes: saved over it, without missing values.
    app->prompts.files.push_back(input);
    app->prompts.answers.push_back(true);
    ASSERT_TRUE(app->Click(QStringLiteral("vore_SaveData")));
    EXPECT_EQ(Questions().size(), 1);
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.contains("\t-9\t")) << "missing values saved";
}

TEST_F(ApplicationEndToEndTest, TheMapPageShowsTheChosenPictureOnceTrained)
{
    // Nothing chosen or clicked on the page since the training.
    auto *view = app->Control<TRILGraphicView>(QStringLiteral("vore_Pic"));
    ASSERT_TRUE(view);
    app->ShowHolder(QStringLiteral("vore_Pic"));
    app->Settle();
    const QImage picture = GrabShownWidget(view->PaintBox);
    Keep(picture, "application_map_after_training");
    const std::vector<DrawnNode> nodes = DrawnNodes(*view, "/ui/vore_Pic");
    ASSERT_EQ(nodes.size(), 16u);
    for (const DrawnNode &node : nodes)
        EXPECT_EQ(picture.pixel(node.centre) & 0xffffff, node.colour & 0xffffff) << "node " << node.id;
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
}

TEST_F(ApplicationEndToEndTest, HitsOnLayerTwoShowEachNodesColourAndAClickedNodeItsRecords)
{
    ASSERT_TRUE(app->Choose(QStringLiteral("vore_Colour"), QStringLiteral("hits")));
    auto *layer = app->Control<QSpinBox>(QStringLiteral("vore_Layer"));
    ASSERT_TRUE(layer);
    layer->setValue(2);
    app->Settle();
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
    auto *view = app->Control<TRILGraphicView>(QStringLiteral("vore_Pic"));
    ASSERT_TRUE(view);
    app->ShowHolder(QStringLiteral("vore_Pic"));
    const QImage picture = GrabShownWidget(view->PaintBox);
    Keep(picture, "application_map_hits");
    ASSERT_FALSE(picture.isNull());

    const std::vector<DrawnNode> nodes = DrawnNodes(*view, "/ui/vore_Pic");
    // Layer 2 of a plane map: 4 x 4 neurons.
    ASSERT_EQ(nodes.size(), 16u);
    std::set<QRgb> colours;
    for (const DrawnNode &node : nodes) {
        EXPECT_EQ(picture.pixel(node.centre) & 0xffffff, node.colour & 0xffffff) << "node " << node.id;
        colours.insert(node.colour & 0xffffff);
    }
    EXPECT_GE(colours.size(), 3u);

    // The node whose class holds the most records.
    const QHash<QString, int> sizes = ClassSizes(QStringLiteral("/vore/cl"));
    const auto classSize = [&sizes](const DrawnNode &node) {
        return sizes.value(QStringLiteral("neuron_%1").arg(node.id), -1);
    };
    const DrawnNode chosen = *std::max_element(nodes.begin(), nodes.end(), [&](const DrawnNode &a, const DrawnNode &b) {
        return classSize(a) < classSize(b);
    });
    // The colours follow the hits: nodes of equal counts look alike.
    for (const DrawnNode &node : nodes) {
        std::printf("Node %d: %d records, colour #%06x\n", node.id, classSize(node), node.colour & 0xffffff);
        for (const DrawnNode &other : nodes)
            if (classSize(other) == classSize(node)) {
                EXPECT_EQ(other.colour, node.colour) << "nodes " << node.id << " and " << other.id;
            }
    }
    const int records = classSize(chosen);
    ASSERT_GT(records, 0);
    QTest::mouseClick(view->PaintBox, Qt::LeftButton, {}, chosen.centre);
    app->Settle();
    const QImage clicked = GrabShownWidget(view->PaintBox);
    Keep(clicked, "application_map_node_clicked");
    // The selection's black frame and hatching over the node's cell.
    const QRect cell = cellOf(chosen, nodes);
    EXPECT_GT(DarkPixels(clicked, cell), DarkPixels(picture, cell) + 100);
    for (const DrawnNode &node : nodes)
        if (node.id != chosen.id) {
            EXPECT_EQ(clicked.pixel(node.centre), picture.pixel(node.centre)) << "node " << node.id;
        }
    EXPECT_EQ(app->Records(QStringLiteral("/vore/neuron")), records);
    const QString shown = Caption("vore_Neuron");
    std::printf("Neuron: %s\n", qPrintable(shown));
    EXPECT_EQ(countAfter(shown, "neuron"), chosen.id) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("%1 records").arg(records))) << shown.toStdString();
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
}

TEST_F(ApplicationEndToEndTest, TheResultsTableListsTheCompletedDataFirst)
{
    auto *view = app->Control<TRILGridView>(QStringLiteral("vore_View"));
    ASSERT_TRUE(view);
    app->ShowHolder(QStringLiteral("vore_View"));
    // The list its drop-down shows.
    view->ListFrames();
    QStringList names;
    for (int i = 0; i < view->FrameBox->count(); i++)
        names.append(view->FrameBox->itemText(i));
    EXPECT_THAT(names, ::testing::ElementsAre("/vore/frames/completed", "/vore/frames/data", "/vore/frames/truth",
                                              "/vore/frames/neuron"));
    view->FrameBox->setCurrentIndex(0);
    app->Settle();
    EXPECT_EQ(view->CountLabel->text(), QStringLiteral(" of 5000"));
    EXPECT_EQ(view->Grid->columnCount(), 8);
    Keep(GrabShownWidget(app->Widget(QStringLiteral("vore_PageResults"))), "application_results_page");
}

// Last: it drops the results the other cases read.
TEST_F(ApplicationEndToEndTest, NewDataClearWhatShowedTheOldData)
{
    auto *view = app->Control<TRILGridView>(QStringLiteral("vore_View"));
    ASSERT_TRUE(view);
    view->ListFrames();
    view->FrameBox->setCurrentIndex(view->FrameBox->findText(QStringLiteral("/vore/frames/neuron")));
    app->Settle();
    ASSERT_GT(view->Grid->rowCount(), 0) << "the records of the neuron clicked";
    ASSERT_TRUE(app->Choose(QStringLiteral("vore_Example"), QStringLiteral("survey")) &&
                app->Click(QStringLiteral("vore_LoadExample")));
    EXPECT_EQ(view->CountLabel->text(), QStringLiteral(" of 0"));
    EXPECT_EQ(view->Grid->rowCount(), 0);
    view->ListFrames();
    EXPECT_EQ(view->FrameBox->findText(QStringLiteral("/vore/frames/completed")), -1);
    EXPECT_EQ(view->FrameBox->findText(QStringLiteral("/vore/frames/neuron")), -1);
    EXPECT_THAT(app->TakeBoxes(), IsEmpty());
}

}  // namespace
