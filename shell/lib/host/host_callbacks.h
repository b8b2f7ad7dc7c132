// The callbacks the engine calls when a command asks for a picture ("show",
// "showfz", "draw"); they open graphic windows and reload the graphic views
// (graphic/host_callbacks.cpp). Root is the engine's current-directory cell,
// valid only during the call.
#pragma once

#include "ril.h"

// -1 when Path names no graphic structure or frame; else a new graphic
// window shows it and every view of that name reloads.
int ShowGraphicCallback(root_handle Root, const char *Path, int X, int Y, int Width, int Height,
                        const char *Macro, const char *Params, int Hidden);
// Shows Name without one leading "/" and with ".grp" added unless it holds it.
int ShowFuzzyGraphicCallback(root_handle Root, const char *Name);
// Reloads the views that show Name (nothing without a name).
int UpdateGraphicCallback(root_handle Root, const char *Name);
// Stored by the engine and never called.
void MacroCallback();
// Rebuilds the display list of Name and reloads every view that shows it; a
// new window when none does. -1 when Name names no graphic.
int RefreshGraphicViews(root_handle Root, const char *Name, int X, int Y, int Width, int Height,
                        const char *Macro, const char *Params, int Hidden);
