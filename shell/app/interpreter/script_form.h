// A window built from a form description: a top-level window whose central
// widget is the client area its controls go into. It reports the shows and
// hides the program makes (not those of the window system) and its end.
#pragma once

#include <QMainWindow>

class TScriptForm : public QMainWindow {
    Q_OBJECT

public:
    TScriptForm();
    // Emits FormDestroy while the window is still whole.
    ~TScriptForm() override;

signals:
    void FormShow();
    void FormHide();
    void FormDestroy();

protected:
    bool event(QEvent *Event) override;
};
