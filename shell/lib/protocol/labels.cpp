/*
 * Shows and removes three sorts of labels in a graphic's nodes, one engine line each, and prepares
 * the texts around them. EngineMaxLabels turns the user's limit into the engine's, and its result
 * is meant for the EngineMax argument of ShowRecordLabels. RuleLabelRows goes the other way and
 * makes list rows from a reply through the option-word readers.
 */
#include "protocol/labels.h"

#include "core/number_texts.h"
#include "protocol/engine_lines.h"
#include "protocol/option_words.h"

int ShowFieldValues(const QString &Graphic, const QString &Field, const QString &Length)
{
    return SendLine(QStringLiteral("@fval ") + Graphic + QStringLiteral(" -f ") + Field +
                    QStringLiteral(" -len ") + Length);
}

int RemoveFieldValues(const QString &Graphic, const QString &Field)
{
    return SendLine(QStringLiteral("@fval ") + Graphic + QStringLiteral(" -f ") + Field +
                    QStringLiteral(" -rm"));
}

// The rule stands last and nothing is added after it, so blanks and the closing ";" reach the
// engine just as they came in.
int ShowRuleLabel(const QString &Graphic, const QString &Name, const QString &Rule)
{
    return SendLine(QStringLiteral("@rlab ") + Graphic + QStringLiteral(" -n ") + Name +
                    QStringLiteral(" -expr ") + Rule);
}

int RemoveRuleLabel(const QString &Graphic, const QString &Name)
{
    return SendLine(QStringLiteral("@rlab ") + Graphic + QStringLiteral(" -n ") + Name +
                    QStringLiteral(" -rm"));
}

QStringList RuleLabelRows(const QStringList &Reply)
{
    QStringList rows;
    // A line without "-n" gives no row, so rows can be fewer than reply lines. "rlab g -n big
    // -expr a > 2;" becomes "big", two blanks and "a > 2;".
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-n") >= 0)
            rows += OptionWordValue(line, u"-n") + QStringLiteral("  ") + OptionWordValue(line, u"-expr");
    return rows;
}

std::optional<int> ShowRecordLabels(const QString &Graphic, const QString &Field, const QString &Layer,
                                    const QString &EngineMax, const QString &ClassData)
{
    if (Layer.isEmpty())
        return std::nullopt;
    QString line = QStringLiteral("@reclab ") + Graphic + QStringLiteral(" -f ") + Field +
                   QStringLiteral(" -l ") + Layer;
    // An empty EngineMax, which EngineMaxLabels gives for "every label", leaves the option out.
    if (!EngineMax.isEmpty())
        line += QStringLiteral(" -max ") + EngineMax;
    if (!ClassData.isEmpty())
        line += QStringLiteral(" -c ") + ClassData;
    return SendLine(line);
}

int RemoveRecordLabels(const QString &Graphic)
{
    return SendLine(QStringLiteral("@reclab ") + Graphic + QStringLiteral(" -rm"));
}

std::optional<QString> EngineMaxLabels(const QString &Labels)
{
    // An empty text inside the optional is a valid answer, no limit; only the empty optional means
    // the input was refused.
    if (Labels.isEmpty())
        return QString();
    const std::optional<int32_t> most = ReadInteger(Labels);
    // 1 has to be refused because it would become 0, which the engine takes as no limit. So "2"
    // gives "1" and "5" gives "4", while "1", "0" and "many" give nothing.
    if (!most || *most < 2)
        return std::nullopt;
    return QString::number(*most - 1);
}
