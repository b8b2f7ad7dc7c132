// The help window: an HTML browser with Home, Backward and Forward.
#pragma once

#include <QDialog>

class QAction;
class QMenuBar;
class QTextBrowser;

class THelpForm : public QDialog {
    Q_OBJECT

public:
    explicit THelpForm(QWidget *Owner = nullptr);

    // Shows the page of that file and makes it the home page.
    void SetFileName(const QString &FileName);

    void MenuHomeClick();
    void MenuBackwardClick();
    void MenuForwardClick();

    QMenuBar *MainMenu;
    QAction *MenuHome;
    QAction *MenuBackward;
    QAction *MenuForward;
    QTextBrowser *TextBrowser;
};

extern THelpForm *HelpForm;
