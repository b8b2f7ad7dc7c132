// Numbers are written and read in the "C" locale whatever locale the host set:
// every export entry switches the calling thread to it for the call.
#pragma once

#include <locale.h>

namespace ril {

// The engine's one "C" locale object, made on first use.
locale_t c_locale();

// Switches the calling thread to the "C" locale and back on scope exit.
class c_locale_scope {
public:
    c_locale_scope();
    ~c_locale_scope();
    c_locale_scope(const c_locale_scope &) = delete;
    c_locale_scope &operator=(const c_locale_scope &) = delete;

private:
    locale_t previous_;
};

}  // namespace ril
