// Copies of texts in malloc blocks, which callers and the name space free.
#pragma once

#include <cstddef>

namespace ril {

// A malloc copy of length bytes of text with a NUL; null when memory runs out.
char *copy_text(const char *text, std::size_t length);

}  // namespace ril
