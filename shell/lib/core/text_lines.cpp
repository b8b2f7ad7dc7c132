/*
 * Cuts text into lines, and turns a list of strings into one comma-separated text and back.
 * CommaText quotes what SplitCommaText would otherwise cut or skip, so the items come back
 * unchanged as long as they hold no NUL character.
 */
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
        // In "a\r\nb" this step moves i onto the LF, so the next line starts at "b" and no empty
        // line comes between.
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
    // Without quotes a list of one empty line would give an empty text, which reads back as no
    // items at all.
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

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= u' ';
}

// The quoted item that starts at Text[at]; at moves past its closing quote.
QString quotedItem(const QString &text, qsizetype n, qsizetype &at)
{
    QString item;
    // A doubled quote adds one quote and goes on, a single one ends the item; with no closing
    // quote the item runs to n.
    for (at++; at < n; at++) {
        if (text[at] != u'"') {
            item += text[at];
            continue;
        }
        if (at + 1 < n && text[at + 1] == u'"') {
            item += u'"';
            at++;
            continue;
        }
        at++;
        break;
    }
    return item;
}

}  // namespace

QStringList SplitCommaText(const QString &Text)
{
    QStringList items;
    // The text ends at a NUL character, as a C string would.
    const qsizetype nul = Text.indexOf(QChar());
    const qsizetype n = nul < 0 ? Text.size() : nul;
    qsizetype at = 0;
    while (at < n && isBlank(Text[at]))
        at++;
    while (at < n) {
        if (Text[at] == u'"') {
            items.append(quotedItem(Text, n, at));
        } else {
            // At a comma this takes no characters and appends an empty item, so "a,,b" gives "a",
            // an empty item and "b".
            const qsizetype start = at;
            while (at < n && !isBlank(Text[at]) && Text[at] != u',')
                at++;
            items.append(Text.mid(start, at - start));
        }
        while (at < n && isBlank(Text[at]))
            at++;
        if (at < n && Text[at] == u',') {
            // A final comma leaves no text for another pass of the loop, so its empty item is
            // added here: "a," gives two items. With a blank after the comma, "a, " gives one.
            if (at + 1 == n)
                items.append(QString());
            do
                at++;
            while (at < n && isBlank(Text[at]));
        }
    }
    return items;
}
