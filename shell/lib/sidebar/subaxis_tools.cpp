#include "sidebar/subaxis_tools.h"

#include "sidebar/ril_side_bar_control.h"
#include "sidebar/side_bar_tools.h"

const SideBarTool ScatterInNodesTool{};
const SideBarTool SubaxesTool{};

void LoadScatterTool(TRILSideBarControl &) {}
void LoadSubaxes(TRILSideBarControl &) {}
void LoadSubaxisFields(TRILSideBarControl &, const QString &) {}
