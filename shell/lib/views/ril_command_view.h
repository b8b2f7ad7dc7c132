// The console: everything the engine printed, a prompt, a command line with
// history (Up, Down) and help (F1), and the time the last command took. The
// exit words, and Ctrl-D on an empty line, end the program.
#pragma once

#include "core/ril_view.h"

#include <QElapsedTimer>

class ConsoleHistory;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class TRILCommandView : public TRILView {
    Q_OBJECT

public:
    explicit TRILCommandView(QWidget *Owner = nullptr);

    void PrintLine(const QString &Text) override;
    void ClearOutput();
    // All output lines on the clipboard as one comma text.
    void CopyOutput();
    // The clipboard's text replaces the command line's.
    void PasteCommand();

    void ConsoleEnter();
    void ConsoleResize();
    // Return, F1, Up, Down and Ctrl-D; answers whether the key was one of them.
    bool ConsoleKeyDown(QObject *Sender, QKeyEvent *Event);
    // Lines of earlier sessions, which Up recalls past the first echoed
    // line, and where the lines run here are kept. None by default.
    void SetHistory(ConsoleHistory *History);

    // "Time: ..." for a command that took Seconds.
    static QString ElapsedText(qint64 Seconds);

    QListWidget *OutputList;
    QLabel *PromptLabel;
    QLineEdit *CommandLine;
    QLabel *StatusLabel;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void RunCommandLine();
    void ShowHelp();
    void RecallCommand(int Step);
    void RecallEarlier(int Step);
    int SelectedLine() const;
    void ShowLastLine();
    void WidenLines(QListWidgetItem *Line);

    // Printed lines repaint the list at most every 50 ms, and once more when
    // the events queued meanwhile (the end of the command) are handled.
    QElapsedTimer FSinceRepaint;
    bool FRepaintQueued = false;
    ConsoleHistory *FHistory = nullptr;
    // The line of an earlier session in the command line, or -1.
    qsizetype FEarlierLine = -1;
    // The widest output line's width in pixels; a line's height and the
    // margins beside its text, measured on the first line (0: not yet).
    int FWidestLine = 0;
    int FLineHeight = 0;
    int FLineMargins = 0;
};
