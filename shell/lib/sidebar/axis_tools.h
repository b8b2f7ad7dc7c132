// The tools that tie the graphic's main axes to data fields: "Set nodes on
// axes" ("nplc"), "Set data on axes" ("datplc") and "Set axes" ("axis").
#pragma once

class TRILSideBarControl;

// Reads the node axes ("getg nplc") into the fields of "Set nodes on axes";
// nothing while the side bar names no graphic.
void LoadNodeAxes(TRILSideBarControl &Bar);
// Reads the data axes of the frame chosen ("getg datplc") into the fields
// and the colour of "Set data on axes".
void LoadDataAxes(TRILSideBarControl &Bar);
// Reads the main axes ("getg axis") into the fields of "Set axes".
void LoadAxes(TRILSideBarControl &Bar);
