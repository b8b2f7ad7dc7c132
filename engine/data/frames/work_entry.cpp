// Work entries removed before they are made and on every way out.
#include "data/frames/work_entry.h"

#include "kernel/namespace/namespace.h"

namespace ril {

work_entry::work_entry(root_handle root, const char *path) : root_(root), path_(path)
{
    remove_entry(root_, path_);  // nothing there is fine
}

work_entry::~work_entry()
{
    if (made_)
        remove();
}

void work_entry::remove()
{
    remove_entry(root_, path_);
    made_ = false;
}

}  // namespace ril
