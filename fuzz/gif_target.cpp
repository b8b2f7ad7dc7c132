// GIF images through "loadimg"; a loaded image is written back, so a record
// whose sizes disagree with its pixels shows up too.
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.gif", data, size);
    {
        engine_session engine;
        if (engine.run("loadimg input.gif pic") == 0)
            engine.run("saveimg pic copy.gif");
    }
    clear_scratch_folder();
    return 0;
}
