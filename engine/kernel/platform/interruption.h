// The user's request that the running word stop (Ctrl-C at a console, a
// host's stop button). Words that may wait without bound look at it while
// they wait and end with ERR_INTERRUPTED; a new line from the host clears it.
#pragma once

namespace ril {

// Safe in a signal handler and from any thread.
void request_interrupt();
bool interrupt_requested();
void clear_interrupt();

// How often a wait looks at the request: the most a stop is late by.
constexpr int interrupt_poll_ms = 100;

}  // namespace ril
