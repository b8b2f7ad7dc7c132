// Tab text read cell by cell as it stands ("load -raw") and written back so
// ("save -raw -noheader"): the file written loads as the same cells, a
// cell that would not read back as one cell as it stands (a TAB from a
// comma file) in the quotes save puts around it. The input's length picks
// the separator (TAB or comma). A difference aborts.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_host.h"
#include "kernel/datafiles/data_file_state.h"
#include "kernel/namespace/frames.h"

namespace {

// The texts of field `k` (var1, var2, ...) of a frame, or null when it has none.
char *const *cells_of(root_handle root, const std::string &frame, int k, int *count)
{
    int type = TYPE_STRING, usage = USAGE_FIELD;
    void *data = nullptr;
    const std::string path = frame + ".var" + std::to_string(k);
    if (ril::get_entry_data(root, path.c_str(), &type, &usage, count, &data) != 0)
        return nullptr;
    return static_cast<char *const *>(data);
}

bool same_text(const char *a, const char *b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

// A cell as save -raw writes it: as it stands, or in double quotes with its
// quotes doubled when as it stands it would not read back as one cell, or,
// as the file's first cell, would make load take the file for another
// format, or, alone on its line, holds a blank, at which load might split a
// file of such lines.
std::string written_cell(const char *cell, bool first, bool alone)
{
    if (ril::tab_text_is_one_cell(cell) && !(first && ril::other_format_word(cell)) &&
        !(alone && cell && std::strchr(cell, ' ')))
        return cell ? cell : "";
    std::string quoted = "\"";
    for (const char *c = cell; *c; c++)
        quoted += *c == '"' ? std::string("\"\"") : std::string(1, *c);
    return quoted + "\"";
}

bool is_blank(const char *text)
{
    for (const char *c = text; c && *c; c++)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\v' && *c != '\f' && *c != '\r')
            return false;
    return true;
}

// Whether the cells can come back alone: a blank cell alone on its line
// would make a blank line, which save quotes, a byte-order mark at the
// start of the file is no part of the first cell when read, and a first
// cell that begins "# " is read as numpy's names line, after which the
// lines at the file's end that begin so are its comments (a file saved
// without names keeps such a line as it stands, as the application's
// saves of numpy's files do).
bool comparable(root_handle root)
{
    int count = 0;
    char *const *first = cells_of(root, "c", 1, &count);
    if (!first || (count > 0 && first[0] && std::strncmp(first[0], "\xEF\xBB\xBF", 3) == 0))
        return false;
    if (count > 0 && first[0] && std::strncmp(first[0], "# ", 2) == 0)
        return false;
    int unused = 0;
    if (cells_of(root, "c", 2, &unused))
        return true;
    for (int i = 0; i < count; i++)
        if (is_blank(first[i]))
            return false;
    return true;
}

void check_same_cells(root_handle root)
{
    int unused = 0;
    const bool alone = !cells_of(root, "c", 2, &unused);
    for (int k = 1;; k++) {
        int count = 0, back_count = 0;
        char *const *cells = cells_of(root, "c", k, &count);
        char *const *back = cells_of(root, "back", k, &back_count);
        if (!cells && !back)
            return;
        if (!cells || !back || count != back_count)
            std::abort();
        for (int i = 0; i < count; i++)
            if (!same_text(written_cell(cells[i], k == 1 && i == 0, alone).c_str(), back[i]))
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.txt", data, size);
    {
        engine_session engine;
        const char *load = size % 2 ? "load input.txt -n c -raw -noheader -delim 44" : "load input.txt -n c -raw -noheader";
        if (engine.run(load) == 0 && engine.run("save c -o cells.txt -t text -raw -noheader") == 0 &&
            comparable(engine.host())) {
            if (engine.run("load cells.txt -n back -raw -noheader") != 0)
                std::abort();
            check_same_cells(engine.host());
        }
    }
    clear_scratch_folder();
    return 0;
}
