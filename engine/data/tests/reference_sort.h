// The quicksort scheme of the sorts transcribed literally, recursion and all,
// as the reference the tests compare the engine's sorts with.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ril {

// The scheme transcribed literally, recursion and all: the order the sorts
// must leave equal keys in. cmp(a, b) compares two elements by value.
template <class T>
inline void reference_sort(std::vector<T> &v, std::vector<int32_t> *companion, int low, int high,
                    const std::function<int(const T &, const T &)> &cmp)
{
    if (low < 0 || high < 0)
        return;
    T pivot = v[static_cast<size_t>((low + high) / 2)];
    int i = low;
    int j = high;
    do {
        while (cmp(v[static_cast<size_t>(i)], pivot) < 0)
            i++;
        while (cmp(v[static_cast<size_t>(j)], pivot) > 0)
            j--;
        if (i < j) {
            std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
            if (companion)
                std::swap((*companion)[static_cast<size_t>(i)], (*companion)[static_cast<size_t>(j)]);
            i++;
            j--;
        } else if (i == j) {
            i++;
        }
    } while (j > i);
    if (low < j)
        reference_sort(v, companion, low, j, cmp);
    if (i < high)
        reference_sort(v, companion, i, high, cmp);
}

}  // namespace ril
