// Registration of the callbacks, start-up, reset and shut-down of the
// engine's name space.
#include "core/engine_binding.h"

#include "camera/ril_camera_form.h"
#include "core/default_macros.h"
#include "core/engine_api.h"
#include "core/host_callbacks.h"
#include "core/ril_core.h"
#include "core/shell_hooks.h"
#include "status/ril_status_form.h"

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

void RegisterEngineCallbacks()
{
    if (!StatusForm) {
        StatusForm = new TRILStatusForm();
        if (CoreInstance)
            CoreInstance->OwnWindow(StatusForm);
        StatusForm->RunCommand = RunEngineCommandCaptured;
        StatusForm->CapturedLines = &CaptureList;
    }
    if (!CameraForm) {
        CameraForm = new TRILCameraForm();
        if (CoreInstance)
            CoreInstance->OwnWindow(CameraForm);
        CameraForm->RunCommand = RunEngineCommandCaptured;
        CameraForm->CapturedLines = &CaptureList;
    }
    const EngineApi &engine = Engine();
    engine.RIL_MachinesWay();
    engine.RIL_set_show_function(ShowGraphicCallback);
    engine.RIL_set_showfz_function(ShowFuzzyGraphicCallback);
    engine.RIL_set_update_function(UpdateGraphicCallback);
    engine.RIL_set_mac_function(MacroCallback);
    engine.RIL_set_print_gui_message(PrintLineCallback);
}

void InitEngine(const QString &Path, const QString &ProgPath, const QString &IncludePath,
                int FontSize)
{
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

void ResetEngineNameSpace()
{
    RunEngineCommand(QStringLiteral("@cd /"));
    RunEngineCommand(QStringLiteral("@rm -r *"));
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
    if (CameraForm) {
        CameraForm->deleteLater();
        CameraForm = nullptr;
    }
    if (StatusForm) {
        StatusForm->FreeParameterControls();
        StatusForm = nullptr;
    }
    ViewList.clear();
    CaptureList.clear();
    deleteEngineRoot();
}
