/*
 * Turns folders into the form the settings keep and back again. Storing cleans both paths,
 * compares them as text and cuts the program folder off the front; resolving puts it back. No step
 * asks the disk, so folders need not exist.
 */
#include "settings/stored_paths.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace {

// As the engine reads a path: from the root, or with a drive letter.
bool isAbsolute(const QString &path)
{
    // Only ASCII letters count as drives.
    return path.startsWith(u'/') || path.startsWith(u'\\') ||
           (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128);
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The folder below the program folder, "" for the folder itself, or
// nothing when it lies elsewhere. Backslashes count as slashes.
std::optional<QString> belowProgramFolder(const QString &folder, const QString &programFolder)
{
    const QString base = withSlash(QDir::cleanPath(programFolder));
    QString path = QDir::cleanPath(QString(folder).replace(u'\\', u'/'));
    if (!isAbsolute(path))
        return std::nullopt;
    if (withSlash(path) == base)
        return QString();
    // The base ends in a slash, so with "/opt/app/" the folder "/opt/apple" is not taken as lying
    // below it.
    if (!path.startsWith(base))
        return std::nullopt;
    // "/opt/app/macros" leaves "macros".
    return path.sliced(base.size());
}

}  // namespace

QString ResolveStoredFolder(const QString &Stored, const QString &ProgramFolder)
{
    if (Stored.isEmpty())
        return ProgramFolder;
    if (isAbsolute(Stored))
        return Stored;
    // ProgramFolder must end in a slash, as the two are simply joined.
    return withSlash(QDir::cleanPath(ProgramFolder + Stored));
}

QString StoreFolder(const QString &Folder, const QString &ProgramFolder)
{
    const std::optional<QString> below = belowProgramFolder(Folder, ProgramFolder);
    if (!below)
        return Folder;
    return below->isEmpty() ? QString() : withSlash(*below);
}

QString StoreFolderList(const QString &Folders, const QString &ProgramFolder)
{
    // Only the lone program folder becomes empty: "/opt/app;/opt/app" passes this test and ends as
    // ".;.".
    if (const std::optional<QString> below = belowProgramFolder(Folders, ProgramFolder); below && below->isEmpty())
        return QString();
    QStringList stored;
    for (const QString &folder : Folders.split(u';')) {
        // An empty entry is not absolute and stays empty.
        const std::optional<QString> below = belowProgramFolder(folder, ProgramFolder);
        if (!below)
            stored.append(folder);
        else
            stored.append(below->isEmpty() ? QStringLiteral(".")
                                           : folder.endsWith(u'/') ? withSlash(*below) : *below);
    }
    return stored.join(u';');
}
