// Label lists kept as places instead of node chains: a union-find over lists
// numbered in the order they were made. A list's records are its own items
// and the lists appended to it, in the order they came. Each item keeps its
// list and its place there, and an appended list its place in the list it
// joined; the records are placed by those sums at the end, so a run needs no
// node per item. The live lists in the order they were made are the chain
// of lists.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "kernel/platform/record_allocator.h"
#include "kernel/platform/invariants.h"

namespace ril {

struct place_list {
    uint32_t parent;  // itself while live
    uint32_t count;   // live: its records, appended lists included; appended: its place in parent
};

struct place_lists {
    // Sized for the most lists a run can make and never zero-filled: pages
    // no list reaches stay untouched.
    std::vector<place_list, record_allocator<place_list>> entry;
    uint32_t made = 0;

    explicit place_lists(size_t capacity) { entry.resize(capacity); }

    uint32_t add()
    {
        RIL_ASSERT(made < entry.size());
        entry[made] = place_list{made, 0};
        return made++;
    }
    // The live list that l is or was appended to; halves the path, the
    // places summed along it.
    uint32_t live(uint32_t l)
    {
        RIL_ASSERT(l < made);
        for (;;) {
            const uint32_t p = entry[l].parent;
            if (p == l)
                return l;
            const uint32_t up = entry[p].parent;
            if (up == p)
                return p;
            entry[l] = place_list{up, entry[l].count + entry[p].count};
            l = up;
        }
    }
    // gone's records follow keep's current ones; both are live.
    void append(uint32_t keep, uint32_t gone)
    {
        RIL_ASSERT(keep < made && gone < made && keep != gone);
        const uint32_t moved = entry[gone].count;
        entry[gone] = place_list{keep, entry[keep].count};
        entry[keep].count += moved;
    }
    // Points every appended list at its live list, its place summed in.
    void flatten()
    {
        for (uint32_t l = 0; l < made; l++) {
            uint32_t root = l, sum = 0;
            for (; entry[root].parent != root; root = entry[root].parent)
                sum += entry[root].count;
            for (uint32_t m = l; m != root;) {
                const place_list was = entry[m];
                entry[m] = place_list{root, sum};
                sum -= was.count;
                m = was.parent;
            }
        }
    }
    // Turns every count into where its records start: a live list's in the
    // chain of lists, an appended list's in its live list's. Appends each
    // live list's start to `starts`, then the record count.
    void place(std::vector<size_t> &starts)
    {
        flatten();
        uint32_t placed = 0;
        for (uint32_t l = 0; l < made; l++) {
            place_list &list = entry[l];
            if (list.parent != l)
                continue;
            starts.push_back(placed);
            const uint32_t records = list.count;
            list.count = placed;
            placed += records;
        }
        starts.push_back(placed);
        for (uint32_t l = 0; l < made; l++) {
            place_list &list = entry[l];
            if (list.parent != l)
                list.count += entry[list.parent].count;
        }
    }
};

}  // namespace ril
