// The sequence and map-topology module: its word table, the reading of the
// words' options and the adapters from option values to the handlers.
//
// Options come in any order, each value in the next token. A token that is no
// option of the word, a missing value, a malformed number and a missing
// required option all give -3. "mdsomtr" reads its own tokens.
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "som/som_modules.h"
#include "kernel/numbers/numbers.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/sequences/sequence_words.h"
#include "survey/sequence_statistics.h"
#include "som/som_word_options.h"

namespace ril {

namespace {

using seq_option = som_option_entry;

// The options of one command, read and checked. Texts are copies.
struct seq_args {
    const seq_option *options = nullptr;
    int count = 0;
    som_option_values read;

    int index(const char *name) const
    {
        for (int i = 0; i < count; i++)
            if (std::strcmp(options[i].name, name) == 0)
                return i;
        return -1;
    }
    // Null when absent.
    const char *text(const char *name) const
    {
        const int i = index(name);
        return i >= 0 ? read.value(i) : nullptr;
    }
    bool flag(const char *name) const
    {
        const int i = index(name);
        return i >= 0 && read.has(i);
    }
    int32_t integer(const char *name, int32_t fallback) const
    {
        const char *t = text(name);
        return t ? read_long(t) : fallback;
    }
    double decimal(const char *name, double fallback) const
    {
        const char *t = text(name);
        return t ? read_double(t) : fallback;
    }
};

using seq_handler = int (*)(root_handle root, const seq_args &args);

struct seq_word {
    const char *word;
    const seq_option *options;  // null: the handler reads its own tokens
    int option_count;
    seq_handler handler;
    int (*own_parser)(root_handle root, ret_buffer **reply);
};

constexpr som_option_need R = SOM_REQUIRED;
constexpr som_option_need O = SOM_OPTIONAL;

constexpr seq_option clseq_options[] = {
    {"-f", SOM_OPTION_TEXT, R}, {"-cout", SOM_OPTION_TEXT, R}, {"-len", SOM_OPTION_INTEGER, O},
    {"-step", SOM_OPTION_DECIMAL, O},
};
constexpr seq_option cutseq_options[] = {
    {"-f", SOM_OPTION_TEXT, R}, {"-cout", SOM_OPTION_TEXT, R}, {"-step", SOM_OPTION_DECIMAL, O},
};
constexpr seq_option somtcmp_options[] = {
    {"-s", SOM_OPTION_TEXT, R}, {"-w", SOM_OPTION_TEXT, R}, {"-d", SOM_OPTION_TEXT, R},
    {"-dout", SOM_OPTION_TEXT, R}, {"-sort", SOM_OPTION_FLAG, O},
};
constexpr seq_option somcln_options[] = {
    {"-s", SOM_OPTION_TEXT, R}, {"-w", SOM_OPTION_TEXT, O}, {"-d", SOM_OPTION_TEXT, R},
    {"-dout", SOM_OPTION_TEXT, R}, {"-d2out", SOM_OPTION_TEXT, O}, {"-l", SOM_OPTION_INTEGER, R},
    {"-nn", SOM_OPTION_INTEGER, R},
};
constexpr seq_option grpumat_options[] = {
    {"-s", SOM_OPTION_TEXT, R}, {"-w", SOM_OPTION_TEXT, R}, {"-c", SOM_OPTION_TEXT, R},
    {"-fout", SOM_OPTION_TEXT, R}, {"-in", SOM_OPTION_FLAG, O},
};
constexpr seq_option somcoord_options[] = {
    {"-s", SOM_OPTION_TEXT, R}, {"-w", SOM_OPTION_TEXT, O}, {"-d", SOM_OPTION_TEXT, R},
    {"-c", SOM_OPTION_TEXT, R}, {"-l", SOM_OPTION_INTEGER, O}, {"-dout", SOM_OPTION_TEXT, R},
};
constexpr seq_option fldcovm_options[] = {
    {"-d", SOM_OPTION_TEXT, R}, {"-dout", SOM_OPTION_TEXT, R}, {"-md", SOM_OPTION_TEXT, O},
};
constexpr seq_option emnd_options[] = {
    {"-d", SOM_OPTION_TEXT, R}, {"-covd", SOM_OPTION_TEXT, R}, {"-mf", SOM_OPTION_TEXT, R},
    {"-md", SOM_OPTION_TEXT, O},
};
constexpr seq_option time_options[] = {{"-fout", SOM_OPTION_TEXT, R}};

// ---- Adapters ----------------------------------------------------------------

int run_clseq(root_handle root, const seq_args &a)
{
    return cmd_clseq(root, a.text("-f"), a.text("-cout"), a.integer("-len", 1), a.decimal("-step", 0.0));
}

int run_cutseq(root_handle root, const seq_args &a)
{
    return cmd_cutseq(root, a.text("-f"), a.text("-cout"), a.decimal("-step", 0.0));
}

int run_somtcmp(root_handle root, const seq_args &a)
{
    return cmd_somtcmp(root, a.text("-s"), a.text("-w"), a.text("-d"), a.text("-dout"));
}

int run_somcln(root_handle root, const seq_args &a)
{
    // -1 is what the two options hold while they are not given.
    const int32_t layer = a.integer("-l", -1);
    const int32_t nn = a.integer("-nn", -1);
    if (layer == -1 || nn == -1)
        return ERR_BAD_PARAMETERS;
    return cmd_somcln(root, a.text("-s"), a.text("-w"), a.text("-d"), a.text("-dout"), a.text("-d2out"),
                      layer, nn);
}

int run_grpumat(root_handle root, const seq_args &a)
{
    return cmd_grpumat(root, a.text("-s"), a.text("-w"), a.text("-c"), a.text("-fout"), a.flag("-in"));
}

int run_somcoord(root_handle root, const seq_args &a)
{
    return cmd_somcoord(root, a.text("-s"), a.text("-w"), a.text("-d"), a.text("-c"), a.integer("-l", 1),
                        a.text("-dout"));
}

int run_fldcovm(root_handle root, const seq_args &a)
{
    return cmd_fldcovm(root, a.text("-d"), a.text("-dout"), a.text("-md"));
}

int run_emnd(root_handle root, const seq_args &a)
{
    return cmd_emnd(root, a.text("-d"), a.text("-mf"), a.text("-covd"), a.text("-md"));
}

int run_time(root_handle root, const seq_args &a) { return cmd_time(root, a.text("-fout")); }

template <size_t N>
constexpr seq_word word(const char *name, const seq_option (&options)[N], seq_handler handler)
{
    return {name, options, static_cast<int>(N), handler, nullptr};
}

// The words in the order the module compares them.
constexpr seq_word sequence_words[] = {
    word("clseq", clseq_options, run_clseq),
    word("cutseq", cutseq_options, run_cutseq),
    word("somtcmp", somtcmp_options, run_somtcmp),
    word("somcln", somcln_options, run_somcln),
    word("grpumat", grpumat_options, run_grpumat),
    word("somcoord", somcoord_options, run_somcoord),
    word("fldcovm", fldcovm_options, run_fldcovm),
    word("emnd", emnd_options, run_emnd),
    word("time", time_options, run_time),
    {"mdsomtr", nullptr, 0, nullptr, run_mdsomtr},
};

// Reads the tokens after the command word into args. 0 or -3.
int read_options(const seq_word &row, seq_args &args)
{
    args.options = row.options;
    args.count = row.option_count;
    return read_som_word_options(row.options, row.option_count, args.read);
}

}  // namespace

int sequence_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    ret_buffer **reply = call.reply;
    for (const seq_word &row : sequence_words) {
        if (std::strcmp(row.word, word) != 0)
            continue;
        try {
            if (row.own_parser)
                return row.own_parser(root, reply);
            seq_args args;
            const int code = read_options(row, args);
            return code != 0 ? code : row.handler(root, args);
        } catch (const std::bad_alloc &) {
            return ERR_NO_MEMORY;
        } catch (const std::length_error &) {
            return ERR_NO_MEMORY;
        }
    }
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
