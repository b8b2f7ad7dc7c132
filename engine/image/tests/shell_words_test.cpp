// The toolbox's housekeeping words: function texts taken apart, and the
// directory and file words on a scratch tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/image_modules.h"
#include "image/platform/file_tree.h"
#include "image/toolbox/shell_words.h"
#include "kernel/platform/error_detail.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

// Checks the text and path helpers by direct calls, then the words through a command host on a
// ScratchDir. A ShellWords test lays out files with dir.write and std::filesystem, runs a word as
// a command line, and looks at the answer code, the field it made and what is left on disk.
// Failures of the file system are expected as ERR_LINKING, and an output field whose name is taken
// as ERR_ENTRY_EXISTS. read_bytes opens in binary mode so that comparisons see the bytes
// unchanged; a file that cannot be opened reads as empty text, so absence is tested with
// fs::exists instead.
std::string read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes a text-mode copy would change or cut: Ctrl-Z, CR, LF, NUL and high bytes.
const std::string awkward_bytes = std::string("a\x1a" "b\r\nc\n\r", 8) + std::string(1, '\0') + "\xff\x80 end";

// ---- Function texts -------------------------------------------------------------

TEST(FunctionText, NameEndsAtBlankParenthesisOrEnd)
{
    EXPECT_EQ("plot", function_name("plot(x, y)"));
    EXPECT_EQ("plot", function_name("plot (x)"));
    EXPECT_EQ("name", function_name("name"));
    // A text that starts with "(" has an empty name; this is an answer and not a failure.
    EXPECT_EQ("", function_name("(x)"));
    EXPECT_EQ("", function_name(""));
}

TEST(FunctionText, Arguments)
{
    // The search starts after the first "(", passes one "," per index and takes the text up to the
    // next "," or ")". For "f(a, g(b, c))" and index 1 it passes the comma after a, drops the
    // blank and stops at the comma after b, which leaves "g(b". An argument that nothing closes is
    // not found, and "f()" still has an empty argument 0.
    const struct {
        const char *text;
        int index;
        bool found;
        const char *argument;
    } cases[] = {
        {"plot(x, y)", 0, true, "x"},
        {"plot(x, y)", 1, true, "y"},
        {"plot(x, y)", 2, false, ""},    // past the last argument
        {"f( a , b )", 0, true, "a"},    // blanks on both sides dropped
        {"f( a , b )", 1, true, "b"},
        {"f(a,   )", 1, true, ""},       // blanks only: the empty text
        {"f()", 0, true, ""},
        {"f(a, b", 1, false, ""},        // runs to the end of the text
        {"plain text", 0, false, ""},    // no "("
        {"f(a, g(b, c))", 1, true, "g(b"},  // no nesting: the next "," or ")" ends it
        {"f(a, b)", -1, true, "a"},      // a negative index counts no ","
    };
    for (const auto &c : cases) {
        // The output is compared only when an argument was found, so callers should not count on
        // what it holds after a false answer.
        std::string out = "unchanged";
        EXPECT_EQ(c.found, function_argument(c.text, c.index, out)) << c.text << " " << c.index;
        if (c.found) {
            EXPECT_EQ(c.argument, out) << c.text << " " << c.index;
        }
    }
}

TEST(FunctionText, IndexIsReadWithoutChecking)
{
    // A text without a leading number counts as 0, and a number too large stops at INT32_MAX
    // instead of wrapping. funcparam -i x further down relies on the first rule and picks argument
    // 0.
    EXPECT_EQ(1, unchecked_integer("1"));
    EXPECT_EQ(0, unchecked_integer("x"));
    EXPECT_EQ(2, unchecked_integer("2abc"));
    EXPECT_EQ(-4, unchecked_integer("-4"));
    EXPECT_EQ(INT32_MAX, unchecked_integer("99999999999999"));
}

// ---- Paths ----------------------------------------------------------------------

TEST(FileTree, JoinsWithOneSlashAndRefusesOverlongPaths)
{
    std::string out;
    ASSERT_TRUE(join_path("dir", "d", out));
    EXPECT_EQ("dir/d", out);
    ASSERT_TRUE(join_path("dir/", "d", out));
    EXPECT_EQ("dir/d", out);
    ASSERT_TRUE(join_path("/", "d", out));
    EXPECT_EQ("/d", out);
    // PATH_MAX includes the closing NUL. Where it is 4096 a path may have 4095 characters, and in
    // the next case 2 + 4094 = 4096 is one too many.
    EXPECT_FALSE(join_path(std::string(PATH_MAX, 'a'), "d", out));
    EXPECT_FALSE(join_path("a", std::string(PATH_MAX - 2, 'b'), out));  // "a/" + name leaves no room for the NUL
}

// ---- The words ------------------------------------------------------------------

class ShellWords : public FieldHost {
protected:
    ShellWords() : FieldHost(toolbox_commands, 0) {}

    // Takes a std::string because the lines are put together from scratch paths. The call must
    // stay qualified: a plain run(line.c_str()) would convert back to std::string and call this
    // function again without end.
    int run(const std::string &line) { return FieldHost::run(line.c_str()); }

    // The scratch path followed by "/" and name ("" gives the scratch path).
    std::string at(const std::string &name = "") const { return name.empty() ? dir.path() : dir.file(name); }

    // Runs a listing word and returns the names it wrote. -sort makes the result comparable, as a
    // directory has no fixed order. A listing that takes no name makes no field, which comes back
    // here as an empty vector.
    std::vector<std::string> listed(const std::string &word, const std::string &path)
    {
        // A listing refuses a field that exists, so each call needs a fresh name: listed1, listed2
        // and so on.
        const std::string out = "listed" + std::to_string(++listings);
        EXPECT_EQ(0, run(word + " -path " + path + " -fout " + out + " -sort")) << word;
        return exists(out) ? strings_at(out.c_str()) : std::vector<std::string>{};
    }

    ScratchDir dir;
    int listings = 0;
};

TEST_F(ShellWords, FunctionWordsWriteOneStringFields)
{
    EXPECT_EQ(0, run("funcname -s \"plot(x, y)\" -fout n"));
    EXPECT_EQ(std::vector<std::string>{"plot"}, strings_at("n"));
    EXPECT_EQ(0, run("funcparam -s \"plot(x, y)\" -fout p -i 1"));
    EXPECT_EQ(std::vector<std::string>{"y"}, strings_at("p"));
    EXPECT_EQ(0, run("funcparam -s \"f( a , b )\" -fout q -i x"));  // "x" counts as 0
    EXPECT_EQ(std::vector<std::string>{"a"}, strings_at("q"));

    // The two lines aimed at n and p have valid arguments, so only the taken name can stop them.
    const struct {
        const char *line;
        int code;
    } failures[] = {
        {"funcparam -s \"plot(x, y)\" -fout r -i 2", ERR_BAD_PARAMETERS},
        {"funcparam -s plot -fout r -i 0", ERR_BAD_PARAMETERS},
        {"funcparam -s \"plot(x, y)\" -fout r", ERR_BAD_PARAMETERS},  // -i required
        {"funcname -fout r", ERR_BAD_PARAMETERS},
        {"funcname -s a(b) -fout n", ERR_ENTRY_EXISTS},                // a taken path
        {"funcparam -s a(b) -fout p -i 0", ERR_ENTRY_EXISTS},
    };
    for (const auto &f : failures)
        EXPECT_EQ(f.code, run(f.line)) << f.line;
    EXPECT_FALSE(exists("r"));
    // The refused funcname line would have written "a" here; the old value shows that the field
    // was not replaced.
    EXPECT_EQ(std::vector<std::string>{"plot"}, strings_at("n"));
}

TEST_F(ShellWords, MakesAndRemovesDirectoriesAndFiles)
{
    // The steps depend on each other: d must exist before the second shellmkdir can fail, must
    // hold f for shellrmdir to refuse, and must be emptied by shellrm before it can go.
    EXPECT_EQ(0, run("shellmkdir -path " + at() + "/ -dir d"));  // the "/" is not doubled
    EXPECT_TRUE(fs::is_directory(at("d")));
    EXPECT_EQ(ERR_LINKING, run("shellmkdir -path " + at() + " -dir d"));  // exists
    dir.write("d/f", "x");
    EXPECT_EQ(ERR_LINKING, run("shellrmdir -path " + at() + " -dir d"));  // not empty
    EXPECT_EQ(0, run("shellrm -path " + at("d") + " -file f"));
    EXPECT_FALSE(fs::exists(at("d/f")));
    EXPECT_EQ(ERR_LINKING, run("shellrm -path " + at("d") + " -file f"));
    EXPECT_EQ(0, run("shellrmdir -path " + at() + " -dir d"));
    EXPECT_FALSE(fs::exists(at("d")));
    // Only the last folder of a path is made; a missing parent is a failure.
    EXPECT_EQ(ERR_LINKING, run("shellmkdir -path " + at("missing") + " -dir d"));
    EXPECT_EQ(ERR_LINKING, run("shellmkdir -path " + at() + " -dir " + std::string(PATH_MAX, 'n')));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("shellmkdir -path " + at()));
}

TEST_F(ShellWords, WorkingDirectory)
{
    dir.enter();  // the old directory comes back when the test ends
    // Writing sub/f also makes the folder sub, which the relative path in the next line needs.
    dir.write("sub/f", "");
    EXPECT_EQ(0, run("shellsetcwd -path sub"));
    EXPECT_EQ(0, run("shellgetcwd"));
    // Shows that the name is still free, so the value read below can only come from the run with
    // -fout.
    EXPECT_FALSE(exists("cwd"));
    EXPECT_EQ(0, run("shellgetcwd -fout cwd"));
    // The answer is the absolute path, although the folder was set as plain "sub".
    EXPECT_EQ(std::vector<std::string>{at("sub")}, strings_at("cwd"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("shellgetcwd -fout cwd"));
    EXPECT_EQ(ERR_LINKING, run("shellsetcwd -path " + at("missing")));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("shellsetcwd"));
}

TEST_F(ShellWords, CopiesFilesByteForByte)
{
    dir.write("src/f", awkward_bytes);
    fs::create_directory(at("dest"));
    // The old text has 57 bytes and the new one 15, so a copy that did not truncate would leave a
    // tail of old text behind.
    dir.write("dest/f", "old and longer than nothing at all, truncated by the copy");
    EXPECT_EQ(0, run("shellcp -srcpath " + at("src") + " -destpath " + at("dest/") + " -file f"));
    EXPECT_EQ(awkward_bytes, read_bytes(at("dest/f")));

    EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath " + at("dest") + " -file none"));
    // The destination folder must exist already; shellcp does not make it.
    EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath " + at("nodir") + " -file f"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("shellcp -srcpath " + at("src") + " -destpath " + at("dest")));
}

// A read or write that fails midway is a failure, not a short copy.
TEST_F(ShellWords, ReadAndWriteErrorsFailTheCopy)
{
    dir.write("src/f", awkward_bytes);
    fs::create_directory(at("src/sub"));
    fs::create_directory(at("dest"));
    // On Linux a directory can be opened for reading and fails only at the first read, so checking
    // the open alone would report success here.
    EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath " + at("dest") + " -file sub"));
    if (fs::exists("/dev/full")) {  // every write fails as on a full disk
        // The destination is -destpath joined with -file, so the source has to be named full to be
        // written to /dev/full.
        dir.write("src/full", awkward_bytes);
        EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath /dev -file full"));
    }
    if (fs::exists("/dev/null")) {
        // The destination may be a device, reached here through a linked folder. /dev/null stays
        // empty after the write, so success cannot be judged by the size of the destination.
        fs::create_directory_symlink("/dev", at("devices"));
        dir.write("src/null", "written into nothing");
        EXPECT_EQ(0, run("shellcp -srcpath " + at("src") + " -destpath " + at("devices") + " -file null"));
    }
}

// The destination is opened before the source is read: two names of one file
// must be refused before anything is truncated.
TEST_F(ShellWords, CopyOntoItselfKeepsTheFile)
{
    // The four destinations reach one file by the same path, with a trailing slash, through a
    // linked folder and through a hard link. The hard link has a path of its own even after links
    // are resolved, so comparing paths is not enough: the files themselves must be compared.
    dir.write("src/f", awkward_bytes);
    fs::create_directory_symlink(at("src"), at("alias"));
    fs::create_directory(at("hard"));
    fs::create_hard_link(at("src/f"), at("hard/f"));
    for (const std::string &dest : {at("src"), at("src/"), at("alias"), at("hard")}) {
        EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath " + dest + " -file f")) << dest;
        EXPECT_EQ(awkward_bytes, read_bytes(at("src/f"))) << dest;
    }
    // The folder copy needs the same protection, since it too would open src/f for writing under
    // its other name.
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("src") + " -destpath " + at("alias")));
    EXPECT_EQ(awkward_bytes, read_bytes(at("src/f")));
}

TEST_F(ShellWords, CopiesTrees)
{
    dir.write("src/a", awkward_bytes);
    dir.write("src/sub/b", "bee");
    dir.write("src/sub/deeper/c", "sea");
    dir.write("outside/keep", "k");
    fs::create_directory_symlink(at("outside"), at("src/link"));
    // Opening a FIFO for reading waits for a writer, so a copy that tried it would hang this test
    // instead of failing it. The FIFO is skipped and the word still answers 0.
    ASSERT_EQ(0, mkfifo(at("src/fifo").c_str(), 0600));

    fs::create_directory(at("flat"));
    EXPECT_EQ(0, run("shellcpall -srcpath " + at("src") + " -destpath " + at("flat")));
    EXPECT_EQ(awkward_bytes, read_bytes(at("flat/a")));
    EXPECT_FALSE(fs::exists(at("flat/sub")));  // subdirectories wait for -r
    EXPECT_FALSE(fs::exists(at("flat/fifo")));  // a FIFO is never opened

    fs::create_directory(at("deep"));
    // Both paths end in "/" here, which must not change the names below them.
    EXPECT_EQ(0, run("shellcpall -srcpath " + at("src/") + " -destpath " + at("deep/") + " -r"));
    EXPECT_EQ(awkward_bytes, read_bytes(at("deep/a")));
    EXPECT_EQ("bee", read_bytes(at("deep/sub/b")));
    EXPECT_EQ("sea", read_bytes(at("deep/sub/deeper/c")));
    ASSERT_TRUE(fs::is_symlink(at("deep/link")));  // the link itself, not its target's files
    EXPECT_EQ(at("outside"), fs::read_symlink(at("deep/link")).string());

    // A made subdirectory that is already there fails the word.
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("src") + " -destpath " + at("deep") + " -r"));
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("missing") + " -destpath " + at("deep")));
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("src") + " -destpath " + at("missing")));
}

// The copy makes folders as it walks the source. With a destination inside the source it could
// meet its own output and go on to src/in/in and deeper, so the check has to come before the first
// file is written.
TEST_F(ShellWords, RefusesToCopyATreeIntoItself)
{
    dir.write("src/a", "a");
    dir.write("src/in/b", "b");
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("src") + " -destpath " + at("src/in") + " -r"));
    EXPECT_EQ(ERR_LINKING, run("shellcpall -srcpath " + at("src") + " -destpath " + at("src") + " -r"));
    EXPECT_FALSE(fs::exists(at("src/in/a")));  // refused before copying
    EXPECT_FALSE(fs::exists(at("src/in/in")));
    // A sibling whose name starts like the source is not inside it.
    fs::create_directory(at("src2"));
    // The path of src2 begins with the path of src, but not with that path and a "/" after it, so
    // a bare prefix test would refuse this copy wrongly.
    EXPECT_EQ(0, run("shellcpall -srcpath " + at("src") + " -destpath " + at("src2") + " -r"));
    EXPECT_EQ("b", read_bytes(at("src2/in/b")));
}

TEST_F(ShellWords, EmptiesDirectories)
{
    dir.write("d/a", "a");
    dir.write("d/sub/b", "b");
    dir.write("outside/keep", "k");
    fs::create_directory_symlink(at("outside"), at("d/link"));

    EXPECT_EQ(0, run("shellrmall -path " + at("d")));
    EXPECT_FALSE(fs::exists(at("d/a")));
    // is_symlink looks at the link itself, while exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(at("d/link")));
    EXPECT_TRUE(fs::exists(at("d/sub/b")));  // subdirectories wait for -r

    // The first run removed d/link, so a new link is placed one level down, where only the
    // recursive run reaches it.
    fs::create_directory_symlink(at("outside"), at("d/sub/link"));
    EXPECT_EQ(0, run("shellrmall -path " + at("d") + " -r"));
    EXPECT_TRUE(fs::is_directory(at("d")));  // the folder itself stays
    EXPECT_TRUE(fs::is_empty(at("d")));
    EXPECT_EQ("k", read_bytes(at("outside/keep")));  // never followed through a link

    EXPECT_EQ(ERR_LINKING, run("shellrmall -path " + at("missing") + " -r"));
}

// Every failure keeps -133 and notes a detail line: what failed, on which
// name, and the system's reason. ({d} stands for the scratch folder.)
TEST_F(ShellWords, FailuresSayWhatAndWhy)
{
    dir.write("src/f", awkward_bytes);
    fs::create_directory(at("src/sub"));
    fs::create_directory(at("hard"));
    fs::create_hard_link(at("src/f"), at("hard/f"));
    // None of these lines changes the tree, so their order is free. They need the layout above:
    // src is not empty, and src/f and hard/f are one file. The reasons are the system's texts as
    // Linux gives them, where removing a directory as a file answers "Is a directory".
    const struct {
        std::string line;
        std::string detail;
    } failures[] = {
        {"shellmkdir -path {d} -dir src", "Cannot make the folder {d}/src: File exists"},
        {"shellrmdir -path {d} -dir src", "Cannot remove the folder {d}/src: Directory not empty"},
        {"shellrm -path {d} -file src", "Cannot remove the file {d}/src: Is a directory"},
        {"shellsetcwd -path {d}/src/f", "Cannot change to the folder {d}/src/f: Not a directory"},
        {"shellls -path {d}/missing", "Cannot read the folder {d}/missing: No such file or directory"},
        {"shellrmall -path {d}/src/f", "Cannot read the folder {d}/src/f: Not a directory"},
        {"shellcp -srcpath {d}/src -destpath {d}/hard -file f", "Cannot copy {d}/src/f onto {d}/hard/f: they are one file"},
        {"shellcp -srcpath {d}/src -destpath {d}/hard -file sub", "Cannot read {d}/src/sub: Is a directory"},
        {"shellcpall -srcpath {d}/src -destpath {d}/src/sub -r",
         "Cannot copy the folder {d}/src into {d}/src/sub, which lies inside it"},
        {"shellmkdir -path {d} -dir " + std::string(PATH_MAX, 'n'),
         "Cannot use the path {d}/" + std::string(PATH_MAX, 'n') + ": File name too long"},
    };
    for (const auto &f : failures) {
        std::string line = f.line, detail = f.detail;
        // Each search starts again at the front of the text, so a scratch path that itself
        // contained {d} would keep this loop running forever.
        for (std::string *text : {&line, &detail})
            for (std::size_t at_d = text->find("{d}"); at_d != std::string::npos; at_d = text->find("{d}"))
                text->replace(at_d, 3, dir.path());
        EXPECT_EQ(ERR_LINKING, run(line)) << f.line;
        // The detail is read straight after the run that noted it, before the next line of the
        // table runs another word.
        EXPECT_EQ(detail, take_error_detail(ERR_LINKING)) << f.line;
    }
    if (fs::exists("/dev/full")) {  // every write fails as on a full disk
        dir.write("src/full", "bytes");
        EXPECT_EQ(ERR_LINKING, run("shellcp -srcpath " + at("src") + " -destpath /dev -file full"));
        // The detail names the joined destination and not the source, as it is the write that
        // failed.
        EXPECT_EQ("Cannot write /dev/full: No space left on device", take_error_detail(ERR_LINKING));
    }
}

TEST_F(ShellWords, Listings)
{
    dir.write("d/b", "");
    dir.write("d/A", "");
    dir.write("d/9", "");
    dir.write("d/sub/x", "");
    fs::create_directory_symlink(at("d/sub"), at("d/link"));

    using names = std::vector<std::string>;
    // Only shellls shows "." and ".."; shelllsdir leaves them out although they are directories.
    // The link goes with the files, and x from d/sub is absent since a listing does not descend.
    EXPECT_EQ((names{".", "..", "9", "A", "b", "link", "sub"}), listed("shellls", at("d")));
    EXPECT_EQ((names{"sub"}), listed("shelllsdir", at("d")));  // a link is no directory
    EXPECT_EQ((names{"9", "A", "b", "link"}), listed("shelllsfile", at("d")));
    EXPECT_EQ((names{"x"}), listed("shelllsfile", at("d/sub")));

    // Nothing taken: no field, answer 0.
    EXPECT_EQ(0, run("shelllsdir -path " + at("d/sub") + " -fout none"));
    EXPECT_FALSE(exists("none"));
    // Without -fout nothing is written.
    EXPECT_EQ(0, run("shellls -path " + at("d")));
    EXPECT_EQ(0, run("shellls -path " + at("d") + " -fout taken"));
    // Seven names are the five entries made above with "." and "..". This run has no -sort, so
    // only the number is checked.
    EXPECT_EQ(7u, strings_at("taken").size());
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("shellls -path " + at("d") + " -fout taken"));
    EXPECT_EQ(ERR_LINKING, run("shellls -path " + at("missing") + " -fout m"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("shelllsfile -fout m"));
}

}  // namespace
}  // namespace ril
