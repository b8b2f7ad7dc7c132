// A name space for data-command tests: builds frames of fields, reads them
// back and runs one command line through the data command module.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/data_module.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"
#include "testing/field_host.h"

namespace ril {

// Readers take an entry of any usage.
class DataHost : public FieldHost {
protected:
    DataHost() : FieldHost(data_commands, 0) {}
};

}  // namespace ril
