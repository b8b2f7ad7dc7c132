#include "interpreter/script_form.h"

#include <QEvent>

TScriptForm::TScriptForm()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(client);
}

TScriptForm::~TScriptForm()
{
    emit FormDestroy();
}

bool TScriptForm::event(QEvent *Event)
{
    if (!Event->spontaneous()) {
        if (Event->type() == QEvent::Show)
            emit FormShow();
        else if (Event->type() == QEvent::Hide)
            emit FormHide();
    }
    return QMainWindow::event(Event);
}
