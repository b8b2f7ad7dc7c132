/*
 * Joins the side bar's thirteen tools into one table, pairing each name and tag range with the
 * record its group's file defines.
 */
#include "sidebar/side_bar_tools.h"

// A row's position is the tool's index; the ranges adjoin without overlap from 9997 to 10166, so a
// tag finds one tool.
const SideBarToolEntry SideBarTools[SideBarToolCount] = {
    {"Set nodes on axes", 9997, 10009, false, &NodeAxesTool},
    {"Set data on axes", 10010, 10021, false, &DataAxesTool},
    {"Set node properties", 10022, 10044, true, &NodePropertiesTool},
    {"Bars in nodes", 10045, 10051, true, &BarsInNodesTool},
    {"Charts in nodes", 10052, 10058, false, &ChartsInNodesTool},
    {"Scatter plot in nodes", 10059, 10073, false, &ScatterInNodesTool},
    {"Trajectories", 10074, 10094, false, &TrajectoriesTool},
    {"Contours", 10095, 10107, false, &ContoursTool},
    {"Rules for field labels", 10108, 10118, false, &FieldLabelsTool},
    {"Rules for record labels", 10119, 10126, false, &RecordLabelsTool},
    {"Grouping of nodes", 10127, 10140, false, &GroupingTool},
    {"Set axes", 10141, 10152, false, &MainAxesTool},
    {"Set subaxes", 10153, 10166, false, &SubaxesTool},
};
