// The records a labelling over the general label lists gives, blob after
// blob in list order: the plain reference the fast labellings are held to.
#pragma once

#include <stdint.h>

#include "image/core/label_lists.h"
#include "image/blobs/segmentation.h"

namespace ril {

inline blob_records records_of_lists(const label_lists &state)
{
    blob_records out;
    int32_t blob = 0;
    for (const label_list *list = state.first_list; list; list = list->next, blob++) {
        out.starts.push_back(out.x.size());
        for (const label_node *n = list->first; n; n = n->next) {
            out.blob.push_back(blob);
            out.x.push_back(n->x);
            out.y.push_back(n->y);
            out.z.push_back(n->level);
        }
    }
    out.starts.push_back(out.x.size());
    return out;
}

}  // namespace ril
