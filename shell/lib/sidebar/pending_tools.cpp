// Tools whose controls are not made yet: each is an empty record until its
// group's file defines it (then its line here goes).
#include "sidebar/side_bar_tools.h"

const SideBarTool NodePropertiesTool{};
const SideBarTool BarsInNodesTool{};
const SideBarTool ChartsInNodesTool{};
const SideBarTool TrajectoriesTool{};
const SideBarTool ContoursTool{};
const SideBarTool FieldLabelsTool{};
const SideBarTool RecordLabelsTool{};
const SideBarTool GroupingTool{};
