// The form-description pass over one macro file: every "#" line that names a
// component kind builds one component of the main window's list, after the
// checks of its PARENT, FORM and NAME, each of which shows a "Parse error!"
// box when it fails. A file that cannot be read, or a picture of a known
// path that cannot be loaded, ends the pass with a std::runtime_error.
#pragma once

#include <QString>

class ScriptHost;

void ParseDescriptionFile(ScriptHost &Host, const QString &FileName);
