/*
 * The console of rilrun at a terminal: lines are edited and recalled with
 * libedit, the history is kept in ~/.config/ril/history, and the words
 * "EXIT", "exit", "QUIT" and "quit" end it without reaching the engine.
 */
#ifndef RILRUN_CONSOLE_H
#define RILRUN_CONSOLE_H

/* Runs one line; answers nonzero to end the console. */
typedef int console_runner(void *context, const char *line);

/* Prints the banner, then reads and runs lines until an exit word, the end
 * of input (Ctrl-D) or a line whose run answers nonzero. Answers 1 in the
 * last case, else 0. */
int run_console(console_runner *run, void *context);

#endif
