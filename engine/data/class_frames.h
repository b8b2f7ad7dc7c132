// Class data against the records of data frames: class labels as a field
// (cldind), two groupings crossed (clcomb), indicator fields (bin), the
// listed records gathered (pickrec) and records assigned to the classes of
// their nearest records (bmucl). Class elements are 0-based record numbers
// of the frame given with the command.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// An int field at fout: the 1-based number of the last class holding each
// record, 0 for none.
int cmd_cldind(root_handle root, const char *c, const char *d, const char *fout);

// The c1 labels of d's records counted per class of c2: dout (one int field
// per class of c2, one record per class of c1; 0/1 with binary set), cout
// (per class of c2 the 0-based c1 class of each labelled record) and lout
// (per class of c2 the records no c1 class holds). Null outputs are skipped.
int cmd_clcomb(root_handle root, const char *d, const char *c1, const char *c2, const char *cout,
               const char *dout, const char *lout, int binary);

// One 0/1 int field per class into dout (made when missing), named
// "<prefix>_<class number>" or by the class; with a missing-data code text,
// the records of the class named "..._<code>" get the code in every field
// and that class gets no field.
int cmd_bin(root_handle root, const char *d, const char *c, const char *dout, const char *prefix,
            const char *code_text);

// The records listed by the classes of c, in class order with repeats, as
// the new data frame dout.
int cmd_pickrec(root_handle root, const char *d, const char *c, const char *dout);

// For each record of d2, the classes of c1 holding its nearest records of d1
// (city-block distance; ties within 1e-10 give every tied class), as the
// record number plus offset in a class of the same name of the new cout.
int cmd_bmucl(root_handle root, const char *c1, const char *d1, const char *d2, const char *cout,
              int32_t offset);

}  // namespace ril
