// Allocation steps of the map's working tree and training copies: a failed
// allocation becomes the step's result code, and a block is freed by
// swapping it with an empty one (clear() keeps the capacity).
#pragma once

#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ril {

// Runs one allocation step, turning a failed allocation (or a thread or
// lock the system refuses) into `code`; else 0.
template <typename Step>
int allocation_step(int code, Step step)
{
    try {
        step();
    } catch (const std::bad_alloc &) {
        return code;
    } catch (const std::length_error &) {
        return code;
    } catch (const std::system_error &) {
        return code;
    }
    return 0;
}

// Frees a vector's block, capacity included.
template <typename T, typename A>
void free_block(std::vector<T, A> &block)
{
    std::vector<T, A>().swap(block);
}

}  // namespace ril
