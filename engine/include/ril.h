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

/* Every result code, made by the build from one list
 * (engine/kernel/interpreter/result_codes.txt). */
#include "ril_errors.h"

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

/* ---- Host interface: life cycle, callbacks and paths ------------------ */

/* Every export that takes a root_handle works on the name space whose head the
 * cell holds; a null handle, or a cell that holds no root, answers -130. */

RIL_API void RIL_MachinesWay(void);
/* Each setter stores the callback (null = none) and answers it. A command that
 * needs a callback that is not set fails with -1000. The mac callback is
 * stored and never called. */
RIL_API ril_show_fn RIL_set_show_function(ril_show_fn fn);
RIL_API ril_showfz_fn RIL_set_showfz_function(ril_showfz_fn fn);
RIL_API ril_update_fn RIL_set_update_function(ril_update_fn fn);
RIL_API ril_mac_fn RIL_set_mac_function(ril_mac_fn fn);
/* Replaces the function every engine message goes to; answers it. */
RIL_API ril_print_fn RIL_set_print_gui_message(ril_print_fn fn);
/* The engine's home directory (help file, PostScript pieces), stored as given:
 * pass it with its trailing "/". */
RIL_API void RIL_set_prog_path(const char *dir);
/* The command-file search path, entries separated by ";". 0, -2. */
RIL_API int RIL_set_include_path(const char *path_list);
RIL_API int RIL_create_rootdir(root_handle root);
RIL_API int RIL_init_sys_entry(root_handle root);
RIL_API int RIL_delete_sys_entry(root_handle root); /* -104 when there is none */
RIL_API int RIL_delete_rootdir(root_handle root);   /* frees the tree; the cell becomes null */

/* ---- Host interface: commands and replies ------------------------------- */

/* Runs one command line. *reply receives the reply; on entry it is null or an
 * earlier reply, which is freed. A null reply pointer discards the reply.
 * RIL_execute_command turns echo on before and after the line. */
RIL_API int RIL_execute_command(root_handle root, const char *line, ret_buffer **reply,
                                char **argv, int argc, int echo_line);
RIL_API int RIL_run_command(root_handle root, const char *line, ret_buffer **reply,
                            char **argv, int argc, int echo_line);
/* Asks the line that runs to stop, as Ctrl-C at rilrun's console does:
 * a word that waits without bound (sendb, receiveb, and a blocking offer's
 * discovery) ends within 0.1 s with -9998, and the line with it. Safe in a
 * signal handler and from another thread; the next line clears it. */
RIL_API void RIL_interrupt(void);
/* Hands every returned value as one text to fn, then frees the reply and sets
 * *reply to null; a null reply does nothing. 0. */
RIL_API int RIL_print_ret_buffer(ret_buffer **reply, ril_reply_print_fn fn);
/* Formats the reply into out, which holds length bytes: mode 0 plain lines,
 * mode 1 each line led by its type tag and a TAB, mode 2 the raw bytes.
 * -1 when the text does not fit (out keeps the items that fit), when length is
 * below 0, or 0 in modes 0 and 1 (no room for the NUL). */
RIL_API int RIL_print_buffer_to_string(const ret_buffer *reply, char *out, int length, int mode);
/* For a host callback that fails its command line (show, showfz, update):
 * the line printed under the error's code line to say what was wrong, when
 * the command answers code (0: whatever code it answers). A later note
 * replaces it; one made outside a command line is never printed. 0; -3 for
 * a null text, -2 without memory for it. */
RIL_API int RIL_note_error_detail(int code, const char *text);
/* Prints a line of the host's own as the engine prints its messages: to the
 * print function while echo is on, and into the log of "cmdlog -o" (and to
 * a line run by "cmdlog -fout") whatever the echo. 0; -3 for a null text. */
RIL_API int RIL_print_message(const char *text);

/* ---- Host interface: items ---------------------------------------------- */

/* Lookups: type and usage are filters on input (0 = any) and receive the
 * entry's values. -104 when nothing has the path (every output 0), -118 when
 * a filter differs (outputs set all the same). Data is read in place. */
RIL_API int RIL_get_item(root_handle root, const char *path, int *type, int *usage, int *count,
                         void **data);
RIL_API int RIL_get_frame(root_handle root, const char *path, int *usage, int *count,
                          name_entry ***members);
RIL_API int RIL_get_struct(root_handle root, const char *path, int *usage, void **record);
RIL_API int RIL_get_nfields(root_handle root, const char *frame_path, int *count);
/* Copies the name of member index into out, at most 255 characters and a NUL
 * (out holds 256 bytes). -104 when index is outside the frame. */
RIL_API int RIL_get_fname(root_handle root, const char *frame_path, int index, char *out);
RIL_API int RIL_get_ftype(root_handle root, const char *path, int *type);
RIL_API int RIL_get_flength(root_handle root, const char *path, int *count);
/* -106 when index is outside the vector. */
RIL_API int RIL_get_int(root_handle root, const char *path, int index, int *value);
RIL_API int RIL_get_float(root_handle root, const char *path, int index, float *value);
/* *text receives the engine's own string (not a copy; it may be null).
 * -118 for a vector that holds no strings; 1 when index is outside it
 * (*text untouched). */
RIL_API int RIL_get_string(root_handle root, const char *path, int index, char **text);
/* Data pointer and item count of member index of a frame; 1 when index is
 * outside the frame. */
RIL_API int RIL_get_field_ptr(root_handle root, const char *frame_path, int index, void **data,
                              int *count);
/* Set a value of a field in place. -1200 when index is outside it, -118 for a
 * field of another type. RIL_set_string stores a copy of text (null stays
 * null) and frees the old string. */
RIL_API int RIL_set_int(root_handle root, const char *path, int index, int value);
RIL_API int RIL_set_float(root_handle root, const char *path, int index, float value);
RIL_API int RIL_set_string(root_handle root, const char *path, int index, const char *text);
/* A data frame, with the missing frames of a dotted path; -100 when the whole
 * path exists. */
RIL_API int RIL_create_new_frame(root_handle root, const char *path);
/* A field of count zeros (null strings) in the data frame at frame_path, or
 * at name when frame_path is null. -203 when count differs from the frame's
 * record count or is negative, -211 when the full name reaches 50
 * characters, -2. */
RIL_API int RIL_create_ivector(root_handle root, const char *frame_path, const char *name, int count);
RIL_API int RIL_create_fvector(root_handle root, const char *frame_path, const char *name, int count);
RIL_API int RIL_create_svector(root_handle root, const char *frame_path, const char *name, int count);
/* The same with copies of the caller's count values or texts (a null text
 * stays null). */
RIL_API int RIL_insert_ifield(root_handle root, const char *frame_path, const char *name, int count,
                              const int *values);
RIL_API int RIL_insert_ffield(root_handle root, const char *frame_path, const char *name, int count,
                              const float *values);
RIL_API int RIL_insert_sfield(root_handle root, const char *frame_path, const char *name, int count,
                              char **texts);
/* Strings a host stores into string fields (RIL_create_svector, then the
 * member's data in place) must come from here: the field owns them from then
 * on. size 0 gives a null block and 0; -203 for a negative size; -2. */
RIL_API int RIL_allocmem(void **block, int size);

/* ---- Host interface: display lists -------------------------------------- */

/* The graphics engine builds and owns the lists; hosts read them in place. */
RIL_API int RIL_get_graphic_lowlevelimg(root_handle root, const char *path, struct ImageItem **head);
RIL_API int RIL_set_graphic_lowlevelimg(root_handle root, const char *path, const char *view);
RIL_API int RIL_get_grpfrm_lowlevelimg(root_handle root, const char *path, struct ImageItem **head);
RIL_API int RIL_set_grpfrm_lowlevelimg(root_handle root, const char *path);
RIL_API int RIL_get_grpfrm_place(root_handle root, const char *frame_path, const char *member,
                                 float *x0, float *y0, float *x1, float *y1);

/* ---- Older interface: message buffer and commands on the global root ---- */

/* Unless a host sets its own print function, messages collect in a buffer of
 * 4096 bytes (lines ended by CR LF); once full, further messages are dropped
 * until it is cleared. */

/* Copies at most min(length, 4095) characters of the buffer and a NUL: out
 * must hold length + 1 bytes. -1 for a null out, a negative length, or no
 * buffer. */
RIL_API int rilGetMsgBuf(char *out, int length);
RIL_API int rilClearMsgBuf(void);
/* An opaque window handle (null = none) to repaint after each message. */
RIL_API int set_RIL_message_window(void *window);
RIL_API int rilSetMsgWin(void *window);
RIL_API ril_print_fn SetPrintFunction(ril_print_fn fn);
/* Starts the library's own name space, search path and constants again; 1 on
 * success, else the first failing code. */
RIL_API int Init_RIL_Lib(void);
/* The older exports and the engine's windows (ril_windows.h) work from now
 * on in the name space whose head the cell holds. The value the cell holds
 * at this call is kept, not the cell: the folder current at this moment
 * stays the global root whatever folder a later "cd" makes current, so names
 * without "/" given to those exports are looked up there, while the lines
 * they run work in the current folder as any command does. After a new root
 * (RIL_delete_rootdir, RIL_create_rootdir) call it again. 0; -130 for a null
 * cell. The engine never frees a host's root. */
RIL_API int set_global_np(root_handle cell);

/* Run a line on the global root (-130 when there is none). With out given,
 * the reply is formatted into it (length bytes; mode 1 for run_RIL_command)
 * and the text printed; the reply is always freed. rilRunCmd and rilExecCmd
 * first empty the message buffer; rilExecCmd turns echo on. */
RIL_API int run_RIL_command(const char *line, char *out, int length);
RIL_API int rilRunCmd(const char *line, char *out, int length, int mode);
RIL_API int rilExecCmd(const char *line, char *out, int length, int mode);

/* ---- Older interface: items on the global root -------------------------- */

/* As the RIL_ exports of the same meaning. get_fname and get_string copy at
 * most 255 characters and a NUL (out holds 256 bytes); a null string copies
 * as "". get_ftype: a nonzero *type on input is a type filter (-118, the
 * entry's type still returned). */
RIL_API int get_nfields(const char *frame_path, int *count);
RIL_API int rilGetNItems(const char *frame_path, int *count);
RIL_API int get_fname(const char *frame_path, int index, char *out);
RIL_API int rilGetItemName(const char *frame_path, int index, char *out);
RIL_API int get_ftype(const char *path, int *type);
RIL_API int rilGetItemType(const char *path, int *type);
RIL_API int get_flength(const char *path, int *count);
RIL_API int rilGetItemLen(const char *path, int *count);
RIL_API int get_int(const char *path, int index, int *value);
RIL_API int rilGetInt(const char *path, int index, int *value);
RIL_API int get_float(const char *path, int index, float *value);
RIL_API int rilGetFloat(const char *path, int index, float *value);
RIL_API int get_string(const char *path, int index, char *out);
RIL_API int rilGetString(const char *path, int index, char *out);
RIL_API int get_field_ptr(const char *frame_path, int index, void **data, int *count);
RIL_API int create_new_frame(const char *path);
RIL_API int rilCreateFrame(const char *path);
RIL_API int create_ivector(const char *frame_path, const char *name, int count);
RIL_API int rilCreateIntField(const char *frame_path, const char *name, int count);
RIL_API int create_fvector(const char *frame_path, const char *name, int count);
RIL_API int rilCreateFloatField(const char *frame_path, const char *name, int count);
RIL_API int create_svector(const char *frame_path, const char *name, int count);
RIL_API int rilCreateStringField(const char *frame_path, const char *name, int count);
RIL_API int set_int(const char *path, int index, int value);
RIL_API int rilSetInt(const char *path, int index, int value);
RIL_API int set_float(const char *path, int index, float value);
RIL_API int rilSetFloat(const char *path, int index, float value);
RIL_API int set_string(const char *path, int index, const char *text);
RIL_API int rilSetString(const char *path, int index, const char *text);
RIL_API int ril_insert_ifield(const char *frame_path, const char *name, int count, const int *values);
RIL_API int rilInsertIField(const char *frame_path, const char *name, int count, const int *values);
RIL_API int ril_insert_ffield(const char *frame_path, const char *name, int count, const float *values);
RIL_API int rilInsertFField(const char *frame_path, const char *name, int count, const float *values);
RIL_API int rilInsertSField(const char *frame_path, const char *name, int count, char **texts);
RIL_API int rilGetItem(const char *path, int *type, int *usage, int *count, void **data);
RIL_API int rilGetFrame(const char *path, int *usage, int *count, name_entry ***members);
RIL_API int rilGetStruct(const char *path, int *usage, void **record);

/* ---- Conversions and 3-D functions -------------------------------------- */

/* Texts are read and written in the "C" locale. A text result lives in a
 * buffer of the function that the next call of the same function reuses.
 * A null text reads as "". */
RIL_API char *StrChar(const char *text, char c);     /* the NUL is not searched */
RIL_API float IntegerToSingle(int value);
RIL_API int SingleToInteger(float value);             /* toward zero; clamped; NaN gives 0 */
RIL_API double IntegerToDouble(int value);
RIL_API int DoubleToInteger(double value);            /* toward zero; clamped; NaN gives 0 */
RIL_API int StringToBoolean(const char *text);        /* 1 for "true", "True", "TRUE" */
RIL_API const char *BooleanToString(int value);       /* "True" for 1, else "False" */
RIL_API int StringToInteger(const char *text);        /* 0 when no number is read */
RIL_API const char *IntegerToString(int value);
RIL_API float StringToSingle(const char *text);
RIL_API const char *SingleToString(float value);      /* "%f" */
RIL_API double StringToDouble(const char *text);
RIL_API const char *DoubleToString(double value);     /* "%f" */
/* Degrees wrapped into [0, 360]: a positive multiple of 360 gives 360, a
 * negative one 0; NaN and infinities come back unchanged. */
RIL_API float StringToDegree(const char *text);
RIL_API const char *DegreeToString(float value);
RIL_API void PrepareDegree(float *value);
/* Matrices are stored by rows of four floats; only the upper-left 3 x 3 part
 * is computed. r = m v; c = a b (c[i][j] sums k over 0..3; the rest of c is
 * untouched). */
RIL_API void MulMatVec(const float *m, const float *v, float *r);
RIL_API void MulMatMat(const float *a, const float *b, float *c);
/* Perspective: x and y scaled by 256 / (z + 256) when |z| > 0.00001. */
RIL_API void Project3D(float *point);
/* Rotates (x, y, z) by alpha degrees in the x-y plane, then by beta in the
 * y-z plane. */
RIL_API void Rotate3D(float alpha, float beta, float *point);

#ifdef __cplusplus
}
#endif

#endif /* RIL_H */
