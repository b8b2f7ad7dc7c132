// Texts cut into lines at CR LF, LF or CR; a line break at the very end
// starts no further line.
#pragma once

#include <QString>
#include <QStringList>

QStringList SplitLines(const QString &Text);

// The lines as one comma-separated text: a line that is empty or holds a
// blank, a control character, a comma or a double quote is enclosed in
// double quotes, with its double quotes doubled.
QString CommaText(const QStringList &Lines);

// The items of a comma text: items part at commas or blanks, blanks after a
// comma are skipped, an item in double quotes may hold both (a doubled quote
// stands for one), two commas in a row give an empty item, and so does a
// comma at the very end.
QStringList SplitCommaText(const QString &Text);
