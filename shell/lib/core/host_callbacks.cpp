/*
 * Gives the engine callbacks that ignore their arguments; those with a result answer 0 whatever
 * graphic is named.
 */
#include "core/host_callbacks.h"

int ShowGraphicCallback(root_handle, const char *, int, int, int, int, const char *, const char *,
                        int)
{
    return 0;
}

int ShowFuzzyGraphicCallback(root_handle, const char *)
{
    return 0;
}

int UpdateGraphicCallback(root_handle, const char *)
{
    return 0;
}

void MacroCallback() {}
