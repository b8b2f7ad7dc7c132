// A click (press and release of the left button inside it) on a widget that
// has no click of its own, such as a picture.
#pragma once

#include <QObject>

class TClickFilter : public QObject {
    Q_OBJECT

public:
    // Installs a filter on Widget that emits Clicked.
    static TClickFilter *Install(QWidget *Widget);

signals:
    void Clicked();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    using QObject::QObject;
    bool FPressed = false;
};
