// Words that make a structure, bind its sources, switch the net view and
// add, bind and remove subgraphs.
#include <cstring>
#include <string>

#include "graphics/settings/colour_words.h"
#include "graphics/structures/graphic_structure.h"
#include "graphics/words/graphics_words.h"
#include "graphics/views/view_flags.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

int32_t net_view_rotate = 1;
int32_t net_view_sort = 1;

void reset_net_view_flags()
{
    net_view_rotate = 1;
    net_view_sort = 1;
}

const char *structure_name(const command_args &a) { return a.positional(0); }

int32_t colour_option(const command_args &a, const char *option)
{
    const char *word = a.text(option);
    return word ? parse_colour(word) : -1;
}

int32_t scaling_option(const command_args &a) { return parse_scaling(a.text("-sca")); }

int then_update(const module_call &call, const char *name, int stored)
{
    return stored < 0 ? stored : update_graphic(call.root, name);
}

// mkgrp name [-s map | -d frame]: over a map, a data frame or vectors. A
// failing binding leaves the structure made. The settings a binding makes
// are built at once, so a new structure is drawn as they say.
int cmd_mkgrp(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    int r = create_graphic_structure(call.root, name);
    if (r)
        return r;
    if (a.has("-s"))
        r = init_som_graphic(call.root, name, a.text("-s"));
    else if (a.has("-d"))
        r = init_data_graphic(call.root, name, a.text("-d"));
    else
        r = init_vector_graphic(call.root, name, nullptr);
    return r ? r : update_graphic(call.root, name);
}

// setgdat name -d frame
int cmd_setgdat(const module_call &call, const command_args &a)
{
    return set_data_source(call.root, structure_name(a), a.text("-d"));
}

// setgcld name -c class-data (stored without a lookup)
int cmd_setgcld(const module_call &call, const command_args &a)
{
    return set_cldata_source(call.root, structure_name(a), a.text("-c"));
}

// gproj [+rotate|-rotate] [+sort|-sort] ...: applied as read, so a bad word
// keeps the switches set before it.
int cmd_gproj(const module_call &, const command_args &)
{
    for (const char *word = next_token(); word; word = next_token()) {
        if (std::strcmp(word, "+rotate") == 0)
            net_view_rotate = 1;
        else if (std::strcmp(word, "-rotate") == 0)
            net_view_rotate = 0;
        else if (std::strcmp(word, "+sort") == 0)
            net_view_sort = 1;
        else if (std::strcmp(word, "-sort") == 0)
            net_view_sort = 0;
        else
            return refuse_option_token(ERR_BAD_PARAMETERS, "gproj", word);
    }
    return 0;
}

// addsg name: replies the new subgraph's index; the next update builds the
// settings for it.
int cmd_addsg(const module_call &call, const command_args &a)
{
    int index = -1;
    int r = add_subgraph(call.root, structure_name(a), &index);
    return r ? r : ret_buffer_put_int(call.reply, index);
}

// setsg name -inx subgraph -rec record
int cmd_setsg(const module_call &call, const command_args &a)
{
    return set_subgraph_index(call.root, structure_name(a), a.integer("-inx"), a.integer("-rec"));
}

// rmsg name -inx subgraph
int cmd_rmsg(const module_call &call, const command_args &a)
{
    return remove_subgraph(call.root, structure_name(a), a.integer("-inx"));
}

}  // namespace ril
