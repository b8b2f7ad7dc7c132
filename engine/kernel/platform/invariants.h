// Invariants the code relies on, checked where they are stated: a broken one
// stops the run at once, naming the condition and the line, instead of three
// calls later. Checked in the test builds (no NDEBUG: the sanitizer builds),
// compiled away in Release.
#pragma once

namespace ril {

// Prints the condition and its place on stderr and aborts.
[[noreturn]] void invariant_failed(const char *condition, const char *file, int line);

}  // namespace ril

#ifdef NDEBUG
#define RIL_ASSERT(condition) static_cast<void>(0)
#else
#define RIL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::ril::invariant_failed(#condition, __FILE__, __LINE__))
#endif
