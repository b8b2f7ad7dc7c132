/*
 * Sets up a top-level window that deletes itself on closing, with a layout that leaves no margin.
 */
#include "graphic/ril_form.h"

#include <QVBoxLayout>

TRILForm::TRILForm(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("RILForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Graphic"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}
