// The driver of a target in the normal (gcc) build: feeds every file named on
// the command line, or every file of every folder named there, to the target
// once, so CI replays the corpus under the sanitizers without a fuzzer.
// Each input has a time limit of its own: an input that hangs is named and
// ends the replay at once, not the whole corpus's time-out later.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// Seconds one input may take under the sanitizers on a slow machine
// (RIL_REPLAY_SECONDS sets another limit).
unsigned input_time_limit()
{
    const char *text = std::getenv("RIL_REPLAY_SECONDS");
    const long seconds = text ? std::strtol(text, nullptr, 10) : 0;
    return seconds > 0 ? static_cast<unsigned>(seconds) : 20;
}

// What the alarm prints: made before each input runs, as the handler may
// only write it.
std::string hang_report;

void report_hung_input(int)
{
    if (write(STDERR_FILENO, hang_report.data(), hang_report.size()) < 0)
        _exit(4);
    _exit(3);
}

std::vector<std::filesystem::path> inputs_named(int argc, char **argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; i++) {
        std::filesystem::path p = std::filesystem::absolute(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.push_back(p);
        }
    }
    return files;
}

}  // namespace

int main(int argc, char **argv)
{
    // Paths are made absolute first: the target may enter its scratch folder.
    std::vector<std::filesystem::path> files = inputs_named(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s corpus-folder-or-file...\n", argv[0]);
        return 2;
    }
    const unsigned seconds = input_time_limit();
    signal(SIGALRM, report_hung_input);
    for (const auto &file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hang_report = "replay: an input took more than " + std::to_string(seconds) + " s: " + file.string() + "\n";
        alarm(seconds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        alarm(0);
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
