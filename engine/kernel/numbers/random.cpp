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

namespace {

// From a state s in 0..32767 the k-th next draw of next_random is
// (A[k] s + C[k]) mod 32768: the draws of one normal deviate need not wait
// for each other.
struct draw_jumps {
    uint32_t a[12];
    uint32_t c[12];
};

constexpr draw_jumps make_draw_jumps()
{
    draw_jumps j{};
    uint32_t a = 1;
    uint32_t c = 0;
    for (int k = 0; k < 12; k++) {
        a = (a * 16333u) & 0x7FFFu;
        c = (c * 16333u + 25887u) & 0x7FFFu;
        j.a[k] = a;
        j.c[k] = c;
    }
    return j;
}

constexpr draw_jumps jumps = make_draw_jumps();

}  // namespace

double normal_random()
{
    // Each draw / 32768 and every partial sum of them is exact in double, so
    // summing the draws as integers gives the same deviate.
    int32_t sum = 0;
    if (random_state >= 0) {
        uint32_t s = static_cast<uint32_t>(random_state);
        uint32_t draw = 0;
        for (int k = 0; k < 12; k++) {
            draw = (jumps.a[k] * s + jumps.c[k]) & 0x7FFFu;
            sum += static_cast<int32_t>(draw);
        }
        random_state = static_cast<int32_t>(draw);
    } else {  // unseeded (or set from outside): draw one by one
        for (int k = 0; k < 12; k++)
            sum += next_random();
    }
    return (sum / 32768.0 - 6.0) * 0.5;
}

void reset_random_state()
{
    random_state = -1;
    runtime_srand(1);
    init_numeric_constants();
}

}  // namespace ril
