// Pictures of real windows for the tests that run under an X server of
// their own (xvfb_run.sh).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QColor;
class QFont;
class QWidget;

// Shows the widget's window, waits until the X server shows it, and grabs
// the widget's part of the screen.
QImage GrabShownWidget(QWidget *Widget);

// Pixels of the area darker than mid grey.
int DarkPixels(const QImage &Image, const QRect &Area);

// Saves the picture as Name.png in the test's working folder, for a person
// to look at.
void KeepPicture(const QImage &Image, const QString &Name);

// Text drawn alone in Font, in the colour Pen, on Background, with room
// round it: the ink a control shows when its text is whole.
QImage TextAlone(const QString &Text, const QFont &Font, const QColor &Pen, const QColor &Background);

// The smallest rectangle holding the area's pixels darker than mid grey.
QRect InkBox(const QImage &Image, const QRect &Area);
