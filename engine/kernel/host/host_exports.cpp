// The RIL_ exports a host calls: life cycle, callbacks and paths, commands and
// replies, and items (the display-list exports live with the graphics engine). Each runs in the "C" locale, whatever
// locale the host set.
#include "ril.h"

#include "kernel/namespace/frames.h"
#include "kernel/host/host.h"
#include "kernel/host/host_items.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/c_locale.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// A host that passes no cell has no name space to work in.
bool no_cell(root_handle root)
{
    // Only the cell itself is tested. A cell that holds a null root passes, which a host needs
    // when it calls RIL_create_rootdir on an empty one.
    return root == nullptr;
}

// Runs a step on the host's cell in the "C" locale: -130 without a cell.
int on_cell(root_handle root, int (*step)(root_handle))
{
    c_locale_scope guard;
    if (no_cell(root))
        return ERR_NO_ROOT;
    // The step's own code goes back to the host unchanged.
    return step(root);
}

}  // namespace
}  // namespace ril

// ---- Life cycle, callbacks and paths ---------------------------------------

void RIL_MachinesWay(void)
{
    ril::c_locale_scope guard;
    ril::init_numeric_constants();
}

ril_show_fn RIL_set_show_function(ril_show_fn fn)
{
    ril::c_locale_scope guard;
    // The answer is the function just registered, not the one it replaces. Registering null
    // removes the callback, and the show command then answers ERR_NO_CALLBACK.
    return ril::callbacks.show = fn;
}

ril_showfz_fn RIL_set_showfz_function(ril_showfz_fn fn)
{
    ril::c_locale_scope guard;
    return ril::callbacks.showfz = fn;
}

ril_update_fn RIL_set_update_function(ril_update_fn fn)
{
    ril::c_locale_scope guard;
    // The draw command looks this up again for each name, so a change made during a callback takes
    // effect at the next name.
    return ril::callbacks.update = fn;
}

ril_mac_fn RIL_set_mac_function(ril_mac_fn fn)
{
    ril::c_locale_scope guard;
    // The show command hands its -mac text to the show callback, not to this function.
    return ril::callbacks.mac = fn;
}

ril_print_fn RIL_set_print_gui_message(ril_print_fn fn)
{
    ril::c_locale_scope guard;
    // This one is kept with the message code, not in the callbacks record.
    return ril::print_function = fn;
}

int RIL_create_rootdir(root_handle root)
{
    return ril::on_cell(root, ril::create_root);
}

int RIL_init_sys_entry(root_handle root)
{
    return ril::on_cell(root, ril::init_sys_entry);
}

int RIL_delete_sys_entry(root_handle root)
{
    return ril::on_cell(root, ril::delete_sys_entry);
}

int RIL_delete_rootdir(root_handle root)
{
    ril::c_locale_scope guard;
    // A missing or empty cell counts as already deleted and answers 0, where the other root and
    // sys calls answer ERR_NO_ROOT for a missing cell.
    if (ril::no_cell(root) || !*root)
        return 0;
    // The older exports must not go on reading a root that is gone.
    if (*root == ril::global_np)
        ril::global_np = nullptr;
    // The comparison with global_np has to come before this call, while the cell still names the
    // root being deleted.
    return ril::delete_root(root);
}

// ---- Items -------------------------------------------------------------------

int RIL_get_item(root_handle root, const char *path, int *type, int *usage, int *count, void **data)
{
    ril::c_locale_scope guard;
    // Type and usage work both ways: they go in as filters and come back as what was found. The
    // data is the vector in the name space itself, not a copy.
    return ril::get_entry_data(root, path, type, usage, count, data);
}

int RIL_get_frame(root_handle root, const char *path, int *usage, int *count, name_entry ***members)
{
    ril::c_locale_scope guard;
    // The members are the frame's live entries, so the host must not free them.
    return ril::get_frame_items(root, path, usage, count, members);
}

int RIL_get_struct(root_handle root, const char *path, int *usage, void **record)
{
    ril::c_locale_scope guard;
    return ril::get_struct_data(root, path, usage, record);
}

int RIL_get_nfields(root_handle root, const char *frame_path, int *count)
{
    ril::c_locale_scope guard;
    return ril::host_get_nfields(root, frame_path, count);
}

int RIL_get_fname(root_handle root, const char *frame_path, int index, char *out)
{
    ril::c_locale_scope guard;
    // The buffer must have room for host_text_limit characters, since the length is not passed.
    // Indexes count from 0, and one outside the frame answers -104.
    return ril::host_get_fname(root, frame_path, index, out);
}

int RIL_get_ftype(root_handle root, const char *path, int *type)
{
    ril::c_locale_scope guard;
    // Any type will do, but the entry must be a field. RIL_get_int is less strict and also reads
    // int vectors of other usages.
    return ril::host_get_ftype(root, path, TYPE_ANY, USAGE_FIELD, type);
}

int RIL_get_flength(root_handle root, const char *path, int *count)
{
    ril::c_locale_scope guard;
    return ril::host_get_flength(root, path, count);
}

int RIL_get_int(root_handle root, const char *path, int index, int *value)
{
    ril::c_locale_scope guard;
    // An index outside the vector answers -106 here and in RIL_get_float.
    return ril::host_get_int(root, path, index, value);
}

int RIL_get_float(root_handle root, const char *path, int index, float *value)
{
    ril::c_locale_scope guard;
    return ril::host_get_float(root, path, index, value);
}

int RIL_get_string(root_handle root, const char *path, int index, char **text)
{
    ril::c_locale_scope guard;
    // The host gets the stored pointer and must not free it. It stays valid only until the item is
    // replaced, because RIL_set_string frees the old text. An index outside the vector answers 1,
    // not a negative code.
    return ril::host_get_string(root, path, index, text);
}

int RIL_get_field_ptr(root_handle root, const char *frame_path, int index, void **data, int *count)
{
    ril::c_locale_scope guard;
    // The field is chosen by its position in the frame, and the data is borrowed in the same way.
    return ril::host_get_field_ptr(root, frame_path, index, data, count);
}

int RIL_set_int(root_handle root, const char *path, int index, int value)
{
    ril::c_locale_scope guard;
    // Only fields can be written, and an index outside one answers -1200: the vector never grows
    // to fit it.
    return ril::host_set_int(root, path, index, value);
}

int RIL_set_float(root_handle root, const char *path, int index, float value)
{
    ril::c_locale_scope guard;
    return ril::host_set_float(root, path, index, value);
}

int RIL_set_string(root_handle root, const char *path, int index, const char *text)
{
    ril::c_locale_scope guard;
    // The text is copied, so the host keeps its own. A null text is stored as a null item.
    return ril::host_set_string(root, path, index, text);
}

int RIL_create_new_frame(root_handle root, const char *path)
{
    ril::c_locale_scope guard;
    return ril::host_create_frame(root, path);
}

int RIL_create_ivector(root_handle root, const char *frame_path, const char *name, int count)
{
    ril::c_locale_scope guard;
    // A count of 0 is accepted, while a negative one answers ERR_LENGTH_MISMATCH. The same holds
    // for the float and string versions.
    return ril::host_create_vector(root, frame_path, name, TYPE_INT, count);
}

int RIL_create_fvector(root_handle root, const char *frame_path, const char *name, int count)
{
    ril::c_locale_scope guard;
    return ril::host_create_vector(root, frame_path, name, TYPE_FLOAT, count);
}

int RIL_create_svector(root_handle root, const char *frame_path, const char *name, int count)
{
    ril::c_locale_scope guard;
    return ril::host_create_vector(root, frame_path, name, TYPE_STRING, count);
}

int RIL_insert_ifield(root_handle root, const char *frame_path, const char *name, int count,
                      const int *values)
{
    ril::c_locale_scope guard;
    // The values are copied, so the host's array may go away after the call. A null array is
    // accepted only with a count of 0.
    return ril::host_insert_ints(root, frame_path, name, count, values);
}

int RIL_insert_ffield(root_handle root, const char *frame_path, const char *name, int count,
                      const float *values)
{
    ril::c_locale_scope guard;
    return ril::host_insert_floats(root, frame_path, name, count, values);
}

int RIL_insert_sfield(root_handle root, const char *frame_path, const char *name, int count,
                      char **texts)
{
    ril::c_locale_scope guard;
    // Both the array and each text in it are copied, and null texts stay null items.
    return ril::host_insert_strings(root, frame_path, name, count, texts);
}

int RIL_allocmem(void **block, int size)
{
    ril::c_locale_scope guard;
    // The block comes from malloc and belongs to the host. A size of 0 succeeds with a null block.
    return ril::host_allocmem(block, size);
}
