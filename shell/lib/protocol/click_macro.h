// The command line a mouse gesture in a graphic view sends to the engine:
// the click macro file with the graphic's folder and name, the key state,
// the event flags, the area type and the points as fractions and pixels.
#pragma once

#include "protocol/engine_lines.h"

#include <QList>
#include <QPoint>
#include <QString>

// The click record holds at most this many points.
const int MaxClickPoints = 1001;

struct ClickPoint {
    QPoint pixel;
    // x / W and |y - H| / H of the paint area: y counts up from the bottom.
    float fx = 0, fy = 0;
};

struct ClickRecord {
    int keyState = 0;    // bit 0 Shift, bit 1 Ctrl, at the release
    int eventFlags = 0;  // bit 0 system, bit 1 user system, bit 2 window specific
    int areaType = 0;    // 0 point, 1 rectangle, 2 polygon
    QList<ClickPoint> points;
};

ClickPoint MakeClickPoint(QPoint Pixel, int W, int H);

// Folder: up to and including the last "/" ("/" when the path has none);
// Name: the rest.
void SplitEnginePath(const QString &Path, QString &Folder, QString &Name);

// The click handler's name, as an event's messages name it; its command
// file is this name with ".cmd".
QString ClickHandlerName();

// "@GraphicClickEventHandler.cmd" with the graphic's folder and name (as
// SplitEnginePath gives them), key state, event flags, area type and n,
// then each point's fractions, then each point's pixels.
EngineReply RunClickMacro(const QString &Folder, const QString &Name, const ClickRecord &Record, LineRun Run);

// The engine refuses a command file whose argument text reaches 2048
// characters, and a click runs captured, so it would fail unseen.
bool ClickMacroFits(const QString &Folder, const QString &Name, const ClickRecord &Record);
