// The library entry: runs when libril.so is loaded into a process. Only the
// shared library links this object; unit tests set the engine up themselves.

namespace {

__attribute__((constructor)) void ril_library_entry()
{
    // Start-up (profile, global root, constants) comes with the host interface.
}

}  // namespace
