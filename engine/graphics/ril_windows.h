/*
 * ril_windows.h - the exported window functions of libril.so (the engine's own
 * graphics and rotator windows). Declared here when the graphics engine is built.
 */
#ifndef RIL_WINDOWS_H
#define RIL_WINDOWS_H

#include "ril.h"

#endif /* RIL_WINDOWS_H */
