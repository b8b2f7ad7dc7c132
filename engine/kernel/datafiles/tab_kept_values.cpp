// Keeping the values of number columns in the first pass over tab text.
#include "kernel/datafiles/tab_kept_values.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "kernel/namespace/scratch.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace tab {
bool numbers_can_be_kept(const tab_options &opt, const byte_kinds &bytes)
{
    for (const unsigned char c : std::string_view("0123456789+-.eE"))
        if (bytes.kind[c] == KIND_STOP)
            return false;
    // Raw loads make every field text, and kept values are numbered from the first record read,
    // which a start record could shift.
    return !opt.raw && opt.first < 0;
}

bool make_room(kept_values &kept, std::size_t line_length, long long rest_bytes)
{
    if (kept.kept == 0 || kept.count < kept.capacity)
        return kept.kept > 0;
    long long capacity = 2LL * kept.capacity;
    // The 1 counts the line end: 8000 bytes left after a line of 9 give 800 records, 900 with the
    // eighth to spare, then 916.
    if (kept.capacity == 0)
        capacity = rest_bytes / static_cast<long long>(line_length + 1) * 9 / 8 + 16;
    capacity = std::clamp<long long>(capacity, kept.count + 1, INT_MAX);
    const bool fits = request_fits(static_cast<double>(capacity), 4);
    const std::size_t bytes = static_cast<std::size_t>(capacity) * 4;
    for (kept_column &k : kept.columns) {
        if (!k.kept)
            continue;
        // A failed realloc leaves the old block alive and k.values pointing to it, so drop can
        // still free it.
        void *more = !fits ? nullptr : kept.capacity == 0 ? alloc_sized_block(bytes) : std::realloc(k.values, bytes);
        if (more)
            k.values = more;
        else
            kept.drop(k);
    }
    kept.capacity = static_cast<long>(capacity);
    return kept.kept > 0;
}

bool kept_column_fits(kept_values &kept, kept_column &k, int type)
{
    if (!k.kept || !k.values)
        return false;
    if (type == TYPE_INT)
        return !k.floats;
    // Ints are turned to floats in place; one beyond 2^24 or a "-0" drops the column instead.
    return type == TYPE_FLOAT && turn_floats(kept, k, kept.count);
}

int take_kept_values(kept_values &kept, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields)
{
    // Index i is the file's column in both lists, though their lengths may differ: row names add a
    // field, a column limit removes some.
    for (std::size_t i = 0; i < kept.columns.size() && i < st.columns.size(); i++) {
        kept_column &k = kept.columns[i];
        // When -last cuts the load short, the counts differ and every field is left to the second
        // pass.
        if (kept.count != st.records || !kept_column_fits(kept, k, st.columns[i].type))
            continue;
        // Room guessed from a first line much shorter than the rest goes
        // back; the usual eighth to spare stays, so that the block serves
        // the same file's next load.
        if (kept.capacity > 2 * kept.count + 1024)
            if (void *fitted = std::realloc(k.values, 4 * static_cast<std::size_t>(kept.count)))
                k.values = fitted;
        if (!scratch_list_block(&command_scratch, k.values))
            return ERR_NO_MEMORY;
        st.columns[i].items = k.values;
        // The field holds the block now; left set, the destructor of kept_values would free it
        // too.
        k.values = nullptr;
        kept_cells[i] = std::move(k.cells);
        kept_fields[i] = 1;
    }
    return 0;
}

}  // namespace tab
}  // namespace ril
