/*
 * ril.h - the public C interface of the analysis engine libril.so.
 *
 * Usable from C and C++. Hosts hold only the value of their root cell and pass
 * its address to every call. The engine owns the name space, every entry,
 * every reply and every display list; hosts read them in place.
 */
#ifndef RIL_H
#define RIL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RIL_API __attribute__((visibility("default")))

/* ---- Name space ------------------------------------------------------- */

/* Entry types (0 means any type in lookups). */
#define TYPE_ANY 0
#define TYPE_INT 1    /* data: count int32 values */
#define TYPE_FLOAT 2  /* data: count 32-bit floats */
#define TYPE_STRING 3 /* data: count owned strings (char*), null allowed */
#define TYPE_FRAME 4  /* data: count member entries (name_entry*) */
#define TYPE_STRUCT 5 /* data: one opaque record freed by delete_fn */
#define TYPE_DIR 6    /* directory entry or "."/".." link */

/* Usages (0 means any usage in lookups; also the usage of plain frames). */
#define USAGE_ANY 0
#define USAGE_DIR 1
#define USAGE_DIR_LINK 2
#define USAGE_SYS 10
#define USAGE_VDATA 99
#define USAGE_DATA 100
#define USAGE_FIELD 101
#define USAGE_MATRIX 150
#define USAGE_CLDATA 200
#define USAGE_CLASS 201
#define USAGE_SOM 400
#define USAGE_GRAPHIC 500
#define USAGE_GRAPHIC_FRAME 520
#define USAGE_IMAGE 600
#define USAGE_RULE_TREE 800
#define USAGE_IM_IMAGE 10000

typedef struct name_entry name_entry;

/* One entry of the name space. The field order is part of the library
 * interface: hosts read name, type, count and data of frame members in place. */
struct name_entry {
    char *name;                    /* owned; for a frame member the member name */
    int32_t type;                  /* TYPE_* */
    int32_t usage;                 /* USAGE_* */
    int32_t ref_count;             /* frames that hold this entry as a member */
    name_entry **referrers;        /* owned array of those frames */
    unsigned char delete_guard;    /* set while a frame is being emptied */
    int32_t count;                 /* number of items of data */
    void *data;                    /* vector, member array, structure or linked list head */
    name_entry *prev;              /* previous entry of its directory list */
    name_entry *next;              /* next entry of its directory list */
    int (*delete_fn)(void *data);  /* structures only */
};

/* A pointer to a cell holding the head ("." entry) of the current directory list. */
typedef name_entry **root_handle;

/* ---- Replies ------------------------------------------------------------ */

/* A reply is one byte block: int32 total size, int32 item count, then items of
 * one tag byte and a payload (little-endian, unaligned). Hosts free a reply
 * only through RIL_print_ret_buffer. */
typedef struct ret_buffer ret_buffer;

#define RET_INT 1
#define RET_FLOAT 2
#define RET_STRING 3
#define RET_INT_VECTOR 4
#define RET_FLOAT_VECTOR 5
#define RET_STRING_VECTOR 6

/* ---- Result codes ------------------------------------------------------- */

#define ERR_OK 0
#define ERR_NO_MEMORY (-2)
#define ERR_BAD_PARAMETERS (-3)
#define ERR_LINE_TOO_LONG (-5)
#define ERR_ENTRY_EXISTS (-100)
#define ERR_ENTRY_ALLOC (-101)
#define ERR_NAME_ALLOC (-102)
#define ERR_NOT_FOUND (-104)
#define ERR_FRAME_NOT_FOUND (-105)
#define ERR_ENTRY_NOT_FOUND (-106)
#define ERR_POINTER_LIST (-107)
#define ERR_PARENT_NOT_FRAME (-109)
#define ERR_EMPTY_LIST (-110)
#define ERR_NOT_MEMBER (-111)
#define ERR_NOT_REFERRED (-112)
#define ERR_REFERENCE_ALLOC (-113)
#define ERR_ALREADY_IN_FRAME (-114)
#define ERR_NOT_A_FRAME (-115)
#define ERR_TYPE_OR_USAGE (-118)
#define ERR_NOT_BASIC_TYPE (-119)
#define ERR_UNKNOWN_TYPE (-120)
#define ERR_NO_DELETE_FUNCTION (-121)
#define ERR_NOT_ALLOWED (-125)
#define ERR_NO_ROOT (-130)
#define ERR_BAD_NAME (-131)
#define ERR_NO_DIRECTORY (-132)
#define ERR_LINKING (-133)
#define ERR_DIRECTORY_NOT_EMPTY (-134)
#define ERR_PATH_TOO_LONG (-135)
#define ERR_LENGTH_MISMATCH (-203)
#define ERR_DATA_TYPES (-209)
#define ERR_BAD_FIELD_NAME (-211)
#define ERR_FILE_OPEN (-306)
#define ERR_TYPE_MISMATCH (-450)
#define ERR_SOM_PARSER (-910)
#define ERR_UNKNOWN_COMMAND (-950)
#define ERR_NOT_IMPLEMENTED (-999)
#define ERR_NO_CALLBACK (-1000)
#define ERR_RETURN (-2001)
#define ERR_HALTED (-9999)
#define ERR_REPORTED (-10000)

/* ---- Host callbacks ----------------------------------------------------- */

typedef int (*ril_print_fn)(const char *text);
typedef void (*ril_reply_print_fn)(const char *text);
typedef int (*ril_show_fn)(root_handle root, const char *path, int x, int y, int width,
                           int height, const char *macro, const char *params, int hidden);
typedef int (*ril_showfz_fn)(root_handle root, const char *name);
typedef int (*ril_update_fn)(root_handle root, const char *name);
typedef void (*ril_mac_fn)(void); /* stored, never called */

/* ---- Graphics display lists --------------------------------------------- */

struct ImageItem;

/* ---- Images ------------------------------------------------------------- */

/* Image kinds. */
#define IMAGE_GREY 0        /* 8-bit grey levels, 1 byte per pixel */
#define IMAGE_INDEXED 1     /* palette indexes, 1 byte per pixel */
#define IMAGE_TRUE_COLOUR 2 /* red, green, blue bytes, 3 bytes per pixel */

/* A colour table: count entries, each array owned and count bytes long. */
typedef struct image_palette {
    int32_t count;
    unsigned char *red;
    unsigned char *green;
    unsigned char *blue;
} image_palette;

/* The record of an image entry (usage USAGE_IMAGE). Hosts read it in place. */
typedef struct image_record {
    char *name;               /* owned: the file read, or the entry made */
    int32_t width;            /* pixels per row */
    int32_t height;           /* number of rows */
    int32_t kind;             /* IMAGE_* */
    int32_t bits_per_pixel;   /* 8 or 24; 1 to 8 (the colour-table size) after a GIF read */
    int32_t bytes_per_pixel;  /* 1 for grey and indexed, 3 for true colour */
    image_palette *palette;   /* owned; indexed images only, else null */
    unsigned char **rows;     /* owned: height owned rows of width * bytes_per_pixel bytes */
} image_record;

/* ---- Host interface ----------------------------------------------------- */

RIL_API void RIL_MachinesWay(void);
RIL_API ril_show_fn RIL_set_show_function(ril_show_fn fn);
RIL_API ril_showfz_fn RIL_set_showfz_function(ril_showfz_fn fn);
RIL_API ril_update_fn RIL_set_update_function(ril_update_fn fn);
RIL_API ril_mac_fn RIL_set_mac_function(ril_mac_fn fn);
RIL_API ril_print_fn RIL_set_print_gui_message(ril_print_fn fn);
RIL_API void RIL_set_prog_path(const char *dir);
RIL_API int RIL_set_include_path(const char *path_list);
RIL_API int RIL_create_rootdir(root_handle root);
RIL_API int RIL_init_sys_entry(root_handle root);
RIL_API int RIL_delete_sys_entry(root_handle root);
RIL_API int RIL_delete_rootdir(root_handle root);

/* Runs one command line. *reply receives the reply (null or an earlier reply
 * on entry; an earlier one is freed). A null reply pointer discards it. */
RIL_API int RIL_execute_command(root_handle root, const char *line, ret_buffer **reply,
                                char **argv, int argc, int echo_line);
RIL_API int RIL_run_command(root_handle root, const char *line, ret_buffer **reply,
                            char **argv, int argc, int echo_line);
RIL_API int RIL_print_ret_buffer(ret_buffer **reply, ril_reply_print_fn fn);
RIL_API int RIL_print_buffer_to_string(const ret_buffer *reply, char *out, int length, int mode);

#ifdef __cplusplus
}
#endif

#endif /* RIL_H */
