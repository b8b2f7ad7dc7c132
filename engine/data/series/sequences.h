// Runs of consecutive records: described as classes (selseq), written side
// by side as the records of a new frame (concseq), two key-ordered sequences
// merged (mixseq), and repeats of the record before dropped (compact).
#pragma once

#include "data/sorting/joins.h"
#include "ril.h"

namespace ril {

// One record per run of `length` records (within each class of cldata when
// given), fields "<name>_<k>" for position k and every field. A run that
// passes the end of the data (or its class) is padded with 0 and empty
// texts. -203 when there is no run and pad_short is not set (with it, short
// classes give one padded record, and no run at all one padded record).
int concatenate_runs(root_handle root, const char *frame, const char *cldata, const char *output,
                     int length, int step1, int step2, int pad_short);

// Merges two key-ordered sequences: one row per key of either, each equal
// key once, carrying the current record of both data frames. -250 for key
// frames that do not match each other or hold fewer records than their data
// frames, -210 for a data frame without fields, -203 for one without records.
int merge_key_sequences(root_handle root, const char *keys1, const char *data1, const char *keys2,
                        const char *data2, const char *output);

// The records that differ from the last record that stayed (record 0 always
// stays when there is one), as the new frame output; with index_field also
// their record numbers. -210 for a frame without fields.
int drop_repeated_records(root_handle root, const char *frame, const char *output,
                          const char *index_field);

}  // namespace ril
