/*
 * The engine's own windows in rilrun. With a display, "show NAME" (and every
 * word that asks the host to show a graphic) opens an engine window of the
 * picture and "draw NAME" repaints it; the console waits on the windows as
 * well as on its input, so they repaint and answer clicks meanwhile.
 * Without a display nothing of this is used.
 */
#ifndef RILRUN_WINDOWS_H
#define RILRUN_WINDOWS_H

#include "console.h"
#include "ril.h"

/* With a display: makes the root the engine's global root (the windows work
 * on it), installs the callbacks that show pictures in windows and puts
 * print (rilrun's printer) behind one that keeps what a window's command
 * prints off the prompt's line. Answers 1; 0 without a display, when
 * nothing was changed. */
int use_engine_windows(root_handle root, ril_print_fn print);

/* What the console waits on besides its input: the windows. */
extern const struct console_waiter engine_windows;

#endif
