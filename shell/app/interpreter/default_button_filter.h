// The Return and Enter keys of a window press its default button, as a
// dialog's do; the window's last button described as DEFAULT is the one.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

class TDefaultButtonFilter : public QObject {
    Q_OBJECT

public:
    // Makes Button the default button of Window.
    static void SetDefault(QWidget *Window, QAbstractButton *Button);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    using QObject::QObject;
    QPointer<QAbstractButton> FButton;
};
