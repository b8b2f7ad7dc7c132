// Reads one element past a heap block, so AddressSanitizer reports it. The
// test around it checks that the report names this function, file and line:
// the sanitizer build's debug information must keep its line tables.
#include <cstdio>
#include <vector>

namespace {

int read_past_end(const std::vector<int> &values)
{
    return values.data()[values.size()];
}

}  // namespace

int main()
{
    const std::vector<int> values(4, 1);
    std::printf("%d\n", read_past_end(values));
    return 0;
}
