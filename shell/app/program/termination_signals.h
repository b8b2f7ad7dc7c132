// SIGTERM and SIGINT end the program as closing its main window does: the
// handler only writes a byte into a pipe, and a watching thread asks the
// event loop to close the window. Whatever the program is doing, it ends
// within a second and a half: when it has not ended by then (the engine
// runs an endless macro and has no way to be stopped, a box waits for a
// person, a close is refused), the thread writes the settings the window
// keeps for its end and ends the process itself.
#pragma once

class QWidget;

void CloseOnTerminationSignals(QWidget *MainWindow);
// A signal has arrived: a start-up that comes back from its files leaves
// the program instead of running it.
bool TerminationRequested();
// The window is going: a later signal has nothing to close.
void StopWatchingTerminationSignals();
