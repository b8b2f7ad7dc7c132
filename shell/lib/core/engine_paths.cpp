/*
 * Joins a relative name to the engine's current directory, replacing CaptureList with the reply of
 * the run that asks for it.
 */
#include "core/engine_paths.h"

#include "core/engine_binding.h"

QString ResolveEnginePath(const QString &Name)
{
    if (Name.startsWith(u'/'))
        return Name;
    if (RunEngineCommandCaptured(QStringLiteral("@pwd")) != 0 || CaptureList.isEmpty())
        return Name;
    QString path = CaptureList.first();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + Name;
}
