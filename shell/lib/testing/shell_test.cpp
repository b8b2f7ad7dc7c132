/*
 * Puts the shell's global state back to a blank start and swaps the desktop hooks for recorders
 * that live in the fixture. The reset runs before and after each test, so no root, path or tool
 * window passes from one to the next.
 */
#include "testing/shell_test.h"

#include "camera/ril_camera_form.h"
#include "core/engine_binding.h"
#include "host/engine_host.h"
#include "host/ril_core.h"
#include "status/ril_status_form.h"

void ResetEngineBinding()
{
    EngineRoot = nullptr;
    ViewList.clear();
    CaptureList.clear();
    OpeningGraphicWindow = false;
    GraphicFontSize = 0;
    ToolsFlag = false;
    EchoClickMacros = true;
    EnginePath.clear();
    EngineProgPath.clear();
    EngineIncludePath.clear();
    EngineInitialised = false;
    CoreInstance = nullptr;
    delete StatusForm.data();
    delete CameraForm.data();
}

ShellTest::ShellTest() : FSavedHooks(Hooks())
{
    ResetEngineBinding();
    ShellHooks &hooks = Hooks();
    hooks.messageBox = [this](const QString &title, const QString &text) {
        boxes.emplace_back(title, text);
    };
    // Copied after messageBox is set, so both kinds of box land in boxes.
    hooks.textBox = hooks.messageBox;
    hooks.terminate = [this] { quits++; };
    hooks.clock = [this] {
        if (clockReadings.empty())
            return qint64{0};
        const qint64 reading = clockReadings.front();
        clockReadings.pop_front();
        return reading;
    };
    hooks.readClipboard = [this] { return clipboard; };
    hooks.writeClipboard = [this](const QString &text) { clipboard = text; };
    hooks.saveFileName = [this](const QString &filter, const QString &) {
        saveFilters.push_back(filter);
        return saveAnswer;
    };
}

ShellTest::~ShellTest()
{
    // The replacement hooks capture this, so they must be gone before the fixture's members are.
    Hooks() = FSavedHooks;
    ResetEngineBinding();
}
