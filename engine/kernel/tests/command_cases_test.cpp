// Command-language cases: every tests/cases/<case>.cmd runs line by line as a
// host types it, in a scratch directory that holds a copy of <case>.in/ and is
// both the working and the home directory. What the lines print, their reply
// values ("= value") and nonzero results ("rc N") must equal <case>.out, and
// every file of <case>.expect/ the file the run left. The format is the one
// rilrun prints, so the same cases serve as golden tests through rilrun.
// RIL_UPDATE_GOLDEN=1 rewrites the expected files.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/command_files.h"
#include "kernel/executor.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

const fs::path cases_dir = fs::path(__FILE__).parent_path() / "cases";

std::vector<std::string> case_names()
{
    std::vector<std::string> names;
    if (fs::is_directory(cases_dir))
        for (const auto &e : fs::directory_iterator(cases_dir))
            if (e.path().extension() == ".cmd")
                names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; }

// The normalisation of the golden tests: the scratch directory, the dates of
// saved files ("date: ..." lines) and run times ("time: 0.4 s").
std::string normalise(std::string text, const std::string &dir)
{
    for (size_t at; (at = text.find(dir)) != std::string::npos;)
        text.replace(at, dir.size(), "@DIR@");
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(pos, end - pos);
        pos = end;
        if (line.compare(0, 6, "date: ") == 0)
            line = "date: @DATE@" + std::string(line.back() == '\n' ? "\n" : "");
        for (size_t t = line.find("time: "); t != std::string::npos; t = line.find("time: ", t + 1)) {
            size_t n = t + 6, k = n;
            while (k < line.size() && is_number_char(line[k]))
                k++;
            if (k > n && line.compare(k, 2, " s") == 0)
                line.replace(n, k - n, "@TIME@");
        }
        out += line;
    }
    return out;
}

class CommandCase : public KernelHost, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        char pattern[] = "/tmp/ril-case-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        work_ = fs::canonical(pattern).string();
        old_cwd_ = fs::current_path();
        fs::path in = cases_dir / (GetParam() + ".in");
        if (fs::is_directory(in))
            fs::copy(in, work_, fs::copy_options::recursive);
        write_file(fs::path(work_) / "ril.ini", "[RIL]\nRILHOME=" + work_ + "/\n");
        fs::current_path(work_);
        set_home_directory((work_ + "/").c_str());
        store_include_path("./");
    }

    void TearDown() override
    {
        fs::current_path(old_cwd_);
        KernelHost::TearDown();
        std::error_code ec;
        fs::remove_all(work_, ec);
    }

    // Compares (or, when updating, rewrites) one expected file.
    void compare(const fs::path &expected, const std::string &actual)
    {
        if (updating()) {
            write_file(expected, actual);
            return;
        }
        ASSERT_TRUE(fs::exists(expected)) << "no expected file " << expected;
        EXPECT_EQ(read_file(expected), actual) << "differs: " << expected;
    }

    static bool updating()
    {
        const char *u = getenv("RIL_UPDATE_GOLDEN");
        return u && std::string(u) == "1";
    }

    std::string work_;
    fs::path old_cwd_;
};

TEST_P(CommandCase, PrintsWhatItsOutFileHolds)
{
    fs::path base = cases_dir / GetParam();
    std::string out = run_lines(lines_of(read_file(base.string() + ".cmd")));
    compare(base.string() + ".out", normalise(out, work_));

    fs::path expect = base.string() + ".expect";
    if (fs::is_directory(expect)) {
        for (const auto &e : fs::recursive_directory_iterator(expect)) {
            if (!e.is_regular_file())
                continue;
            fs::path produced = fs::path(work_) / fs::relative(e.path(), expect);
            ASSERT_TRUE(fs::exists(produced)) << produced << " not produced";
            compare(e.path(), normalise(read_file(produced), work_));
        }
    }
}

std::string test_name(const ::testing::TestParamInfo<std::string> &info)
{
    std::string name = info.param;
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandCase, ::testing::ValuesIn(case_names()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CommandCase);

}  // namespace
}  // namespace ril
