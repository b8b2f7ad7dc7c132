// What the side bar's trajectory and contour tools send and read: a series
// of trajectories over windows of record indices that move on by a step,
// contour lines at levels spread evenly over a range, and the rows their
// lists show of what the graphic holds. Changes run echoed.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// A trajectory run as the user typed it. Field is frame-qualified, or empty
// when no field is chosen.
struct TrajectoryRequest {
    QString Path, Name, Colour, LabelStep, Field, ClassData, Data;
    QString Start, End, Step, Count;
};

// A window of record indices.
struct TrajectoryWindow {
    int32_t Start = 0, End = 0;
};

// Sends the lines of a run ("@traj G -n NAMEk -min S -max E -co C[ -step
// L][ -f F][ -c CD][ -d D]"), named Name0, Name1, ..., one by one as each is
// composed (a long series is never held whole), and answers the window the
// start and end edits show afterwards: the one after the last line, or the
// last one sent when the next would leave 32 bits (windows move in 64 bits
// and the run stops there). Nothing is sent and nothing answered when
// start, end, step or count is not an integer or the count is below 1.
std::optional<TrajectoryWindow> SendTrajectories(const TrajectoryRequest &Request);
int RemoveTrajectory(const QString &Graphic, const QString &Name);
// The rows of a "traj" reply: name, field (or empty), start, end and colour
// of each line that names a trajectory.
QStringList TrajectoryRows(const QStringList &Reply);

// The first contour level and the distance to the next.
struct ContourSpacing {
    float First = 0;
    float Step = 0;
};

// Count levels from Min to Max.
ContourSpacing AbsoluteSpacing(float Min, float Max, int Count);
// Count levels over the part of [Low, High] between the relative start and
// end, each kept within 0..1 and the two swapped when the end comes first.
ContourSpacing RelativeSpacing(float Low, float High, float RelStart, float RelEnd, int Count);

// The temporary frames that hold a field's range, at the root so they are
// found from any current directory.
extern const char FieldRangeMinimum[];  // "/_temp_stat.min"
extern const char FieldRangeMaximum[];  // "/_temp_stat.max"
// The field's minimum and maximum into FieldRangeMinimum and
// FieldRangeMaximum ("@select", then "@fldstat ... -min -max"). The field
// is selected, not copied, so nothing here may change its type.
int ComputeFieldRange(const QString &Frame, const QString &Field);
int RemoveFieldRange();

// Sends Count contour lines ("@cntr G -n NAMEk -f FRAME.FIELD -v LEVEL -co
// C") of Frame's field named Name1, Name2, ..., each at the level after the
// one before, written as the engine writes a float.
int SendContours(const QString &Graphic, const QString &Name, const QString &Frame, const QString &Field,
                 const QString &Colour, ContourSpacing Spacing, int Count);
int RemoveContour(const QString &Graphic, const QString &Name);
// The rows of a "cntr" reply: name, field, level and colour of each line
// that names a contour.
QStringList ContourRows(const QStringList &Reply);
