/*
 * Converts a scaling choice to option text and back. LookupAxisScaling picks the line for an axis
 * and hands it to ParseScaling, and limits are carried only for "abs".
 */
#include "protocol/scaling.h"

#include "protocol/option_words.h"

QString ScalingOptions(const Scaling &Choice)
{
    if (Choice.Word.isEmpty())
        return {};
    if (Choice.Word == u"abs")
        return QStringLiteral("-sca abs -min ") + Choice.Minimum + QStringLiteral(" -max ") + Choice.Maximum;
    return QStringLiteral("-sca ") + Choice.Word;
}

Scaling ParseScaling(const QString &Line)
{
    Scaling result;
    if (!HasOptionWord(Line, u"-sca"))
        return result;
    result.Word = OptionWord(Line, u"-sca");
    if (result.Word == u"abs") {
        result.Minimum = OptionWord(Line, u"-min");
        result.Maximum = OptionWord(Line, u"-max");
    }
    return result;
}

Scaling LookupAxisScaling(const QStringList &Lines, QChar Axis, const QString &Index)
{
    const int axis = static_cast<int>(QStringView(u"xyz").indexOf(Axis));
    for (const QString &line : Lines) {
        // An unknown letter gives -1, as does a line with no readable axis; the test for axis < 0
        // keeps those two from matching.
        if (!HasOptionWord(line, u"-ax") || LineAxis(line) != axis || axis < 0)
            continue;
        if (!Index.isEmpty() && OptionWord(line, u"-inx") != Index)
            continue;
        return ParseScaling(line);
    }
    return {};
}
