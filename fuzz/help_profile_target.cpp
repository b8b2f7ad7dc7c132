// The texts of the engine's home: the profile INI (read at start-up for the
// home directory and the command-file search path) and help.txt (read by
// help). The input is the profile, a zero byte, then help.txt. The profile
// is read by the library start-up; the help file is then read from the
// scratch folder (the home the profile names is never opened) for the
// general section, the first section it names and a section it may lack.
// The start-up must end both texts it reads with "/"; each help
// request must answer 0 with at least one text.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_host.h"
#include "kernel/host/host.h"
#include "kernel/executor/command_files.h"
#include "kernel/executor/control.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/ret_buffer.h"

namespace {

// The help of a topic: answers 0, with at least one text where it must
// have one (a section may be empty).
void ask_help(const char *topic, bool needs_text)
{
    ret_buffer *reply = nullptr;
    if (ril::ret_buffer_init(&reply) != 0)
        std::abort();
    if (ril::show_help(topic, &reply) != 0 || (needs_text && ril::ret_buffer_count(reply) < 1))
        std::abort();
    ril::ret_buffer_free(&reply);
}

// The name of the first "#topic:" line of the help text, or "".
std::string first_topic(const std::string &help)
{
    const size_t at = help.find("#topic:");
    if (at == std::string::npos)
        return "";
    const size_t end = help.find_first_of("\r\n", at);
    return help.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

bool ends_in_slash(const char *dir) { return dir && *dir && dir[std::strlen(dir) - 1] == '/'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril;
    using namespace ril::fuzz;
    enter_scratch_folder();
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t zero = input.find('\0');
    const std::string profile = input.substr(0, zero);
    const std::string help = zero == std::string::npos ? "" : input.substr(zero + 1);
    write_scratch_file("ril.ini", reinterpret_cast<const uint8_t *>(profile.data()), profile.size());
    write_scratch_file("help.txt", reinterpret_cast<const uint8_t *>(help.data()), help.size());
    static const bool profile_set = setenv("RIL_PROFILE", "ril.ini", 1) == 0;
    if (!profile_set)
        std::abort();
    {
        engine_session engine;
        if (library_init() != 1 || !ends_in_slash(home_directory()) || !ends_in_slash(include_path()))
            std::abort();
        set_home_directory("./");
        ask_help(nullptr, false);
        ask_help(first_topic(help).c_str(), false);
        // A topic no section names answers "No help for ...".
        ask_help("no such topic", help.find(":no such topic") == std::string::npos);
    }
    clear_scratch_folder();
    return 0;
}
