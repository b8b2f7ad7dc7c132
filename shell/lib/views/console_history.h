// The lines typed at the main console, kept across sessions in the file
// where the command-line runner keeps those of its console, so that both
// recall them. The file is editline's: a first line "_HiStOrY_V2_", then one
// line each, with blanks, backslashes and other special bytes written as a
// backslash and three octal digits.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class ConsoleHistory {
public:
    // Reads the file; a missing or unreadable one gives no lines.
    explicit ConsoleHistory(const QString &FileName);

    // "$HOME/.config/ril/history"; empty without a home.
    static QString DefaultFileName();

    // The lines, oldest first: those of earlier sessions, then this one's.
    const QStringList &Lines() const { return FLines; }
    // How many of them the file held at the start.
    qsizetype EarlierCount() const { return FEarlier; }

    // Adds a line and writes the file (the last MaxLines lines), making its
    // folders when missing; answers whether the file was written.
    bool Append(const QString &Line);

    static constexpr qsizetype MaxLines = 1000;

    // The file's text and its lines, each way.
    static QStringList Decode(const QByteArray &Text);
    static QByteArray Encode(const QStringList &Lines);

private:
    QString FFileName;
    QStringList FLines;
    qsizetype FEarlier = 0;
};
