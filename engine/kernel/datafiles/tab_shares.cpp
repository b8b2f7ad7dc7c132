// The passes over tab text shared among threads by parts of the file.
#include "kernel/datafiles/tab_shares.h"

#include <algorithm>
#include <cstring>

#include "kernel/datafiles/tab_cells.h"
#include "kernel/datafiles/tab_values.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/worker_threads.h"

namespace ril {
namespace tab {
namespace {

// A reader of its own at the share's first line.
bool open_share(line_reader &r, const data_file_state &st, const line_share &s)
{
    return r.open(st.file_name.c_str()) && r.seek_line(s.begin);
}

}  // namespace

std::vector<line_share> make_shares(long long begin, long long end, std::size_t columns)
{
    const long long bytes = end - begin;
    // One thread per 256 KiB (1048576 / 4) at most: 1 MiB gives up to 4 shares however many
    // workers there are.
    const long long threads = std::min<long long>(worker_threads(), bytes / (share_min_bytes / 4));
    std::vector<line_share> shares;
    if (threads < 2 || bytes < share_min_bytes)
        return shares;
    shares.resize(static_cast<std::size_t>(threads));
    for (long long i = 0; i < threads; i++) {
        line_share &s = shares[static_cast<std::size_t>(i)];
        // Each end is the next share's begin, computed by the same expression, so rounding leaves
        // no gap or overlap. The cuts may fall inside a line; the line belongs to the share where
        // it starts.
        s.begin = begin + bytes * i / threads;
        s.end = begin + bytes * (i + 1) / threads;
        s.scan = column_scan(columns);
    }
    return shares;
}

int share_code(const std::vector<line_share> &shares)
{
    // Taking the first in file order keeps the answer independent of which thread failed first.
    for (const line_share &s : shares)
        if (s.code != 0)
            return s.code;
    return 0;
}

void classify_share(line_share &s, const data_file_state &st, const tab_options &opt, const byte_kinds &bytes)
{
    line_reader r;
    if (!open_share(r, st, s)) {
        s.code = ERR_FILE_READ;
        return;
    }
    char *line;
    std::size_t length;
    for (;;) {
        // The position is taken before the read: a line starting before s.end is read whole even
        // if it runs past it, and one starting at s.end is left to the next share.
        const long long at = r.position();
        if (at >= s.end || !r.next(&line, &length))
            break;
        s.all_lines++;
        if (opt.is_comment_at(at))
            continue;
        // Tested before squeeze_blanks changes the line. The counts stay partial here and code
        // stays 0, so the caller has to ask shares_need_one_reader too.
        if (holds_nul(line, length) || open_quote(line, line, line + length, opt) >= 0) {
            s.one_reader = true;
            return;
        }
        if (is_blank_line(line, length, opt))
            continue;
        length = squeeze_blanks(line, length, opt);
        if (!r.last_line_ended())
            s.extra.note_unended(s.all_lines, line, length, opt);
        // Without room the line is still classified, but its values are not kept.
        kept_values *kept = make_room(s.kept, length, s.end - r.position()) ? &s.kept : nullptr;
        // Line numbers here count from the share's own start; add_cells shifts them later.
        s.extra.note(s.all_lines, classify_line(line, length, opt, bytes, s.scan, s.all_lines, kept));
        s.extra.note_whole(line, length, opt);
        s.lines++;
    }
    if (r.failed())
        s.code = read_failure(r);
}

// Needs first_line and line_number set from the counts of the shares before. Threads write to st
// without a lock because their record ranges do not meet.
void read_share(line_share &s, data_file_state &st, const tab_options &opt, long skip,
                const std::string &missing_text, const std::vector<char> &kept_fields)
{
    line_reader r;
    if (!open_share(r, st, s)) {
        s.code = ERR_END_OF_FILE;
        return;
    }
    char *line;
    std::size_t length;
    long line_number = s.line_number;
    for (long n = s.first_line; n < s.first_line + s.lines && n - skip < st.records; n++) {
        if (!next_record_line(r, opt, &line, &length, &line_number)) {
            s.code = read_failure(r);
            return;
        }
        length = squeeze_blanks(line, length, opt);
        if (n >= skip &&
            (s.code = read_values(line, length, opt, st, n - skip, line_number, missing_text, s.tally,
                                  kept_fields)) != 0)
            return;
    }
}

bool shares_need_one_reader(const std::vector<line_share> &shares)
{
    for (const line_share &s : shares)
        if (s.one_reader)
            return true;
    return false;
}

int take_kept_shares(std::vector<line_share> &shares, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields)
{
    long lines = 0;
    for (const line_share &s : shares)
        lines += s.lines;
    if (lines != st.records)
        return 0;  // a range of the records: the second pass reads them
    for (std::size_t i = 0; i < st.columns.size(); i++) {
        bool whole = true;
        // One share that kept too few values, or values that do not fit the column's final type,
        // leaves the whole column to the second pass.
        for (line_share &s : shares)
            whole = whole && i < s.kept.columns.size() &&
                    (s.lines == 0 ||
                     (s.kept.count == s.lines && kept_column_fits(s.kept, s.kept.columns[i], st.columns[i].type)));
        if (!whole)
            continue;
        const int rc = alloc_unset_vector(st.columns[i].type, st.records, &st.columns[i].items);
        if (rc != 0)
            return rc;
        for (const line_share &s : shares)
            add_cells(kept_cells[i], s.kept.columns[i].cells, s.line_number);
        kept_fields[i] = 1;
    }
    if (std::count(kept_fields.begin(), kept_fields.end(), 1) == 0)
        return 0;
    // Four bytes is the width of both int32_t and float items. The shares' ranges are disjoint and
    // together cover the records, so the unset vector ends up filled.
    run_shares(shares, [&](line_share &s) {
        for (std::size_t i = 0; i < st.columns.size(); i++)
            if (kept_fields[i] && s.lines > 0)
                std::memcpy(static_cast<char *>(st.columns[i].items) + 4 * s.first_line, s.kept.columns[i].values,
                            4 * static_cast<std::size_t>(s.lines));
    });
    return 0;
}

}  // namespace tab
}  // namespace ril
