/*
 * Puts a thread on one shared "C" locale and later restores its previous one.
 */
#include "kernel/platform/c_locale.h"

namespace ril {

locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

c_locale_scope::c_locale_scope() : previous_(uselocale(c_locale())) {}

c_locale_scope::~c_locale_scope()
{
    // Zero means the switch failed, leaving nothing to restore.
    if (previous_ != static_cast<locale_t>(0))
        uselocale(previous_);
}

}  // namespace ril
