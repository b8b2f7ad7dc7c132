/*
 * Prepares a folder with rilshell in it and runs the program there as a separate process. The
 * default constructor copies the build's stage to a scratch folder; the other uses an installed
 * folder in place. Tests write files, call Start, wait for output files and end the process with
 * Terminate. Both sides meet only through files in that folder, among them prompts.log and
 * stderr.txt.
 */
#include "testing/staged_shell.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>

namespace {

// Copies every file; the engine library, the largest by far and only read,
// is linked instead (rilshell finds it beside itself all the same).
bool copyStage(const QString &from, const QString &to)
{
    // Only files are visited, so an empty folder of the stage has no counterpart in the copy.
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = QDir(from).relativeFilePath(source);
        const QString target = to + u'/' + relative;
        if (!QDir().mkpath(QFileInfo(target).path()))
            return false;
        // The name is compared with its path below the stage, so only a library at the top level
        // is linked. Both calls fail if the target already exists.
        const bool done = relative == u"libril.so" ? QFile::link(source, target) : QFile::copy(source, target);
        if (!done)
            return false;
    }
    // A missing or empty stage gives the loop nothing to do and would pass as copied; this test
    // for the program catches it.
    return QFileInfo::exists(to + QStringLiteral("/rilshell"));
}

}  // namespace

// Only this constructor fills FScratch, whose folder is removed with the object. The other one
// leaves it empty, so an installed folder is not deleted.
StagedShell::StagedShell() : FScratch(std::in_place)
{
    FFolder = FScratch->path() + u'/';
    FReady = FScratch->isValid() && copyStage(QStringLiteral(RIL_STAGE_DIR), FScratch->path());
}

StagedShell::StagedShell(const QString &InstalledFolder)
    : FFolder(QDir(InstalledFolder).absolutePath() + u'/')
{
    FReady = QFileInfo::exists(FFolder + QStringLiteral("rilshell"));
}

StagedShell::~StagedShell()
{
    // The process must be over before the members go, since the scratch folder it runs from is
    // removed with them.
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        FProcess.waitForFinished(10000);
    }
}

QString StagedShell::Folder() const
{
    return FFolder;
}

void StagedShell::WriteFile(const QString &Name, const QByteArray &Text) const
{
    QFile file(Folder() + Name);
    if (file.open(QIODevice::WriteOnly))
        file.write(Text);
}

QByteArray StagedShell::ReadFile(const QString &Name) const
{
    QFile file(Folder() + Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool StagedShell::Start(const QStringList &Arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited variable is taken out as well, so that the boxes really show.
    if (FShowBoxes)
        environment.remove(QStringLiteral("RILSHELL_PROMPT_LOG"));
    else
        environment.insert(QStringLiteral("RILSHELL_PROMPT_LOG"), Folder() + QStringLiteral("prompts.log"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    FProcess.setProcessEnvironment(environment);
    // Relative paths in the arguments are therefore resolved in the system's temporary folder, not
    // in Folder().
    FProcess.setWorkingDirectory(QDir::tempPath());
    // Files, not pipes: a pipe nobody reads while the test waits would
    // stop the program once it is full.
    FProcess.setStandardOutputFile(QProcess::nullDevice());
    FProcess.setStandardErrorFile(Folder() + QStringLiteral("stderr.txt"));
    FProcess.start(Folder() + QStringLiteral("rilshell"), Arguments);
    return FProcess.waitForStarted(30000);
}

bool StagedShell::WaitForFile(const QString &Name, int Milliseconds) const
{
    QElapsedTimer waited;
    waited.start();
    // A missing file also has size 0. A new QFileInfo is made each round because one object may
    // keep the size it read first. The size is tested before the process, so a file written just
    // before the program ended still counts.
    while (QFileInfo(Folder() + Name).size() == 0) {
        if (waited.elapsed() > Milliseconds || FProcess.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return true;
}

int StagedShell::Terminate(int Milliseconds)
{
    // Without a running process the id is 0, and kill with 0 would signal the test's own process
    // group.
    if (FProcess.state() != QProcess::NotRunning) {
        ::kill(pid_t(FProcess.processId()), SIGTERM);
        if (!FProcess.waitForFinished(Milliseconds)) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
            return -1;
        }
    }
    // A program that ended by itself before the call still gives its exit code here.
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
}

QStringList StagedShell::PromptLog() const
{
    // A missing log reads as empty text and gives no lines; skipping empty parts also drops the
    // one after the last line break.
    return QString::fromUtf8(ReadFile(QStringLiteral("prompts.log"))).split(u'\n', Qt::SkipEmptyParts);
}
