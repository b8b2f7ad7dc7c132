// The folders of the settings file's [PATH] section as the file keeps them:
// a folder inside the program's folder is kept relative to it, so a copied
// or moved program finds its files beside itself and not where it once lay.
#pragma once

#include <QString>

// The folder a stored value names, with its trailing "/": the program folder
// when the value is empty, a relative value inside the program folder, an
// absolute one as it stands.
QString ResolveStoredFolder(const QString &Stored, const QString &ProgramFolder);
// The value to store for a folder: empty for the program folder itself, a
// folder below it relative to it, any other folder as it stands.
QString StoreFolder(const QString &Folder, const QString &ProgramFolder);
// The same for a search path (folders parted by ";"): the whole path empty
// when it is the program folder alone, else each folder inside the program
// folder relative to it ("." for the folder itself). The engine reads a
// relative folder from the working folder, which is the program folder.
QString StoreFolderList(const QString &Folders, const QString &ProgramFolder);
