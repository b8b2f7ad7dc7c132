// The end-to-end harness: a copy of the staged folder in a scratch folder of
// its own (or an installed folder, used where it lies), where a test writes
// rilshell.ini and macro files, starts rilshell (no person needed: its boxes
// go to prompts.log), waits for a file the macros write, and ends it with
// SIGTERM as a desktop session would.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class StagedShell {
public:
    // Copies the build's staged folder; Ready() tells whether that worked.
    StagedShell();
    // Runs the rilshell of an installed folder in that folder; nothing is
    // copied.
    explicit StagedShell(const QString &InstalledFolder);
    ~StagedShell();
    StagedShell(const StagedShell &) = delete;
    StagedShell &operator=(const StagedShell &) = delete;

    bool Ready() const { return FReady; }
    // The copy's folder, with its trailing "/".
    QString Folder() const;
    void WriteFile(const QString &Name, const QByteArray &Text) const;
    QByteArray ReadFile(const QString &Name) const;

    // Starts the copy's rilshell with the arguments; headless unless the
    // environment names a platform.
    bool Start(const QStringList &Arguments = {});
    // The next start shows its boxes as the desktop does, each waiting for
    // a person, instead of logging them.
    void ShowBoxes() { FShowBoxes = true; }
    // Waits until the file exists and is not empty; false after Milliseconds.
    bool WaitForFile(const QString &Name, int Milliseconds = 60000) const;
    // Sends SIGTERM and answers the exit status, or -1 when the program
    // crashed or did not end within Milliseconds (it is then killed).
    int Terminate(int Milliseconds = 60000);
    // The boxes shown, one "Title: Text" line each.
    QStringList PromptLog() const;
    // What the program wrote to its standard error.
    QByteArray ErrorOutput() const { return ReadFile(QStringLiteral("stderr.txt")); }

private:
    std::optional<QTemporaryDir> FScratch;
    QString FFolder;
    QProcess FProcess;
    bool FReady = false;
    bool FShowBoxes = false;
};
