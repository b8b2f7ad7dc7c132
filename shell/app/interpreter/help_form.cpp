/*
 * Shows help pages in a dialog where three menu actions drive one text browser. The constructor
 * builds and wires the widgets, SetFileName then loads a page, and the click handlers pass
 * straight on to the browser, which keeps the visited pages itself.
 */
#include "interpreter/help_form.h"

#include "settings/form_settings.h"

#include <QAction>
#include <QMenuBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Stays null until other code assigns it, as the constructor does not register the new window
// here.
THelpForm *HelpForm = nullptr;

THelpForm::THelpForm(QWidget *Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Help"));
    MainMenu = new QMenuBar(this);
    MenuHome = MainMenu->addAction(QStringLiteral("&Home"));
    MenuHome->setStatusTip(QStringLiteral("Go home."));
    MenuBackward = MainMenu->addAction(QStringLiteral("&Backward"));
    MenuBackward->setStatusTip(QStringLiteral("Go backward."));
    MenuForward = MainMenu->addAction(QStringLiteral("&Forward"));
    MenuForward->setStatusTip(QStringLiteral("Go forward."));
    TextBrowser = new QTextBrowser(this);
    TextBrowser->setObjectName(QStringLiteral("TextBrowser"));
    connect(MenuHome, &QAction::triggered, this, &THelpForm::MenuHomeClick);
    connect(MenuBackward, &QAction::triggered, this, &THelpForm::MenuBackwardClick);
    connect(MenuForward, &QAction::triggered, this, &THelpForm::MenuForwardClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set as the layout's menu bar, the bar sits above the browser and takes no part in the box
    // layout's own items.
    layout->setMenuBar(MainMenu);
    layout->addWidget(TextBrowser);
    SetFormPosition(this, TPosition::poDesktopCenter);
    PlaceForm(this, QRect(0, 0, 640, 480));
}

void THelpForm::SetFileName(const QString &FileName)
{
    TextBrowser->clearHistory();
    // fromLocalFile keeps a path from being parsed as a URL, where a drive letter such as "C:"
    // would pass for a scheme.
    TextBrowser->setSource(QUrl::fromLocalFile(FileName));
}

void THelpForm::MenuHomeClick()
{
    TextBrowser->home();
}

void THelpForm::MenuBackwardClick()
{
    TextBrowser->backward();
}

void THelpForm::MenuForwardClick()
{
    TextBrowser->forward();
}
