// The side bar's tool "Set node properties": the shape, size, colour,
// background and diameter of the graphic's nodes, and a U-matrix over its
// map, each with its reset.
#pragma once

class TRILSideBarControl;

// Shows the graphic's node settings ("getg" nshape, nsize, ncolor, ngray,
// ndiam) in the tool's controls; a reply that is not one line changes
// nothing.
void LoadNodeProperties(TRILSideBarControl &Bar);
// The background follows the field in the background edit ("ngray").
void ApplyBackground(TRILSideBarControl &Bar);
// The diameter follows the field in the diameter edit ("ndiam").
void ApplyDiameter(TRILSideBarControl &Bar);
