// One graphic's state as the tool bar, the status and camera windows and
// the graphic view read and change it: drawing, the kinds of items shown,
// the topology, the TS-SOM links and layers, the settings of one kind, the
// scales, the viewpoint, and the PostScript print. Graphic is the graphic's
// engine path.
#pragma once

#include "protocol/engine_lines.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// "@if -exist GRAPHIC -cmd @draw GRAPHIC:", echoed: drawn again when it
// exists.
int RedrawIfExists(const QString &Graphic);
// "@draw GRAPHIC", captured.
int DrawGraphic(const QString &Graphic);

// "@en GRAPHIC WORD" or "@dis GRAPHIC WORD": the kind of items WORD shown
// or not.
int ShowKind(const QString &Graphic, const QString &Word, bool Shown, LineRun Run);
// "@topo GRAPHIC -on|-off" and "@sons GRAPHIC -on|-off", echoed.
int ShowTopology(const QString &Graphic, bool Shown);
int ShowSons(const QString &Graphic, bool Shown);
// "@layer GRAPHIC -l LAYER [-min MINIMUM]", echoed.
int ShowLayer(const QString &Graphic, int Layer, std::optional<int> Minimum);

// "@getg GRAPHIC en": the kinds shown, the words after the command word and
// the graphic's name on the second of exactly two reply lines; nothing for
// any other reply.
std::optional<QStringList> ReadShownKinds(const QString &Graphic);
// "@getg GRAPHIC topo" and "... sons": shown when the reply is one line.
bool ReadTopologyShown(const QString &Graphic);
bool ReadSonsShown(const QString &Graphic);

// "@getg GRAPHIC layer", a reply of one line: the layer shown (-l) and the
// lowest layer shown with it (-min; the engine's -2 is none set).
struct LayerSetting {
    std::optional<int32_t> Shown;
    bool MinimumSet = false;
    // The -min value when it is a whole number.
    std::optional<int32_t> Minimum;
};
std::optional<LayerSetting> ReadLayer(const QString &Graphic);

// "@getg GRAPHIC WORD": the settings of one kind, one line each, as the
// engine writes them back (protocol/option_words.h reads them). The side
// bar reads every line printed (a failed read prints none it takes), the
// status window nothing the engine refused (ReplyLines).
EngineReply ReadSettings(const QString &Graphic, const QString &Word);

// "@getg GRAPHIC scales": name, minimum and maximum of each scale; a text
// that is no number reads 0.
struct ScaleRange {
    QString Name;
    float Minimum = 0, Maximum = 0;
};
std::vector<ScaleRange> ReadScales(const QString &Graphic);

// "@getg GRAPHIC viewp": the view angles in degrees as the engine reads
// them (not brought into 0..360) and the offsets; nothing when the engine
// answered no viewpoint.
struct Viewpoint {
    float XY = 0, YZ = 0, DX = 0, DY = 0, DZ = 0;
};
std::optional<Viewpoint> ReadViewpoint(const QString &Graphic);
// "@viewp GRAPHIC -xy XY -yz YZ -dx DX -dy DY -dz DZ", captured; the angles
// written as the engine writes a float, the offsets as typed.
int SetViewpoint(const QString &Graphic, float XY, float YZ, const QString &DX, const QString &DY,
                 const QString &DZ);

// "@wrps -n GRAPHIC -o FILE -t TYPE -x0 X -y0 Y -w W -h H -fh FONT",
// echoed: the graphic printed into File.
int WritePostScript(const QString &Graphic, const QString &File, const QString &Type, int X, int Y, int Width,
                    int Height, int FontHeight);
