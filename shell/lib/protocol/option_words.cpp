#include "protocol/option_words.h"

namespace {

qsizetype skipBlanks(QStringView line, qsizetype at)
{
    while (at < line.size() && line[at] == u' ')
        at++;
    return at;
}

qsizetype wordEnd(QStringView line, qsizetype at)
{
    while (at < line.size() && line[at] != u' ')
        at++;
    return at;
}

// Start of the third word: options stand after the command word and the
// graphic's name.
qsizetype afterSecondWord(QStringView line)
{
    qsizetype at = 0;
    for (int word = 0; word < 2; word++)
        at = wordEnd(line, skipBlanks(line, at));
    return at;
}

qsizetype findWordFrom(QStringView line, QStringView option, qsizetype at)
{
    if (option.isEmpty())
        return -1;
    for (at = skipBlanks(line, at); at < line.size(); at = skipBlanks(line, at)) {
        const qsizetype end = wordEnd(line, at);
        if (line.sliced(at, end - at) == option)
            return at;
        at = end;
    }
    return -1;
}

// The value after the option word that starts at Word.
QString valueAfter(QStringView line, QStringView option, qsizetype word)
{
    const qsizetype first = word + option.size() + 1;
    if (first >= line.size())
        return {};
    qsizetype last;
    if (option == u"-expr") {
        last = line.indexOf(u';', first);
        last = last < 0 ? line.size() : last + 1;
    } else {
        last = wordEnd(line, first);
    }
    return line.sliced(first, last - first).toString();
}

}  // namespace

qsizetype FindOptionWord(QStringView Line, QStringView Option)
{
    return findWordFrom(Line, Option, afterSecondWord(Line));
}

QString OptionWordValue(QStringView Line, QStringView Option)
{
    const qsizetype word = FindOptionWord(Line, Option);
    return word < 0 ? QString() : valueAfter(Line, Option, word);
}

QString FieldListValue(QStringView Line)
{
    QString fields;
    const QStringView option = u"-f";
    for (qsizetype word = FindOptionWord(Line, option); word >= 0;) {
        const QString value = valueAfter(Line, option, word);
        if (!fields.isEmpty())
            fields += u' ';
        fields += value;
        word = findWordFrom(Line, option, word + option.size() + 1 + value.size());
    }
    return fields;
}

QString LineWord(QStringView Line, int Index)
{
    qsizetype at = skipBlanks(Line, 0);
    for (int word = 0; word < Index && at < Line.size(); word++)
        at = skipBlanks(Line, wordEnd(Line, at));
    return Line.sliced(at, wordEnd(Line, at) - at).toString();
}
