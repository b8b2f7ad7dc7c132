#include "fuzz_host.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kernel/executor/executor.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"

namespace ril::fuzz {
namespace {

std::string &scratch_path()
{
    static std::string path;
    return path;
}

void remove_scratch_folder()
{
    std::error_code ec;
    if (!scratch_path().empty())
        std::filesystem::remove_all(scratch_path(), ec);
}

int drop_text(const char *) { return 0; }

}  // namespace

void enter_scratch_folder()
{
    if (!scratch_path().empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "ril-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("ril fuzz: scratch folder");
        std::abort();
    }
    scratch_path() = pattern;
    std::atexit(remove_scratch_folder);
    // Well below the fuzzer's own limit of one block (2 GB by default), so a
    // typed count the engine should refuse is refused here too, not
    // reported; and low enough that inputs declaring huge images or frames
    // are turned away before they cost seconds of page faults each.
    set_request_limit(64.0 * (1u << 20));
}

void write_scratch_file(const char *name, const uint8_t *data, size_t size)
{
    std::FILE *f = std::fopen(name, "wb");
    if (!f) {
        std::perror("ril fuzz: input file");
        std::abort();
    }
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void clear_scratch_folder()
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(scratch_path(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

engine_session::engine_session()
{
    reset_kernel_state();
    if (create_root(&root_) != 0 || init_sys_entry(&root_) != 0)
        std::abort();
    print_function = drop_text;
}

engine_session::~engine_session()
{
    reset_kernel_state();
    delete_root(&root_);
}

int engine_session::run(const std::string &line)
{
    ret_buffer *reply = nullptr;
    int rc = execute_command(host(), line.c_str(), &reply, nullptr, 0, 0);
    ret_buffer_free(&reply);
    return rc;
}

bool stays_in_scratch_folder(const std::string &text)
{
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos && text.find('~') == std::string::npos &&
           text.find('\n') == std::string::npos && text.find('\r') == std::string::npos &&
           text.find('\0') == std::string::npos;
}

}  // namespace ril::fuzz
