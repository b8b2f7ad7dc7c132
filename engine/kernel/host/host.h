// Engine-wide state of the host interface: the host callbacks, the library's
// global root of the older interface and the library start-up.
#pragma once

#include "ril.h"

namespace ril {

// Host callbacks, null until a host registers them (RIL_set_*_function).
struct host_callbacks {
    ril_show_fn show;
    ril_showfz_fn showfz;
    ril_update_fn update;
    ril_mac_fn mac;  // stored, never called
};
extern host_callbacks callbacks;

// The root cell the older exports work on: the library's own root, or a
// host's root after set_global_np. Null when the start-up failed.
extern name_entry *global_np;

// Profile section and keys read at start-up.
constexpr const char *profile_section = "RIL";

// Home directory and search path from the profile, the library's own root
// with "/sys" and "/macros" in global_np, numeric constants and the graphics
// window classes. 1 on success, else the first failing code (global_np then
// stays null). A library root made by an earlier call is freed first; a
// host's root is never freed.
int library_init();

// Frees the library's own root (if any) and empties global_np.
void release_library_root();

// Back to the state at library load for tests: no callbacks, no message
// buffer or message window, no global root.
void reset_host_state();

}  // namespace ril
