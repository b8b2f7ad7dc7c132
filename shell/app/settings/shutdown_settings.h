// What the shell writes into its settings file when it ends, kept up to date
// by the main window, so the settings can be written from another thread
// when the program must end while the engine runs (a SIGTERM during an
// endless macro, which the engine offers no way to stop).
#pragma once

#include "settings/ini_file.h"

#include <QString>

// The writes (an IniFile read from no file) and the file they go into.
void KeepShutdownSettings(const QString &FileName, const IniFile &Writes);
void ForgetShutdownSettings();
// Applies the kept writes to the file, from any thread; false when none are
// kept or the file cannot be written.
bool WriteShutdownSettings();
