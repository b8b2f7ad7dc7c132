// Document files through "loadtext"; the input's length picks the separator
// and whether attributes and sentence splitting are asked for. The frames
// it makes are saved in every format that takes them and loaded again:
// texts of any bytes must come back as they were. A file of UTF-8 gives
// words and gaps of UTF-8: no character is cut.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/utf8_text.h"
#include "round_trip.h"

namespace {

const char *const loadtext_lines[] = {
    "loadtext input.txt -dout w -astxt 0 -sep 59",
    "loadtext input.txt -dout w -aout a -asis 1 -astxt 0 -sep 59 -sen",
    "loadtext input.txt -dout w -aout a -asis 21 -astxt 1 -sep 9",
    "loadtext input.txt -dout w -astxt 2 -sep 44 -sen",
};

void check_utf8_field(ril::fuzz::engine_session &engine, const char *path)
{
    int type = TYPE_STRING;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    if (ril::get_entry_data(engine.host(), path, &type, &usage, &count, &data) != 0)
        return;
    const char *const *texts = static_cast<const char *const *>(data);
    for (int k = 0; k < count; k++) {
        const std::size_t length = texts[k] ? std::strlen(texts[k]) : 0;
        if (texts[k] && ril::utf8_invalid_at(texts[k], length) != length) {
            std::fprintf(stderr, "%s: record %d of a UTF-8 file is no UTF-8\n", path, k);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.txt", data, size);
    {
        engine_session engine;
        if (engine.run(loadtext_lines[size % 4]) == 0) {
            const char *bytes = reinterpret_cast<const char *>(data);
            if (ril::utf8_invalid_at(bytes, size) == size) {
                check_utf8_field(engine, "w.word");
                check_utf8_field(engine, "w.punct");
            }
            check_data_round_trip(engine, "w");
            check_data_round_trip(engine, "a");
        }
    }
    clear_scratch_folder();
    return 0;
}
