/*
 * Turns Qt key strokes and screen points into faked X input on a connection of its own.
 * TypedStrokes makes strokes from text; Type and Hold send them through Press, which adds the
 * modifiers, and Key, which sends one key event. Click sends its pointer events itself. These
 * calls hand FDisplay to Xlib unchecked, so Ready must be true first. They send without waiting
 * for the server; Sync does the waiting.
 */
#include "testing/window_system_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

// One row for a key whose keysym can't be computed from its Qt code.
struct KeyName {
    int key;
    KeySym keysym;
};

const KeyName keyNames[] = {
    {Qt::Key_Space, XK_space},   {Qt::Key_Minus, XK_minus}, {Qt::Key_Period, XK_period}, {Qt::Key_Slash, XK_slash},
    {Qt::Key_Return, XK_Return}, {Qt::Key_Backspace, XK_BackSpace}, {Qt::Key_F1, XK_F1},
    {Qt::Key_Up, XK_Up},         {Qt::Key_Down, XK_Down},   {Qt::Key_Shift, XK_Shift_L},
    {Qt::Key_Control, XK_Control_L}, {Qt::Key_Alt, XK_Alt_L},
};

// Letters and digits are their lower-case character's keysym.
KeySym keysymOf(int key)
{
    // Both sides number the letters in sequence: Key_C is Key_A + 2 and gives XK_a + 2, which is
    // XK_c. The digits work the same way.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + KeySym(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + KeySym(key - Qt::Key_0);
    for (const KeyName &name : keyNames)
        if (name.key == key)
            return name.keysym;
    // A key outside the two ranges needs a row in keyNames, or it ends here.
    return NoSymbol;
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

QList<KeyStroke> TypedStrokes(const QString &Text)
{
    QList<KeyStroke> strokes;
    // A character without a branch below is left out silently: "a_b" gives the strokes for A and B
    // only. A capital gives the same key as its small letter, with Shift added.
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            strokes.append({Qt::Key_A + (u - u'a'), Qt::NoModifier});
        else if (u >= u'A' && u <= u'Z')
            strokes.append({Qt::Key_A + (u - u'A'), Qt::ShiftModifier});
        else if (u >= u'0' && u <= u'9')
            strokes.append({Qt::Key_0 + (u - u'0'), Qt::NoModifier});
        else if (u == u' ')
            strokes.append({Qt::Key_Space, Qt::NoModifier});
        else if (u == u'-')
            strokes.append({Qt::Key_Minus, Qt::NoModifier});
        else if (u == u'.')
            strokes.append({Qt::Key_Period, Qt::NoModifier});
        else if (u == u'/')
            strokes.append({Qt::Key_Slash, Qt::NoModifier});
    }
    return strokes;
}

WindowSystemInput::WindowSystemInput() : FDisplay(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    // A display that did not open stops the test before the query. The four numbers are not used,
    // but the query needs somewhere to write them.
    FReady = FDisplay && XTestQueryExtension(FDisplay, &event, &error, &major, &minor);
}

WindowSystemInput::~WindowSystemInput()
{
    if (FDisplay)
        XCloseDisplay(FDisplay);
}

void WindowSystemInput::Key(unsigned long Keysym, bool Down)
{
    // The server is given a key, not a character, which is why Shift has to be sent as a key of
    // its own. The last argument is a delay in milliseconds; CurrentTime is 0, so there is none.
    XTestFakeKeyEvent(FDisplay, XKeysymToKeycode(FDisplay, Keysym), Down ? True : False, CurrentTime);
    // Without the flush the request could stay in Xlib's buffer while the caller sleeps.
    XFlush(FDisplay);
}

// The modifiers go down before the key and up after it.
void WindowSystemInput::Press(const KeyStroke &Stroke, bool Down)
{
    const bool shift = Stroke.modifiers.testFlag(Qt::ShiftModifier);
    const bool control = Stroke.modifiers.testFlag(Qt::ControlModifier);
    const bool alt = Stroke.modifiers.testFlag(Qt::AltModifier);
    if (Down) {
        if (shift)
            Key(XK_Shift_L, true);
        if (control)
            Key(XK_Control_L, true);
        if (alt)
            Key(XK_Alt_L, true);
    }
    Key(keysymOf(Stroke.key), Down);
    // The modifiers come up in reverse order: Shift and Control with A go down as Shift, Control,
    // A and come up as A, Control, Shift.
    if (!Down) {
        if (alt)
            Key(XK_Alt_L, false);
        if (control)
            Key(XK_Control_L, false);
        if (shift)
            Key(XK_Shift_L, false);
    }
}

void WindowSystemInput::Type(const QList<KeyStroke> &Strokes, int MinGap, int MaxGap, bool Overlapping,
                             std::mt19937 &Random)
{
    std::uniform_int_distribution<int> gap(MinGap, MaxGap);
    // Points at the stroke still held down, inside Strokes, or is null when no key is held between
    // two strokes.
    const KeyStroke *down = nullptr;
    for (const KeyStroke &stroke : Strokes) {
        // A held modifier would change the next character, and a key that is already down can't be
        // pressed again, so those strokes are released first. Typing "aab" gives: a down, a up, a
        // down, b down, a up, b up.
        const bool overlaps = Overlapping && down && stroke.modifiers == Qt::NoModifier &&
                              down->modifiers == Qt::NoModifier && stroke.key != down->key;
        if (down && !overlaps)
            Press(*down, false);
        Press(stroke, true);
        if (overlaps)
            Press(*down, false);
        down = &stroke;
        // Released at once, so the pause falls between the strokes and not while a key is held.
        if (!Overlapping) {
            Press(stroke, false);
            down = nullptr;
        }
        pause(gap(Random));
    }
    // The last overlapping key has no successor to release it; left down, it would go on
    // repeating.
    if (down)
        Press(*down, false);
}

void WindowSystemInput::Hold(const KeyStroke &Stroke, int Milliseconds)
{
    Press(Stroke, true);
    pause(Milliseconds);
    Press(Stroke, false);
}

void WindowSystemInput::Click(const QPoint &Global)
{
    // Screen -1 means the one the pointer is on. The server takes the requests in order, so the
    // button goes down at the new place.
    XTestFakeMotionEvent(FDisplay, -1, Global.x(), Global.y(), CurrentTime);
    XTestFakeButtonEvent(FDisplay, Button1, True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, Button1, False, CurrentTime);
    XFlush(FDisplay);
}

void WindowSystemInput::Sync()
{
    // False keeps the events already waiting on this connection instead of throwing them away.
    XSync(FDisplay, False);
}
