// The name space as the shell reads and changes it: the folder the engine
// stands in, listings of entries, the data of one entry, and removals. Each
// function runs its one line (two for ClearNameSpace). A listing answers
// the engine's whole reply, one entry a printed name: the side bar and the
// grid view list what the engine printed, its error lines too, the status
// window and the print window nothing the engine refused (ReplyLines).
#pragma once

#include "protocol/engine_lines.h"

#include <QString>
#include <QStringList>

#include <optional>

// "@cd /" and "@rm -r *", echoed: everything below the root goes.
int ClearNameSpace();
// "@mkdir ui", echoed: the folder of the /ui mirror.
int MakeUiFolder();

// Name itself when it starts with "/", else the engine's current folder
// ("@pwd", captured) and the name; the name alone when the folder cannot be
// read.
QString ResolveEnginePath(const QString &Name);

// "@ls -d": the data frames.
EngineReply ListDataFrames();
// "@ls -d FOLDER": the data frames of that folder, by their names in it.
EngineReply ListDataFramesIn(const QString &Folder);
// "@ls -c": the class data frames.
EngineReply ListClassData();
// "@ls -fr FRAME": the members of a frame, each "FRAME.member".
EngineReply ListFrameMembers(const QString &Frame);
// "@ls -fr FRAME -f": the members' names alone.
EngineReply ListFrameFields(const QString &Frame);
// "@ls -stn 500": the graphic structures.
EngineReply ListGraphicStructures();
// The member names of the frame at Path, in order: of each "@ls -fr" line
// the text after its first "."; none when the engine refused the line.
QStringList FrameFieldNames(const QString &Path);

// "@getdata PATH", captured: the type code, then one line per value; none
// when nothing has the path.
QStringList ReadEntryData(const QString &Path);
// The value of a reply of exactly two lines (a type and one value).
std::optional<QString> SingleValue(const QStringList &Reply);

// "@if -exist PATH -cmd @rm PATH:": the entry goes when it exists.
int RemoveIfExists(const QString &Path, LineRun Run);

// "@help WORD", captured: the help of a command word, one entry a printed
// text.
QStringList ReadHelp(const QString &Word);
