// What the sanitizers report inside the system's libraries when the wizard
// runs on a real X server, never in ours. Built into the window tests, so
// every run of them is covered.

extern "C" {

// libxkbcommon-x11 copies keymap names with strndup from buffers without a
// NUL, which the strict string checks take for an overflow.
const char *__asan_default_suppressions()
{
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}

const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n"
           "leak:libxcb.so\n"
           "leak:libQt6XcbQpa.so\n";
}

}
