// The callbacks the engine calls when a command asks for a picture. They
// answer 0 and show nothing until the graphic windows are built.
#pragma once

#include "ril.h"

int ShowGraphicCallback(root_handle Root, const char *Path, int X, int Y, int Width, int Height,
                        const char *Macro, const char *Params, int Hidden);
int ShowFuzzyGraphicCallback(root_handle Root, const char *Name);
int UpdateGraphicCallback(root_handle Root, const char *Name);
// Stored by the engine and never called.
void MacroCallback();
