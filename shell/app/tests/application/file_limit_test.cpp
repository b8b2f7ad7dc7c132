// The application's Save data under a file-size limit (ulimit -f, as a
// desktop session or a batch system may set it): a save that grows past
// the limit fails as a save on a full disk does, with the box, the old
// file as it was and nothing of the save left beside it, and the session
// goes on with its trained map, so Save data goes through once the limit
// is raised. The application runs in a child process of its own (this
// program again), which sets the limit on itself: a write's signal that
// ends the session ends the child, and this program reports it.
#include "testing/staged_application.h"
#include "views/ril_command_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>

#include <gmock/gmock.h>

#include <algorithm>

#include <sys/resource.h>

using ::testing::IsEmpty;

namespace {

const char childVariable[] = "RIL_FILE_LIMIT_CHILD";
// The limit's size in bytes: the saved file is some four times larger.
const rlim_t limitBytes = 4096;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// 400 records of four fields, every seventh value of b and d missing (-9).
QByteArray surveyText()
{
    QByteArray text = "a\tb\tc\td\n";
    for (int r = 0; r < 400; r++) {
        const int a = 20 + (r * 37) % 50;
        const int b = r % 7 == 3 ? -9 : a * 2 + r % 5;
        const int c = (r * 13) % 9;
        const int d = r % 7 == 5 ? -9 : 1000 + a * 30 + c * 11;
        text += QByteArray::number(a) + '\t' + QByteArray::number(b) + '\t' + QByteArray::number(c) + '\t' +
                QByteArray::number(d) + '\n';
    }
    return text;
}

// Soft limit Bytes (the hard one stays): RLIM_INFINITY lifts it again.
void limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// The child's part: the survey loaded and a map trained, then Save data
// under the limit and once more after it.
void saveUnderTheLimit()
{
    StagedApplication app;
    ASSERT_TRUE(app.Ready());
    const QString folder = app.Folder();
    ASSERT_NO_FATAL_FAILURE(writeFile(folder + QStringLiteral("small.txt"), surveyText()));
    const QString out = folder + QStringLiteral("out.txt");
    ASSERT_NO_FATAL_FAILURE(writeFile(out, "the old file\n"));
    app.Start();
    ASSERT_THAT(app.TakeBoxes(), IsEmpty());
    auto *file = app.Control<QLineEdit>(QStringLiteral("vore_File"));
    ASSERT_NE(file, nullptr);
    file->setText(QStringLiteral("small.txt"));
    ASSERT_TRUE(app.Click(QStringLiteral("vore_Load")));
    ASSERT_TRUE(app.Click(QStringLiteral("vore_Train")));
    ASSERT_EQ(app.Records(QStringLiteral("/vore/completed")), 400);
    app.TakeBoxes();
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    ASSERT_NO_FATAL_FAILURE(limitFileSize(limitBytes));
    app.prompts.files.push_back(out);
    const bool clicked = app.Click(QStringLiteral("vore_SaveData"));
    ASSERT_NO_FATAL_FAILURE(limitFileSize(RLIM_INFINITY));
    ASSERT_TRUE(clicked);
    // The box of a save that failed, and the console's line of why.
    const QStringList boxes = app.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("critical ")) && boxes[0].contains(out)) << boxes[0].toStdString();
    const QListWidget *console = app.Main().FConsole->OutputList;
    QStringList lines;
    for (int i = 0; i < console->count(); i++)
        lines.append(console->item(i)->text());
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral(": File too large"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(readFile(out), "the old file\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    app.prompts.files.push_back(out);
    ASSERT_TRUE(app.Click(QStringLiteral("vore_SaveData")));
    EXPECT_THAT(app.TakeBoxes(), IsEmpty());
    const QByteArray saved = readFile(out);
    EXPECT_GT(saved.size(), qsizetype(limitBytes));
    EXPECT_TRUE(saved.startsWith("a\tb\tc\td\n")) << saved.left(200).constData();
}

TEST(FileSizeLimitTest, SaveDataPastTheLimitIsAWriteErrorAndTheSessionGoesOn)
{
    if (qEnvironmentVariableIsSet(childVariable)) {
        saveUnderTheLimit();
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FileSizeLimitTest.SaveDataPastTheLimitIsAWriteErrorAndTheSessionGoesOn")});
    ASSERT_TRUE(child.waitForStarted(30000));
    const bool ended = child.waitForFinished(240000);
    if (!ended)
        child.kill();
    const QByteArray output = child.readAll();
    ASSERT_TRUE(ended) << "the child did not end in time:\n" << output.constData();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a signal:\n" << output.constData();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
}

}  // namespace
