// SIGTERM and SIGINT end the program as closing its main window does: the
// handler only writes a byte into a pipe, and the event loop closes the
// window when it reads it.
#pragma once

class QWidget;

void CloseOnTerminationSignals(QWidget *MainWindow);
