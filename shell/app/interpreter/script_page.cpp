#include "interpreter/script_page.h"

#include <QEvent>

// A page control shows and hides its pages as it switches, also while its
// window is not on screen yet (the start-up's last step switches the pages
// before the main window shows): those are the page's shows and hides, not
// the window's.
bool TScriptPage::event(QEvent *Event)
{
    if (Event->type() == QEvent::ShowToParent && !FShown) {
        FShown = true;
        emit FormShow();
    } else if (Event->type() == QEvent::HideToParent && FShown) {
        FShown = false;
        emit FormHide();
    }
    return QWidget::event(Event);
}
