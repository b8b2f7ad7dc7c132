/*
 * Shows a window, grabs it or its whole screen, and measures the picture. A rectangle from
 * rectInWindow fits a grabShownWindow picture and one from rectOnScreen a grabScreenShowing
 * picture; the two measuring functions take either pair.
 */
#include "window_pictures.h"

#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace {

bool showAndSettle(QWidget *window)
{
    window->show();
    window->raise();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    // Queued repaints and the X server's drawing settle first.
    QTest::qWait(100);
    return true;
}

}  // namespace

QImage grabShownWindow(QWidget *window)
{
    // A window not exposed in time gives a null image, in which darkPixels and shareNearColour
    // both find 0.
    if (!showAndSettle(window))
        return {};
    return window->screen()->grabWindow(window->winId()).toImage();
}

QImage grabScreenShowing(QWidget *window)
{
    if (!showAndSettle(window))
        return {};
    return window->screen()->grabWindow(0).toImage();
}

QRect rectInWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

QRect rectOnScreen(const QWidget *widget)
{
    // Global coordinates span all screens, but the picture starts at its own screen's corner: with
    // that screen at x 1920, a widget at 2000 lies at 80.
    return QRect(widget->mapToGlobal(QPoint(0, 0)) - widget->screen()->geometry().topLeft(), widget->size());
}

int darkPixels(const QImage &picture, const QRect &area)
{
    // Clipping keeps pixel() within the picture; an empty result has bottom above top, so the
    // loops never run.
    const QRect inside = area.intersected(picture.rect());
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); y++)
        for (int x = inside.left(); x <= inside.right(); x++)
            if (qGray(picture.pixel(x, y)) < 128)
                dark++;
    return dark;
}

double shareNearColour(const QImage &picture, const QRect &area, const QColor &colour, int tolerance)
{
    const QRect inside = area.intersected(picture.rect());
    // Also keeps the division below from a zero width.
    if (inside.isEmpty())
        return 0;
    const int y = inside.center().y();
    int near = 0;
    for (int x = inside.left(); x <= inside.right(); x++) {
        const QRgb pixel = picture.pixel(x, y);
        if (std::abs(qRed(pixel) - colour.red()) <= tolerance &&
            std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
            std::abs(qBlue(pixel) - colour.blue()) <= tolerance)
            near++;
    }
    // The width is the clipped one, so columns outside the picture don't lower the share: 30 near
    // pixels of 40 give 0.75.
    return double(near) / inside.width();
}

void keepPicture(const QImage &picture, const QString &name)
{
    picture.save(QDir::current().filePath(name + QStringLiteral(".png")));
}
