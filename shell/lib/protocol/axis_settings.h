// The axes of a graphic and what stands on them, as the side bar's axis
// tools send them: the axis scales ("axis"), nodes placed by a field
// ("nplc"), data frames placed on the axes ("datplc"), and inside the nodes
// the sub-axes ("saxis") and scatter plots ("ndatplc"). Axis is the letter
// x, y or z; Index a sub-axis index, empty for none. Every change runs
// echoed; the settings are read with ReadSettings (graphic_state.h).
#pragma once

#include "protocol/scaling.h"

#include <QString>

#include <optional>

// "@axis G -ax A -f FIELD SCALING", or without "-f FIELD" when Field is
// none (an empty field is still sent).
int SetAxisScale(const QString &Graphic, const QString &Axis, const std::optional<QString> &Field,
                 const Scaling &Choice);
// "@axis G -ax A -rm".
int RemoveAxis(const QString &Graphic, const QString &Axis);

// "@nplc G -ax A -f FIELD", "@nplc G -ax A -rm".
int PlaceNodes(const QString &Graphic, const QString &Axis, const QString &Field);
int RemoveNodePlacement(const QString &Graphic, const QString &Axis);

// "@datplc G -n FRAME -ax A -f FIELD -co COLOUR", "@datplc G -n FRAME -rm".
int PlaceData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
              const QString &Colour);
int RemoveDataPlacement(const QString &Graphic, const QString &Frame);

// "@saxis G -ax A[ -inx I] -f FIELD SCALING": the scatter plot's axis.
int SetScatterAxis(const QString &Graphic, const QString &Axis, const QString &Index, const QString &Field,
                   const Scaling &Choice);
// "@saxis G[ -inx I] -ax A SCALING -f FIELD": a sub-axis.
int SetSubaxis(const QString &Graphic, const QString &Index, const QString &Axis, const Scaling &Choice,
               const QString &Field);
// "@saxis G[ -inx I] -ax A -rm".
int RemoveSubaxes(const QString &Graphic, const QString &Index, const QString &Axis);

// "@ndatplc G -n FRAME -ax A -f FIELD -c CLASSDATA -co COLOUR",
// "@ndatplc G -n FRAME -rm".
int PlaceScatterData(const QString &Graphic, const QString &Frame, const QString &Axis, const QString &Field,
                     const QString &ClassData, const QString &Colour);
int RemoveScatterData(const QString &Graphic, const QString &Frame);
