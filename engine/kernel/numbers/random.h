// The engine's random generators and its three numeric constants.
//
// next_random is the engine's own generator, shared by every command that
// draws random numbers. runtime_rand is the 15-bit "runtime" generator that
// seeds it and that a few commands draw from directly; srand and randomize
// seed runtime_rand and unset random_state, so equal seeds repeat both.
// glibc rand() is never used by the engine.
#pragma once

#include <stdint.h>

namespace ril {

// Current state of next_random: -1 while unseeded, else 0..32767.
extern int32_t random_state;

// Set by init_numeric_constants (at library start and by RIL_MachinesWay).
extern float machine_epsilon;  // 1e-6
extern float machine_max;      // 1e20
extern float machine_min;      // -1e20

// Next value 0..32767: state = (state * 16333 + 25887) mod 32768, the state
// first taking one value of runtime_rand when it is unseeded.
int next_random();

// (Sum of twelve next_random() / 32768 - 6) * 0.5: mean 0, variance 0.25, in [-3, 3).
double normal_random();

// The 15-bit runtime generator: state = state * 214013 + 2531011 (mod 2^32),
// value (state >> 16) & 0x7FFF; the state starts at 1.
int runtime_rand();
void runtime_srand(uint32_t seed);

// Sets machine_epsilon, machine_max and machine_min.
void init_numeric_constants();

// Back to the state at library load: random_state -1, runtime generator
// seeded with 1, constants set. Part of the kernel's state reset for tests.
void reset_random_state();

}  // namespace ril
