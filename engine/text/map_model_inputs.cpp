/*
 * Loads and checks what the evaluation words need before they compute: a numeric data frame first,
 * then a map whose weight fields and classes are matched against that frame. Each loader returns
 * the first failing code, or 0. class_members then indexes and casts without checks of its own, so
 * it relies on get_map_model having returned 0 and on n being a neuron of the map.
 */
#include "text/map_model_inputs.h"

#include <cstdarg>
#include <cstdio>

#include "kernel/namespace/frames.h"
#include "kernel/platform/c_locale.h"
#include "som/map/som_record.h"

namespace ril {

int get_numeric_frame(root_handle root, const char *path, data_frame &out)
{
    int rc = open_data_frame(root, path, 0, out);
    if (rc != 0)
        return rc;
    // Fields and records first: a frame without either answers -203.
    if (out.count() == 0 || out.records <= 0)
        return ERR_LENGTH_MISMATCH;
    return check_data_frame(out, frame_numbers | frame_equal);
}

int get_map_model(root_handle root, const char *som, const char *c, const data_frame &data, map_model *out)
{
    int rc = get_som_record(root, som, &out->map);
    if (rc != 0)
        return rc;
    if ((rc = som_weight_fields(root, som, out->weights)) != 0)
        return rc;
    if (out->weights.count() != data.count() || out->map->layer_count < 2)
        return ERR_LENGTH_MISMATCH;
    if ((rc = read_frame_members(root, c, USAGE_CLDATA, out->classes)) != 0)
        return rc;
    const int classes = out->classes.count();
    // weights.fields[0] exists only if data has a field, which get_numeric_frame ensures; the test
    // above made the two field counts equal.
    if (classes != out->weights.fields[0]->count || classes != out->map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    // class_members reads the member lists as int32_t, so other types are refused here.
    for (const name_entry *cls : out->classes.fields)
        if (cls->type != TYPE_INT)
            return ERR_DATA_TYPES;
    return 0;
}

const int32_t *class_members(const map_model &model, int32_t n, int32_t *count)
{
    const name_entry *cls = model.classes.fields[static_cast<size_t>(n)];
    *count = cls->data ? cls->count : 0;
    return static_cast<const int32_t *>(cls->data);
}

bool entry_exists(root_handle root, const char *path)
{
    return get_entry_data(root, path, nullptr, nullptr, nullptr, nullptr) == 0;
}

void report(const char *format, ...)
{
    c_locale_scope numbers_in_c;
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace ril
