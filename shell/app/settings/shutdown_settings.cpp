/*
 * Holds at most one set of pending writes behind a mutex, so that one thread can replace or drop
 * it while another merges it into the settings file and saves.
 */
#include "settings/shutdown_settings.h"

#include <mutex>
#include <optional>

namespace {

struct KeptSettings {
    QString fileName;
    IniFile writes;
};

std::mutex keptLock;
std::optional<KeptSettings> kept;

}  // namespace

void KeepShutdownSettings(const QString &FileName, const IniFile &Writes)
{
    const std::lock_guard<std::mutex> hold(keptLock);
    kept.emplace(KeptSettings{FileName, Writes});
}

void ForgetShutdownSettings()
{
    const std::lock_guard<std::mutex> hold(keptLock);
    kept.reset();
}

bool WriteShutdownSettings()
{
    const std::lock_guard<std::mutex> hold(keptLock);
    if (!kept)
        return false;
    // Read afresh, so edits made to the file since the writes were kept survive.
    IniFile settings(kept->fileName);
    settings.WriteAll(kept->writes);
    return settings.Save();
}
