// A window built as a page of the main window's page control. It reports
// the shows and hides the page control makes when it switches pages.
#pragma once

#include <QWidget>

class TScriptPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void FormShow();
    void FormHide();

protected:
    bool event(QEvent *Event) override;
};
