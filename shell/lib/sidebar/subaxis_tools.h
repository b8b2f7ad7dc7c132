// The tools that work inside the nodes of the graphic: "Scatter plot in
// nodes" ("ndatplc" with its sub-axis scale) and "Set subaxes" ("saxis").
#pragma once

#include <QString>

class TRILSideBarControl;

void LoadScatterTool(TRILSideBarControl &Bar);
void LoadSubaxes(TRILSideBarControl &Bar);
// Fills the fields of "Set subaxes" from the sub-axes of index Text.
void LoadSubaxisFields(TRILSideBarControl &Bar, const QString &Text);
