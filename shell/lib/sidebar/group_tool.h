// The side bar's tool "Grouping of nodes": groups of the graphic's nodes
// kept as classes of a class data frame and coloured in the graphic.
#pragma once

class TRILSideBarControl;

// Lists the class data frames in the class data combo and the classes of the
// one named there in the class list. With Keep the combo keeps its text;
// without, the listed entry of that name is selected.
void RefreshGroups(TRILSideBarControl &Bar, bool Keep);
