// The side bar's tools "Trajectories" ("traj") and "Contours" ("cntr"):
// named series of settings made in one go.
#pragma once

class TRILSideBarControl;

// Fills the class data and data combos from the engine's listings.
void LoadTrajectoryTool(TRILSideBarControl &Bar);
// The trajectories the graphic holds: name, field, start, end and colour.
void RefreshTrajectoryList(TRILSideBarControl &Bar);
// The contours the graphic holds: name, field, level and colour.
void RefreshContourList(TRILSideBarControl &Bar);
