// Map files ("ril_som") through "load", then written back with "save".
#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.som", data, size);
    {
        engine_session engine;
        if (engine.run("load input.som -n m") == 0)
            engine.run("save m -o copy.som");
    }
    clear_scratch_folder();
    return 0;
}
