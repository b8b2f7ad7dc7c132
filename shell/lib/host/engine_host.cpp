/*
 * Makes the two tool windows, then hands the engine its callbacks; shutdown drops both windows
 * before the engine binding ends. CoreInstance has to be set first, or new windows get no owner. A
 * window that still stands is kept, so registering again makes no second one.
 */
#include "host/engine_host.h"

#include "camera/ril_camera_form.h"
#include "core/engine_api.h"
#include "core/engine_binding.h"
#include "host/host_callbacks.h"
#include "host/ril_core.h"
#include "status/ril_status_form.h"

QPointer<TRILCore> CoreInstance;

void RegisterEngineCallbacks()
{
    if (!StatusForm) {
        StatusForm = new TRILStatusForm();
        if (CoreInstance)
            CoreInstance->OwnWindow(StatusForm);
    }
    if (!CameraForm) {
        CameraForm = new TRILCameraForm();
        if (CoreInstance)
            CoreInstance->OwnWindow(CameraForm);
    }
    const EngineApi &engine = Engine();
    engine.RIL_MachinesWay();
    engine.RIL_set_show_function(ShowGraphicCallback);
    engine.RIL_set_showfz_function(ShowFuzzyGraphicCallback);
    engine.RIL_set_update_function(UpdateGraphicCallback);
    engine.RIL_set_mac_function(MacroCallback);
    engine.RIL_set_print_gui_message(PrintLineCallback);
}

void ShutdownEngineHost()
{
    if (CameraForm) {
        CameraForm->deleteLater();
        CameraForm = nullptr;
    }
    if (StatusForm) {
        StatusForm->FreeParameterControls();
        // Only the pointer is cleared; the owning core deletes the window after this function
        // returns.
        StatusForm = nullptr;
    }
    ShutdownEngine();
}
