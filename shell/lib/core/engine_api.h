// The one seam between the shell and the engine: a table with every engine
// call the shell makes. The program fills it from libril.so; tests fill it
// from a fake engine (testing/fake_engine.h) or leave the real one in place.
#pragma once

#include "ril.h"

struct EngineApi {
    // Life cycle, callbacks and paths.
    void (*RIL_MachinesWay)();
    ril_show_fn (*RIL_set_show_function)(ril_show_fn fn);
    ril_showfz_fn (*RIL_set_showfz_function)(ril_showfz_fn fn);
    ril_update_fn (*RIL_set_update_function)(ril_update_fn fn);
    ril_mac_fn (*RIL_set_mac_function)(ril_mac_fn fn);
    ril_print_fn (*RIL_set_print_gui_message)(ril_print_fn fn);
    void (*RIL_set_prog_path)(const char *dir);
    int (*RIL_set_include_path)(const char *path_list);
    int (*RIL_create_rootdir)(root_handle root);
    int (*RIL_init_sys_entry)(root_handle root);
    int (*RIL_delete_sys_entry)(root_handle root);
    int (*RIL_delete_rootdir)(root_handle root);

    // Commands and replies.
    int (*RIL_execute_command)(root_handle root, const char *line, ret_buffer **reply, char **argv,
                               int argc, int echo_line);
    int (*RIL_print_ret_buffer)(ret_buffer **reply, ril_reply_print_fn fn);

    // Items.
    int (*RIL_get_item)(root_handle root, const char *path, int *type, int *usage, int *count,
                        void **data);
    int (*RIL_get_frame)(root_handle root, const char *path, int *usage, int *count,
                         name_entry ***members);
    int (*RIL_get_struct)(root_handle root, const char *path, int *usage, void **record);
    int (*RIL_get_float)(root_handle root, const char *path, int index, float *value);
    int (*RIL_set_int)(root_handle root, const char *path, int index, int value);
    int (*RIL_set_float)(root_handle root, const char *path, int index, float value);
    int (*RIL_set_string)(root_handle root, const char *path, int index, const char *text);
    int (*RIL_create_new_frame)(root_handle root, const char *path);
    int (*RIL_create_ivector)(root_handle root, const char *frame_path, const char *name, int count);
    int (*RIL_create_fvector)(root_handle root, const char *frame_path, const char *name, int count);
    int (*RIL_create_svector)(root_handle root, const char *frame_path, const char *name, int count);
    int (*RIL_allocmem)(void **block, int size);

    // Display lists.
    int (*RIL_get_graphic_lowlevelimg)(root_handle root, const char *path, struct ImageItem **head);
    int (*RIL_set_graphic_lowlevelimg)(root_handle root, const char *path, const char *view);
    int (*RIL_get_grpfrm_lowlevelimg)(root_handle root, const char *path, struct ImageItem **head);
    int (*RIL_set_grpfrm_lowlevelimg)(root_handle root, const char *path);
    int (*RIL_get_grpfrm_place)(root_handle root, const char *frame_path, const char *member,
                                float *x0, float *y0, float *x1, float *y1);

    // Conversions: a text result lives in a buffer that the next call of the
    // same function reuses, so callers copy it at once.
    const char *(*IntegerToString)(int value);
    const char *(*SingleToString)(float value);
    const char *(*DegreeToString)(float value);
    int (*StringToInteger)(const char *text);
    float (*StringToSingle)(const char *text);
    float (*StringToDegree)(const char *text);
    float (*IntegerToSingle)(int value);
    int (*SingleToInteger)(float value);
};

// The table every shell call goes through.
EngineApi &Engine();

// The table of libril.so's own exports.
EngineApi LibrilEngineApi();
