/* A host written in C reads frame members in place, so the field order and
 * the widths of name_entry are part of the library interface. */
#include <stddef.h>
#include <stdio.h>

#include "ril.h"

/* sizeof does not evaluate its operand, so the null pointer is never read and the result is a
   constant that _Static_assert accepts. */
#define FIELD_SIZE(type, field) sizeof(((type *)0)->field)

/* Widths are checked while compiling, so a changed width stops the build; main checks the offsets
   at run time, where it can name the field that moved. */
_Static_assert(sizeof(int32_t) == 4, "32-bit integers");
_Static_assert(FIELD_SIZE(name_entry, type) == 4, "type is 32 bits");
_Static_assert(FIELD_SIZE(name_entry, usage) == 4, "usage is 32 bits");
_Static_assert(FIELD_SIZE(name_entry, ref_count) == 4, "referrer count is 32 bits");
_Static_assert(FIELD_SIZE(name_entry, delete_guard) == 1, "delete guard is 8 bits");
_Static_assert(FIELD_SIZE(name_entry, count) == 4, "count is 32 bits");
_Static_assert(FIELD_SIZE(name_entry, name) == sizeof(void *), "native pointers");
_Static_assert(FIELD_SIZE(name_entry, data) == sizeof(void *), "native pointers");

struct field_place {
    const char *name;
    size_t offset;
    size_t size;
};

int main(void)
{
    /* In declaration order: each field must follow the previous one with only
     * the padding its alignment needs. */
    const struct field_place fields[] = {
        {"name", offsetof(name_entry, name), FIELD_SIZE(name_entry, name)},
        {"type", offsetof(name_entry, type), FIELD_SIZE(name_entry, type)},
        {"usage", offsetof(name_entry, usage), FIELD_SIZE(name_entry, usage)},
        {"ref_count", offsetof(name_entry, ref_count), FIELD_SIZE(name_entry, ref_count)},
        {"referrers", offsetof(name_entry, referrers), FIELD_SIZE(name_entry, referrers)},
        {"delete_guard", offsetof(name_entry, delete_guard), FIELD_SIZE(name_entry, delete_guard)},
        {"count", offsetof(name_entry, count), FIELD_SIZE(name_entry, count)},
        {"data", offsetof(name_entry, data), FIELD_SIZE(name_entry, data)},
        {"prev", offsetof(name_entry, prev), FIELD_SIZE(name_entry, prev)},
        {"next", offsetof(name_entry, next), FIELD_SIZE(name_entry, next)},
        {"delete_fn", offsetof(name_entry, delete_fn), FIELD_SIZE(name_entry, delete_fn)},
    };
    const size_t n = sizeof fields / sizeof fields[0];
    int failed = 0;
    size_t end = 0;
    for (size_t i = 0; i < n; i++) {
        /* Rounds end up to a multiple of the field's size: with end at 33 and a 4-byte field, (33
           + 3) / 4 * 4 gives 36. This takes size as alignment, which suits plain integers and
           pointers; an array or struct field would need its own alignment here. */
        size_t aligned = (end + fields[i].size - 1) / fields[i].size * fields[i].size;
        if (fields[i].offset != aligned) {
            fprintf(stderr, "name_entry.%s at offset %zu, expected %zu\n", fields[i].name,
                    fields[i].offset, aligned);
            failed = 1;
        }
        /* Continues from the real offset, not the expected one, so one misplaced field is not
           reported again for each field after it. */
        end = fields[i].offset + fields[i].size;
    }
    /* Padding after the last field is allowed, so a size larger than end passes. */
    if (sizeof(name_entry) < end) {
        fprintf(stderr, "name_entry is %zu bytes, fields end at %zu\n", sizeof(name_entry), end);
        failed = 1;
    }
    if (!failed)
        printf("name_entry: %zu fields in order, %zu bytes\n", n, sizeof(name_entry));
    return failed;
}
