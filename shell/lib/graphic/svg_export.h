// The graphic view's metafile: a display list written as an SVG file.
#pragma once

#include "ril_graphics.h"

#include <QString>

// An SVG picture of Width x Height (viewBox "0 0 Width Height", title "RIL",
// description "RIL metafile export", no background of its own) replaces
// FileName; false when the file cannot be written.
bool WriteSvgMetafile(const QString &FileName, const ImageItem *Items, int Width, int Height);
