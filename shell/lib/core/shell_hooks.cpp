/*
 * Carries out the shell's desktop services with Qt and hands them out as a table of functions.
 * Hooks keeps one table for the whole process, filled on first use, and returns it by reference,
 * so an entry replaced there takes effect for later callers. The boxes and the save dialog return
 * only once they are closed.
 */
#include "core/shell_hooks.h"

#include "core/message_box.h"
#include "core/text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMimeData>

namespace {

void showModalBox(const QString &title, const QString &text)
{
    MakeMessageBox(QApplication::activeWindow(), QStyle::SP_MessageBoxInformation, title, text, QDialogButtonBox::Ok,
                   QDialogButtonBox::Ok)
        ->exec();
}

void showTextBox(const QString &title, const QString &text)
{
    MakeTextBox(QApplication::activeWindow(), title, text)->exec();
}

// quit() does nothing before the event loop runs; a queued call reaches it.
void queueQuit()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

qint64 monotonicMilliseconds()
{
    // The first call starts the timer, so readings count from there and only the difference
    // between two of them has a meaning.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

std::optional<QString> clipboardText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Nothing means that no plain text is on offer; a plain text that is empty still comes back as
    // an empty string.
    if (!data || !data->hasFormat(QStringLiteral("text/plain")))
        return std::nullopt;
    return data->text();
}

void setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString askSaveFileName(const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

ShellHooks DesktopShellHooks()
{
    // The values are matched by position: a member added to or moved in ShellHooks needs the same
    // change here.
    return {showModalBox, showTextBox, queueQuit, monotonicMilliseconds, clipboardText, setClipboardText,
            askSaveFileName};
}

ShellHooks &Hooks()
{
    static ShellHooks hooks = DesktopShellHooks();
    return hooks;
}
