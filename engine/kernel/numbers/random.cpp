#include "kernel/numbers/random.h"

namespace ril {

int32_t random_state = -1;

float machine_epsilon = 1e-6f;
float machine_max = 1e20f;
float machine_min = -1e20f;

namespace {
uint32_t runtime_state = 1;
}

int runtime_rand()
{
    runtime_state = runtime_state * 214013u + 2531011u;
    return static_cast<int>((runtime_state >> 16) & 0x7FFFu);
}

void runtime_srand(uint32_t seed)
{
    runtime_state = seed;
}

int next_random()
{
    if (random_state == -1)
        random_state = runtime_rand();
    // Seeded from 0..32767 the product stays inside int32; it is formed in
    // 64 bits only so that a state set from outside cannot overflow. C's %
    // keeps the dividend's sign, as the generator always did.
    random_state = static_cast<int32_t>((int64_t{random_state} * 16333 + 25887) % 32768);
    return random_state;
}

void init_numeric_constants()
{
    machine_epsilon = 1e-6f;
    machine_max = 1e20f;
    machine_min = -1e20f;
}

void reset_random_state()
{
    random_state = -1;
    runtime_srand(1);
    init_numeric_constants();
}

}  // namespace ril
