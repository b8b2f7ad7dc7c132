// SIGTERM and SIGINT end the program as closing its main window does: the
// handler only writes a byte into a pipe, and a watching thread asks the
// event loop to close the window. When the loop does not answer within a
// second (the engine runs an endless macro and has no way to be stopped),
// the thread writes the settings the window keeps for its end and ends the
// process itself.
#pragma once

class QWidget;

void CloseOnTerminationSignals(QWidget *MainWindow);
// The window is going: a later signal has nothing to close.
void StopWatchingTerminationSignals();
