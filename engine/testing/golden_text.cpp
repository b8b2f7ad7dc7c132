/*
 * Compares a text byte for byte with a stored file, or overwrites that file when the environment
 * asks for it. The choice is made anew on each call, and both texts are split into lines only
 * after a mismatch, to build the message.
 */
#include "testing/golden_text.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace ril {
namespace {

bool rewriting()
{
    const char *update = std::getenv("RIL_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // getline drops the line ends, so texts that differ only in a final one split into the same
    // lines.
    return lines;
}

// The first differing line and a few after it, from both sides.
std::string first_difference(const std::string &want, const std::string &got)
{
    const std::vector<std::string> a = lines_of(want), b = lines_of(got);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        i++;
    std::string text = "first difference at line " + std::to_string(i + 1) + "\n";
    for (size_t k = i; k < i + 3; k++) {
        if (k < a.size())
            text += "  - " + a[k] + "\n";
        if (k < b.size())
            text += "  + " + b[k] + "\n";
    }
    return text;
}

}  // namespace

::testing::AssertionResult matches_golden_file(const std::string &path, const std::string &actual)
{
    if (rewriting()) {
        // Binary mode here and in the read below keeps line ends untranslated, so the comparison
        // sees the exact bytes.
        std::ofstream out(path, std::ios::binary);
        out << actual;
        if (!out)
            return ::testing::AssertionFailure() << "cannot rewrite " << path;
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "no golden file " << path << " (RIL_UPDATE_GOLDEN=1 writes it)";
    std::ostringstream want;
    want << in.rdbuf();
    if (want.str() == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " differs; " << first_difference(want.str(), actual);
}

}  // namespace ril
