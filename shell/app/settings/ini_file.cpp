/*
 * Keeps a settings file as a list of lines, each with its raw bytes, its decoded text and its line
 * end, so that a line nobody changes is written back byte for byte. Reads find the section, then
 * the key within its span, and take the value from the text. Writes alter or insert lines in
 * memory and set FChanged, which Save() checks before it touches the disk. Where a section or key
 * occurs twice, the first one counts.
 */
#include "settings/ini_file.h"

#include "descriptions/form_readers.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// A line's text as its writer meant it: UTF-8 when the bytes are UTF-8,
// else Latin-1, the encoding of files written by hand on older desktops.
QString decodeLine(const QByteArray &raw)
{
    // Each line is judged by itself, so one file may mix both encodings.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Qt decodes when the result is converted to a QString, so the type is spelled out here and
    // hasError() is asked afterwards.
    QString text = utf8.decode(raw);
    return utf8.hasError() ? QString::fromLatin1(raw) : text;
}

// The name of a "[Name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.indexOf(u']');
    // Text after the bracket is ignored, and a missing bracket is tolerated: "[ Main ] x" and
    // "[Main" both give "Main".
    return text.sliced(1, (close < 0 ? text.size() : close) - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString text = line.trimmed();
    return text.startsWith(u';') || text.startsWith(u'#');
}

bool sameName(const QString &a, const QString &b)
{
    return FoldAscii(a) == FoldAscii(b);
}

}  // namespace

IniFile::IniFile(const QString &FileName) : FFileName(FileName)
{
    if (FileName.isEmpty())
        return;
    QFile file(FileName);
    // A file that cannot be opened leaves the object without lines, so reads give their defaults.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Lines are cut as bytes: a line no write changes goes back as it came.
    const QByteArray bytes = file.readAll();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype stop = bytes.indexOf('\n', start);
        // The last line may lack a line end; the empty one stored here keeps it that way until
        // something is added after it.
        if (stop < 0) {
            const QByteArray raw = bytes.sliced(start);
            FLines.push_back({raw, decodeLine(raw), QByteArray()});
            break;
        }
        // For "A=1\r\n" stop is 4 and endLength 2, so raw is the 3 bytes "A=1" and the end is
        // "\r\n". The test stop > start keeps an empty line from looking at the byte before it.
        const qsizetype endLength = stop > start && bytes[stop - 1] == '\r' ? 2 : 1;
        const QByteArray raw = bytes.sliced(start, stop + 1 - endLength - start);
        FLines.push_back({raw, decodeLine(raw), bytes.sliced(stop + 1 - endLength, endLength)});
        start = stop + 1;
    }
}


std::optional<IniFile::SectionSpan> IniFile::FindSection(const QString &Section) const
{
    for (size_t i = 0; i < FLines.size(); i++) {
        const std::optional<QString> name = sectionName(FLines[i].text);
        if (!name || !sameName(*name, Section))
            continue;
        // The span runs up to the next header or the end of the file, trailing blank lines
        // included.
        size_t end = i + 1;
        while (end < FLines.size() && !sectionName(FLines[end].text))
            end++;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const SectionSpan &Span, const QString &Key) const
{
    for (size_t i = Span.header + 1; i < Span.end; i++) {
        const QString &text = FLines[i].text;
        // The first "=" parts key from value, so a value may hold further ones.
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 0 || isComment(text))
            continue;
        if (sameName(text.first(equals).trimmed(), Key))
            return i;
    }
    return std::nullopt;
}

bool IniFile::HasKey(const QString &Section, const QString &Key) const
{
    const std::optional<SectionSpan> span = FindSection(Section);
    return span && FindKey(*span, Key);
}

QString IniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const
{
    const std::optional<SectionSpan> span = FindSection(Section);
    if (!span)
        return Default;
    const std::optional<size_t> at = FindKey(*span, Key);
    if (!at)
        return Default;
    const QString &text = FLines[*at].text;
    // A key that is there with nothing after "=" gives an empty string, not Default.
    return text.sliced(text.indexOf(u'=') + 1).trimmed();
}

int IniFile::ReadInteger(const QString &Section, const QString &Key, int Default) const
{
    int32_t value = 0;
    return ReadDescInteger(ReadString(Section, Key, QString()), value) ? value : Default;
}

QByteArray IniFile::NewLineEnd() const
{
    // New lines take the first line end found, so a file with "\r\n" stays uniform.
    for (const Line &line : FLines)
        if (!line.end.isEmpty())
            return line.end;
    return QByteArrayLiteral("\n");
}

void IniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    const QByteArray lineEnd = NewLineEnd();
    std::optional<SectionSpan> span = FindSection(Section);
    if (span) {
        if (const std::optional<size_t> at = FindKey(*span, Key)) {
            Line &line = FLines[*at];
            // A value that reads as it is keeps its bytes, whatever their
            // encoding.
            const qsizetype equals = line.text.indexOf(u'=');
            // Returning before FChanged is set spares the file a rewrite. "Left = 100" stays as it
            // is when 100 is written, and becomes "Left =120" when 120 is.
            if (line.text.sliced(equals + 1).trimmed() == Value)
                return;
            // The key's own bytes stay; "=" is one byte in every encoding read.
            line.raw = line.raw.first(line.raw.indexOf('=') + 1) + Value.toUtf8();
            // The text has to change along with the raw bytes, because later reads use the text.
            line.text = line.text.first(equals + 1) + Value;
            FChanged = true;
            return;
        }
    } else {
        // Without this the header would be glued to an unfinished last line.
        if (!FLines.empty() && FLines.back().end.isEmpty())
            FLines.back().end = lineEnd;
        const QString header = u'[' + Section + u']';
        FLines.push_back({header.toUtf8(), header, lineEnd});
        span = SectionSpan{FLines.size() - 1, FLines.size()};
    }
    // After the section's last line that is not blank, so blank lines that
    // part it from the next section stay there.
    size_t at = span->end;
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, at goes from 3 to
    // 2. It stops just below the header, so a new key cannot land above it.
    while (at > span->header + 1 && FLines[at - 1].text.trimmed().isEmpty())
        at--;
    if (at > 0 && FLines[at - 1].end.isEmpty())
        FLines[at - 1].end = lineEnd;
    const QString text = Key + u'=' + Value;
    // The insertion shifts the lines after it, so spans found before this point no longer hold.
    FLines.insert(FLines.begin() + std::ptrdiff_t(at), Line{text.toUtf8(), text, lineEnd});
    FChanged = true;
}

void IniFile::WriteInteger(const QString &Section, const QString &Key, int Value)
{
    WriteString(Section, Key, QString::number(Value));
}

QByteArray IniFile::Bytes() const
{
    QByteArray bytes;
    for (const Line &line : FLines)
        bytes += line.raw + line.end;
    return bytes;
}

QString IniFile::Text() const
{
    return QString::fromUtf8(Bytes());
}

void IniFile::WriteAll(const IniFile &Writes)
{
    QString section;
    // Keys are merged in line order: those Writes does not name stay, and one it holds twice in a
    // section ends with the later value.
    for (const Line &line : Writes.FLines) {
        if (const std::optional<QString> name = sectionName(line.text)) {
            section = *name;
            continue;
        }
        const qsizetype equals = line.text.indexOf(u'=');
        if (equals > 0 && !isComment(line.text))
            WriteString(section, line.text.first(equals).trimmed(), line.text.sliced(equals + 1).trimmed());
    }
}

bool IniFile::Save()
{
    if (!FChanged)
        return true;
    QSaveFile file(FFileName);
    // A folder the program may not create files in still lets it rewrite
    // its own settings file.
    file.setDirectWriteFallback(true);
    // FChanged is cleared after a successful commit and not before, so a failed save can be tried
    // again.
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes()) < 0 || !file.commit())
        return false;
    FChanged = false;
    return true;
}
