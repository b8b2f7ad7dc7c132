// Setting words of the look of the nodes: visibility, shape, size, u-matrix
// shading, diameter, colours and grey levels.
#include <cstring>
#include <optional>
#include <string>

#include "graphics/structures/graphic_settings.h"
#include "graphics/words/graphics_words.h"
#include "kernel/interpreter/tokens.h"

namespace ril {

// nvsbl name -expr expression; [-v]
int cmd_nvsbl(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name, set_nvsbl_spec(call.root, name, a.text("-expr"), a.integer("-v")));
}

// nshape name word [-expr expression;]: any token but -expr is the shape
// word, the last one counting; one written as an option is refused.
int cmd_nshape(const module_call &call, const command_args &)
{
    const char *token = next_token();
    if (!token)
        return ERR_BAD_PARAMETERS;
    const std::string name = token;
    std::optional<std::string> shape, expression;
    for (token = next_token(); token; token = next_token()) {
        if (std::strcmp(token, "-expr") != 0 && looks_like_option(token))
            return refuse_option_token(ERR_BAD_PARAMETERS, "nshape", token);
        if (std::strcmp(token, "-expr") != 0) {
            shape = token;
            continue;
        }
        const char *value = next_token();
        if (!value) {
            expression.reset();  // a name at the line's end is not given
            break;
        }
        expression = value;
    }
    if (!shape)
        return ERR_BAD_PARAMETERS;
    return then_update(call, name.c_str(),
                       set_nshape_spec(call.root, name.c_str(), shape->c_str(),
                                       expression ? expression->c_str() : nullptr));
}

// nsize name [-v size] [-abs]: relative to the lattice cell unless -abs
int cmd_nsize(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name, set_nsize_spec(call.root, name, a.real("-v"), a.integer("-abs")));
}

// umat name -umat u-matrix | -rm
int cmd_umat(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_umat_spec(call.root, name));
    return then_update(call, name, set_umat_spec(call.root, name, a.text("-umat")));
}

// ndiam name -f field [-sca word] [-min m] [-max m] | -rm
int cmd_ndiam(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    if (a.has("-rm"))
        return then_update(call, name, remove_ndiam_spec(call.root, name));
    return then_update(call, name,
                       set_ndiam_spec(call.root, name, a.text("-f"), scaling_option(a), a.text("-min"),
                                      a.text("-max")));
}

// ncolor name [-fg colour] [-bg colour] [-expr expression;]: drops the grey levels
int cmd_ncolor(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name,
                       set_ncolor_spec(call.root, name, colour_option(a, "-fg"), colour_option(a, "-bg"),
                                       a.text("-expr")));
}

// ngray name -f field [-min m] [-max m] [-sca word] [-rgb]: drops the fixed colours
int cmd_ngray(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    return then_update(call, name,
                       set_ngray_spec(call.root, name, a.text("-f"), scaling_option(a), a.text("-min"),
                                      a.text("-max"), a.integer("-rgb")));
}

}  // namespace ril
