// Random points from the engine's one generator. It has a 15-bit state, so
// y follows from x and the points repeat after 16384 of them; that is kept,
// since patterns must repeat from a seed with the other random words.
#include "image/points/random_points.h"

#include <vector>

#include "image/core/analysis_entries.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {

int cmd_imrandpoints(const module_call &call, const command_args &a)
{
    const int32_t count = a.integer("-pnts");
    if (count < 0)
        return ERR_BAD_PARAMETERS;
    if (!request_fits(2.0 * count, sizeof(float)))
        return ERR_NO_MEMORY;
    const char *dout = a.text("-dout");
    int rc = create_data_frame(call.root, dout);
    if (rc != 0)
        return rc;
    const float w = static_cast<float>(a.integer("-w")), h = static_cast<float>(a.integer("-h"));
    const size_t n = static_cast<size_t>(count);
    std::vector<float> x(n), y(n);
    for (size_t i = 0; i < n; i++) {
        x[i] = static_cast<float>(next_random()) / 32768.0f * w;
        y[i] = static_cast<float>(next_random()) / 32768.0f * h;
    }
    if ((rc = insert_float_field(call.root, dout, "x", x.data(), n)) != 0)
        return rc;
    return insert_float_field(call.root, dout, "y", y.data(), n);
}

}  // namespace ril
