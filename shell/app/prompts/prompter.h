// Every box, file dialog, input dialog and modal window of the program goes
// through the current Prompter, so a test or a scripted run can answer them
// without a person.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QDialog;

enum class BoxIcon { Information, Warning, Critical };

// What a file dialog shows: its title, the folder it opens in, the filter
// ("All files (*.*)|*.*": pairs of text and patterns), the name it
// proposes.
struct FileDialogSpec {
    QString Title;
    QString Filter;
    QString InitialDir;
    QString FileName;
    // The suffix a name typed without one gets, and the filter shown first
    // (from 1; 0 is the first too).
    QString DefaultExt;
    int FilterIndex = 1;
};

// A file dialog's filter ("Text (*.a)|*.a|Other|*") as the desktop's
// ("Text (*.a);;Other (*)"): a last text without patterns ("All Files
// (*.*)") is a filter as it stands, and "*.*" is any name. Patterns a text
// already shows in parentheses are not shown twice.
QString QtFileFilter(const QString &Filter);

class QFileDialog;
// The desktop's file dialog a FileDialogSpec describes, made and not yet run.
std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogSpec &Spec, bool Save);

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal box with one OK button.
    virtual void MessageBox(const QString &Title, const QString &Text, BoxIcon Icon) = 0;
    // The same for preformatted text (core/text_box.h); a prompter without
    // one of its own shows it as a message box.
    virtual void TextBox(const QString &Title, const QString &Text);
    // The chosen file with its folder, or nothing when cancelled.
    virtual std::optional<QString> OpenFileName(const FileDialogSpec &Dialog) = 0;
    virtual std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) = 0;
    // The text entered, or nothing when cancelled.
    virtual std::optional<QString> InputText(const QString &Title, const QString &Label,
                                             const QString &Initial) = 0;
    // Shows the window modally and answers its result (QDialog::Accepted or
    // QDialog::Rejected).
    virtual int ShowModal(QDialog *Window) = 0;
    // A box with Yes and No; true for Yes. Without a person to ask (the
    // default) the answer is Yes, so a run goes on as it would without
    // the question.
    virtual bool Question(const QString &Title, const QString &Text);
};

// The prompter in use: the desktop's unless another one is installed.
Prompter &Prompts();
// Installs a prompter the caller keeps alive; null puts the desktop's back.
void UsePrompter(Prompter *Replacement);

// The desktop's dialogs.
Prompter &DesktopPrompter();

// The component library's boxes and its save dialog (the graphic's
// export) go through Prompts() like every other box of the program, so a
// run with RILSHELL_PROMPT_LOG shows none of them.
void RouteShellHooksToPrompts();

// Shows nothing: appends "Title: Text" for each box, dialog and window to
// the file and answers with the default (OK, cancelled, the initial text,
// Rejected). For runs without a person (RILSHELL_PROMPT_LOG).
class LogPrompter : public Prompter {
public:
    explicit LogPrompter(const QString &FileName) : FFileName(FileName) {}

    void MessageBox(const QString &Title, const QString &Text, BoxIcon Icon) override;
    std::optional<QString> OpenFileName(const FileDialogSpec &Dialog) override;
    std::optional<QString> SaveFileName(const FileDialogSpec &Dialog) override;
    std::optional<QString> InputText(const QString &Title, const QString &Label,
                                     const QString &Initial) override;
    int ShowModal(QDialog *Window) override;
    bool Question(const QString &Title, const QString &Text) override;

private:
    void Append(const QString &Title, const QString &Text) const;
    std::optional<QString> CancelFileDialog(const FileDialogSpec &Dialog) const;

    QString FFileName;
};
