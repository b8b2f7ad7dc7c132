// The lines of the status window's table of settings (status/): a setting
// applied or removed as "@WORD GRAPHIC OPTIONS", the table's word for the
// kind of setting, then the option words the window composed from its
// controls, each after one blank (the values as typed, "-rm" and its kin
// for a removal). Captured: the window shows a refusal with the engine's
// reply. The settings themselves are read with ReadSettings
// (graphic_state.h).
#pragma once

#include "protocol/engine_lines.h"

#include <QString>
#include <QStringList>

EngineReply ChangeSetting(const QString &Graphic, const QString &Word, const QStringList &Options);
