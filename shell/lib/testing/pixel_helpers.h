// Pictures of real windows for the tests that run under an X server of
// their own (xvfb_run.sh).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// Shows the widget's window, waits until the X server shows it, and grabs
// the widget's part of the screen.
QImage GrabShownWidget(QWidget *Widget);

// Pixels of the area darker than mid grey.
int DarkPixels(const QImage &Image, const QRect &Area);

// Saves the picture as Name.png in the test's working folder, for a person
// to look at.
void KeepPicture(const QImage &Image, const QString &Name);
