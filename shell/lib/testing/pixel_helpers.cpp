/*
 * Grabs real windows from the screen and measures the dark pixels in the pictures. DarkPixels
 * counts them and InkBox bounds them, both with the same limit of grey 128 and both clipped to the
 * image. TextAlone draws a reference text to measure in the same way.
 */
#include "testing/pixel_helpers.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

QImage GrabShownWidget(QWidget *Widget)
{
    QWidget *window = Widget->window();
    window->show();
    window->raise();
    // A window that is not exposed in time gives a null image, in which the measuring functions
    // find nothing.
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    // Queued repaints and the X server's drawing settle first.
    QTest::qWait(100);
    const QPoint origin = Widget->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), origin.x(), origin.y(), Widget->width(), Widget->height())
        .toImage();
}

int DarkPixels(const QImage &Image, const QRect &Area)
{
    const QRect inside = Area.intersected(Image.rect());
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); y++)
        for (int x = inside.left(); x <= inside.right(); x++)
            if (qGray(Image.pixel(x, y)) < 128)
                dark++;
    return dark;
}

void KeepPicture(const QImage &Image, const QString &Name)
{
    Image.save(QDir::current().filePath(Name + QStringLiteral(".png")));
}

QImage TextAlone(const QString &Text, const QFont &Font, const QColor &Pen, const QColor &Background)
{
    const QFontMetrics metrics(Font);
    // The extra 20 pixels are a margin of 10 on each side; drawText takes the baseline, hence the
    // ascent below.
    QImage alone(metrics.horizontalAdvance(Text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    alone.fill(Background);
    QPainter painter(&alone);
    painter.setFont(Font);
    painter.setPen(Pen);
    painter.drawText(10, 10 + metrics.ascent(), Text);
    return alone;
}

QRect InkBox(const QImage &Image, const QRect &Area)
{
    // Starts as a null rectangle, which uniting ignores, so an area without ink returns null.
    QRect box;
    const QRect inside = Area.intersected(Image.rect());
    for (int y = inside.top(); y <= inside.bottom(); y++)
        for (int x = inside.left(); x <= inside.right(); x++)
            if (qGray(Image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}
