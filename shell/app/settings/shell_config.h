// Where the program runs from and what its command line named: the program
// takes them from the application, a test gives its own.
#pragma once

#include <QString>
#include <QStringList>

struct ShellConfig {
    // The folder of the executable, with its trailing "/".
    QString ProgramFolder;
    // The macro file names of the command line, without the toolkit's own
    // options.
    QStringList Parameters;
    // Where the main console keeps its lines across sessions (the program:
    // the runner's history file); none when empty.
    QString HistoryFile = {};
};
