// The three macro files a graphic click runs, written beside the shell's
// settings when they are missing.
#pragma once

#include <QString>

// Writes "GraphicClickEventHandler.cmd", "updateSelection" and
// "selectNeuron" as Path followed directly by the name, CR LF line ends;
// an existing file is left alone.
void WriteMissingDefaultMacros(const QString &Path);
