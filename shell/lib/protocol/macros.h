// Macros and command files run by name: the start-up files, a file the
// user chose, and the macros of /macros that events, questions and the
// close ask for. Each answers the engine's reply (its texts only when
// captured).
#pragma once

#include "protocol/engine_lines.h"

#include <QString>

// "@NAME": the macro file Name on the engine's search path.
EngineReply RunMacroFile(const QString &Name, LineRun Run);
// "NAME": the command Name as it stands (a file the user chose, by its
// name alone: the engine looks it up on its own search path).
EngineReply RunCommandFile(const QString &Name, LineRun Run);
// "@if -exist /macros/MACRO -cmd @MACRO:": the macro when it is defined.
EngineReply RunDefinedMacro(const QString &Macro, LineRun Run);
// "@if -exist /macros/MACRO -cmd @echo defined:", captured: whether the
// macro is defined.
bool IsDefinedMacro(const QString &Macro);
