// The three click files a graphic click runs, as a user may have edited
// them, and the click line the shell composes for them: four bytes choose
// the gesture (key state, event flags, area type, point count), the rest
// splits at zero bytes into "GraphicClickEventHandler.cmd", "updateSelection"
// and "selectNeuron". The engine (libril.so) runs the line captured, as a
// click does. Files that name a path outside the program folder are skipped.
#include "core/engine_binding.h"
#include "protocol/click_macro.h"
#include "shell_host.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    if (size < 4)
        return 0;
    const QByteArray files(reinterpret_cast<const char *>(data) + 4, static_cast<qsizetype>(size - 4));
    if (!stays_in_program_folder(files))
        return 0;
    const QString &folder = shell_program_folder();
    const QList<QByteArray> parts = files.split('\0');
    const char *const names[] = {"GraphicClickEventHandler.cmd", "updateSelection", "selectNeuron"};
    for (int k = 0; k < 3; k++)
        write_program_file(names[k], k < parts.size() ? parts[k] : QByteArray());

    ClickRecord click;
    click.keyState = data[0] & 3;
    click.eventFlags = data[1] & 7;
    click.areaType = data[2] % 3;
    for (int i = 0; i < data[3] % 40; i++)
        click.points.append(MakeClickPoint(QPoint(i * 7 % 200, i * 13 % 150), 200, 150));

    reset_engine_binding();
    InitEngine(folder, folder, folder, 0);
    // A folder that is no path of the file system: the files may use the
    // line's words as file names.
    const QString folder_word = QStringLiteral("ui_"), name = QStringLiteral("Map");
    if (ClickMacroFits(folder_word, name, click))
        RunClickMacro(folder_word, name, click, LineRun::Captured);
    ShutdownEngine();
    settle_events();
    return 0;
}
