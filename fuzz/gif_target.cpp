// GIF images through "loadimg"; a loaded image of modest size is written
// back, so a record whose sizes disagree with its pixels shows up too (large
// ones only cost encoding time: their reading is what is under test) and
// loaded again: its pixels and colours must come back as they were.
#include "fuzz_host.h"
#include "round_trip.h"
#include "image/core/image_entries.h"

namespace {

bool small_enough_to_write_back(ril::fuzz::engine_session &engine)
{
    image_record *image = nullptr;
    if (ril::fetch_image(engine.host(), "pic", &image) != 0 || !image)
        return false;
    return int64_t{image->width} * image->height <= 512 * 512;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.gif", data, size);
    {
        engine_session engine;
        if (engine.run("loadimg input.gif pic") == 0 && small_enough_to_write_back(engine))
            check_image_round_trip(engine, "pic");
    }
    clear_scratch_folder();
    return 0;
}
