/*
 * The console of rilrun at a terminal: lines are edited and recalled with
 * libedit, the history is kept in ~/.config/ril/history, and the words
 * "EXIT", "exit", "QUIT" and "quit" end it without reaching the engine.
 */
#ifndef RILRUN_CONSOLE_H
#define RILRUN_CONSOLE_H

/* Runs one line; answers nonzero to end the console. */
typedef int console_runner(void *context, const char *line);

/* Something the console waits on besides the terminal: fd answers the
 * descriptor to watch (-1: none now) and handle deals with what is waiting,
 * answering how much it dealt with and setting *printed when it printed
 * (the prompt and the line being typed are then shown again). handle is
 * also called before each wait, until it answers 0. */
struct console_waiter {
    int (*fd)(void);
    int (*handle)(int *printed);
};

/* Prints the banner, then reads and runs lines until an exit word, the end
 * of input (Ctrl-D) or a line whose run answers nonzero. Answers 1 in the
 * last case, else 0. While it waits for a key it also serves the waiter,
 * when one is given. */
int run_console(console_runner *run, void *context, const struct console_waiter *waiter);

#endif
