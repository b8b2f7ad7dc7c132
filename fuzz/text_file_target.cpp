// Document files through "loadtext"; the input's length picks the separator
// and whether attributes and sentence splitting are asked for.
#include "fuzz_host.h"

namespace {

const char *const loadtext_lines[] = {
    "loadtext input.txt -dout w -astxt 0 -sep 59",
    "loadtext input.txt -dout w -aout a -asis 1 -astxt 0 -sep 59 -sen",
    "loadtext input.txt -dout w -aout a -asis 21 -astxt 1 -sep 9",
    "loadtext input.txt -dout w -astxt 2 -sep 44 -sen",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.txt", data, size);
    {
        engine_session engine;
        engine.run(loadtext_lines[size % 4]);
    }
    clear_scratch_folder();
    return 0;
}
