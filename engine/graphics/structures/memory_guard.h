// The graphics operations answer ERR_NO_MEMORY when memory runs out; no
// exception leaves them, since their callers are C-style code (other
// modules, the fuzzy-set module, host exports).
#pragma once

#include <new>
#include <stdexcept>
#include <string>

#include "ril.h"

namespace ril {

// Runs work (answering an int code); memory exhaustion, or a size no
// container can hold, answers -2.
template <class Work>
int memory_guard(Work &&work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    } catch (const std::length_error &) {
        return ERR_NO_MEMORY;
    }
}

// Frees a container's block, not just its elements.
template <class Container>
void release(Container &container) noexcept
{
    Container().swap(container);
}

// A copy of a text that may be null (null gives "").
inline std::string text_or_empty(const char *text) { return text ? std::string(text) : std::string(); }

}  // namespace ril
