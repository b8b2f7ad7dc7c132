/*
 * Turns what the trajectory and contour tools ask for into engine lines, and engine replies into
 * list rows. A trajectory run reads its texts as integers and sends a line per window; contours
 * take a spacing worked out beforehand by one of the two spacing functions, and SendContours steps
 * through it. The range functions share two temporary frames: ComputeFieldRange fills the
 * statistics frame, which stays for the caller to read until RemoveFieldRange drops it.
 */
#include "protocol/paths.h"

#include "core/engine_api.h"
#include "core/number_texts.h"
#include "protocol/engine_lines.h"
#include "protocol/name_space.h"
#include "protocol/option_words.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Takes the sum in 64 bits, so it can be tested before it is narrowed to a window's 32 bits.
bool fitsInt32(int64_t value)
{
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// The number follows the name with no blank: name "t" and k 2 give "t2". An option whose text is
// empty is left out whole, word and value.
QString trajectoryLine(const TrajectoryRequest &request, int k, int32_t start, int32_t end)
{
    QString line = QStringLiteral("@traj ") + request.Path + QStringLiteral(" -n ") + request.Name +
                   QString::number(k) + QStringLiteral(" -min ") + QString::number(start) +
                   QStringLiteral(" -max ") + QString::number(end) + QStringLiteral(" -co ") + request.Colour;
    if (!request.LabelStep.isEmpty())
        line += QStringLiteral(" -step ") + request.LabelStep;
    if (!request.Field.isEmpty())
        line += QStringLiteral(" -f ") + request.Field;
    if (!request.ClassData.isEmpty())
        line += QStringLiteral(" -c ") + request.ClassData;
    if (!request.Data.isEmpty())
        line += QStringLiteral(" -d ") + request.Data;
    return line;
}

const QString tempData = QStringLiteral("/_temp_data");
const QString tempStat = QStringLiteral("/_temp_stat");

// The rows of the reply's lines that hold "-n", made of the option values
// in the order given, joined by blanks.
QStringList namedRows(const QStringList &reply, std::initializer_list<QStringView> options)
{
    QStringList rows;
    for (const QString &line : reply) {
        if (FindOptionWord(line, u"-n") < 0)
            continue;
        // A missing option adds an empty value and the join keeps its blank, so "-n t0 -min 0 -max
        // 99 -co red" gives "t0", two blanks, then "0 99 red".
        QStringList values;
        for (QStringView option : options)
            values += OptionWordValue(line, option);
        rows += values.join(u' ');
    }
    return rows;
}

}  // namespace

std::optional<TrajectoryWindow> SendTrajectories(const TrajectoryRequest &Request)
{
    const std::optional<int32_t> start = ReadInteger(Request.Start);
    const std::optional<int32_t> end = ReadInteger(Request.End);
    const std::optional<int32_t> step = ReadInteger(Request.Step);
    const std::optional<int32_t> count = ReadInteger(Request.Count);
    if (!start || !end || !step || !count || *count < 1)
        return std::nullopt;
    TrajectoryWindow window{*start, *end};
    for (int k = 0; k < *count; k++) {
        SendLine(trajectoryLine(Request, k, window.Start, window.End));
        const int64_t nextStart = int64_t{window.Start} + *step;
        const int64_t nextEnd = int64_t{window.End} + *step;
        if (!fitsInt32(nextStart) || !fitsInt32(nextEnd))
            break;
        // Start 0, end 99, step 100 and count 3 send 0..99, 100..199 and 200..299, and the answer
        // is 300..399, ready for a following run.
        window = {static_cast<int32_t>(nextStart), static_cast<int32_t>(nextEnd)};
    }
    return window;
}

// Name is sent as given: to remove one trajectory of a series it must carry its number, as in
// "t0".
int RemoveTrajectory(const QString &Graphic, const QString &Name)
{
    return SendLine(QStringLiteral("@traj ") + Graphic + QStringLiteral(" -n ") + Name +
                    QStringLiteral(" -rm"));
}

QStringList TrajectoryRows(const QStringList &Reply)
{
    return namedRows(Reply, {u"-n", u"-f", u"-min", u"-max", u"-co"});
}

// Both ends are levels, hence Count - 1 steps: 0 to 10 with Count 5 gives first 0 and step 2.5. A
// count of 1 or less would divide by zero or turn the step round, so it gets step 0.
ContourSpacing AbsoluteSpacing(float Min, float Max, int Count)
{
    if (Count <= 1)
        return {Min, 0};
    return {Min, (Max - Min) / static_cast<float>(Count - 1)};
}

// The limits are clamped before they are compared and swapped. Low 0, High 200, relative 0.75 to
// 0.25 and Count 3 become 0.25 to 0.75: first 50, step 50, so levels 50, 100 and 150.
ContourSpacing RelativeSpacing(float Low, float High, float RelStart, float RelEnd, int Count)
{
    RelStart = std::clamp(RelStart, 0.0f, 1.0f);
    RelEnd = std::clamp(RelEnd, 0.0f, 1.0f);
    if (RelEnd < RelStart)
        std::swap(RelStart, RelEnd);
    const float range = High - Low;
    const float first = Low + range * RelStart;
    if (Count <= 1)
        return {first, 0};
    return {first, range * (RelEnd - RelStart) / static_cast<float>(Count - 1)};
}

// These repeat the name in tempStat with a member added, so the three texts must change together.
const char FieldRangeMinimum[] = "/_temp_stat.min";
const char FieldRangeMaximum[] = "/_temp_stat.max";

// Each call is an argument of FirstRefusal, so every step runs even after an earlier one was
// refused, and the selection is dropped at the end in any case. Frames left from an earlier run
// are removed first.
int ComputeFieldRange(const QString &Frame, const QString &Field)
{
    int code = RemoveIfExists(tempData, LineRun::Echoed);
    code = FirstRefusal(code, RemoveIfExists(tempStat, LineRun::Echoed));
    code = FirstRefusal(code, SendLine(QStringLiteral("@select ") + tempData + QStringLiteral(" -f ") +
                                       Frame + u'.' + Field));
    code = FirstRefusal(code, SendLine(QStringLiteral("@fldstat -d ") + tempData +
                                       QStringLiteral(" -min -max -dout ") + tempStat));
    return FirstRefusal(code, RemoveIfExists(tempData, LineRun::Echoed));
}

int RemoveFieldRange()
{
    return RemoveIfExists(tempStat, LineRun::Echoed);
}

int SendContours(const QString &Graphic, const QString &Name, const QString &Frame, const QString &Field,
                 const QString &Colour, ContourSpacing Spacing, int Count)
{
    float level = Spacing.First;
    int code = 0;
    // The counter has 64 bits so that k++ cannot overflow when Count is the largest int. A count
    // of 0 or less sends nothing and returns 0.
    for (int64_t k = 1; k <= Count; k++) {
        const QString line = QStringLiteral("@cntr ") + Graphic + QStringLiteral(" -n ") + Name +
                             QString::number(k) + QStringLiteral(" -f ") + Frame + u'.' + Field +
                             QStringLiteral(" -v ") + QString::fromLatin1(Engine().SingleToString(level)) +
                             QStringLiteral(" -co ") + Colour;
        code = FirstRefusal(code, SendLine(line));
        level += Spacing.Step;
    }
    return code;
}

int RemoveContour(const QString &Graphic, const QString &Name)
{
    return SendLine(QStringLiteral("@cntr ") + Graphic + QStringLiteral(" -n ") + Name +
                    QStringLiteral(" -rm"));
}

QStringList ContourRows(const QStringList &Reply)
{
    return namedRows(Reply, {u"-n", u"-f", u"-v", u"-co"});
}
