// What the shell asks of the desktop and of time: modal boxes, the end of the
// program, a clock and the clipboard. Tests replace them, so no modal box
// blocks a test and no test depends on the wall clock.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

struct ShellHooks {
    // A modal box with one OK button; returns when it is closed.
    std::function<void(const QString &title, const QString &text)> messageBox;
    // The same for preformatted text (a help section): a fixed-pitch font,
    // one line per line, as wide as its longest line (core/text_box.h).
    std::function<void(const QString &title, const QString &text)> textBox;
    // Asks the application to end once the events already queued are handled.
    std::function<void()> terminate;
    // Milliseconds of a monotonic clock.
    std::function<qint64()> clock;
    // The clipboard's "text/plain", or nothing when it offers none.
    std::function<std::optional<QString>()> readClipboard;
    std::function<void(const QString &text)> writeClipboard;
    // A save dialog for a file that need not exist in a folder that must;
    // Filter as "Name (*.ext)", DefaultSuffix without the point. The chosen
    // file, or empty when the user cancels.
    std::function<QString(const QString &Filter, const QString &DefaultSuffix)> saveFileName;
};

ShellHooks &Hooks();

// The hooks of the program: the message box (core/message_box.h), the text
// box, a queued quit, QElapsedTimer and the application's clipboard.
ShellHooks DesktopShellHooks();
