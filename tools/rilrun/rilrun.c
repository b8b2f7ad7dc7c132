/*
 * rilrun - runs engine command lines from the command line, a file or standard
 * input, and prints what the engine prints, each reply value and each nonzero
 * result. It is the driver of the golden tests and a batch runner for users.
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "picture_requests.h"
#include "ril.h"
#include "windows.h"

static const char *usage_text =
    "usage: rilrun [options] [-e LINE]... [-f FILE]... [-x FILE [ARGS...]]\n"
    "  -e LINE           run one command line (repeatable)\n"
    "  -f FILE           run every line of FILE as if typed at the console; a\n"
    "                    failing line is named by FILE and its line number;\n"
    "                    FILE is a regular file of at most 64 MB\n"
    "  -x FILE [ARGS]    run the command file FILE with arguments (runcmd)\n"
    "  -H DIR            engine home directory (help file, PostScript pieces)\n"
    "  -I LIST           command-file search path, entries separated by ';'\n"
    "  --typed           print replies with their type tags, and every\n"
    "                    nonzero result (-10000: an error printed above)\n"
    "  --fail-on-error   stop at the first nonzero result and exit 1\n"
    "Without -e, -f or -x, lines are read from standard input. At a terminal\n"
    "they can be edited and recalled (Up, Down); exit or quit ends the console;\n"
    "Ctrl-C stops a line that waits (sendb, receiveb: -9998), a second one\n"
    "during the same line ends rilrun.\n"
    "Exit status: 1 when a line failed (typed at the console: only when\n"
    "--fail-on-error ends it), 2 for bad options or a FILE that cannot be read.\n";

enum { RUN_LINE, RUN_FILE };

struct job {
    int kind;
    const char *text;
};

static int typed_replies;
static int fail_on_error;
/* Whether a line answered an error; a halt ("stop") and "return" are none. */
static int a_line_failed;
/* Set when the engine names a failing line of a command file itself, so
 * that the file run by -f names none of its own lines after it. */
static int engine_named_line;

/* Where a line of -f stands: the file as given and the line's number. */
struct place {
    const char *file;
    long line;
};

/* The engine's own report of a failing line: " In FILE, line N: LINE". */
static int is_named_line(const char *text)
{
    const char *comma = strstr(text, ", line ");
    return strncmp(text, " In ", 4) == 0 && comma && comma[7] >= '0' && comma[7] <= '9';
}

static const char *text_or_null(const char *text)
{
    return text ? text : "(null)";
}

static int print_message(const char *text)
{
    if (text && is_named_line(text))
        engine_named_line = 1;
    fputs(text_or_null(text), stdout);
    fputc('\n', stdout);
    fflush(stdout);
    return 0;
}

/* Without a display the picture words say so and print what they were
 * asked; a show is checked first, as with one. */
static const char *no_display = "No display";

static int show_callback(root_handle root, const char *path, int x, int y, int width, int height,
                         const char *macro, const char *params, int hidden)
{
    (void)root;
    int rc = check_show_place(x, y, width, height);
    if (rc != 0)
        return rc;
    print_show_request(no_display, path, x, y, width, height, macro, params, hidden);
    return 0;
}

static int showfz_callback(root_handle root, const char *name)
{
    (void)root;
    print_showfz_request(no_display, name);
    return 0;
}

static int update_callback(root_handle root, const char *name)
{
    (void)root;
    print_draw_request(no_display, name);
    return 0;
}

static void print_reply_value(const char *text)
{
    printf("= %s\n", text_or_null(text));
}

static void ignore_reply_value(const char *text)
{
    (void)text;
}

/* Typed form: the reply as formatted text, line ends written as "\n". */
static void print_typed_reply(ret_buffer *reply)
{
    size_t size = 4096;
    for (;;) {
        char *text = malloc(size);
        if (!text)
            return;
        if (size > 0x7fffffff || RIL_print_buffer_to_string(reply, text, (int)size, 1) == 0) {
            for (const char *p = text; *p; p++)
                if (*p != '\r')
                    fputc(*p, stdout);
            free(text);
            return;
        }
        free(text);
        size *= 2;
    }
}

/* " In FILE, line N: LINE" through the engine's print path, so that the
 * log of "cmdlog -o" has it as it has the engine's own. */
static void print_place(const struct place *at, const char *line)
{
    const char *format = " In %s, line %ld: %s";
    const int length = snprintf(NULL, 0, format, at->file, at->line, line);
    char *text = length < 0 ? NULL : malloc((size_t)length + 1);
    if (!text)
        return;
    snprintf(text, (size_t)length + 1, format, at->file, at->line, line);
    RIL_print_message(text);
    free(text);
}

/* Runs one line, at a place of a file or NULL; answers the engine's result.
 * A failing line of a file is named as a command file's is. With echo the
 * engine shows the line ("RIL> LINE") before its output. */
static int run_line(root_handle root, const char *line, const struct place *at, int echo)
{
    ret_buffer *reply = NULL;
    engine_named_line = 0;
    int rc = RIL_execute_command(root, line, &reply, NULL, 0, echo);
    if (rc != 0 && rc != ERR_HALTED && rc != ERR_RETURN) {
        a_line_failed = 1;
        if (at && rc == ERR_REPORTED && !engine_named_line)
            print_place(at, line);
    }
    if (reply) {
        if (typed_replies) {
            print_typed_reply(reply);
            RIL_print_ret_buffer(&reply, ignore_reply_value);
        } else {
            RIL_print_ret_buffer(&reply, print_reply_value);
        }
    }
    /* A reported error has been printed with its code and detail already;
     * its -10000 tells a user nothing more. */
    if (rc != 0 && (rc != ERR_REPORTED || typed_replies))
        printf("rc %d\n", rc);
    fflush(stdout);
    return rc;
}

/* Lines of a stream as editors on any system save them: CR LF, LF or a CR
 * alone ends a line, and a UTF-8 byte-order mark before the first is no
 * part of it. The LF after a CR is skipped when the next line is read, so
 * a line that comes through a pipe runs without waiting for more. */
struct line_reader {
    FILE *in;
    char *text;
    size_t cap;
    long lines;
    int after_cr;
    long most;  /* the most bytes it reads; 0: no bound */
    long taken;
    int over;   /* the stream held more than that */
};

/* The next byte; EOF too once more than r->most bytes were read. */
static int next_byte(struct line_reader *r)
{
    int c = getc_unlocked(r->in);
    if (c != EOF && r->most > 0 && ++r->taken > r->most) {
        r->over = 1;
        return EOF;
    }
    return c;
}

/* The next line, without its end, in r->text; its length, or -1 at the
 * end of the stream, past its bound (a line cut there is not answered) or
 * when memory runs out. */
static long read_line(struct line_reader *r)
{
    size_t n = 0;
    int c = next_byte(r);
    if (r->after_cr && c == '\n')
        c = next_byte(r);
    r->after_cr = 0;
    if (c == EOF)
        return -1;
    for (; c != EOF && c != '\n' && c != '\r'; c = next_byte(r)) {
        if (n + 1 >= r->cap) {
            size_t cap = r->cap ? 2 * r->cap : 256;
            char *text = realloc(r->text, cap);
            if (!text)
                return -1;
            r->text = text;
            r->cap = cap;
        }
        r->text[n++] = (char)c;
    }
    if (r->over)
        return -1;
    r->after_cr = c == '\r';
    if (!r->text && !(r->text = malloc(r->cap = 256)))
        return -1;
    r->text[n] = '\0';
    if (r->lines++ == 0 && n >= 3 && memcmp(r->text, "\xEF\xBB\xBF", 3) == 0) {
        memmove(r->text, r->text + 3, n - 2);
        n -= 3;
    }
    return (long)n;
}

/* The most -f reads of one file. Command files are far smaller; a file
 * that grows while it runs (a line that logs into it) ends here. */
#define MOST_FILE_BYTES (64L << 20)
static const char *too_large = "more than 64 MB, the most -f reads";

/* Runs every line of a stream, read from the file named (NULL for standard
 * input) up to most bytes (0: all); answers 1 when --fail-on-error stopped
 * it, -1 when the stream held more. */
static int run_stream(root_handle root, FILE *in, const char *file, long most)
{
    struct line_reader reader = {in, NULL, 0, 0, 0, most, 0, 0};
    int stopped = 0;
    struct place at = {file, 0};
    while (read_line(&reader) >= 0) {
        at.line = reader.lines;
        if (run_line(root, reader.text, file ? &at : NULL, 1) != 0 && fail_on_error) {
            stopped = 1;
            break;
        }
    }
    free(reader.text);
    return reader.over ? -1 : stopped;
}

static void report_unreadable(const char *path, const char *reason)
{
    fprintf(stderr, "rilrun: cannot read %s: %s\n", path, reason);
}

/* Only a regular file of at most MOST_FILE_BYTES is run: a folder reads
 * nothing, a FIFO would hold the open until a writer comes and a device
 * may never end. It is opened without waiting and its kind tested on the
 * descriptor. */
static FILE *open_line_file(const char *path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat kind;
    const char *reason = NULL;
    if (fd < 0 || fstat(fd, &kind) != 0)
        reason = strerror(errno);
    else if (S_ISDIR(kind.st_mode))
        reason = strerror(EISDIR);
    else if (!S_ISREG(kind.st_mode))
        reason = "not a regular file";
    else if (kind.st_size > MOST_FILE_BYTES)
        reason = too_large;
    FILE *in = NULL;
    if (!reason && (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(in = fdopen(fd, "rb"))))
        reason = strerror(errno);
    if (reason) {
        if (fd >= 0)
            close(fd);
        report_unreadable(path, reason);
    }
    return in;
}

/* Answers as run_stream; -1 also when the file cannot be read. */
static int run_file(root_handle root, const char *path)
{
    FILE *in = open_line_file(path);
    if (!in)
        return -1;
    int stopped = run_stream(root, in, path, MOST_FILE_BYTES);
    if (stopped < 0)
        report_unreadable(path, too_large);
    fclose(in);
    return stopped;
}

/* Ctrl-C while a console line runs asks the engine to stop it: a word
 * that waits (for a peer, ...) ends with its error line and the session
 * goes on. A word that does not look at the request keeps running; a
 * second Ctrl-C during the same line then ends rilrun, as one does at the
 * prompt. */
static volatile sig_atomic_t interrupts;

static void interrupt_line(int signal_number)
{
    if (interrupts++ > 0) {
        signal(signal_number, SIG_DFL);
        raise(signal_number);
        return;
    }
    RIL_interrupt();
}

/* A console line: nonzero when --fail-on-error ends the console. The
 * terminal shows the line as typed after the prompt already: the engine's
 * echo would show it twice. */
static int run_console_line(void *root, const char *line)
{
    struct sigaction during, before;
    memset(&during, 0, sizeof during);
    during.sa_handler = interrupt_line;
    sigemptyset(&during.sa_mask);
    during.sa_flags = SA_RESTART;
    interrupts = 0;
    sigaction(SIGINT, &during, &before);
    const int stopped = run_line(root, line, NULL, 0) != 0 && fail_on_error;
    sigaction(SIGINT, &before, NULL);
    return stopped;
}

/* "runcmd FILE ARGS...", arguments with blanks quoted. */
static char *script_line(int argc, char **argv)
{
    size_t size = strlen("runcmd") + 1;
    for (int i = 0; i < argc; i++)
        size += strlen(argv[i]) + 3;
    char *line = malloc(size);
    if (!line)
        return NULL;
    strcpy(line, "runcmd");
    for (int i = 0; i < argc; i++) {
        int quote = strpbrk(argv[i], " \t") != NULL;
        strcat(line, quote ? " \"" : " ");
        strcat(line, argv[i]);
        if (quote)
            strcat(line, "\"");
    }
    return line;
}

static void report_start_up(const char *call, int rc)
{
    if (rc != 0)
        fprintf(stderr, "rilrun: %s answered %d\n", call, rc);
}

/* The engine joins file names to its home as they stand ("DIR" + "help.txt"),
 * so a home without a trailing "/" gets one, as run.sh gives it (an empty one
 * stays the working folder). The caller frees the copy. */
static char *home_folder(const char *dir)
{
    size_t n = strlen(dir);
    int add = n > 0 && dir[n - 1] != '/';
    char *home = malloc(n + (size_t)add + 1);
    if (!home)
        return NULL;
    memcpy(home, dir, n);
    if (add)
        home[n++] = '/';
    home[n] = '\0';
    return home;
}

/* "rilrun: " and what is wrong with the option, then the usage text; the
 * exit status 2. */
static int bad_usage(const char *before, const char *option, const char *after)
{
    fprintf(stderr, "rilrun: %s%s%s\n", before, option, after);
    fputs(usage_text, stderr);
    return 2;
}

int main(int argc, char **argv)
{
    const char *home = NULL, *include = NULL;
    struct job *jobs = calloc((size_t)argc, sizeof *jobs);
    int njobs = 0;
    int script_at = 0;
    if (!jobs)
        return 1;

    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (!strcmp(a, "-e") || !strcmp(a, "-f")) {
            if (i + 1 >= argc) {
                free(jobs);
                return bad_usage("option ", a, " needs a value");
            }
            jobs[njobs].kind = a[1] == 'e' ? RUN_LINE : RUN_FILE;
            jobs[njobs++].text = argv[++i];
        } else if (!strcmp(a, "-x")) {
            if (i + 1 >= argc) {
                free(jobs);
                return bad_usage("option ", a, " needs a command file");
            }
            script_at = i + 1;
            break;
        } else if (!strcmp(a, "-H") || !strcmp(a, "-I")) {
            if (i + 1 >= argc) {
                free(jobs);
                return bad_usage("option ", a, " needs a value");
            }
            if (a[1] == 'H')
                home = argv[++i];
            else
                include = argv[++i];
        } else if (!strcmp(a, "--typed")) {
            typed_replies = 1;
        } else if (!strcmp(a, "--fail-on-error")) {
            fail_on_error = 1;
        } else if (!strcmp(a, "-h") || !strcmp(a, "--help")) {
            fputs(usage_text, stdout);
            free(jobs);
            return 0;
        } else {
            free(jobs);
            return bad_usage("unknown option ", a, "");
        }
    }

    /* A write beyond the file-size limit (ulimit -f) fails with EFBIG, which
     * the engine reports as it does a full disk; the signal's own action
     * would end the session and lose its work. */
    signal(SIGXFSZ, SIG_IGN);
    name_entry *root = NULL;
    RIL_MachinesWay();
    RIL_set_show_function(show_callback);
    RIL_set_showfz_function(showfz_callback);
    RIL_set_update_function(update_callback);
    RIL_set_print_gui_message(print_message);
    if (home) {
        char *folder = home_folder(home);
        RIL_set_prog_path(folder ? folder : home);
        free(folder);
    }
    if (include)
        report_start_up("RIL_set_include_path", RIL_set_include_path(include));
    report_start_up("RIL_create_rootdir", RIL_create_rootdir(&root));
    report_start_up("RIL_init_sys_entry", RIL_init_sys_entry(&root));
    int windows = use_engine_windows(&root, print_message);

    int stopped = 0;
    for (int j = 0; j < njobs && !stopped; j++) {
        if (jobs[j].kind == RUN_LINE)
            stopped = run_line(&root, jobs[j].text, NULL, 1) != 0 && fail_on_error;
        else
            stopped = run_file(&root, jobs[j].text);
    }
    int status = stopped < 0 ? 2 : stopped ? 1 : 0;
    if (!stopped && script_at) {
        char *line = script_line(argc - script_at, argv + script_at);
        if (line)
            stopped = run_line(&root, line, NULL, 1) != 0 && fail_on_error;
        free(line);
    }
    int at_console = !stopped && njobs == 0 && !script_at && isatty(STDIN_FILENO);
    if (at_console)
        stopped = run_console(run_console_line, &root, windows ? &engine_windows : NULL);
    else if (!stopped && njobs == 0 && !script_at)
        stopped = run_stream(&root, stdin, NULL, 0);

    RIL_delete_sys_entry(&root);
    RIL_delete_rootdir(&root);
    free(jobs);
    if (status != 0)
        return status;
    return stopped || (a_line_failed && !at_console) ? 1 : 0;
}
