// What the kernel calls of the floors above it. The kernel includes nothing
// from another engine folder: it defines these hooks and the engine's
// assembly (engine/assembly/engine_hooks.cpp) fills the one instance.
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

extern const kernel_hooks engine_hooks;

}  // namespace ril
