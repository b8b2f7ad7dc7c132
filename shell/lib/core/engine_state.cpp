#include "core/engine_binding.h"

#include "camera/ril_camera_form.h"
#include "core/ril_core.h"
#include "status/ril_status_form.h"

name_entry *EngineRoot = nullptr;
QList<TRILView *> ViewList;
QStringList CaptureList;
bool OpeningGraphicWindow = false;
int GraphicFontSize = 0;
bool ToolsFlag = false;
QString EnginePath, EngineProgPath, EngineIncludePath;
bool EngineInitialised = false;
QPointer<TRILCore> CoreInstance;
QPointer<TRILStatusForm> StatusForm;
QPointer<TRILCameraForm> CameraForm;
