// The volume twins of the blob words, rows of the toolbox's word table:
//   imsegment3d     6-connected blobs of a binary volume, written as the
//                   segmenting words write theirs, with "z";
//   immasspoints3d  each blob's centre ("blob", "x", "y", "z");
//   imgundersen3d   each blob's counting-frame code from x and y;
//   immarks3d       blob features in three dimensions (no group implies
//                   another);
//   imparticle3d    a grey volume as a cloud of particles, as many per voxel
//                   as it is dark.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// imsegment3d -src volume -cout cldata -dout frame [-blobindex true]
int cmd_imsegment3d(const module_call &call, const command_args &a);
// immasspoints3d -i name -c cldata -d frame -dout frame
int cmd_immasspoints3d(const module_call &call, const command_args &a);
// imgundersen3d -i volume -c cldata -d frame -dout frame [-m 0] [-v 10]
int cmd_imgundersen3d(const module_call &call, const command_args &a);
// immarks3d -i volume -bwi volume -c cldata -d frame -dout frame [-avgvar]
// [-eig] [-card] [-mass] [-stdmass] [-border]
int cmd_immarks3d(const module_call &call, const command_args &a);
// imparticle3d -i volume -dout frame [-intensity]
int cmd_imparticle3d(const module_call &call, const command_args &a);

}  // namespace ril
