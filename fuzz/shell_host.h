// What the shell_app_* targets share: one QApplication for the process
// (headless unless a platform is set), boxes and dialogs that show nothing
// and answer at once, and a private program folder that is the working
// directory. The engine is libril.so, as the program has it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace ril::fuzz {

// Makes the application, the quiet hooks and the program folder, once per
// process; answers the folder (with its trailing "/").
const QString &shell_program_folder();

// Writes bytes into a file of the program folder (a plain name).
void write_program_file(const char *name, const QByteArray &bytes);

// Forgets what the shell's engine binding kept from the last input.
void reset_engine_binding();

// Deletes what the input left to be deleted later, as the event loop does.
void settle_events();

// True when a text may reach the engine as command lines: no way out of
// the program folder (a "/" that may begin an absolute path, a reference
// that may stand for one, "..", a home folder, a backslash) and no word that
// changes the working directory or loops without end.
bool stays_in_program_folder(const QByteArray &text);

}  // namespace ril::fuzz
