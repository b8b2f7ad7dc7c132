// A settings file's window keys: read into a window by every position mode
// the file may name, written back and read again. The window must fit the
// desktop after each read (and lie on it where the keys place it), and what
// is written must lie on it.
#include "settings/form_settings.h"
#include "settings/ini_file.h"
#include "shell_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace {

bool on_desktop(const QRect &desktop, qint64 x, qint64 y, qint64 width, qint64 height)
{
    return width >= 0 && height >= 0 && x >= desktop.x() && y >= desktop.y() &&
           x + width <= qint64(desktop.x()) + desktop.width() && y + height <= qint64(desktop.y()) + desktop.height();
}

// The window fits the desktop, and lies on it unless its position mode
// leaves the place to the window manager.
void check_window(const QRect &desktop, const QWidget &form)
{
    const TPosition mode = FormPosition(&form);
    const bool placed = mode != TPosition::poDefault && mode != TPosition::poDefaultPosOnly;
    if (form.width() > desktop.width() || form.height() > desktop.height() ||
        (placed && !on_desktop(desktop, form.x(), form.y(), form.width(), form.height())))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    const QString file = shell_program_folder() + QStringLiteral("rilshell.ini");
    write_program_file("rilshell.ini", QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    for (const QString &section : {QStringLiteral("MAIN"), QStringLiteral("kov_W")}) {
        QWidget form;
        ReadFormSettings(IniFile(file), section, &form);
        check_window(desktop, form);
        ReadFormSettings(IniFile(file), section, &form, true);
        check_window(desktop, form);
        IniFile written(file);
        WriteFormSettings(written, section, &form);
        if (!written.Save())
            std::abort();
        const IniFile again(file);
        const auto key = [&](const char *name) { return again.ReadInteger(section, QLatin1String(name), -1); };
        if (!on_desktop(desktop, key("Left"), key("Top"), key("Width"), key("Height")))
            std::abort();
    }
    return 0;
}
