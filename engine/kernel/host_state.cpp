// Engine-wide state of the host interface and the library start-up.
#include "kernel/host.h"

#include "kernel/message_buffer.h"
#include "kernel/namespace.h"

namespace ril {

host_callbacks callbacks = {nullptr, nullptr, nullptr, nullptr};
name_entry *global_np = nullptr;

namespace {

// The root the library made itself: kept apart from global_np so that
// set_global_np never loses it and a restart frees it, not a host's root.
name_entry *library_root = nullptr;

}  // namespace

void release_library_root()
{
    if (global_np == library_root)
        global_np = nullptr;
    if (library_root)
        delete_root(&library_root);
}

void reset_host_state()
{
    callbacks = {nullptr, nullptr, nullptr, nullptr};
    clear_message_buffer();
    set_message_window(nullptr);
    release_library_root();
    global_np = nullptr;
}

}  // namespace ril
