/*
 * ril_graphics.h - what a host reads in place of a graphic structure.
 *
 * RIL_get_struct with usage USAGE_GRAPHIC (500) hands out the structure's
 * record; its first member is this header, so a host may read the view mode
 * and the bound map's name through it. Everything behind the header is the
 * engine's own and may change between versions.
 */
#ifndef RIL_GRAPHICS_H
#define RIL_GRAPHICS_H

#include "ril.h"

#ifdef __cplusplus
extern "C" {
#endif

/* View modes of a graphic structure. */
#define GRAPHIC_VIEW_UNBOUND (-1) /* made, no source bound yet */
#define GRAPHIC_VIEW_NET 0        /* over a map or a data frame */
#define GRAPHIC_VIEW_VECTOR 1     /* over vectors */

/* Bytes of som_name: at most 49 characters and the NUL. */
#define GRAPHIC_SOURCE_NAME_SIZE 50

typedef struct graphic_header {
    int32_t view_mode;                       /* GRAPHIC_VIEW_* */
    name_entry *root;                        /* the engine's; hosts never follow it */
    char som_name[GRAPHIC_SOURCE_NAME_SIZE]; /* the bound map, "" when none */
} graphic_header;

#ifdef __cplusplus
}
#endif

#endif /* RIL_GRAPHICS_H */
