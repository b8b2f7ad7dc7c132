// The lattice words of the sequence and map-topology module
// (som/sequences/sequence_commands.cpp holds their table rows): paths and
// neighbours on a map's lattice. The module reads and checks the options;
// each handler answers 0 or an error code; outputs are entries of the name
// space.
#pragma once

#include "kernel/interpreter/command_words.h"
#include "ril.h"

namespace ril {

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

}  // namespace ril
