// Packages as the build makes them with ril_setup_package: a copy of the
// installer, then the staged folder with errors.txt added to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/copy_step.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::installed_tree;
using testing::read_file;
using testing::Scratch;
using testing::tree_below;

package_index index_of(const std::string &package, unique_fd &fd)
{
    fd = unique_fd(::open(package.c_str(), O_RDONLY | O_CLOEXEC));
    package_index index;
    EXPECT_EQ(package_status::ok, read_package_index(fd.get(), index)) << package;
    return index;
}

// The names a package of this folder holds: every regular file, sorted, with
// "\" between folders.
std::vector<std::string> staged_names(const std::string &stage)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(stage))
        if (entry.is_regular_file()) {
            std::string name = entry.path().lexically_relative(stage).string();
            std::replace(name.begin(), name.end(), '/', '\\');
            names.push_back(name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

// The wizard's copy step, tick by tick without its window, installs the
// small stage: every file arrives byte for byte with its mode (programs and
// folders 0755, the rest 0644), errors.txt among them, behind an unchanged
// copy of the installer.
TEST(StagedPackage, InstallsEveryStagedFileWithItsMode)
{
    ::umask(022);
    unique_fd fd;
    package_index index = index_of(SETUP_TEST_PACKAGE, fd);
    ASSERT_FALSE(index.entries.empty());
    const std::string installer = read_file(INSTALLER);
    EXPECT_EQ(installer, read_file(SETUP_TEST_PACKAGE).substr(0, installer.size()));

    Scratch scratch;
    const std::string target = scratch.file("RIL");
    ASSERT_EQ(0, ::mkdir(target.c_str(), 0755));
    copy_state state;
    ASSERT_TRUE(start_copy(state, std::move(index), std::move(fd), target));
    tick_report last;
    for (int i = 0; state.copying && i < 100000; i++)
        last = copy_tick(state);
    ASSERT_TRUE(last.done) << last.error;

    const std::map<std::string, testing::tree_file> expected = installed_tree(SETUP_TEST_STAGE);
    EXPECT_EQ(expected, tree_below(target));
    EXPECT_EQ(read_file(ERRORS_TEXT), read_file(target + "/errors.txt"));
    EXPECT_EQ(0755u, expected.at("bin/pakjoin").mode);
    EXPECT_EQ(1u, expected.count("readme.txt"));
}

#ifdef RIL_INSTALLER_PACKAGE
// The release package holds exactly what the shell's staged folder holds:
// the programs, the engine's texts, the application with its help pages and
// the example data, the headers a host builds with, and no hidden file.
TEST(StagedPackage, TheReleasePackageHoldsTheStagedFolder)
{
    unique_fd fd;
    const package_index index = index_of(RIL_INSTALLER_PACKAGE, fd);
    std::vector<std::string> names;
    for (const package_entry &e : index.entries)
        names.push_back(e.name);
    const std::vector<std::string> staged = staged_names(RIL_STAGE_DIR);
    EXPECT_EQ(staged, names);
    for (const char *name :
         {"rilshell", "libril.so", "rilshell.ini", "help.txt", "errors.txt", "readme.txt", "ps_beg1", "ps_beg2",
          "ps_end", "vore.cmd", "MOSKdata.cmd", "tools.cmd", "GraphicClickEventHandler.cmd", "selectNeuron",
          "updateSelection", "ok_matrix.dat", "help\\index.html", "rilshellhelp\\index.html",
          "rilhelp\\usrman.html", "datasets\\survey.txt", "datasets\\survey_true.txt",
          "datasets\\survey_rules.txt", "datasets\\clusters.txt", "datasets\\shapes.gif",
          "datasets\\make_datasets.py", "examples\\survey.cmd", "include\\ril.h", "include\\ril_errors.h",
          "include\\ril_graphics.h", "include\\ril_windows.h", "include\\screen_colours.h"})
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
    for (const std::string &name : names)
        EXPECT_TRUE(name[0] != '.' && name.find("\\.") == std::string::npos) << name;
}
#endif

}  // namespace
}  // namespace ril::setup
