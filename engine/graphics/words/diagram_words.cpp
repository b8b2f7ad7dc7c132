// Setting words of the diagrams in the subgraphs (bars, range plots, line
// diagrams, histograms, curves, labels, group colours, placement matrices,
// vector fields) and of free texts and polygons. Each stores or removes one
// setting, then runs the update.
#include <cstring>
#include <string>
#include <vector>

#include "graphics/structures/graphic_settings.h"
#include "graphics/words/graphics_words.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

// A text option's value, or null when not given.
const char *given(const command_args &a, const char *option) { return a.has(option) ? a.text(option) : nullptr; }

// rngplt's options; its line is read by cmd_rngplt, since every -f counts.
constexpr option_spec rngplt_options[] = {
    opt_text("-n"), opt_text("-f"), opt_int("-inx", -1), opt_text("-min"), opt_text("-max"),
    opt_word("-sca", "data"), opt_word("-co"), opt_flag("-rm"), opt_flag("-labs")};
constexpr command_word rngplt_row = positional_row("rngplt", 1, rngplt_options, cmd_rngplt);

// The range plot's field list is kept in this many bytes.
constexpr size_t field_list_size = 2048;

const option_spec *rngplt_option(const char *token)
{
    for (const option_spec &o : rngplt_options)
        if (std::strcmp(o.name, token) == 0)
            return &o;
    return nullptr;
}

// Every -f value of the line (tokens after the word, the structure first)
// joined by single blanks, as far as the line reads as options. -5 when a
// field does not fit the list's bytes.
int join_field_options(const std::vector<const char *> &tokens, std::string &list)
{
    for (size_t i = 1; i < tokens.size(); i++) {
        const option_spec *o = rngplt_option(tokens[i]);
        if (!o)
            return 0;  // the option reader refuses the line
        if (o->kind == option_kind::flag || i + 1 >= tokens.size())
            continue;
        const char *value = tokens[++i];
        if (std::strcmp(o->name, "-f") != 0)
            continue;
        if (list.size() + std::strlen(value) + 2 > field_list_size)
            return ERR_LINE_TOO_LONG;
        if (!list.empty())
            list += ' ';
        list += value;
    }
    return 0;
}

}  // namespace

// bar name -f field [-inx place] [-min m] [-max m] [-sca word] [-co colour]
//     [-expr selection;] | -f field -rm
int cmd_bar(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_bar_spec(call.root, name, a.text("-f")));
    return then_update(call, name,
                       set_bar_spec(call.root, name, a.text("-f"), a.integer("-inx"), colour_option(a, "-co"),
                                    scaling_option(a), given(a, "-min"), given(a, "-max"), given(a, "-expr")));
}

// rngplt name -n plot -f field [-f field ...] [-inx place] [-min m] [-max m]
//        [-sca word] [-co colour] [-labs] | -n plot -rm
int cmd_rngplt(const module_call &call, const command_args &)
{
    std::vector<const char *> tokens;
    for (const char *t = next_token(); t; t = next_token())
        tokens.push_back(t);
    std::string fields;
    int r = join_field_options(tokens, fields);
    if (r)
        return r;
    command_args a;
    r = read_command_args(rngplt_row, graphics_policy, tokens.data(), static_cast<int>(tokens.size()), a);
    if (r)
        return r;
    if (!a.has("-n") || (!a.has("-rm") && !a.has("-f")))
        return ERR_BAD_PARAMETERS;
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_rngplt_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_rngplt_spec(call.root, name, a.text("-n"), fields.c_str(), a.integer("-inx"),
                                       colour_option(a, "-co"), a.integer("-labs"), scaling_option(a),
                                       given(a, "-min"), given(a, "-max")));
}

// ldgr name -n diagram [-co colour] | -n diagram -rm
int cmd_ldgr(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_ldgr_spec(call.root, name, a.text("-n")));
    return then_update(call, name, set_ldgr_spec(call.root, name, a.text("-n"), colour_option(a, "-co")));
}

// ldgrc name -n diagram -f field -inx component [-min m] [-max m] [-sca word]
int cmd_ldgrc(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name,
                       set_ldgrc_spec(call.root, name, a.text("-n"), a.integer("-inx"), a.text("-f"),
                                      scaling_option(a), given(a, "-min"), given(a, "-max")));
}

// ldgrcld name -n diagram -f field -c class-data -inx component [-id subgraph]
//         [-min m] [-max m] [-sca word] [-rand percent]
int cmd_ldgrcld(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name,
                       set_ldgrcld_spec(call.root, name, a.text("-n"), a.integer("-id"), a.integer("-inx"),
                                        a.text("-c"), a.text("-f"), scaling_option(a), given(a, "-min"),
                                        given(a, "-max"), a.integer("-rand")));
}

// ldgrv name -f field [-inx subgraph] [-min m] [-max m] [-sca word] [-co colour] | -rm
int cmd_ldgrv(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_ldgrv_spec(call.root, name, a.text("-f"), a.integer("-inx")));
    return then_update(call, name,
                       set_ldgrv_spec(call.root, name, a.integer("-inx"), a.text("-f"), scaling_option(a),
                                      given(a, "-min"), given(a, "-max"), colour_option(a, "-co")));
}

// hst name -d source [-inx place] [-min m] [-max m] [-sca word] [-co colour]
//     [-x field] | -rm [-d source] [-inx place]
int cmd_hst(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_hst_spec(call.root, name, given(a, "-d"), a.integer("-inx")));
    return then_update(call, name,
                       set_hst_spec(call.root, name, a.integer("-inx"), a.text("-d"), scaling_option(a),
                                    given(a, "-min"), given(a, "-max"), colour_option(a, "-co"), 0,
                                    given(a, "-x")));
}

// func1 name -f set [-inx subgraph] [-co colour] | -rm
int cmd_func1(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_func1_spec(call.root, name, a.integer("-inx"), a.text("-f")));
    return then_update(call, name,
                       set_func1_spec(call.root, name, a.integer("-inx"), a.text("-f"), colour_option(a, "-co")));
}

// rlab name -n rule -expr expression; | -n rule -rm
int cmd_rlab(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_rlab_spec(call.root, name, a.text("-n")));
    return then_update(call, name, set_rlab_spec(call.root, name, a.text("-n"), a.text("-expr")));
}

// fval name -f field [-len length] [-fmt decimals] | -f field -rm
int cmd_fval(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_fval_spec(call.root, name, a.text("-f")));
    return then_update(call, name,
                       set_fval_spec(call.root, name, a.text("-f"), a.integer("-len"), a.integer("-fmt")));
}

// reclab name -f field [-l layer] [-id subgraph] [-max labels] [-c class-data] | -rm
int cmd_reclab(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_reclab_spec(call.root, name));
    return then_update(call, name,
                       set_reclab_spec(call.root, name, a.text("-f"), a.integer("-l"), a.integer("-id"),
                                       a.integer("-max"), given(a, "-c")));
}

// gcolor name -cl class [-co colour] | -cl class -rm
int cmd_gcolor(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_gcolor_spec(call.root, name, a.text("-cl")));
    return then_update(call, name, set_gcolor_spec(call.root, name, a.text("-cl"), colour_option(a, "-co")));
}

// pmat name -n plot -id subgraph -d frame [-sca word] [-min m] [-max m] [-rgb]
//      | -n plot -id subgraph -rm
int cmd_pmat(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_pmat_spec(call.root, name, a.text("-n"), a.integer("-id")));
    return then_update(call, name,
                       set_pmat_spec(call.root, name, a.text("-n"), a.integer("-id"), a.text("-d"),
                                     scaling_option(a), given(a, "-min"), given(a, "-max"), a.integer("-rgb")));
}

// vecfld name -n plot -d frame [-fw field] [-fb field] [-fe field] [-co colour] | -n plot -rm
int cmd_vecfld(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_vecfld_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_vecfld_spec(call.root, name, a.text("-n"), colour_option(a, "-co"), a.text("-d"),
                                       given(a, "-fw"), given(a, "-fb"), given(a, "-fe")));
}

// freetext name -t text -n name [-x x] [-y y] [-z z] [-fco colour] [-bco colour] | -rm
int cmd_freetext(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_freetext_spec(call.root, name));
    return then_update(call, name,
                       set_freetext_spec(call.root, name, a.text("-n"), a.real("-x"), a.real("-y"), a.real("-z"),
                                         colour_option(a, "-fco"), colour_option(a, "-bco"), a.text("-t")));
}

// freepolygon name -d points -n name [-fco colour] [-bco colour] | [-n name] -rm
int cmd_freepolygon(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_freepolygon_spec(call.root, name, given(a, "-n")));
    return then_update(call, name,
                       set_freepolygon_spec(call.root, name, a.text("-n"), a.text("-d"), colour_option(a, "-fco"),
                                            colour_option(a, "-bco")));
}

}  // namespace ril
