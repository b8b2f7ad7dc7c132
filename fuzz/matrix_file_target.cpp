// Matrix files through "loadm"; a loaded matrix is written back with "savem"
// and loaded again: it must come back as it was.
#include "fuzz_host.h"
#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.txt", data, size);
    {
        engine_session engine;
        if (engine.run("loadm -in input.txt -out m") == 0)
            check_matrix_round_trip(engine, "m");
    }
    clear_scratch_folder();
    return 0;
}
