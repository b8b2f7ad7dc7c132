/*
 * Provides a frameless panel with a stored name and a refresh that does nothing unless overridden.
 */
#include "core/ril_control.h"

TRILControl::TRILControl(QWidget *Owner) : QFrame(Owner)
{
    setFrameShape(QFrame::NoFrame);
}

void TRILControl::SetRILName(const QString &Value)
{
    FRILName = Value;
}

void TRILControl::RefreshControl() {}
