// The side bar's tools "Bars in nodes" ("bar") and "Charts in nodes"
// ("ldgrv"): small diagrams of a frame's fields inside the graphic's nodes.
#pragma once

class TRILSideBarControl;

// The bars the graphic holds, as field and colour rows of the bar list.
void RefreshBarList(TRILSideBarControl &Bar);
// The charts the graphic holds, as field, colour and index rows.
void RefreshChartList(TRILSideBarControl &Bar);
