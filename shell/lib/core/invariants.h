// Invariants the shell relies on, checked where they are stated, as the
// engine states its own: a broken one stops the run at once, naming the
// condition and the line, instead of a wrong cast or an empty picture later.
// Checked in the test builds (no NDEBUG: the sanitizer builds), compiled
// away in Release.
#pragma once

// Prints the condition and its place on stderr and aborts.
[[noreturn]] void ShellInvariantFailed(const char *Condition, const char *File, int Line);

#ifdef NDEBUG
#define SHELL_ASSERT(condition) static_cast<void>(0)
#else
#define SHELL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ShellInvariantFailed(#condition, __FILE__, __LINE__))
#endif
