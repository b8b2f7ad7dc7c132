#include "sidebar/ril_side_bar_control.h"

TRILSideBarControl::TRILSideBarControl(QWidget *Owner) : TRILControl(Owner)
{
    ControlKind = 2;
    resize(260, 185);
}

void TRILSideBarControl::LoadNodeAxes() {}
