// pakjoin installer staging-folder out
//
// Copies the installer to out and appends every regular file of the staging
// folder as the installer's package. Packing must be the very last step of a
// build: strip and objcopy drop whatever follows the program's sections.
#include <cstdio>
#include <string>

#include "core/package_writer.h"

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pakjoin installer staging-folder out\n");
        return 2;
    }
    std::string error;
    if (!ril::setup::join_package(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "pakjoin: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
