/*
 * Reads options out of the lines in which the engine writes its settings back. A line is a command
 * word, the graphic's name, then options with their values, separated by blanks; tabs do not
 * separate. FindOptionWord supplies the position on which the other option readers build, and -1
 * means absent. Positions count from 0, except the one given to ReadWord, which counts from 1.
 */
#include "protocol/option_words.h"

#include <algorithm>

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

// Compares whole words, so "-f" does not match "-fh". A start at or beyond the end of the line
// gives -1.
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
    // Skips exactly one blank after the option. With two blanks the value reads as empty, whereas
    // OptionWord skips them all.
    const qsizetype first = word + option.size() + 1;
    if (first >= line.size())
        return {};
    qsizetype last;
    // A rule may hold blanks, so it runs up to and with the first ";", or to the end of the line
    // without one: "-expr a > 2; b" gives "a > 2;".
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
        // Goes on behind the value, so a field's own name is not tested as an option. In "x g -f a
        // -f b" the options stand at 4 and 9, the second search starts at 8, and the result is "a
        // b".
        word = findWordFrom(Line, option, word + option.size() + 1 + value.size());
    }
    return fields;
}

// Index counts from 0. An index past the last word leaves the position at the line's end and gives
// an empty text.
QString LineWord(QStringView Line, int Index)
{
    qsizetype at = skipBlanks(Line, 0);
    for (int word = 0; word < Index && at < Line.size(); word++)
        at = skipBlanks(Line, wordEnd(Line, at));
    return Line.sliced(at, wordEnd(Line, at) - at).toString();
}

bool HasOptionWord(QStringView Line, QStringView Option)
{
    return FindOptionWord(Line, Option) >= 0;
}

QString OptionWord(QStringView Line, QStringView Option)
{
    const qsizetype word = FindOptionWord(Line, Option);
    if (word < 0)
        return {};
    // 1-based: the position just after the option word.
    return ReadWord(Line, static_cast<int>(word + Option.size()) + 1);
}

QString ReadWord(QStringView Line, int Position)
{
    // Brings the position into the line: 0 or less reads from the start, and one beyond the end
    // gives an empty text.
    qsizetype at = std::min<qsizetype>(std::max(Position - 1, 0), Line.size());
    while (at < Line.size() && Line[at] == u' ')
        at++;
    qsizetype end = at;
    while (end < Line.size() && Line[end] != u' ')
        end++;
    return Line.sliced(at, end - at).toString();
}

int LineAxis(QStringView Line)
{
    const qsizetype word = FindOptionWord(Line, u"-ax");
    // The letter one blank after the option.
    const qsizetype at = word + 4;
    // The test is on word, since a missing option makes the position 3, which may well lie inside
    // the line.
    if (word < 0 || at >= Line.size())
        return -1;
    // Gives 0, 1 or 2 for x, y or z and -1 for other characters, capitals included. In "x g -ax y"
    // the option starts at 4, the letter is at 8, and the answer is 1.
    return static_cast<int>(QStringView(u"xyz").indexOf(Line[at]));
}
