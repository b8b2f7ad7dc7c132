// A window built as a page of the main window's page control, or a page of
// a described page control. Its controls go into its client area, below the
// menu bar a TMAINMENU gives it. It reports the shows and hides the page
// control makes when it switches pages, each change once.
#pragma once

#include <QWidget>

class QMenuBar;

class TScriptPage : public QWidget {
    Q_OBJECT

public:
    TScriptPage();

    // The area the page's controls go into: the whole page, less its menu
    // bar.
    QWidget *Client() const { return FClient; }
    // Shows Bar above the client area. An earlier bar stays the page's,
    // hidden.
    void SetMenu(QMenuBar *Bar);

signals:
    void FormShow();
    void FormHide();

protected:
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *FClient = nullptr;
    bool FShown = false;
};
