/*
 * Sends the commands that add and remove bars and line charts in nodes, and turns the engine's
 * settings replies into list rows. Adding joins frame and field as FRAME.FIELD, while removing
 * sends its field text as given, with no frame added. The row readers send nothing themselves; the
 * caller has to fetch the reply first.
 */
#include "protocol/diagrams.h"

#include "protocol/engine_lines.h"
#include "protocol/option_words.h"

int ShowBars(const QString &Graphic, const QString &Frame, const QStringList &Fields, const QString &Colour,
             const QString &Rule, const Scaling &Choice)
{
    int code = 0;
    for (const QString &field : Fields) {
        QString line = QStringLiteral("@bar ") + Graphic + QStringLiteral(" -f ") + Frame + u'.' + field +
                       QStringLiteral(" -co ") + Colour;
        if (!Rule.isEmpty())
            line += QStringLiteral(" -expr ") + Rule;
        // Each field is sent even after a refusal: codes 0, 3 and 5 answer 3, and an empty field
        // list answers 0.
        code = FirstRefusal(code, SendLine(line + u' ' + ScalingOptions(Choice)));
    }
    return code;
}

int RemoveBar(const QString &Graphic, const QString &Field)
{
    return SendLine(QStringLiteral("@bar ") + Graphic + QStringLiteral(" -f ") + Field +
                    QStringLiteral(" -rm"));
}

int ShowChart(const QString &Graphic, const QString &Index, const QString &Colour, const QString &Frame,
              const QString &Field, const Scaling &Choice)
{
    QString line = QStringLiteral("@ldgrv ") + Graphic + u' ';
    if (!Index.isEmpty())
        line += QStringLiteral(" -inx ") + Index;
    return SendLine(line + QStringLiteral(" -co ") + Colour + QStringLiteral(" -f ") + Frame + u'.' + Field +
                    u' ' + ScalingOptions(Choice));
}

int RemoveChart(const QString &Graphic, const QString &Field)
{
    return SendLine(QStringLiteral("@ldgrv ") + Graphic + QStringLiteral(" -f ") + Field +
                    QStringLiteral(" -rm"));
}

QStringList BarRows(const QStringList &Reply)
{
    QStringList rows;
    // Lines without -f are skipped; "-f sales.sum -co red" becomes the row "sales.sum red".
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-f") >= 0)
            rows += OptionWordValue(line, u"-f") + u' ' + OptionWordValue(line, u"-co");
    return rows;
}

QStringList ChartRows(const QStringList &Reply)
{
    QStringList rows;
    // The values are joined by single spaces: "-f a.b -co red -inx 2" gives "a.b red 2".
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-f") >= 0)
            rows += OptionWordValue(line, u"-f") + u' ' + OptionWordValue(line, u"-co") + u' ' +
                    OptionWordValue(line, u"-inx");
    return rows;
}
