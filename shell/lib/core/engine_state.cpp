/*
 * Holds the engine state that the core functions share; EngineRoot stays null until InitEngine
 * creates the root.
 */
#include "core/engine_binding.h"

name_entry *EngineRoot = nullptr;
QList<TRILView *> ViewList;
QStringList CaptureList;
bool OpeningGraphicWindow = false;
int GraphicFontSize = 0;
bool ToolsFlag = false;
bool EchoClickMacros = true;
QString EnginePath, EngineProgPath, EngineIncludePath;
bool EngineInitialised = false;
