#include "core/text_lines.h"

QStringList SplitLines(const QString &Text)
{
    QStringList lines;
    const qsizetype n = Text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; i++) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n')
            i++;
        start = i + 1;
    }
    if (start < n)
        lines.append(Text.mid(start));
    return lines;
}

namespace {

bool needsQuotes(const QString &line)
{
    if (line.isEmpty())
        return true;
    for (const QChar c : line)
        if (c.unicode() <= u' ' || c == u',' || c == u'"')
            return true;
    return false;
}

}  // namespace

QString CommaText(const QStringList &Lines)
{
    QString text;
    for (qsizetype i = 0; i < Lines.size(); i++) {
        if (i > 0)
            text += u',';
        const QString &line = Lines[i];
        if (!needsQuotes(line)) {
            text += line;
            continue;
        }
        QString quoted = line;
        quoted.replace(u'"', QStringLiteral("\"\""));
        text += u'"' + quoted + u'"';
    }
    return text;
}
