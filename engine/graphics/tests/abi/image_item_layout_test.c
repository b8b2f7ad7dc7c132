/* A host reads low level images in place: ImageItem and its shape records
 * keep their field order, 32-bit integers and reals, a colour mode byte in
 * a 32-bit slot and native pointers. Compiled as C, as a host sees them. */
#include <stddef.h>
#include <stdio.h>

#include "ril_graphics.h"

/* Checks the memory layout of ImageItem and its shape records, partly while compiling and partly
   when run. The static assertions fix widths, kind codes and flag values, and a mismatch there
   stops the build. The program then walks a table of fields for each record and compares every
   offset with the one that natural packing would give. Mismatches go to stderr and make the exit
   status 1. */
#define FIELD_SIZE(type, field) sizeof(((type *)0)->field)

/* The alignment is what the table claims for the field, not something asked of the compiler; that
   makes the offset check independent. */
struct field_place {
    const char *name;
    size_t offset;
    size_t size;
    size_t alignment;
};

/* Stringizing and literal concatenation build the printed name, such as "ImageItem.kind".
   FIELD_SIZE is a sizeof, whose operand is not evaluated, so its null pointer is never followed. */
#define FIELD(type, field, alignment) {#type "." #field, offsetof(type, field), FIELD_SIZE(type, field), alignment}
/* Pointer width and alignment follow the platform, so the same tables serve 32-bit and 64-bit
   builds. */
#define P sizeof(void *)

/* Each field follows the previous one with only the padding its alignment
 * needs; the first starts the record. */
static int check_order(const struct field_place *fields, size_t n)
{
    int failed = 0;
    size_t end = 0;
    for (size_t i = 0; i < n; i++) {
        /* Rounds end up to a multiple of the alignment. If kind ends at 36 and pointers are 8
           bytes, (36 + 7) / 8 * 8 puts shape at 40; with 4-byte pointers it stays at 36. */
        size_t aligned = (end + fields[i].alignment - 1) / fields[i].alignment * fields[i].alignment;
        if (fields[i].offset != aligned) {
            fprintf(stderr, "%s at offset %zu, expected %zu\n", fields[i].name, fields[i].offset, aligned);
            failed = 1;
        }
        /* Continues from the real offset, not the expected one, so one misplaced field is not
           reported again for all that follow it. */
        end = fields[i].offset + fields[i].size;
    }
    return failed;
}

_Static_assert(FIELD_SIZE(ImageItem, object_id) == 4 && FIELD_SIZE(ImageItem, x) == 4 &&
                   FIELD_SIZE(ImageItem, order) == 4 && FIELD_SIZE(ImageItem, fg) == 4 &&
                   FIELD_SIZE(ImageItem, kind) == 4 && FIELD_SIZE(ImageItem, flags) == 4,
               "32-bit integers and reals");
_Static_assert(FIELD_SIZE(ImageItem, colour_mode) == 1, "the colour mode is one byte");
_Static_assert(FIELD_SIZE(ImageItem, shape) == sizeof(void *) && FIELD_SIZE(ImageItem, next) == sizeof(void *),
               "native pointers");
_Static_assert(FIELD_SIZE(LineShape, pen_width) == 4 && FIELD_SIZE(PointList, count) == 4 &&
                   FIELD_SIZE(TextShape, no_clip) == 4 && FIELD_SIZE(ImageShape, x0) == 4,
               "32-bit integers in shapes");
/* The offset check does not look behind the last field. This size rules out trailing padding, so
   consecutive points lie 12 bytes apart. */
_Static_assert(sizeof(ImagePoint) == 12, "a point is three 32-bit reals");
_Static_assert(ITEM_ELLIPSE == 1 && ITEM_LINE == 2 && ITEM_POLYGON == 3 && ITEM_TEXT == 4 && ITEM_POLYLINE == 5 &&
                   ITEM_IMAGE == 6 && ITEM_NO_SHAPE == -1,
               "kind codes");
/* Separate bits that can be combined: 7 means all three. */
_Static_assert(ITEM_PROJECT == 1 && ITEM_ROTATE == 2 && ITEM_SCALE == 4, "transform flags");

int main(void)
{
    const struct field_place item[] = {
        FIELD(ImageItem, object_id, 4), FIELD(ImageItem, x, 4), FIELD(ImageItem, y, 4),
        FIELD(ImageItem, z, 4), FIELD(ImageItem, order, 4), FIELD(ImageItem, fg, 4),
        FIELD(ImageItem, bg, 4), FIELD(ImageItem, colour_mode, 1), FIELD(ImageItem, reserved, 1),
        FIELD(ImageItem, kind, 4), FIELD(ImageItem, shape, P), FIELD(ImageItem, flags, 4),
        FIELD(ImageItem, next, P),
    };
    const struct field_place ellipse[] = {
        FIELD(EllipseShape, dx, 4), FIELD(EllipseShape, dy, 4), FIELD(EllipseShape, dz, 4),
        FIELD(EllipseShape, radius, 4),
    };
    const struct field_place line[] = {
        FIELD(LineShape, x1, 4), FIELD(LineShape, y1, 4), FIELD(LineShape, z1, 4), FIELD(LineShape, x2, 4),
        FIELD(LineShape, y2, 4), FIELD(LineShape, z2, 4), FIELD(LineShape, pen_width, 4),
    };
    const struct field_place points[] = {
        FIELD(PointList, count, 4), FIELD(PointList, points, P),
    };
    const struct field_place point[] = {FIELD(ImagePoint, x, 4), FIELD(ImagePoint, y, 4), FIELD(ImagePoint, z, 4)};
    const struct field_place text[] = {
        FIELD(TextShape, dx, 4), FIELD(TextShape, dy, 4), FIELD(TextShape, dz, 4), FIELD(TextShape, width, 4),
        FIELD(TextShape, height, 4), FIELD(TextShape, no_clip, 4), FIELD(TextShape, text, P),
    };
    const struct field_place image[] = {
        FIELD(ImageShape, image, P), FIELD(ImageShape, x0, 4), FIELD(ImageShape, y0, 4),
        FIELD(ImageShape, width, 4), FIELD(ImageShape, height, 4),
    };
    /* The results are or-ed without short-circuiting, so every record is checked and reported even
       after a failure. */
    int failed = check_order(item, sizeof item / sizeof item[0]);
    failed |= check_order(ellipse, sizeof ellipse / sizeof ellipse[0]);
    failed |= check_order(line, sizeof line / sizeof line[0]);
    failed |= check_order(points, sizeof points / sizeof points[0]);
    failed |= check_order(point, sizeof point / sizeof point[0]);
    failed |= check_order(text, sizeof text / sizeof text[0]);
    failed |= check_order(image, sizeof image / sizeof image[0]);
    /* The order check accepts whatever size reserved has: 7 bytes would put kind at 36 and still
       pass. The distance of 4 is what limits the two fields to one slot. */
    if (offsetof(ImageItem, kind) - offsetof(ImageItem, colour_mode) != 4) {
        fprintf(stderr, "colour_mode does not fill a 32-bit slot\n");
        failed = 1;
    }
    if (!failed)
        printf("ImageItem: %zu bytes; shapes in order\n", sizeof(ImageItem));
    return failed;
}
