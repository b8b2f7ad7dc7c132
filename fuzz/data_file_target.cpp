// Data files through "load": the first line picks the format (ril_data,
// "begin_hdr", ril_vdata, ril_cldata, else tab text). The input's length picks
// one of a few option sets, so the tab reader's options are reached too; an
// input that begins "# ", as numpy's names line does, and every third input
// are loaded with blanks as separators too. A loaded entry is saved in
// every format that takes it and loaded again, and must come back as it
// was.
#include "fuzz_host.h"
#include "round_trip.h"

namespace {

const char *const load_lines[] = {
    "load input.dat -n d",
    "load input.dat -n d -delim 44 -md -9 -na",
    "load input.dat -n d -noheader -start 1 -end 5",
    "load input.dat -n d -fields 2 -delim 59",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.dat", data, size);
    {
        engine_session engine;
        if (engine.run(load_lines[size % 4]) == 0)
            check_data_round_trip(engine, "d");
        const bool numpy_mark = size >= 2 && data[0] == '#' && data[1] == ' ';
        if ((numpy_mark || size % 3 == 0) && engine.run("load input.dat -n e -delim 32") == 0)
            check_data_round_trip(engine, "e");
    }
    clear_scratch_folder();
    return 0;
}
