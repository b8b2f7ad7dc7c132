#include "interpreter/script_form.h"

#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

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

void TScriptForm::SetMenu(QMenuBar *Bar)
{
    const QSize client = centralWidget()->size();
    if (!FMenuHolder) {
        FMenuHolder = new QWidget(this);
        auto *layout = new QVBoxLayout(FMenuHolder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        setMenuWidget(FMenuHolder);
        FMenuHolder->show();
    }
    for (QMenuBar *earlier : FMenuHolder->findChildren<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly))
        earlier->hide();
    Bar->setParent(FMenuHolder);
    FMenuHolder->layout()->addWidget(Bar);
    Bar->show();
    resize(client.width(), client.height() + Bar->sizeHint().height());
}
