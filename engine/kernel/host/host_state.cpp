// Engine-wide state of the host interface and the library start-up.
#include "kernel/host/host.h"

#include <string>

#include "kernel/interpreter/engine_hooks.h"
#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/message_buffer.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/invariants.h"
#include "kernel/platform/profile.h"
#include "kernel/numbers/random.h"

namespace ril {

host_callbacks callbacks = {nullptr, nullptr, nullptr, nullptr};
name_entry *global_np = nullptr;

namespace {

// The root the library made itself: kept apart from global_np so that
// set_global_np never loses it and a restart frees it, not a host's root.
name_entry *library_root = nullptr;

// A profile directory text with the "/" the engine appends file names after.
std::string profile_directory(const char *key)
{
    std::string dir = profile_string(profile_section, key, "./");
    if (dir.empty())
        dir = "./";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

int make_library_root()
{
    int rc = create_root(&library_root);
    if (rc != 0)
        return rc;
    global_np = library_root;
    rc = init_sys_entry(&global_np);
    if (rc != 0)
        release_library_root();
    return rc;
}

}  // namespace

int library_init()
{
    release_library_root();
    global_np = nullptr;
    int rc = set_home_directory(profile_directory("RILHOME").c_str());
    if (rc != 0)
        return rc;
    rc = store_include_path(profile_directory("RIL_MACRO_PATH").c_str());
    if (rc != 0)
        return rc;
    rc = make_library_root();
    if (rc != 0)
        return rc;
    init_numeric_constants();
    // The window classes matter only to hosts that show the engine's own
    // windows; a failure there must not stop the engine.
    RIL_ASSERT(engine_hooks != nullptr);
    engine_hooks->start_windows();
    return 1;
}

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
