// A target that never returns for an input starting "hang": the replay
// driver must name that input and stop once its time limit has passed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= 4 && std::memcmp(data, "hang", 4) == 0)
        for (;;)
            pause();
    return 0;
}
