// Map files ("ril_som") through "load", then written back with "save" and
// loaded again: the map must come back as it was.
#include "fuzz_host.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.som", data, size);
    {
        engine_session engine;
        if (engine.run("load input.som -n m") == 0)
            check_map_round_trip(engine, "m");
    }
    clear_scratch_folder();
    return 0;
}
