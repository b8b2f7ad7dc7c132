/*
 * ril_graphics.h - what a host reads in place of graphics records.
 *
 * RIL_get_struct with usage USAGE_GRAPHIC (500) hands out the structure's
 * record; its first member is this header, so a host may read the view mode
 * and the bound map's name through it. Everything behind the header is the
 * engine's own and may change between versions.
 *
 * RIL_get_graphic_lowlevelimg hands out a low level image: a list of
 * ImageItem records and their shapes. Hosts read them in place and change
 * nothing; the engine frees them with the next render. Integers and reals
 * are 32 bits wide, pointers native.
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

/* ---- Low level images ---------------------------------------------------- */

/* Kinds of shape an item carries. */
#define ITEM_NO_SHAPE (-1) /* nothing is drawn */
#define ITEM_ELLIPSE 1     /* EllipseShape */
#define ITEM_LINE 2        /* LineShape */
#define ITEM_POLYGON 3     /* PointList, closed by the painter */
#define ITEM_TEXT 4        /* TextShape */
#define ITEM_POLYLINE 5    /* PointList, left open */
#define ITEM_IMAGE 6       /* ImageShape */

/* Transform flags of an item: how the 3-D view treats it. */
#define ITEM_PROJECT 1 /* project the anchor */
#define ITEM_ROTATE 2  /* rotate the shape's offsets */
#define ITEM_SCALE 4   /* divide the shape's sizes by the distance */

/* Colour codes: 0 .. 255 grey levels (ramp indexes with colour_mode 1),
 * 256 .. 511 the colour ramp, 1000 .. 1009 named colours, -1 none
 * (screen_colours.h turns them into screen colours). */

/* One item. Coordinates are normalised: after the engine's projection x and
 * y lie in the unit square of the drawing and z is the depth. */
typedef struct ImageItem {
    int32_t object_id;           /* what a hit test reports; -1 never hit */
    float x, y, z;               /* anchor */
    float order;                 /* second sort key after z */
    int32_t fg;                  /* outline, line and text colour code */
    int32_t bg;                  /* fill colour code */
    unsigned char colour_mode;   /* 1: bg is an index 0 .. 63 of the ramp */
    unsigned char reserved[3];   /* the rest of colour_mode's 32-bit slot */
    int32_t kind;                /* ITEM_* */
    void *shape;                 /* the kind's shape record, owned by the item */
    int32_t flags;               /* ITEM_PROJECT | ITEM_ROTATE | ITEM_SCALE */
    struct ImageItem *next;      /* list link */
} ImageItem;

/* Shape records: every coordinate is an offset from the item's anchor. */

typedef struct EllipseShape {
    float dx, dy, dz; /* centre */
    float radius;     /* a fraction of the drawing's width (horizontal) and height (vertical) */
} EllipseShape;

typedef struct LineShape {
    float x1, y1, z1;
    float x2, y2, z2;
    int32_t pen_width; /* 0 but for vector-field arrows: their line width */
} LineShape;

typedef struct ImagePoint {
    float x, y, z;
} ImagePoint;

/* Polygons and polylines. */
typedef struct PointList {
    int32_t count;
    ImagePoint **points; /* count pointers, each to one point */
} PointList;

typedef struct TextShape {
    float dx, dy, dz;    /* lower left corner of the text box */
    float width, height; /* the box; 0 when the text is not clipped */
    int32_t no_clip;     /* 0: clipped to the box; 1: not clipped */
    char *text;          /* lines separated by line feeds */
} TextShape;

typedef struct ImageShape {
    image_record *image;     /* the item's own copy of the image */
    int32_t x0, y0;          /* the part shown, in pixels */
    int32_t width, height;
} ImageShape;

#ifdef __cplusplus
}
#endif

#endif /* RIL_GRAPHICS_H */
