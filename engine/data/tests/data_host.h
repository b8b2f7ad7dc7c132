// A name space for data-command tests: builds frames of fields, reads them
// back and runs one command line through the data command module.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/command_modules.h"
#include "kernel/frames.h"
#include "kernel/namespace.h"
#include "kernel/scratch.h"
#include "kernel/tokens.h"
#include "testing/field_host.h"

namespace ril {

// Readers take an entry of any usage.
class DataHost : public FieldHost {
protected:
    DataHost() : FieldHost(data_commands, 0) {}
};

}  // namespace ril
