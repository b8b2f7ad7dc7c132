// This test program carries a package: the build appends the test stage to it
// after linking, as it does for the installer. It reads its own package
// through /proc/self/exe, also after it was renamed while running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/package_index.h"
#include "core/package_writer.h"
#include "setup_fixtures.h"

extern char **environ;

namespace ril::setup {
namespace {

using testing::read_file;
using testing::Scratch;

// Indexes the own package and checks it against the staged folder it was
// made from.
void expect_own_package_is_the_stage()
{
    unique_fd fd(::open(own_executable_path(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    package_index index;
    ASSERT_EQ(package_status::ok, read_package_index(fd.get(), index));
    std::vector<staged_file> staged;
    std::string error;
    ASSERT_TRUE(list_staged_files(SETUP_TEST_STAGE, staged, error)) << error;
    ASSERT_EQ(staged.size(), index.entries.size());
    for (std::size_t i = 0; i < staged.size(); i++) {
        const package_entry &e = index.entries[i];
        EXPECT_EQ(staged[i].name, e.name);
        std::string data(e.size, '\0');
        ASSERT_EQ(e.size, read_at(fd.get(), data.data(), e.size, e.data_offset));
        EXPECT_EQ(read_file(staged[i].path), data) << e.name;
    }
}

TEST(OwnPackage, IsReadThroughTheProcessesExecutable)
{
    expect_own_package_is_the_stage();
}

// Run by the test below in a copy of this program, which is renamed while the
// copy waits for a byte on its standard input.
TEST(OwnPackage, IsReadAfterARename)
{
    if (getenv("SETUP_WAIT_FOR_RENAME")) {
        char byte;
        ASSERT_EQ(1, ::read(0, &byte, 1));
        expect_own_package_is_the_stage();
        return;
    }
    Scratch scratch;
    std::string copy = scratch.file("installer-copy");
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);

    int pipe_fds[2];
    ASSERT_EQ(0, ::pipe(pipe_fds));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    std::string filter = "--gtest_filter=OwnPackage.IsReadAfterARename";
    char *argv[] = {copy.data(), filter.data(), nullptr};
    std::vector<std::string> env_text{"SETUP_WAIT_FOR_RENAME=1"};
    std::vector<char *> env{env_text[0].data()};
    for (char **e = environ; *e; e++)
        env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid;
    ASSERT_EQ(0, posix_spawn(&pid, copy.c_str(), &actions, nullptr, argv, env.data()));
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);

    std::filesystem::rename(copy, scratch.file("renamed"));
    ASSERT_EQ(1, ::write(pipe_fds[1], "x", 1));
    ::close(pipe_fds[1]);
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}

}  // namespace
}  // namespace ril::setup
