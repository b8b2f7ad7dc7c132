// Draws for test data from a fixed generator, a 32-bit linear congruence,
// so that a test's data are the same on every build and platform.
#pragma once

#include <stdint.h>

namespace ril {

class seeded_draws {
public:
    explicit seeded_draws(uint32_t seed) : seed_(seed) {}

    // k / 2^24 for the top 24 bits k of the next state: [0, 1).
    double uniform()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return static_cast<double>(seed_ >> 8) / 16777216.0;
    }

    // The sum of twelve uniforms less 6: mean 0, spread 1, within +-6.
    double normal()
    {
        double sum = 0.0;
        for (int k = 0; k < 12; k++)
            sum += uniform();
        return sum - 6.0;
    }

private:
    uint32_t seed_;
};

}  // namespace ril
