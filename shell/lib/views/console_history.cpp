/*
 * Reads the history file into memory once, when the object is made, and rewrites it from memory at
 * each appended line. Decode and Encode turn the file's bytes into lines and back. They escape and
 * unescape at byte level, so a line break inside a line cannot split it in two.
 */
#include "views/console_history.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray cookie = QByteArrayLiteral("_HiStOrY_V2_");

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The low five bits give the control byte: 'A' (0x41) becomes 0x01; '?' stands for DEL.
char controlOf(char c) { return c == '?' ? '\x7f' : static_cast<char>(c & 0x1f); }

// One line of the file with editline's escapes undone: "\" and three octal
// digits, "\\", the C escapes, "\^C" (control), "\M-c" and "\M^C" (the top
// bit set). A backslash before anything else is dropped.
QByteArray unescaped(const QByteArray &line)
{
    QByteArray out;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; i++) {
        const char c = line[i];
        if (c != '\\' || i + 1 >= n) {
            out += c;
            continue;
        }
        const char e = line[++i];
        // A first digit of at most 3 keeps the value within one byte: "\040" gives 0 * 64 + 4 * 8
        // + 0 = 32, a blank.
        if (i + 2 < n && e >= '0' && e <= '3' && isOctal(line[i + 1]) && isOctal(line[i + 2])) {
            out += static_cast<char>((e - '0') * 64 + (line[i + 1] - '0') * 8 + (line[i + 2] - '0'));
            i += 2;
        } else if (e == '^' && i + 1 < n) {
            out += controlOf(line[++i]);
        } else if (e == 'M' && i + 2 < n && (line[i + 1] == '-' || line[i + 1] == '^')) {
            const char base = line[i + 1] == '-' ? line[i + 2] : controlOf(line[i + 2]);
            out += static_cast<char>(base | '\x80');
            i += 2;
        } else {
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'a': out += '\a'; break;
            case 'v': out += '\v'; break;
            case 'f': out += '\f'; break;
            case 's': out += ' '; break;
            default: out += e; break;
            }
        }
    }
    return out;
}

// Every byte but the printable ASCII ones other than the backslash becomes
// a backslash and three octal digits.
QByteArray escaped(const QByteArray &line)
{
    QByteArray out;
    for (const char c : line) {
        // Unsigned, so that a byte above 0x7f shifts to digits 0 to 7: 0xC3 becomes "\303".
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7f && c != '\\') {
            out += c;
            continue;
        }
        out += '\\';
        out += static_cast<char>('0' + (b >> 6));
        out += static_cast<char>('0' + ((b >> 3) & 7));
        out += static_cast<char>('0' + (b & 7));
    }
    return out;
}

}  // namespace

ConsoleHistory::ConsoleHistory(const QString &FileName) : FFileName(FileName)
{
    QFile file(FileName);
    if (!FileName.isEmpty() && file.open(QIODevice::ReadOnly))
        FLines = Decode(file.readAll());
    // Fixed here, so lines appended later do not count as earlier ones.
    FEarlier = FLines.size();
}

QString ConsoleHistory::DefaultFileName()
{
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/.config/ril/history");
}

bool ConsoleHistory::Append(const QString &Line)
{
    if (Line.isEmpty() || FFileName.isEmpty())
        return false;
    // The line stays recallable in memory even when writing the file fails below.
    FLines.append(Line);
    if (!QDir().mkpath(QFileInfo(FFileName).path()))
        return false;
    // The old file is replaced only by commit, so a failed write leaves it whole.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Only the file is cut: of 1003 lines it gets those from index 3 on, while FLines keeps all,
    // so indexes below FEarlier stay valid.
    file.write(Encode(FLines.mid(qMax<qsizetype>(0, FLines.size() - MaxLines))));
    return file.commit();
}

QStringList ConsoleHistory::Decode(const QByteArray &Text)
{
    QStringList lines;
    const QList<QByteArray> raw = Text.split('\n');
    for (qsizetype i = 0; i < raw.size(); i++) {
        if (i == 0 && raw[i] == cookie)
            continue;
        // Unescaped before the UTF-8 is read, since one character may span several escapes.
        const QString line = QString::fromUtf8(unescaped(raw[i]));
        // Also drops the empty piece after the final line feed.
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QByteArray ConsoleHistory::Encode(const QStringList &Lines)
{
    QByteArray text = cookie + '\n';
    for (const QString &line : Lines)
        text += escaped(line.toUtf8()) + '\n';
    return text;
}
