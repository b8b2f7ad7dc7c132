#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/copy_step.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::raw_package;
using testing::read_file;
using testing::Scratch;
using testing::tree_below;

// A package in a scratch folder, indexed and ready to copy into its folder T.
struct CopyRun {
    Scratch scratch;
    std::string package;
    std::string target = scratch.file("T");
    copy_state state;

    explicit CopyRun(const raw_package &p)
    {
        ::umask(022);
        package = scratch.write("installer", p.file());
        ::mkdir(target.c_str(), 0755);
        unique_fd fd(::open(package.c_str(), O_RDONLY | O_CLOEXEC));
        package_index index;
        if (read_package_index(fd.get(), index) != package_status::ok)
            throw std::runtime_error("the test package does not index");
        if (!start_copy(state, std::move(index), std::move(fd), target))
            throw std::runtime_error("the target does not open");
    }

    // Ticks until copying stops; answers every report.
    std::vector<tick_report> run()
    {
        std::vector<tick_report> reports;
        while (state.copying && reports.size() < 10000)
            reports.push_back(copy_tick(state));
        return reports;
    }

    std::vector<std::string> log(const std::vector<tick_report> &reports) const
    {
        std::vector<std::string> lines;
        for (const tick_report &r : reports)
            lines.insert(lines.end(), r.log.begin(), r.log.end());
        return lines;
    }
};

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i++)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// The bytes copied so far: the target holds one file, the unfinished one,
// under a name of its own.
std::size_t unfinished_bytes(const std::string &target)
{
    std::map<std::string, testing::tree_file> tree = tree_below(target);
    return tree.size() == 1 ? tree.begin()->second.bytes.size() : 0;
}

TEST(CopyStep, TwentyThousandBytesTakeThreeChunks)
{
    const std::string data = pattern(20000);
    CopyRun run(raw_package().entry("big.bin", data));
    const std::string file = run.target + "/big.bin";

    tick_report r = copy_tick(run.state);
    EXPECT_EQ("File->big.bin", r.file_label);
    EXPECT_EQ(40, r.file_bar);
    EXPECT_EQ(40, r.overall_bar);
    EXPECT_EQ(8192u, unfinished_bytes(run.target));
    EXPECT_NE(0, ::access(file.c_str(), F_OK));   // the name comes with the whole file
    EXPECT_EQ(81, copy_tick(run.state).file_bar);
    EXPECT_EQ(16384u, unfinished_bytes(run.target));
    r = copy_tick(run.state);
    EXPECT_EQ(100, r.file_bar);
    EXPECT_EQ(100, r.overall_bar);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(20000u, unfinished_bytes(run.target));

    r = copy_tick(run.state);
    EXPECT_EQ(data, read_file(file));
    EXPECT_EQ(1u, tree_below(run.target).size());
    EXPECT_EQ(std::vector<std::string>{"File " + file + " installed"}, r.log);
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(run.state.copying);
    EXPECT_FALSE(run.state.package.valid());
    r = copy_tick(run.state);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(-1, r.file_bar);
}

// A slice steps on until its time is up: a zero slice takes one step (a
// chunk of a big file, so a huge file never holds the window), a long one
// the rest of the package, its report holding every step's log lines and
// the last bars and label.
TEST(CopyStep, ASliceStepsUntilItsTimeIsUp)
{
    const std::string big = pattern(20000);
    CopyRun run(raw_package().entry("big.bin", big).entry("d\\a", "1").entry("d\\b", "").entry("z", "zz"));
    const std::string &T = run.target;
    tick_report r = copy_slice(run.state, std::chrono::seconds(0));
    EXPECT_EQ("File->big.bin", r.file_label);
    EXPECT_EQ(40, r.file_bar);
    EXPECT_EQ(8192u, unfinished_bytes(T));

    r = copy_slice(run.state, std::chrono::minutes(1));
    EXPECT_EQ((std::vector<std::string>{
                  "File " + T + "/big.bin installed",
                  "Created directory " + T + "/d",
                  "File " + T + "/d/a installed",
                  "File " + T + "/d/b installed",
                  "File " + T + "/z installed",
              }),
              r.log);
    EXPECT_EQ("File->z", r.file_label);
    EXPECT_EQ(100, r.file_bar);
    EXPECT_EQ(100, r.overall_bar);
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(run.state.copying);
    EXPECT_EQ((std::map<std::string, testing::tree_file>{{"big.bin", {big, 0644}},
                                                         {"d/", {"", 0755}},
                                                         {"d/a", {"1", 0644}},
                                                         {"d/b", {"", 0644}},
                                                         {"z", {"zz", 0644}}}),
              tree_below(T));
    EXPECT_TRUE(copy_slice(run.state, std::chrono::minutes(1)).log.empty());

    // An error ends the slice at once, after the lines of the steps before it.
    CopyRun failing(raw_package().entry("first", "1").entry("f", "data").entry("after", "3"));
    ::mkdir((failing.target + "/f").c_str(), 0755);
    r = copy_slice(failing.state, std::chrono::minutes(1));
    EXPECT_EQ(std::vector<std::string>{"File " + failing.target + "/first installed"}, r.log);
    EXPECT_EQ("Unable to write to file " + failing.target + "/f", r.error);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(failing.state.copying);
    EXPECT_NE(0, ::access((failing.target + "/after").c_str(), F_OK));
}

TEST(CopyStep, FoldersAreMadeOutermostFirstAndLogged)
{
    CopyRun run(raw_package().entry("a\\b\\one.txt", "1").entry("a/b\\two.txt", "22").entry("a\\c.txt", "333")
                    .entry("old\\d.txt", "4"));
    ::mkdir((run.target + "/old").c_str(), 0700);
    std::vector<tick_report> reports = run.run();
    const std::string &T = run.target;
    EXPECT_EQ((std::vector<std::string>{
                  "Created directory " + T + "/a",
                  "Created directory " + T + "/a/b",
                  "File " + T + "/a/b/one.txt installed",
                  "File " + T + "/a/b/two.txt installed",
                  "File " + T + "/a/c.txt installed",
                  "File " + T + "/old/d.txt installed",
              }),
              run.log(reports));
    EXPECT_EQ("File->a/b/one.txt", reports.front().file_label);
    EXPECT_EQ("22", read_file(T + "/a/b/two.txt"));
    EXPECT_TRUE(reports.back().done);
}

// Empty entries, trailing ones too, make empty files complete at once; a
// package of nothing but empty files shows full bars instead of dividing by 0.
TEST(CopyStep, EmptyEntriesCompleteAtOnce)
{
    CopyRun run(raw_package().entry("e1", "").entry("x", "hi").entry("e2", ""));
    tick_report r = copy_tick(run.state);
    EXPECT_EQ(100, r.file_bar);
    EXPECT_EQ(0, r.overall_bar);
    EXPECT_TRUE(run.state.complete);
    std::vector<tick_report> rest = run.run();
    ASSERT_EQ(5u, rest.size());
    EXPECT_EQ(100, rest[3].file_bar);   // e2
    EXPECT_EQ(100, rest[3].overall_bar);
    EXPECT_TRUE(rest[4].done);

    CopyRun nothing(raw_package().entry("a", "").entry("d\\b", ""));
    r = copy_tick(nothing.state);
    EXPECT_EQ(100, r.file_bar);
    EXPECT_EQ(100, r.overall_bar);
    EXPECT_TRUE(nothing.run().back().done);
    EXPECT_EQ((std::map<std::string, testing::tree_file>{
                  {"a", {"", 0644}}, {"d/", {"", 0755}}, {"d/b", {"", 0644}}}),
              tree_below(nothing.target));
    EXPECT_EQ(100, percent(0, 0));
}

TEST(CopyStep, ProgramsGetExecuteBits)
{
    const std::string elf = std::string("\x7f" "ELF\2\1\1", 7) + pattern(100);
    CopyRun run(raw_package().entry("bin\\prog", elf).entry("text", "plain").entry("abc", "\x7f" "EL")
                    .entry("fake", "#!/bin/sh\n"));
    run.run();
    EXPECT_EQ((std::map<std::string, testing::tree_file>{
                  {"abc", {"\x7f" "EL", 0644}},
                  {"bin/", {"", 0755}},
                  {"bin/prog", {elf, 0755}},
                  {"fake", {"#!/bin/sh\n", 0644}},
                  {"text", {"plain", 0644}}}),
              tree_below(run.target));
}

TEST(CopyStep, AnExistingFileIsReplaced)
{
    CopyRun run(raw_package().entry("f", "new"));
    run.scratch.write("T/f", "an older and longer text");
    run.run();
    EXPECT_EQ("new", read_file(run.target + "/f"));
}

// Links to folders planted inside the target are never followed: the copy
// stops with the error of the folder, and nothing appears outside the target.
TEST(CopyStep, PlantedLinksAreNotFollowed)
{
    struct planted {
        const char *entry;
        const char *link;
        const char *error;
    } cases[] = {
        {"sub\\x", "sub", "Unable to create directory {T}/sub"},
        {"sub\\deeper\\x", "sub", "Unable to create directory {T}/sub"},
    };
    for (const planted &c : cases) {
        CopyRun run(raw_package().entry(c.entry, "data"));
        Scratch outside;
        outside.write("victim", "untouched");
        ASSERT_EQ(0, ::symlink(outside.path().c_str(), (run.target + "/" + c.link).c_str()));
        std::vector<tick_report> reports = run.run();
        std::string error = c.error;
        error.replace(error.find("{T}"), 3, run.target);
        ASSERT_EQ(1u, reports.size()) << c.entry;
        EXPECT_EQ(error, reports[0].error);
        EXPECT_FALSE(run.state.copying);
        EXPECT_EQ((std::map<std::string, testing::tree_file>{{"victim", {"untouched", 0644}}}),
                  tree_below(outside.path()))
            << c.entry;
    }
}

// Whatever stands where a file goes, a hard or symbolic link to a file
// outside the target or a FIFO, loses its name to the new file: the
// copy never writes through it nor waits on it.
TEST(CopyStep, PlantedFilesAreReplacedNeverWrittenThrough)
{
    struct planted {
        const char *what;
        std::function<void(const std::string &place, const std::string &victim)> plant;
    } cases[] = {
        {"hard link", [](const std::string &place, const std::string &victim) {
             ASSERT_EQ(0, ::link(victim.c_str(), place.c_str()));
         }},
        {"symbolic link", [](const std::string &place, const std::string &victim) {
             ASSERT_EQ(0, ::symlink(victim.c_str(), place.c_str()));
         }},
        {"FIFO", [](const std::string &place, const std::string &) {
             ASSERT_EQ(0, ::mkfifo(place.c_str(), 0644));
         }},
    };
    for (const planted &c : cases) {
        SCOPED_TRACE(c.what);
        CopyRun run(raw_package().entry("first", "1").entry("d\\hl.txt", "new bytes").entry("last", "3"));
        Scratch outside;
        const std::string victim = outside.write("victim", "untouched");
        const std::string place = run.target + "/d/hl.txt";
        ::mkdir((run.target + "/d").c_str(), 0755);
        c.plant(place, victim);
        testing::FifoRescue rescue(place);
        std::vector<tick_report> reports = run.run();
        EXPECT_FALSE(rescue.rescued());   // the copy never waited for a reader
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(reports.back().done) << reports.back().error;
        EXPECT_EQ((std::map<std::string, testing::tree_file>{{"victim", {"untouched", 0644}}}),
                  tree_below(outside.path()));
        struct stat st;
        ASSERT_EQ(0, ::lstat(place.c_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(1u, st.st_nlink);
        if (S_ISREG(st.st_mode)) {   // (reading a FIFO would wait)
            EXPECT_EQ("new bytes", read_file(place));
        }
        EXPECT_EQ((std::map<std::string, testing::tree_file>{{"d/", {"", 0755}},
                                                             {"d/hl.txt", {"new bytes", 0644}},
                                                             {"first", {"1", 0644}},
                                                             {"last", {"3", 0644}}}),
                  tree_below(run.target));
    }
}

// Stopping half-way through a file (the window's Cancel) leaves the files
// already installed and nothing of the unfinished one.
TEST(CopyStep, StoppingRemovesTheUnfinishedFile)
{
    CopyRun run(raw_package().entry("a", "1").entry("big", pattern(20000)));
    run.scratch.write("T/big", "the older big");
    copy_tick(run.state);
    copy_tick(run.state);
    copy_tick(run.state);   // 8192 bytes of big
    EXPECT_EQ(3u, tree_below(run.target).size());
    stop_copy(run.state);
    EXPECT_FALSE(run.state.copying);
    EXPECT_FALSE(run.state.package.valid());
    EXPECT_EQ((std::map<std::string, testing::tree_file>{{"a", {"1", 0644}}, {"big", {"the older big", 0644}}}),
              tree_below(run.target));
    EXPECT_TRUE(copy_tick(run.state).log.empty());
}

// Taking a copy back removes the files it added and the folders it made,
// newest first, and nothing else: a file put over one of its name stays
// (counted), a made folder that now holds the user's file stays (counted),
// and a folder swapped for a link to elsewhere is not followed.
TEST(CopyStep, TakingBackRemovesOnlyWhatTheCopyMade)
{
    Scratch outside;
    outside.write("x", "elsewhere");
    CopyRun run(raw_package()
                    .entry("a", "1")
                    .entry("old", "2")
                    .entry("d\\e\\f", "3")
                    .entry("kept\\g", "4")
                    .entry("swapped\\x", "5")
                    .entry("z", pattern(20000)));
    run.scratch.write("T/old", "the user's old");
    run.scratch.write("T/mine", "the user's");
    while (run.state.current < 5 || run.state.written == 0)
        copy_tick(run.state);   // up to 8192 bytes of z
    run.scratch.write("T/kept/later", "the user's, put there meanwhile");
    const std::string swapped = run.target + "/swapped";
    ASSERT_EQ(0, ::unlink((swapped + "/x").c_str()));
    ASSERT_EQ(0, ::rmdir(swapped.c_str()));
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), swapped.c_str()));

    take_back_report back = take_back_copy(run.state);
    EXPECT_FALSE(run.state.copying);
    EXPECT_EQ(1u, back.replaced);
    EXPECT_EQ(3u, back.stuck);            // kept/, and swapped/x and swapped/ behind the link
    EXPECT_EQ(5u, back.removed);          // a, d/e/f, kept/g, d/e, d
    EXPECT_EQ((std::map<std::string, testing::tree_file>{{"kept/", {"", 0755}},
                                                         {"kept/later", {"the user's, put there meanwhile", 0644}},
                                                         {"mine", {"the user's", 0644}},
                                                         {"old", {"2", 0644}},
                                                         {"swapped", {"", 0777}}}),
              tree_below(run.target));
    EXPECT_EQ("elsewhere", read_file(outside.file("x")));

    back = take_back_copy(run.state);   // nothing is left to take back
    EXPECT_EQ(0u, back.removed + back.replaced + back.stuck);
}

// A file that cannot be made ends the copy with an error box instead of
// leaving the tick busy for ever.
TEST(CopyStep, AFileThatCannotBeMadeEndsTheCopy)
{
    CopyRun run(raw_package().entry("first", "1").entry("f", "data").entry("after", "3"));
    ::mkdir((run.target + "/f").c_str(), 0755);
    std::vector<tick_report> reports = run.run();
    ASSERT_EQ(3u, reports.size());
    EXPECT_EQ("Unable to write to file " + run.target + "/f", reports.back().error);
    EXPECT_FALSE(run.state.copying);
    EXPECT_TRUE(copy_tick(run.state).error.empty());
    EXPECT_EQ("1", read_file(run.target + "/first"));   // copied files stay
}

TEST(CopyStep, AShortReadOfThePackageEndsTheCopy)
{
    CopyRun run(raw_package().entry("d\\x", pattern(20000)));
    ASSERT_EQ(0, ::truncate(run.package.c_str(), 12000));
    std::vector<tick_report> reports = run.run();
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ("Unable to read from install package, file: " + run.target + "/d/x", reports.back().error);
    // No partial file stays.
    EXPECT_EQ((std::map<std::string, testing::tree_file>{{"d/", {"", 0755}}}), tree_below(run.target));
}

TEST(CopyStep, AShortWriteEndsTheCopy)
{
    CopyRun run(raw_package().entry("big", pattern(20000)));
    struct rlimit old_limit, limit;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old_limit));
    limit = old_limit;
    limit.rlim_cur = 4096;
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
    tick_report r = copy_tick(run.state);
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_EQ("Unable to write to file " + run.target + "/big", r.error);
    EXPECT_FALSE(run.state.copying);
    EXPECT_TRUE(tree_below(run.target).empty());
}

}  // namespace
}  // namespace ril::setup
