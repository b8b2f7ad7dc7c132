// The main window's hold on input while an event runs: keys, clicks, turns
// of the wheel and an input method's text wait, in the order they came,
// until the event and its pull are over, and are then sent again to the
// window or control they came to; while an event the user started runs,
// its clicks are dropped instead.
#include "forms/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

namespace {

// What a person gives a window or control: a key, a click, a turn of the
// wheel, an input method's text.
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// What can wait and be sent again as it came. A copy sent with sendEvent is
// not spontaneous: a key goes to the shortcuts first, as a typed key does.
bool canWait(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// A click or a turn of the wheel; a key on a button, which clicks it (Space
// on Train). A window's key goes to the control with its focus.
bool isClick(const QObject *watched, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const QObject *target =
            watched->isWindowType() ? static_cast<const QWindow *>(watched)->focusObject() : watched;
        return qobject_cast<const QAbstractButton *>(target) != nullptr;
    }
    default:
        return false;
    }
}

}  // namespace

bool TMainForm::TakeInput(QObject *Watched, QEvent *Event)
{
    // A box the event shows takes its own input.
    if (!isUserInput(Event) || QApplication::activeModalWidget())
        return false;
    const bool earlierWaits = !FHeldInput.empty() && !FReplaying;
    if (!FRunningEvent && !FBusy && !earlierWaits)
        return false;
    // No shortcut acts now: the key comes as a key press, which waits and
    // is offered to the shortcuts when it is sent again.
    if (Event->type() == QEvent::ShortcutOverride) {
        Event->accept();
        return true;
    }
    if (FRunningEvent && FUserEvent && isClick(Watched, Event)) {
        Event->accept();
        return true;
    }
    if (HoldInput(Watched, Event))
        return true;
    // What cannot wait (a context menu asked for) is dropped while the
    // event runs.
    if (FRunningEvent) {
        Event->accept();
        return true;
    }
    return false;
}

bool TMainForm::HoldInput(QObject *Watched, QEvent *Event)
{
    if (!canWait(Event))
        return false;
    Event->accept();
    // A window's input is sent again to the window, which hands it to the
    // control that has the focus then, as it would have now.
    FHeldInput.push_back({Watched, std::unique_ptr<QEvent>(Event->clone())});
    // Input that waits only behind earlier input follows it at once.
    if (!FRunningEvent && !FBusy)
        QTimer::singleShot(0, this, &TMainForm::ReplayHeldInput);
    return true;
}

void TMainForm::ReplayHeldInput()
{
    // A box shown by an event that the input started runs events of its
    // own: the loop below goes on once the box is closed.
    if (FReplaying)
        return;
    const QScopedValueRollback<bool> replaying(FReplaying, true);
    while (!FHeldInput.empty() && !FBusy && !FRunningEvent) {
        const HeldInput input = std::move(FHeldInput.front());
        FHeldInput.pop_front();
        if (input.Target)
            QCoreApplication::sendEvent(input.Target, input.Event.get());
    }
}
