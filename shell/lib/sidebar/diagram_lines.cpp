/*
 * Composes the lines that add or remove bars and line charts, and turns the engine's replies into
 * list rows. Nothing is sent here: the builders return text for the caller to run.
 */
#include "sidebar/diagram_lines.h"

#include "protocol/option_words.h"

// Gives one line per field, in the order of Fields, all with the same colour, rule and scaling; no
// fields give an empty list. Frame "d" and field "x" become "-f d.x". An empty rule leaves out
// "-expr".
QStringList BarLines(const QString &Path, const QString &Frame, const QStringList &Fields,
                     const QString &Colour, const QString &Rule, const QString &Scaling)
{
    QStringList lines;
    for (const QString &field : Fields) {
        QString line = QStringLiteral("@bar ") + Path + QStringLiteral(" -f ") + Frame + u'.' +
                       field + QStringLiteral(" -co ") + Colour;
        if (!Rule.isEmpty())
            line += QStringLiteral(" -expr ") + Rule;
        lines += line + u' ' + Scaling;
    }
    return lines;
}

// No frame is put in front of Field here, so a qualified name such as "d.x" must come in whole.
QString RemoveBarLine(const QString &Path, const QString &Field)
{
    return QStringLiteral("@bar ") + Path + QStringLiteral(" -f ") + Field + QStringLiteral(" -rm");
}

QString ChartLine(const QString &Path, const QString &Index, const QString &Colour,
                  const QString &Frame, const QString &Field, const QString &Scaling)
{
    QString line = QStringLiteral("@ldgrv ") + Path + u' ';
    // An empty index leaves out "-inx" altogether.
    if (!Index.isEmpty())
        line += QStringLiteral(" -inx ") + Index;
    return line + QStringLiteral(" -co ") + Colour + QStringLiteral(" -f ") + Frame + u'.' +
           Field + u' ' + Scaling;
}

QString RemoveChartLine(const QString &Path, const QString &Field)
{
    return QStringLiteral("@ldgrv ") + Path + QStringLiteral(" -f ") + Field +
           QStringLiteral(" -rm");
}

QStringList BarRows(const QStringList &Reply)
{
    QStringList rows;
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-f") >= 0)
            rows += OptionWordValue(line, u"-f") + u' ' + OptionWordValue(line, u"-co");
    return rows;
}

// A line with "-f d.x -co red -inx 2" gives "d.x red 2"; without "-inx" the row ends in a blank.
QStringList ChartRows(const QStringList &Reply)
{
    QStringList rows;
    for (const QString &line : Reply)
        if (FindOptionWord(line, u"-f") >= 0)
            rows += OptionWordValue(line, u"-f") + u' ' + OptionWordValue(line, u"-co") + u' ' +
                    OptionWordValue(line, u"-inx");
    return rows;
}
