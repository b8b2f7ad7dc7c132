// Finding an engine graphic and its display list.
#pragma once

#include "ril_graphics.h"

#include <QString>

enum class GraphicKind { None, Structure, Frame };

// What Path names, looked up from Root: a graphic structure (usage 500) is
// tried first, then a graphic frame (520). Header receives a structure's
// record.
GraphicKind FindGraphic(root_handle Root, const QString &Path,
                        const graphic_header **Header = nullptr);

// The display list the engine last built for a structure or a frame, looked
// up from EngineRoot: 0 with Items set, or the engine's code.
int FetchDisplayList(const QString &Path, bool IsFrame, const ImageItem **Items);
