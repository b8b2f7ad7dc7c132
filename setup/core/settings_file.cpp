#include "core/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/file_io.h"

namespace ril::setup {

std::string settings_text()
{
    // No folder names the program's own: the shell takes an empty one for
    // the folder it runs from, so a copied or moved program uses its own.
    const char *const lines[] = {
        "[PATH]",
        "Path=",
        "ProgPath=",
        "IncludePath=",
        "",
        "[MAIN]",
        "Caption=RIL Shell",
        "Left=188",
        "Top=121",
        "Width=640",
        "Height=480",
        "WindowState=wsNormal",
        "Position=poDesktopCenter",
        "Tabbed=True",
        "Macrofile=vore.cmd",
        "Echostart=True",
        "Echoevents=True",
        "InitialUpdate=True",
        "EventUpdate=True",
        "DelayedUpdate=False",
        "NoMain=False",
        "",
        "[FORM]",
        "FontSize=8",
    };
    std::string text;
    for (const char *line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

bool write_settings_file(int target_dir)
{
    std::string temporary;
    unique_fd file = create_temporary_file(target_dir, 0644, &temporary);
    if (!file.valid())
        return false;
    std::string text = settings_text();
    bool written = write_all(file.get(), text.data(), text.size()) == text.size();
    if (!file.reset() || !written) {
        ::unlinkat(target_dir, temporary.c_str(), 0);
        return false;
    }
    return replace_with_temporary(target_dir, temporary, "rilshell.ini");
}

}  // namespace ril::setup
