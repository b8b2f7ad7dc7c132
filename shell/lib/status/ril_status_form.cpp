#include "status/ril_status_form.h"

TRILStatusForm::TRILStatusForm(QWidget *Parent) : QWidget(Parent, Qt::Window)
{
    setObjectName(QStringLiteral("RILStatusForm"));
    setWindowTitle(QStringLiteral("Graphic Status"));
}

void TRILStatusForm::FreeParameterControls() {}
