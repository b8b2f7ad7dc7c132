// Document files through "loadtext"; the input's length picks the separator
// and whether attributes and sentence splitting are asked for. The frames
// it makes are saved in every format that takes them and loaded again:
// texts of any bytes must come back as they were.
#include "fuzz_host.h"
#include "round_trip.h"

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
        if (engine.run(loadtext_lines[size % 4]) == 0) {
            check_data_round_trip(engine, "w");
            check_data_round_trip(engine, "a");
        }
    }
    clear_scratch_folder();
    return 0;
}
