// Work entries: name-space entries a command makes for itself under a fixed
// name ("_prestat", "_pretmp1", "/_class_avg", "_equdata"). A user entry of
// such a name is removed before the work entry is made, and once made the
// work entry is removed on every way out, so that no failed run blocks the
// next one.
#pragma once

#include "ril.h"

namespace ril {

class work_entry {
public:
    // Removes whatever has the path now.
    work_entry(root_handle root, const char *path);
    // Removes the entry when it was made.
    ~work_entry();
    work_entry(const work_entry &) = delete;
    work_entry &operator=(const work_entry &) = delete;

    // Marks the entry as made (from now on it is removed on the way out).
    void made() { made_ = true; }
    // Removes it now.
    void remove();
    const char *path() const { return path_; }

private:
    root_handle root_;
    const char *path_;
    bool made_ = false;
};

}  // namespace ril
