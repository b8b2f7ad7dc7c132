// Setting words of the map and its axes: axes, placements, scattered data,
// the layer shown, topology and son links, trajectories, connectors and
// contours. Each stores or removes one setting, then runs the update.
#include <cstring>
#include <string>

#include "graphics/structures/graphic_settings.h"
#include "graphics/words/graphics_words.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

// axis name -ax x|y|z [-f field] [-sca word] [-min m] [-max m] [-step n] [-rm]
int cmd_axis(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_axis_spec(call.root, name, a.text("-ax")));
    return then_update(call, name,
                       set_axis_spec(call.root, name, a.text("-ax"), scaling_option(a), a.text("-f"),
                                     a.text("-min"), a.text("-max"), a.integer("-step")));
}

// nplc name -ax axis -f field | -rm
int cmd_nplc(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_nplc_spec(call.root, name, a.text("-ax")));
    return then_update(call, name, set_nplc_spec(call.root, name, a.text("-ax"), a.text("-f")));
}

// datplc name -n plot -ax axis -f field [-volume v] [-shape s] [-shape_data c] [-co colour] | -rm
int cmd_datplc(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_datplc_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_datplc_spec(call.root, name, a.text("-n"), a.text("-ax"), a.text("-f"),
                                       colour_option(a, "-co"), a.text("-volume"), a.text("-shape"),
                                       a.text("-shape_data")));
}

// saxis name -ax axis [-inx subgraph] [-f field] [-sca word] [-min m] [-max m] [-step n] [-rm]
int cmd_saxis(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_saxis_spec(call.root, name, a.integer("-inx"), a.text("-ax")));
    return then_update(call, name,
                       set_saxis_spec(call.root, name, a.integer("-inx"), a.text("-ax"), scaling_option(a),
                                      a.text("-f"), a.text("-min"), a.text("-max"), a.integer("-step")));
}

// ndatplc name -n set -ax axis -f field -c class-data [-co colour] | -rm
int cmd_ndatplc(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_ndatplc_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_ndatplc_spec(call.root, name, a.text("-n"), a.text("-ax"), a.text("-f"), a.text("-c"),
                                        colour_option(a, "-co")));
}

// layer name -l layer [-min first]: -min -2 (default) the same layer, -1 keep
int cmd_layer(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name, set_layer_spec(call.root, name, a.integer("-l"), a.integer("-min")));
}

// topo name [-on|-off] [-c class-data] [-all]: at least one token; off (the
// default) removes the links.
int cmd_topo(const module_call &call, const command_args &)
{
    const char *token = next_token();
    if (!token)
        return ERR_BAD_PARAMETERS;
    const std::string name = token;
    token = next_token();
    if (!token)
        return refuse_missing_option(ERR_BAD_PARAMETERS, "topo", "-on, -off, -all or -c");
    int on = 0, all = 0;
    bool has_cldata = false;
    std::string cldata;
    for (; token; token = next_token()) {
        if (std::strcmp(token, "-on") == 0) {
            on = 1;
        } else if (std::strcmp(token, "-off") == 0) {
            on = 0;
        } else if (std::strcmp(token, "-all") == 0) {
            all = 1;
        } else if (std::strcmp(token, "-c") == 0) {
            const char *value = next_token();
            has_cldata = value != nullptr;  // a name at the line's end is not given
            cldata = value ? value : "";
        } else {
            return refuse_option_token(ERR_BAD_PARAMETERS, "topo", token);
        }
    }
    return then_update(call, name.c_str(),
                       set_topo_spec(call.root, name.c_str(), has_cldata ? cldata.c_str() : nullptr, on, all));
}

// sons name -on|-off
int cmd_sons(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name, set_sons_spec(call.root, name, a.integer("-on")));
}

// traj name -n path -min first -max last [-c class-data] [-d offsets] [-co colour]
//      [-step n] [-f field] | -n path -rm
int cmd_traj(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_traj_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_traj_spec(call.root, name, a.text("-n"), a.text("-c"), a.text("-d"), a.integer("-min"),
                                     a.integer("-max"), colour_option(a, "-co"), a.integer("-step"), a.text("-f")));
}

// nconn name -n connector -c class-data [-tgrp target] [-gf frame] [-co colour]
//       [-min share] [-max share] [-nolab] | -n connector -rm
int cmd_nconn(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_nconn_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_nconn_spec(call.root, name, a.text("-n"), a.text("-c"), a.text("-tgrp"), a.text("-gf"),
                                      colour_option(a, "-co"), a.real("-min"), a.real("-max"),
                                      a.integer("-nolab")));
}

// cntr name -n contour -f field [-v level] [-co colour] [-t type] | -n contour -rm
int cmd_cntr(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_cntr_spec(call.root, name, a.text("-n")));
    return then_update(call, name,
                       set_cntr_spec(call.root, name, a.text("-n"), a.text("-f"), a.real("-v"),
                                     colour_option(a, "-co"), a.integer("-t")));
}

}  // namespace ril
