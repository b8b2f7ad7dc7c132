// What the kernel calls of the floors above it. The kernel includes nothing
// from another engine folder and names nothing defined there: the engine's
// assembly (engine/assembly) installs its chain of command modules and these
// hooks with install_engine before the first command runs.
#pragma once

#include "ril.h"

namespace ril {

struct kernel_hooks {
    // "load" of a file that begins "ril_som", and "save" of a map entry.
    int (*read_map_file)(root_handle root, const char *file, const char *name);
    int (*write_map_file)(root_handle root, const char *file, const char *map_path);
    // "wrps": a PostScript drawing of a graphic structure or frame.
    int (*write_postscript)(root_handle root, const char *name, const char *file,
                            const char *view, int x0, int y0, int width, int height,
                            int font_height);
    // Engine-wide state of the command modules, back to its start values
    // (part of reset_kernel_state).
    void (*reset_module_state)();
    // Library start-up: the engine's own window classes and window table.
    void (*start_windows)();
    // A repaint of the host's message window (an opaque handle).
    void (*invalidate_window)(void *window, int erase);
};

// The hooks installed; null before install_engine.
extern const kernel_hooks *engine_hooks;

struct chain_slot;

// Installs the chain table (command_chain_length slots, command_modules.h)
// and the hooks.
void install_engine(const chain_slot *chain, const kernel_hooks *hooks);

}  // namespace ril
