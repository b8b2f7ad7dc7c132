/* A host written in C reads the view mode and the map name of a graphic
 * structure in place, so the order and widths of graphic_header are part of
 * the library interface. */
#include <stddef.h>
#include <stdio.h>

#include "ril_graphics.h"

#define FIELD_SIZE(type, field) sizeof(((type *)0)->field)

_Static_assert(FIELD_SIZE(graphic_header, view_mode) == 4, "view mode is 32 bits");
_Static_assert(FIELD_SIZE(graphic_header, root) == sizeof(void *), "a native pointer slot");
_Static_assert(FIELD_SIZE(graphic_header, som_name) == 50, "50 bytes of map name");
_Static_assert(GRAPHIC_VIEW_UNBOUND == -1 && GRAPHIC_VIEW_NET == 0 && GRAPHIC_VIEW_VECTOR == 1,
               "view mode codes");

struct field_place {
    const char *name;
    size_t offset;
    size_t size;
    size_t alignment;
};

int main(void)
{
    /* In declaration order: each field follows the previous one with only the
     * padding its alignment needs. */
    const struct field_place fields[] = {
        {"view_mode", offsetof(graphic_header, view_mode), FIELD_SIZE(graphic_header, view_mode), 4},
        {"root", offsetof(graphic_header, root), FIELD_SIZE(graphic_header, root), sizeof(void *)},
        {"som_name", offsetof(graphic_header, som_name), FIELD_SIZE(graphic_header, som_name), 1},
    };
    const size_t n = sizeof fields / sizeof fields[0];
    int failed = 0;
    size_t end = 0;
    for (size_t i = 0; i < n; i++) {
        size_t aligned = (end + fields[i].alignment - 1) / fields[i].alignment * fields[i].alignment;
        if (fields[i].offset != aligned) {
            fprintf(stderr, "graphic_header.%s at offset %zu, expected %zu\n", fields[i].name,
                    fields[i].offset, aligned);
            failed = 1;
        }
        end = fields[i].offset + fields[i].size;
    }
    if (offsetof(graphic_header, view_mode) != 0) {
        fprintf(stderr, "graphic_header does not start with view_mode\n");
        failed = 1;
    }
    if (!failed)
        printf("graphic_header: %zu fields in order, %zu bytes\n", n, sizeof(graphic_header));
    return failed;
}
