#include "sidebar/axis_tools.h"

#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"

const SideBarTool NodeAxesTool{};
const SideBarTool DataAxesTool{};
const SideBarTool MainAxesTool{};

void LoadNodeAxes(TRILSideBarControl &) {}
void LoadDataAxes(TRILSideBarControl &) {}
void LoadAxes(TRILSideBarControl &) {}
