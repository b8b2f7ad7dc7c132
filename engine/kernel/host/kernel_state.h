// Engine-wide state kept between calls, reset as one.
#pragma once

namespace ril {

// Frees the scratch list and puts the print path (print function, echo,
// command log) back to its start values. Each topic with engine-wide state
// of its own (kernel or command module) adds its reset here; tests call it so
// they never depend on their order.
void reset_kernel_state();

}  // namespace ril
