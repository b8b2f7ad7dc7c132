// The fuzzy-set command module (chain slot 5): making fuzzy structures,
// adding sets, placing their points and fuzzifying fields. The first token
// after each word is the structure's name; a token that is no option of the
// word answers -3, and a text option at the line's end without its value
// counts as not given.
#include <string>

#include "data/fuzzy_sets/fuzzy_sets.h"
#include "fuzzy/fuzzy_module.h"
#include "fuzzy/fuzzy_structure.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

// mkfz name [-f field]
constexpr option_spec mkfz_options[] = {opt_text("-f")};

int cmd_mkfz(const module_call &call, const command_args &a)
{
    return fuzzy_create(call.root, a.positional(0), a.text("-f"));
}

// addfzs name -fs set -t type
constexpr option_spec addfzs_options[] = {opt_text("-fs"), opt_int("-t", 0)};

int check_addfzs(const command_args &a)
{
    const int t = a.integer("-t");
    const bool known = t == FUZZY_GAUSS || t == FUZZY_TRIANGLE || t == FUZZY_TRAPEZOID ||
                       t == FUZZY_SMOOTHED_TRAPEZOID;
    return a.has("-fs") && known ? 0 : ERR_BAD_PARAMETERS;
}

int cmd_addfzs(const module_call &call, const command_args &a)
{
    return add_fuzzy_set(call.root, a.positional(0), a.text("-fs"), a.integer("-t"));
}

// initfz name [-fs set] [-lock]
constexpr option_spec initfz_options[] = {opt_text("-fs"), opt_flag("-lock")};

int cmd_initfz(const module_call &call, const command_args &a)
{
    return init_fuzzy_sets(call.root, a.positional(0), a.text("-fs"), a.integer("-lock") != 0);
}

// setfzs name -fs set [-lock] -vals i=v ...;
constexpr option_spec setfzs_options[] = {opt_text("-fs", required), opt_flag("-lock"),
                                          opt_text("-vals", required)};

int cmd_setfzs(const module_call &call, const command_args &a)
{
    return set_fuzzy_points(call.root, a.positional(0), a.text("-fs"), a.text("-vals"),
                            a.integer("-lock") != 0);
}

// getfzpnt name [-v value] [-lock]: replies the point's value, its set's name
// and its index.
constexpr option_spec getfzpnt_options[] = {opt_float("-v", 0.0), opt_flag("-lock")};

int cmd_getfzpnt(const module_call &call, const command_args &a)
{
    float value = a.real("-v");
    std::string set;
    int index = 0;
    int rc = nearest_fuzzy_point(call.root, a.positional(0), &value, set, &index, a.integer("-lock") != 0);
    if (rc == 0)
        rc = ret_buffer_put_float(call.reply, value);
    if (rc == 0)
        rc = ret_buffer_put_string(call.reply, set.c_str());
    if (rc == 0)
        rc = ret_buffer_put_int(call.reply, index);
    return rc;
}

// calcfz name -f field -dout output
constexpr option_spec calcfz_options[] = {opt_text("-f", required), opt_text("-dout", required)};

int cmd_calcfz(const module_call &call, const command_args &a)
{
    return ril::cmd_calcfz(call.root, a.text("-f"), a.positional(0), a.text("-dout"));
}

constexpr command_word fuzzy_words[] = {
    positional_row("mkfz", 1, mkfz_options, cmd_mkfz),
    positional_row("addfzs", 1, addfzs_options, cmd_addfzs, check_addfzs),
    positional_row("initfz", 1, initfz_options, cmd_initfz),
    positional_row("setfzs", 1, setfzs_options, cmd_setfzs),
    positional_row("getfzpnt", 1, getfzpnt_options, cmd_getfzpnt),
    positional_row("calcfz", 1, calcfz_options, cmd_calcfz),
};

// The data module's rules: a text at the line's end counts as absent, and a
// real may be "." alone (reading 0).
constexpr option_policy fuzzy_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.real_may_lack_digits = true;
    return p;
}();

}  // namespace

constexpr word_table fuzzy_table = make_word_table("fuzzy", fuzzy_words, fuzzy_policy);

int fuzzy_commands(const module_call &call)
{
    return run_word_table(fuzzy_table, call);
}

}  // namespace ril
