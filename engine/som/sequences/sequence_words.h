// The words of the sequence and map-topology module (sequence_commands):
// sequences of records, paths and neighbours on a map's lattice, statistics
// and map training with missing values ("mdsomtr", som/mdsomtr/mdsomtr.h).
// Its map-free words (fldcovm, emnd, time) are declared in
// survey/sequence_statistics.h.
//
// The module reads and checks the options; the handlers get them typed.
// Paths may be relative to the current directory. Each handler answers 0 or
// an error code; outputs are entries of the name space.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// ---- Sequences (sequence_classes.cpp) -------------------------------------

// Windows of values: from record i on, the records whose value lies below
// value i plus `len`, until a value reaches it; windows start at every
// record (or every trunc(k * step)-th) until a window's scan read the last
// value. Classes "<first record>" into the class data `cout`. -1 for a string
// field, the lookup's code.
int cmd_clseq(root_handle root, const char *field, const char *cout, int32_t len, double step);
// Runs: a run grows while the next value exceeds the previous one by at most
// `step` (a decrease always continues it). One class per run.
int cmd_cutseq(root_handle root, const char *field, const char *cout, double step);

// ---- Map topology ----------------------------------------------------------

// Per record of `data` (int fields: the start neuron, then targets; negative
// targets skipped), the summed shortest lattice path to the targets ("topo")
// and the summed direct distance ("dis") into the new frame `dout`. Steps and
// distances are city-block distances of the per-neuron frame `weights`.
// -909 for a map without its working tree's links, -208 for a start or
// target that is not a neuron number, -203 for a per-neuron frame shorter
// than the map, -209 for a field of `data` that is not an int field.
int cmd_somtcmp(root_handle root, const char *map, const char *weights, const char *data,
                const char *dout);
// For each record, the `nn` nearest free neurons of layer `layer` found by
// descents of the tree (int fields "0" .. into `dout`, -1 when a descent
// finds none) and with `d2out` their city-block distances. `weights` may be
// null (the map's weight frame). -3 for a layer outside 1 .. layer_count - 1,
// -451, -913, -1, -203.
int cmd_somcln(root_handle root, const char *map, const char *weights, const char *data,
               const char *dout, const char *d2out, int32_t layer, int32_t nn);
// City-block distances between the members of each class of neuron numbers
// and their lattice neighbours outside the class (inside with `inside`), as
// one float field `fout`. -208 for a member that is not a neuron number,
// -203 for a per-neuron frame shorter than the map.
int cmd_grpumat(root_handle root, const char *map, const char *weights, const char *cldata,
                const char *fout, int inside);
// Continuous lattice coordinates of the records on layer `layer` (their
// neurons through the classification `cldata`), one float field per axis in
// the new frame `dout`. `weights` may be null ("<map>_W"). -203 for shapes
// that do not fit.
int cmd_somcoord(root_handle root, const char *map, const char *weights, const char *data,
                 const char *cldata, int32_t layer, const char *dout);

}  // namespace ril
