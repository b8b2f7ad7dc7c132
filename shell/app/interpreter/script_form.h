// A window built from a form description: a top-level window whose central
// widget is the client area its controls go into. It reports the shows and
// hides the program makes (not those of the window system) and its end.
#pragma once

#include <QMainWindow>

class QMenuBar;

class TScriptForm : public QMainWindow {
    Q_OBJECT

public:
    TScriptForm();
    // Emits FormDestroy while the window is still whole.
    ~TScriptForm() override;

    // Shows Bar above the client area, which keeps its size, also as the
    // bar gets its entries. An earlier bar stays the window's, hidden (the
    // main window's own replacement would delete it).
    void SetMenu(QMenuBar *Bar);
    // The size without the menu bar, also before the window was ever shown.
    QSize ClientSize() const;

signals:
    void FormShow();
    void FormHide();
    void FormDestroy();

protected:
    bool event(QEvent *Event) override;
    // The bar's entries change its height.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Sizes the window to its client and its menu bar; a hidden window's bar
    // is measured only once it shows.
    void FitMenu();
    // The height the bar takes at the window's width.
    int MenuHeight() const;

    QWidget *FMenuHolder = nullptr;
    // The client size to keep, until the window is fitted to its bar.
    QSize FClient;
    // The bar's height within the window's size since the last fit.
    int FMenuHeight = 0;
    bool FFitQueued = false;
};
