/*
 * Builds the command lines for the three kinds of node labels, namely field values, named rules
 * and record labels, and turns replies and typed limits into the form the panels or the engine
 * need. The functions keep no state and send nothing. An empty optional means that the input does
 * not make a valid command, so callers must test it before use.
 */
#include "sidebar/label_lines.h"

#include "core/number_texts.h"
#include "status/option_words.h"

QString FieldValuesLine(const QString &Path, const QString &Field, const QString &Length)
{
    return QStringLiteral("@fval ") + Path + QStringLiteral(" -f ") + Field +
           QStringLiteral(" -len ") + Length;
}

QString RemoveFieldValuesLine(const QString &Path, const QString &Field)
{
    return QStringLiteral("@fval ") + Path + QStringLiteral(" -f ") + Field + QStringLiteral(" -rm");
}

QString RuleLabelLine(const QString &Path, const QString &Name, const QString &Rule)
{
    return QStringLiteral("@rlab ") + Path + QStringLiteral(" -n ") + Name +
           QStringLiteral(" -expr ") + Rule;
}

QString RemoveRuleLabelLine(const QString &Path, const QString &Name)
{
    return QStringLiteral("@rlab ") + Path + QStringLiteral(" -n ") + Name + QStringLiteral(" -rm");
}

QStringList RuleLabelRows(const QStringList &Reply)
{
    QStringList rows;
    // Lines without "-n" are passed over, so a refusal does not show up as a rule. A line with "-n
    // r1" and "-expr x" becomes the row "r1  x".
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-n") >= 0)
            rows += OptionWordValue(line, u"-n") + QStringLiteral("  ") +
                    OptionWordValue(line, u"-expr");
    return rows;
}

std::optional<QString> RecordLabelLine(const QString &Path, const QString &Field,
                                       const QString &Layer, const QString &EngineMax,
                                       const QString &ClassData)
{
    if (Layer.isEmpty())
        return std::nullopt;
    QString line = QStringLiteral("@reclab ") + Path + QStringLiteral(" -f ") + Field +
                   QStringLiteral(" -l ") + Layer;
    // Limit and class data are optional: when empty, the whole option is left out rather than sent
    // without a value.
    if (!EngineMax.isEmpty())
        line += QStringLiteral(" -max ") + EngineMax;
    if (!ClassData.isEmpty())
        line += QStringLiteral(" -c ") + ClassData;
    return line;
}

QString RemoveRecordLabelsLine(const QString &Path)
{
    return QStringLiteral("@reclab ") + Path + QStringLiteral(" -rm");
}

std::optional<QString> EngineMaxLabels(const QString &Labels)
{
    // No limit is a valid choice, so this returns an optional that holds an empty text, which
    // RecordLabelLine takes as no "-max".
    if (Labels.isEmpty())
        return QString();
    const std::optional<int32_t> most = ReadInteger(Labels);
    // The number sent is one less than the number typed: "5" gives "4" and "2" gives "1". "1"
    // would give 0, so it is refused, as is text that does not read as an integer.
    if (!most || *most < 2)
        return std::nullopt;
    return QString::number(*most - 1);
}
