// Words that act on a structure as a whole: display modes, viewpoint,
// rebuilds, the picture and its hit tests, event runs, settings replies,
// the background image; and the words of graphic frames.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/words/graphic_events.h"
#include "graphics/views/graphic_frames.h"
#include "graphics/structures/graphic_settings.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/words/graphics_words.h"
#include "graphics/structures/memory_guard.h"
#include "graphics/settings/settings_replies.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

// The kind list of "updgr" is kept in this many bytes.
constexpr size_t kind_list_size = 2048;

int switch_display_modes(const module_call &call, int on)
{
    const char *token = next_token();
    if (!token)
        return ERR_BAD_PARAMETERS;
    const std::string name = token;
    return set_display_modes(call.root, name.c_str(), on);
}

}  // namespace

// en name mode ...
int cmd_en(const module_call &call, const command_args &) { return switch_display_modes(call, 1); }

// dis name mode ...
int cmd_dis(const module_call &call, const command_args &) { return switch_display_modes(call, 0); }

// viewp name [-xy deg] [-yz deg] [-dx %] [-dy %] [-dz %]: the defaults are
// scaled too, so a line without -dz stores the distance 0.01.
int cmd_viewp(const module_call &call, const command_args &a)
{
    const double degree = 4.0 * std::atan(1.0) / 180.0;
    const char *name = structure_name(a);
    const point3 offset = {static_cast<float>(a.number("-dx") * 0.01), static_cast<float>(a.number("-dy") * 0.01),
                           static_cast<float>(a.number("-dz") * 0.01)};
    int r = set_viewpoint(call.root, name, static_cast<float>(a.number("-xy") * degree),
                          static_cast<float>(a.number("-yz") * degree), offset);
    return then_update(call, name, r);
}

// updgr name kind ...
int cmd_updgr(const module_call &call, const command_args &)
{
    const char *token = next_token();
    if (!token)
        return ERR_BAD_PARAMETERS;
    const std::string name = token;
    std::string kinds;
    for (const char *word = next_token(); word; word = next_token()) {
        if (looks_like_option(word))
            return refuse_option_token(ERR_BAD_PARAMETERS, "updgr", word);
        if (kinds.size() + std::strlen(word) + 2 > kind_list_size - 1)
            return ERR_LINE_TOO_LONG;
        if (!kinds.empty())
            kinds += ' ';
        kinds += word;
    }
    if (kinds.empty())
        return ERR_BAD_PARAMETERS;
    return then_update(call, name.c_str(), rebuild_named_kinds(call.root, name.c_str(), kinds.c_str()));
}

// setimg name [-t net|vec]: the last -t wins; -t without a value means no type.
int cmd_setimg(const module_call &call, const command_args &)
{
    const char *token = next_token();
    if (!token)
        return ERR_BAD_PARAMETERS;
    const std::string name = token;
    std::string type;
    bool has_type = false;
    for (const char *option = next_token(); option; option = next_token()) {
        if (std::strcmp(option, "-t") != 0)
            return refuse_option_token(ERR_BAD_PARAMETERS, "setimg", option);
        const char *value = next_token();
        has_type = value != nullptr;
        if (value)
            type = value;
    }
    return render_graphic_image(call.root, name.c_str(), has_type ? type.c_str() : nullptr);
}

// rmimg name
int cmd_rmimg(const module_call &call, const command_args &a)
{
    return clear_graphic_image(call.root, structure_name(a));
}

// fndpnt name x y: the id of the object at the point. A coordinate is read
// as far as it is a number; one written as an option is refused.
int cmd_fndpnt(const module_call &call, const command_args &a)
{
    const char *x = a.positional(1);
    const char *y = a.positional(2);
    for (const char *coordinate : {x, y})
        if (looks_like_option(coordinate))
            return refuse_option_token(ERR_BAD_PARAMETERS, "fndpnt", coordinate);
    int32_t id = -1;
    int r = find_graphic_point(call.root, structure_name(a), static_cast<float>(read_double(x)),
                               static_cast<float>(read_double(y)), &id);
    return r ? r : ret_buffer_put_int(call.reply, id);
}

// fndreg name x1 y1 x2 y2 ...: the ids of the objects inside the polygon.
int cmd_fndreg(const module_call &call, const command_args &)
{
    return memory_guard([&] {
        const char *token = next_token();
        if (!token)
            return static_cast<int>(ERR_BAD_PARAMETERS);
        const std::string name = token;
        std::vector<float> corners;
        for (const char *x = next_token(); x; x = next_token()) {
            const char *y = next_token();
            for (const char *coordinate : {x, y})
                if (coordinate && looks_like_option(coordinate))
                    return refuse_option_token(ERR_BAD_PARAMETERS, "fndreg", coordinate);
            if (!y)
                return static_cast<int>(ERR_BAD_PARAMETERS);
            corners.push_back(static_cast<float>(read_double(x)));
            corners.push_back(static_cast<float>(read_double(y)));
        }
        std::vector<int32_t> ids;
        int r = find_graphic_region(call.root, name.c_str(), corners.data(),
                                    static_cast<int>(corners.size() / 2), ids);
        return r ? r : ret_buffer_put_ints(call.reply, ids.data(), static_cast<int32_t>(ids.size()));
    });
}

// runevent name -emac macro args; x y [x y ...]
int cmd_runevent(const module_call &call, const command_args &) { return run_graphic_event(call.root); }

// getg name [src|scales|colors] [-dout frame] [-fout field] [kind]
int cmd_getg(const module_call &call, const command_args &) { return get_graphic_settings(call.root, call.reply); }

// savegrp name -o file
int cmd_savegrp(const module_call &call, const command_args &a)
{
    return save_graphic_settings(call.root, structure_name(a), a.text("-o"));
}

// bgimg name [-x0 n -y0 n -w n -h n] [-img image] [-rm]: with neither -rm
// nor -img, replies the image's name ("" when none).
int cmd_bgimg(const module_call &call, const command_args &a)
{
    const char *name = structure_name(a);
    int r = 0;
    if (a.has("-rm")) {
        r = remove_background_image(call.root, name);
    } else if (a.has("-img")) {
        r = set_background_image(call.root, name, a.text("-img"), a.integer("-x0"), a.integer("-y0"),
                                 a.integer("-w"), a.integer("-h"));
    } else {
        std::string image;
        r = get_background_image(call.root, name, image);
        if (!r)
            r = ret_buffer_put_string(call.reply, image.c_str());
    }
    return then_update(call, name, r);
}

// mkgf -gf frame
int cmd_mkgf(const module_call &call, const command_args &a)
{
    return create_graphic_frame(call.root, a.text("-gf"));
}

// addgf -gf frame -g structure [-noname]
int cmd_addgf(const module_call &call, const command_args &a)
{
    return add_frame_member(call.root, a.text("-gf"), a.text("-g"), a.integer("-noname"));
}

// setgfplc -gf frame -g structure [-x0 -y0 -x1 -y1] [-name | -noname]
int cmd_setgfplc(const module_call &call, const command_args &a)
{
    return set_frame_member_place(call.root, a.text("-gf"), a.text("-g"), a.real("-x0"), a.real("-y0"),
                                  a.real("-x1"), a.real("-y1"), a.integer("-name"));
}

// setgfimg -gf frame
int cmd_setgfimg(const module_call &call, const command_args &a)
{
    return render_graphic_frame(call.root, a.text("-gf"));
}

}  // namespace ril
