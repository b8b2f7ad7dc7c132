/*
 * Builds the table of function pointers through which the shell calls the engine and keeps the
 * process's one shared copy of it. LibrilEngineApi returns a new table by value on each call,
 * while Engine hands out a reference to the shared one, so an entry replaced through it changes
 * for every later caller.
 */
#include "core/engine_api.h"

EngineApi LibrilEngineApi()
{
    // The braces set every pointer to null, so a field added to EngineApi but not assigned below
    // stays null, and calling it would crash.
    EngineApi api{};
    api.RIL_MachinesWay = ::RIL_MachinesWay;
    api.RIL_set_show_function = ::RIL_set_show_function;
    api.RIL_set_showfz_function = ::RIL_set_showfz_function;
    api.RIL_set_update_function = ::RIL_set_update_function;
    api.RIL_set_mac_function = ::RIL_set_mac_function;
    api.RIL_set_print_gui_message = ::RIL_set_print_gui_message;
    api.RIL_set_prog_path = ::RIL_set_prog_path;
    api.RIL_set_include_path = ::RIL_set_include_path;
    api.RIL_create_rootdir = ::RIL_create_rootdir;
    api.RIL_init_sys_entry = ::RIL_init_sys_entry;
    api.RIL_delete_sys_entry = ::RIL_delete_sys_entry;
    api.RIL_delete_rootdir = ::RIL_delete_rootdir;
    api.RIL_execute_command = ::RIL_execute_command;
    api.RIL_print_ret_buffer = ::RIL_print_ret_buffer;
    api.RIL_get_item = ::RIL_get_item;
    api.RIL_get_frame = ::RIL_get_frame;
    api.RIL_get_struct = ::RIL_get_struct;
    api.RIL_get_float = ::RIL_get_float;
    api.RIL_set_int = ::RIL_set_int;
    api.RIL_set_float = ::RIL_set_float;
    api.RIL_set_string = ::RIL_set_string;
    api.RIL_create_new_frame = ::RIL_create_new_frame;
    // The three vector makers have the same signature, so the compiler would not notice two of
    // them swapped.
    api.RIL_create_ivector = ::RIL_create_ivector;
    api.RIL_create_fvector = ::RIL_create_fvector;
    api.RIL_create_svector = ::RIL_create_svector;
    api.RIL_allocmem = ::RIL_allocmem;
    api.RIL_get_graphic_lowlevelimg = ::RIL_get_graphic_lowlevelimg;
    api.RIL_set_graphic_lowlevelimg = ::RIL_set_graphic_lowlevelimg;
    api.RIL_get_grpfrm_lowlevelimg = ::RIL_get_grpfrm_lowlevelimg;
    api.RIL_set_grpfrm_lowlevelimg = ::RIL_set_grpfrm_lowlevelimg;
    api.RIL_get_grpfrm_place = ::RIL_get_grpfrm_place;
    api.IntegerToString = ::IntegerToString;
    api.SingleToString = ::SingleToString;
    api.DegreeToString = ::DegreeToString;
    api.StringToInteger = ::StringToInteger;
    api.StringToSingle = ::StringToSingle;
    api.StringToDegree = ::StringToDegree;
    api.IntegerToSingle = ::IntegerToSingle;
    api.SingleToInteger = ::SingleToInteger;
    return api;
}

EngineApi &Engine()
{
    // Filled once, on the first call; later calls keep whatever was put in since.
    static EngineApi api = LibrilEngineApi();
    return api;
}
