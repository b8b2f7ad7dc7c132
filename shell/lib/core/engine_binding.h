// The shell's hold on the engine: its root, the lists every view and every
// captured run share, and the routines that run command lines. One copy per
// process, used on the GUI thread only.
#pragma once

#include "ril.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class TRILView;

// A routine that runs one command line and answers the engine's result.
using EngineCommandRunner = int (*)(const QString &Line);

// The shell's root cell; empty until the engine starts. Every engine call
// passes its address.
extern name_entry *EngineRoot;
// Every view in existence, in order of creation. Both lists live as long as
// the process; shutting the engine down empties them.
extern QList<TRILView *> ViewList;
// The lines of the current or last captured run, one entry per printed text.
extern QStringList CaptureList;
// Set while a new graphic window is built: its view gets no printed text.
extern bool OpeningGraphicWindow;
extern int GraphicFontSize;
// The Tools value of every TRILCore: graphic views made while it is set get
// a tool bar, a side bar and a popup menu on their paint box.
extern bool ToolsFlag;
// The click macros of the graphic windows run echoed, so their lines and
// errors reach the consoles; when off they run captured and only their
// error reports are printed. The main window sets it from its settings.
extern bool EchoClickMacros;
// The folders given to TRILCore::Initialize.
extern QString EnginePath, EngineProgPath, EngineIncludePath;
// Set by the first TRILCore::Initialize; never cleared.
extern bool EngineInitialised;

// Start, reset and stop (engine_life.cpp). The registration of the
// callbacks and the tool windows' life are the host's (host/engine_host.h).
void InitEngine(const QString &Path, const QString &ProgPath, const QString &IncludePath,
                int FontSize);
// Forgets the views and the captured lines and deletes the root.
void ShutdownEngine();
// Deletes the root and builds a fresh one (the host first empties the name
// space); asks the application to end when the new root cannot be made.
void RenewEngineRoot();

// Command runs (engine_commands.cpp). Both do nothing before the engine has a
// root (and answer ERR_NO_ROOT) and answer the command's result code. The
// captured run leaves the command's lines in CaptureList; captured runs
// nest. The lines the shell makes itself are protocol/'s: these run them,
// and the console's typed lines.
int RunEngineCommand(const QString &Line);
int RunEngineCommandCaptured(const QString &Line);
// Echoed, and every text printed to the views meanwhile handed to Observer
// too (a captured run inside it keeps its own texts).
using TextObserver = std::function<void(const QString &Text)>;
int RunEngineCommandObserved(const QString &Line, const TextObserver &Observer);
// The engine's print function: into the innermost captured run, else to
// every view of ViewList (core/ril_view.h).
int PrintLineCallback(const char *Text);
// Lines the shell prints itself, as the engine's printed texts go.
void PrintLines(const QStringList &Lines);
void RegisterView(TRILView *View);
void UnregisterView(TRILView *View);

// The desktop (desktop.cpp).
void ShowMessageBox(const QString &Title, const QString &Text);
// Preformatted text, such as a help section (ShellHooks::textBox).
void ShowTextBox(const QString &Title, const QString &Text);
// The busy cursor does not stack: one SetDefaultCursor ends it.
void SetBusyCursor();
void SetDefaultCursor();
// The tool windows take the graphics font size given to Initialize (none
// when it is 0).
void MatchGraphicFontSize(QWidget *Window);
