// The settings file: "[Section]" lines, then "Key=Value" lines. Names compare
// without case, values are trimmed and keep their quotes, the first
// occurrence of a section or key wins, CR LF and LF line ends are read; a
// line reads as UTF-8 when it is, else as Latin-1. A write that changes a
// value changes it in place (in UTF-8), or adds the key at the end of its
// section (a new section at the end of the file), and keeps every other line,
// comment and line end as it was, byte for byte (text in another encoding
// than UTF-8 included), the line of a value written as it reads too; Save
// writes the file back.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class IniFile {
public:
    // Reads the file when it exists; a missing file reads as empty.
    explicit IniFile(const QString &FileName);

    const QString &FileName() const { return FFileName; }

    bool HasKey(const QString &Section, const QString &Key) const;
    QString ReadString(const QString &Section, const QString &Key, const QString &Default) const;
    // The default when the key is missing or its value is not an integer.
    int ReadInteger(const QString &Section, const QString &Key, int Default) const;
    void WriteString(const QString &Section, const QString &Key, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Key, int Value);

    // Writes the file when something was written into it; false when the
    // file cannot be written.
    bool Save();
    // The file's text as Save would write it.
    QString Text() const;
    // Every "Key=Value" line of Writes written into this file, section by
    // section, in their order.
    void WriteAll(const IniFile &Writes);

private:
    struct Line {
        // The line's bytes as read (or as written), and their text.
        QByteArray raw;
        QString text;
        QByteArray end;
    };
    // Line indexes of a section: its header and the line after its last line.
    struct SectionSpan {
        size_t header;
        size_t end;
    };

    std::optional<SectionSpan> FindSection(const QString &Section) const;
    std::optional<size_t> FindKey(const SectionSpan &Span, const QString &Key) const;
    QByteArray NewLineEnd() const;
    QByteArray Bytes() const;

    QString FFileName;
    std::vector<Line> FLines;
    bool FChanged = false;
};
