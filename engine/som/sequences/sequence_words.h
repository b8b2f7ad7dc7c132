// The words of the sequence and map-topology module (sequence_commands):
// sequences of records, statistics and map training with missing values
// ("mdsomtr", som/mdsomtr/mdsomtr.h); the paths and neighbours on a map's
// lattice are in som/topology/topology_words.h.
// The work of its map-free words (fldcovm, emnd, time) is declared in
// survey/sequence_statistics.h; their handlers here share its names.
//
// The module reads and checks the options; the handlers get them typed.
// Paths may be relative to the current directory. Each handler answers 0 or
// an error code; outputs are entries of the name space.
#pragma once

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

// ---- Sequences (sequence_classes.cpp) -------------------------------------

// Windows of the values of field "-f": from record i on, the records whose
// value lies below value i plus "-len" (1), until a value reaches it; windows
// start at every record (or every trunc(k * "-step")-th) until a window's
// scan read the last value. Classes "<first record>" into the class data
// "-cout". -1 for a string field, the lookup's code.
int cmd_clseq(const module_call &call, const command_args &a);
// Runs: a run grows while the next value exceeds the previous one by at most
// "-step" (a decrease always continues it). One class per run.
int cmd_cutseq(const module_call &call, const command_args &a);

// ---- Map topology --------------------------------------------------------
// The lattice words somtcmp, somcln, grpumat and somcoord are declared with
// their handlers in som/topology/topology_words.h.

// ---- Statistics (sequence_commands.cpp) -------------------------------------

// Handlers of the typed functions of survey/sequence_statistics.h.
int cmd_fldcovm(const module_call &call, const command_args &a);
int cmd_emnd(const module_call &call, const command_args &a);
int cmd_time(const module_call &call, const command_args &a);

}  // namespace ril
