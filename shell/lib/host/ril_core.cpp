/*
 * Ties the engine's life to a QObject: construction registers the callbacks, Initialize starts the
 * engine once, and destruction ends it. Commands pass on to the engine binding, and
 * EngineInitialised and ToolsFlag are shared by all instances. Until Initialize has run, each new
 * core takes over as CoreInstance.
 */
#include "host/ril_core.h"

#include "core/engine_binding.h"
#include "core/text_lines.h"
#include "host/engine_host.h"
#include "protocol/name_space.h"

TRILCore::TRILCore(QObject *Owner) : QObject(Owner)
{
    if (!EngineInitialised) {
        CoreInstance = this;
        RegisterEngineCallbacks();
    }
}

TRILCore::~TRILCore()
{
    // Graphic windows go while the engine still stands.
    for (const QPointer<QWidget> &window : FGraphicWindows)
        delete window.data();
    // The shutdown still uses the status window's controls, so the tool windows are deleted after
    // it. Windows already gone read as null, and deleting null does nothing.
    if (EngineInitialised)
        ShutdownEngineHost();
    for (const QPointer<QWidget> &window : FOwnedWindows)
        delete window.data();
}

void TRILCore::Initialize(const QString &Path, const QString &ProgPath, const QString &IncludePath,
                          int FontSize)
{
    if (EngineInitialised)
        return;
    InitEngine(Path, ProgPath, IncludePath, FontSize);
    EngineInitialised = true;
}

void TRILCore::ResetEngine()
{
    ClearNameSpace();
    RenewEngineRoot();
}

void TRILCore::RunCommand(const QString &Line)
{
    RunEngineCommand(Line);
}

int TRILCore::RunCommandCaptured(const QString &Line, QStringList &Lines)
{
    Lines.clear();
    const int rc = RunEngineCommandCaptured(Line);
    if (!CaptureList.isEmpty())
        Lines = SplitLines(CaptureList.join(u'\n') + u'\n');
    return rc;
}

bool TRILCore::GetTools() const
{
    return ToolsFlag;
}

void TRILCore::SetTools(bool Value)
{
    ToolsFlag = Value;
}

void TRILCore::OwnWindow(QWidget *Window)
{
    FOwnedWindows.append(Window);
}

void TRILCore::OwnGraphicWindow(QWidget *Window)
{
    // Drops windows freed since the last call, so the list does not keep growing.
    FGraphicWindows.removeAll(nullptr);
    FGraphicWindows.append(Window);
}
