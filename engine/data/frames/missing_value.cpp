// The missing-data code of the data commands.
#include "data/frames/missing_value.h"

#include <string.h>

#include "data/frames/numeric_text.h"

namespace ril {

missing_code make_missing_code(const char *md_text)
{
    missing_code code;
    if (!md_text)
        return code;
    code.active = true;
    code.value = static_cast<float>(text_to_double(md_text));
    // Only the pointer is kept, so the caller's text must outlive the returned code.
    code.text = md_text;
    return code;
}

bool is_missing_text(const missing_code &code, const char *item)
{
    // The active test must come first: an inactive code has a null text, which strcmp must not be
    // given.
    return code.active && strcmp(item ? item : "", code.text) == 0;
}

bool is_missing_item(const missing_code &code, const name_entry *field, int k)
{
    // Without a code the answer is given before field or its data is touched; otherwise k must be
    // a valid index.
    if (!code.active)
        return false;
    switch (field->type) {
    case TYPE_INT:
        return is_missing(code, static_cast<const int32_t *>(field->data)[k]);
    case TYPE_FLOAT:
        return is_missing(code, static_cast<const float *>(field->data)[k]);
    case TYPE_STRING:
        return is_missing_text(code, static_cast<char *const *>(field->data)[k]);
    default:
        return false;
    }
}

}  // namespace ril
