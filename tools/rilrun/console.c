/*
 * The console of rilrun at a terminal: libedit reads the lines (editing,
 * Up and Down recall), the history outlives the session in a file under the
 * user's config folder, and the exit words end the console.
 */
#define _POSIX_C_SOURCE 200809L

#include "console.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include <editline/readline.h>

enum { history_lines = 1000 };

static const char *banner =
    "RIL console. \"help\" shows the general help and its list of words, \"help WORD\" one word.\n"
    "Up and Down recall earlier lines; \"exit\", \"quit\" or Ctrl-D ends the console.\n";

/* The words that end the console, as the shell's console knows them: exact,
 * so that "Exit" still reaches the engine. */
static int is_exit_word(const char *line)
{
    static const char *const words[] = {"EXIT", "exit", "QUIT", "quit"};
    for (size_t i = 0; i < sizeof words / sizeof words[0]; i++)
        if (strcmp(line, words[i]) == 0)
            return 1;
    return 0;
}

/* "$HOME/.config/ril/history", or NULL without a home. With make_folders,
 * the folders on the way are made when missing. */
static char *history_path(int make_folders)
{
    const char *home = getenv("HOME");
    if (!home || !*home)
        return NULL;
    size_t size = strlen(home) + sizeof "/.config/ril/history";
    char *path = malloc(size);
    if (!path)
        return NULL;
    snprintf(path, size, "%s/.config", home);
    if (make_folders)
        mkdir(path, 0700);
    strcat(path, "/ril");
    if (make_folders)
        mkdir(path, 0700);
    strcat(path, "/history");
    return path;
}

static void load_history(void)
{
    using_history();
    stifle_history(history_lines);
    char *path = history_path(0);
    if (path)
        read_history(path);
    free(path);
}

static void save_history(void)
{
    char *path = history_path(1);
    if (path)
        write_history(path);
    free(path);
    clear_history();
}

static const struct console_waiter *waiter;

/* One character of the terminal, decoded as libedit itself decodes it;
 * -1 at the end of input. */
static int read_character(int fd)
{
    static mbstate_t state;
    for (;;) {
        char byte;
        ssize_t n = read(fd, &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            return -1;
        wchar_t wide;
        size_t used = mbrtowc(&wide, &byte, 1, &state);
        if (used == (size_t)-2)
            continue;
        if (used == (size_t)-1) {
            memset(&state, 0, sizeof state);
            return (unsigned char)byte;
        }
        return (int)wide;
    }
}

/* libedit's key reader while a waiter is given: serves the waiter until a
 * key comes. */
static int wait_for_key(FILE *in)
{
    const int key_fd = fileno(in);
    for (;;) {
        /* A call that handled events may have left more in the queue (it
         * handles a bounded number), unseen on the descriptor: only a call
         * that found none lets the console sleep. */
        int printed = 0;
        const int handled = waiter->handle(&printed);
        if (printed)
            rl_forced_update_display();
        struct pollfd watch[2] = {{key_fd, POLLIN, 0}, {waiter->fd(), POLLIN, 0}};
        const nfds_t count = watch[1].fd >= 0 ? 2 : 1;
        if (poll(watch, count, handled ? 0 : -1) < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (watch[0].revents)
            return read_character(key_fd);
    }
}

int run_console(console_runner *run, void *context, const struct console_waiter *wait_also)
{
    int stopped = 0;
    waiter = wait_also;
    if (waiter)
        rl_getc_function = wait_for_key; /* before libedit starts */
    fputs(banner, stdout);
    load_history();
    for (;;) {
        char *line = readline("> ");
        if (!line) {
            fputc('\n', stdout);  /* Ctrl-D leaves the cursor after the prompt */
            break;
        }
        if (is_exit_word(line)) {
            free(line);
            break;
        }
        if (*line)
            add_history(line);
        stopped = run(context, line);
        free(line);
        if (stopped)
            break;
    }
    save_history();
    fflush(stdout);
    return stopped ? 1 : 0;
}
