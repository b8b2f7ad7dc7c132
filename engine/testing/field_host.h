// A name space for command-module tests: builds fields of data frames, reads
// them back and runs one line through a single command module.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "ril.h"
#include "testing/kernel_host.h"

namespace ril {

class FieldHost : public KernelHost {
protected:
    using command_module = int (*)(const module_call &call);

    // module answers the lines run; the readers below refuse an entry of
    // another usage than read_usage (0: any usage).
    FieldHost(command_module module, int read_usage) : module_(module), read_usage_(read_usage) {}

    // Fields of a data frame (made when missing); "" as the frame puts the
    // field at the path name itself.
    void add_ints(const char *frame, const char *name, const std::vector<int32_t> &values);
    void add_floats(const char *frame, const char *name, const std::vector<float> &values);
    // std::nullopt is a null string.
    void add_strings(const char *frame, const char *name,
                     const std::vector<std::optional<std::string>> &values);
    // A class of class data (the class data made when missing).
    void add_class(const char *cldata, const char *name, const std::vector<int32_t> &members);

    std::vector<int32_t> ints_at(const char *path);
    std::vector<float> floats_at(const char *path);
    // Null strings read as "(null)".
    std::vector<std::string> strings_at(const char *path);
    // Member names of a frame, in order.
    std::vector<std::string> members_of(const char *path);
    // Gives the field at path one record less (its type kept), as when it
    // was given new data elsewhere: the fields read together disagree.
    void shorten(const char *path);

    // Runs one line through the module alone (no executor: the module's own
    // answer comes back). Scratch blocks are freed after it, as the executor
    // does.
    int run(const char *line);

private:
    // frame.name, the frame made when missing; name itself for the frame "".
    std::string field_path(const char *frame, const char *name);
    // The entry's data and count, with the reader's type and usage checked.
    const void *data_of(const char *path, int type, int *count);

    command_module module_;
    int read_usage_;
};

}  // namespace ril
