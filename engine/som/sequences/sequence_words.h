// The words of the sequence and map-topology module (sequence_commands):
// sequences of records, paths and neighbours on a map's lattice, statistics
// and map training with missing values ("mdsomtr", som/mdsomtr/mdsomtr.h).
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

// ---- Map topology ----------------------------------------------------------

// Per record of "-d" (int fields: the start neuron, then targets; negative
// targets skipped), the summed shortest lattice path to the targets ("topo")
// and the summed direct distance ("dis") into the new frame "-dout". Steps
// and distances are city-block distances of the per-neuron frame "-w".
// -909 for a map without its working tree's links, -208 for a start or
// target that is not a neuron number, -203 for a per-neuron frame shorter
// than the map, -209 for a field of `data` that is not an int field.
int cmd_somtcmp(const module_call &call, const command_args &a);
// For each record, the "-nn" nearest free neurons of layer "-l" found by
// descents of the tree (int fields "0" .. into "-dout", -1 when a descent
// finds none) and with "-d2out" their city-block distances. Without "-w" the
// map's weight frame. -3 for a layer outside 1 .. layer_count - 1, -451,
// -913, -1, -203.
int cmd_somcln(const module_call &call, const command_args &a);
// City-block distances between the members of each class of neuron numbers
// ("-c") and their lattice neighbours outside the class (inside with "-in"),
// as one float field "-fout". -208 for a member that is not a neuron number,
// -203 for a per-neuron frame shorter than the map.
int cmd_grpumat(const module_call &call, const command_args &a);
// Continuous lattice coordinates of the records on layer "-l" (1; their
// neurons through the classification "-c"), one float field per axis in the
// new frame "-dout". Without "-w" the map's "<map>_W". -203 for shapes that
// do not fit.
int cmd_somcoord(const module_call &call, const command_args &a);

// ---- Statistics (sequence_commands.cpp) -------------------------------------

// Handlers of the typed functions of survey/sequence_statistics.h.
int cmd_fldcovm(const module_call &call, const command_args &a);
int cmd_emnd(const module_call &call, const command_args &a);
int cmd_time(const module_call &call, const command_args &a);

}  // namespace ril
