// Keys and clicks sent through the X server (XTEST), as a person's come: a
// key goes to the window that has the focus, a click to the place the
// pointer is moved to, and Qt reads them from its connection as it reads a
// keyboard's. One object is used by one thread at a time, so a test may
// type from a thread of its own while its main thread runs the windows.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <random>

struct _XDisplay;

struct KeyStroke {
    // Qt::Key_A..Key_Z, Key_0..Key_9, Key_Space, Key_Minus, Key_Period,
    // Key_Slash, Key_Return, Key_Backspace, Key_F1, Key_Up, Key_Down.
    int key;
    // Shift, Control and Alt.
    Qt::KeyboardModifiers modifiers;
};

// The strokes that type Text (letters, digits, blanks, "-", "." and "/"):
// Shift with each capital.
QList<KeyStroke> TypedStrokes(const QString &Text);

class WindowSystemInput {
public:
    // A connection of its own to $DISPLAY.
    WindowSystemInput();
    ~WindowSystemInput();
    WindowSystemInput(const WindowSystemInput &) = delete;
    WindowSystemInput &operator=(const WindowSystemInput &) = delete;

    // Whether the display was opened and it has XTEST.
    bool Ready() const { return FReady; }

    // Each stroke pressed and released, then a pause of MinGap to MaxGap
    // milliseconds. Overlapping, a key without modifiers is let go only
    // once the next one is down, as a fast typist's are.
    void Type(const QList<KeyStroke> &Strokes, int MinGap, int MaxGap, bool Overlapping,
              std::mt19937 &Random);
    // Pressed, held down for Milliseconds (the server repeats it), let go.
    void Hold(const KeyStroke &Stroke, int Milliseconds);
    // The pointer moved to Global (screen coordinates), the left button
    // pressed and let go there.
    void Click(const QPoint &Global);
    // Returns once the server has sent what was given so far on to the
    // window it went to.
    void Sync();

private:
    void Press(const KeyStroke &Stroke, bool Down);
    void Key(unsigned long Keysym, bool Down);

    _XDisplay *FDisplay = nullptr;
    bool FReady = false;
};
