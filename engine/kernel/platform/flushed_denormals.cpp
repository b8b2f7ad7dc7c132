// The flush-to-zero scope; see flushed_denormals.h.
#include "kernel/platform/flushed_denormals.h"

namespace ril {

flushed_denormals::flushed_denormals() : saved_(_mm_getcsr())
{
    _mm_setcsr(saved_ | flushed_denormal_bits);
}

flushed_denormals::~flushed_denormals()
{
    _mm_setcsr(saved_);
}

}  // namespace ril
