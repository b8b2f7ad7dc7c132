// What the node-properties tool of the side bar sends and reads: the shape,
// size, colour, background and diameter of a graphic's nodes, and a U-matrix
// computed over the graphic's map. Path is the graphic's engine path,
// Scaling the side bar's scaling options.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

QString NodeShapeLine(const QString &Path, const QString &Shape);
QString NodeSizeLine(const QString &Path, const QString &Size);
QString NodeColourLine(const QString &Path, const QString &Colour);
QString NodeBackgroundLine(const QString &Path, const QString &Field, const QString &Scaling,
                           bool Rgb);
QString NodeDiameterLine(const QString &Path, const QString &Field, const QString &Scaling);

// The resets of the "Clear" row.
QString ResetNodeSizeLine(const QString &Path);
QString ResetNodeColourLine(const QString &Path);
QString RemoveUmatLine(const QString &Path);
QString RemoveDiameterLine(const QString &Path);

// The frame of the chosen fields the U-matrix is computed from; the U-matrix
// itself is Path + "_umat".
QString UmatFieldsName(const QString &Path);
// A fresh U-matrix over the fields of Frame, in the order given: both
// frames removed, the fields selected into one frame, "calcumat" on the map
// SomName, and the graphic shown with the result.
QStringList UmatFromFieldsLines(const QString &Path, const QString &Frame,
                                const QStringList &Fields, const QString &SomName);
// A fresh U-matrix over the data frame Data.
QStringList UmatFromDataLines(const QString &Path, const QString &Data, const QString &SomName);

// The value of Option in a "getg" reply, read only when the reply is
// exactly one line that holds the option.
std::optional<QString> SingleReplyValue(const QStringList &Reply, QStringView Option);
// Whether a one-line "nshape" reply names Shape ("rectangle", "circle",
// "polygon"); false for any other reply.
bool ReplyHasShape(const QStringList &Reply, QStringView Shape);
