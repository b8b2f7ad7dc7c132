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

// The window to close, and the requests made and answered.
std::mutex targetLock;
QWidget *target = nullptr;
std::atomic<int> answered{0};

// Long enough for a command that returns; an endless one never does.
constexpr std::chrono::milliseconds answerTime(1000);

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Posts the close to the event loop; false when the window is gone.
bool askToClose(int request)
{
    const std::lock_guard<std::mutex> hold(targetLock);
    if (!target)
        return false;
    QWidget *window = target;
    QMetaObject::invokeMethod(
        window,
        [window, request] {
            answered = request;
            window->close();
        },
        Qt::QueuedConnection);
    return true;
}

bool answeredInTime(int request)
{
    const auto until = std::chrono::steady_clock::now() + answerTime;
    while (std::chrono::steady_clock::now() < until) {
        if (answered >= request)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answered >= request;
}

void watch()
{
    int requests = 0;
    char byte = 0;
    for (;;) {
        const ssize_t got = read(signalPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        const int request = ++requests;
        if (askToClose(request) && !answeredInTime(request)) {
            WriteShutdownSettings();
            _exit(0);
        }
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

void StopWatchingTerminationSignals()
{
    const std::lock_guard<std::mutex> hold(targetLock);
    target = nullptr;
}
