#include "interpreter/script_page.h"

#include <QEvent>

bool TScriptPage::event(QEvent *Event)
{
    if (!Event->spontaneous()) {
        if (Event->type() == QEvent::Show)
            emit FormShow();
        else if (Event->type() == QEvent::Hide)
            emit FormHide();
    }
    return QWidget::event(Event);
}
