// Copies of texts in malloc blocks.
#include "kernel/platform/text_copy.h"

#include <cstdlib>
#include <cstring>

namespace ril {

char *copy_text(const char *text, std::size_t length)
{
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (!copy)
        return nullptr;
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

}  // namespace ril
