// The kernel's hooks into the floors above it, filled with the functions of
// the map floor and the graphics engine.
#include "assembly/engine_assembly.h"
#include "graphics/structures/graphics_services.h"
#include "graphics/views/view_flags.h"
#include "kernel/interpreter/engine_hooks.h"
#include "methods/family/method_errors.h"
#include "remote/transfer_drivers.h"
#include "som/map/som_file.h"
#include "som/rules/rules.h"

namespace ril {
namespace {

void reset_modules()
{
    reset_rule_state();
    reset_method_switches();
    reset_net_view_flags();
    reset_remote_state();  // no listener thread or port outlives a session
}

// The window classes matter only to hosts that show the engine's own
// windows; a failure there must not stop the engine.
void start_windows()
{
    register_graphics_window_class(nullptr);
    register_rotator_window_class(nullptr);
    reset_graphics_windows();
}

}  // namespace

const kernel_hooks assembled_hooks = {
    read_som_file,
    write_som_file,
    write_graphic_postscript,
    reset_modules,
    start_windows,
    platform_invalidate_window,
};

}  // namespace ril
