#include "program/termination_signals.h"

#include "settings/shutdown_settings.h"

#include <QMetaObject>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// The window to close.
std::mutex targetLock;
QWidget *target = nullptr;
std::atomic<bool> requested{false};

// Long enough for a close that goes its normal way; a macro that never
// ends, or a box that waits for a person, takes longer.
constexpr std::chrono::milliseconds endTime(1500);

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Posts the close to the event loop (a box's loop runs it too); false when
// the window is gone.
bool askToClose()
{
    const std::lock_guard<std::mutex> hold(targetLock);
    if (!target)
        return false;
    QWidget *window = target;
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
    return true;
}

void watch()
{
    char byte = 0;
    for (;;) {
        const ssize_t got = read(signalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        requested = true;
        // Without a window the program is on its way out, perhaps waiting
        // on a box: nothing is left to ask.
        if (askToClose())
            std::this_thread::sleep_for(endTime);
        WriteShutdownSettings();
        _exit(0);
    }
}

}  // namespace

void CloseOnTerminationSignals(QWidget *MainWindow)
{
    if (pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    {
        const std::lock_guard<std::mutex> hold(targetLock);
        target = MainWindow;
    }
    std::thread(watch).detach();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested()
{
    return requested;
}

void StopWatchingTerminationSignals()
{
    const std::lock_guard<std::mutex> hold(targetLock);
    target = nullptr;
}
