// What the node-properties tool of the side bar sends and reads: the shape,
// size, colour, background and diameter of a graphic's nodes, and a U-matrix
// computed over the graphic's map. Graphic is the graphic's engine path;
// every change runs echoed.
#pragma once

#include "protocol/scaling.h"

#include <QString>
#include <QStringList>

#include <optional>

// "@nshape G SHAPE", "@nsize G -v SIZE", "@ncolor G -bg COLOUR".
int SetNodeShape(const QString &Graphic, const QString &Shape);
int SetNodeSize(const QString &Graphic, const QString &Size);
int SetNodeColour(const QString &Graphic, const QString &Colour);
// "@ngray G -f FIELD SCALING[ -rgb]".
int SetNodeBackground(const QString &Graphic, const QString &Field, const Scaling &Choice, bool Rgb);
// "@ndiam G -f FIELD SCALING".
int SetNodeDiameter(const QString &Graphic, const QString &Field, const Scaling &Choice);

// The resets of the "Clear" row: size 1.0, colour white, no U-matrix
// ("@umat G -rm"), no diameter ("@ndiam G -rm").
int ResetNodeSize(const QString &Graphic);
int ResetNodeColour(const QString &Graphic);
int RemoveUmat(const QString &Graphic);
int RemoveNodeDiameter(const QString &Graphic);

// The frame of the chosen fields the U-matrix is computed from; the U-matrix
// itself is Graphic + "_umat".
QString UmatFieldsName(const QString &Graphic);
// A fresh U-matrix over the fields of Frame, in the order given: both
// frames removed, the fields selected into one frame ("@select"),
// "@calcumat" on the map SomName, and the graphic shown with the result
// ("@umat G -umat U").
int ShowUmatFromFields(const QString &Graphic, const QString &Frame, const QStringList &Fields,
                       const QString &SomName);
// A fresh U-matrix over the data frame Data.
int ShowUmatFromData(const QString &Graphic, const QString &Data, const QString &SomName);

// The value of Option in a settings reply (ReadSettings), read only when
// the reply is exactly one line that holds the option.
std::optional<QString> SingleReplyValue(const QStringList &Reply, QStringView Option);
// Whether a one-line "nshape" reply names Shape ("rectangle", "circle",
// "polygon"); false for any other reply.
bool ReplyHasShape(const QStringList &Reply, QStringView Shape);
