// Pictures of the installer's real window for the tests that run under an X
// server of their own (xvfb_run.sh): grabbed from the screen, then measured.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// Shows the window, waits until the X server shows it, and grabs it from the
// screen as it is drawn there.
QImage grabShownWindow(QWidget *window);
// Shows the window as grabShownWindow does, then grabs the whole screen it
// is on: what lies off the screen is not in the picture.
QImage grabScreenShowing(QWidget *window);

// The widget's rectangle in its window's picture.
QRect rectInWindow(const QWidget *widget);
// The widget's rectangle on the screen (in a picture of the whole screen).
QRect rectOnScreen(const QWidget *widget);

// Pixels of the area darker than mid grey: the ink of black text.
int darkPixels(const QImage &picture, const QRect &area);

// The share (0 to 1) of the pixels along the area's middle row that are
// near the colour: no channel further than tolerance from it.
double shareNearColour(const QImage &picture, const QRect &area, const QColor &colour, int tolerance);

// Saves the picture as name.png in the working folder, to be looked at.
void keepPicture(const QImage &picture, const QString &name);
