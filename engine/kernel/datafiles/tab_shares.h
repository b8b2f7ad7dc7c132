// Sharing the two passes over a large tab-text file among threads: each
// reads the lines that start in its part of the file through a reader of
// its own, and what they learn is joined in file order. Internal to the
// tab-text reader.
#pragma once

#include <cstddef>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/tab_classes.h"
#include "kernel/datafiles/tab_kept_values.h"
#include "kernel/datafiles/tab_warnings.h"

namespace ril::tab {

// From this many bytes of lines on, threads share the two passes; each
// reads its own part of the file through a reader of its own.
constexpr long long share_min_bytes = 1 << 20;

// The lines of the file that start in [begin, end): one thread's share.
struct line_share {
    long long begin = 0;
    long long end = 0;
    long lines = 0;       // record lines, counted by the first pass
    long all_lines = 0;   // blank ones too
    long first_line = 0;  // the number of its first record line among all
    long line_number = 0; // the file's line number of the line before its first
    column_scan scan;
    extra_values extra;
    kept_values kept;  // the values the first pass keeps, of the share's records
    text_tally tally;
    int code = 0;
    bool one_reader = false;  // a line the shares cannot read alone: see shares_need_one_reader
};

// The shares of [begin, end) for the threads the engine may use; none when
// the lines are too few to be worth them.
std::vector<line_share> make_shares(long long begin, long long end, std::size_t columns);

// job(share) for every share, the first on the calling thread; a thread that
// cannot be started leaves its share to the calling thread.
template <class Job>
void run_shares(std::vector<line_share> &shares, const Job &job)
{
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < shares.size(); i++) {
        try {
            threads.emplace_back([&job, &shares, i] { job(shares[i]); });
        } catch (const std::system_error &) {
            job(shares[i]);
        }
    }
    job(shares[0]);
    for (std::thread &t : threads)
        t.join();
}

// The first code a share answered, in file order.
int share_code(const std::vector<line_share> &shares);

// First pass of a share: its lines counted and classified.
void classify_share(line_share &s, const data_file_state &st, const tab_options &opt, const byte_kinds &bytes);

// Second pass of a share: line n of the file's lines is record n - skip.
void read_share(line_share &s, data_file_state &st, const tab_options &opt, long skip,
                const std::string &missing_text, const std::vector<char> &kept_fields);

// Whether any share met a line that a share cannot read on its own: a
// quoted cell going on in the next line (a share may start inside it) or a
// NUL byte, which one reader names with its line.
bool shares_need_one_reader(const std::vector<line_share> &shares);

// The same from the shares: a field whose values every share kept takes
// them, copied into one block by the shares' threads, and what they met
// with the shares' lines numbered among all.
int take_kept_shares(std::vector<line_share> &shares, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields);

}  // namespace ril::tab
