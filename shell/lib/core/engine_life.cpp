// Start-up, reset and shut-down of the engine's name space.
#include "core/engine_binding.h"

#include "core/default_macros.h"
#include "core/engine_api.h"
#include "core/shell_hooks.h"

#include <csignal>

namespace {

void showLifeCycleError(const char *call, int code)
{
    ShowMessageBox(QStringLiteral("Error"),
                   QStringLiteral("%1 failed with error code %2.").arg(QLatin1String(call)).arg(code));
}

// The engine stores the home directory as given and glues file names to it.
QString withTrailingSlash(const QString &dir)
{
    return dir.isEmpty() || dir.endsWith(u'/') ? dir : dir + u'/';
}

// Deletes "/sys" and the root; false, after the box, at the first failure.
bool deleteEngineRoot()
{
    const EngineApi &engine = Engine();
    if (const int rc = engine.RIL_delete_sys_entry(&EngineRoot); rc != 0) {
        showLifeCycleError("delete_sys_entry", rc);
        return false;
    }
    if (const int rc = engine.RIL_delete_rootdir(&EngineRoot); rc != 0) {
        showLifeCycleError("delete_rootdir", rc);
        return false;
    }
    EngineRoot = nullptr;
    return true;
}

}  // namespace

void InitEngine(const QString &Path, const QString &ProgPath, const QString &IncludePath,
                int FontSize)
{
    // The engine runs in this process: a write beyond the file-size limit
    // (ulimit -f) must fail with EFBIG, which it reports as it does a full
    // disk, and not end the session with the signal's own action.
    std::signal(SIGXFSZ, SIG_IGN);
    EnginePath = Path;
    EngineProgPath = ProgPath;
    EngineIncludePath = IncludePath;
    const EngineApi &engine = Engine();
    engine.RIL_set_prog_path(withTrailingSlash(ProgPath).toUtf8().constData());
    engine.RIL_set_include_path(IncludePath.toUtf8().constData());
    EngineRoot = nullptr;
    OpeningGraphicWindow = false;
    if (const int rc = engine.RIL_create_rootdir(&EngineRoot); rc != 0) {
        showLifeCycleError("create_rootdir", rc);
        return;
    }
    if (const int rc = engine.RIL_init_sys_entry(&EngineRoot); rc != 0) {
        showLifeCycleError("init_sys_entry", rc);
        return;
    }
    GraphicFontSize = FontSize;
    WriteMissingDefaultMacros(Path);
}

void RenewEngineRoot()
{
    if (!deleteEngineRoot())
        return;
    const EngineApi &engine = Engine();
    if (const int rc = engine.RIL_create_rootdir(&EngineRoot); rc != 0) {
        showLifeCycleError("create_rootdir", rc);
        Hooks().terminate();
    }
    if (const int rc = engine.RIL_init_sys_entry(&EngineRoot); rc != 0) {
        showLifeCycleError("init_sys_entry", rc);
        Hooks().terminate();
    }
}

void ShutdownEngine()
{
    ViewList.clear();
    CaptureList.clear();
    deleteEngineRoot();
}
