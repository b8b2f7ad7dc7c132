// Names typed by the user are relative to the engine's current directory;
// the exports resolve them from the root.
#pragma once

#include <QString>

// Name itself when it starts with "/", else the current directory (a
// captured "@pwd") and the name.
QString ResolveEnginePath(const QString &Name);
