// The record sets a perceptron trainer reads from its data frames (inputs
// and targets each a frame) and the checks that keep every epoch inside the
// test and validation sets. The mlp trainers and bp2t share them; each
// reports a frame it cannot convert its own way.
#pragma once

#include <string>

#include "methods/family/method_family.h"
#include "numeric/float_matrix.h"
#include "numeric/perceptron.h"
#include "ril.h"

namespace ril {

// One set of records converted from its two frames.
struct record_frames {
    float_matrix inputs, targets;
    int rows = 0, in_cols = 0, target_rows = 0, target_cols = 0;

    bool given() const { return static_cast<bool>(inputs); }
    record_set set() const { return {inputs.row_pointers(), targets.row_pointers(), rows}; }
};

// Converts the frame named into matrix (frame_to_matrix); when it cannot,
// prints the trainer's message and answers its code. targets tells the
// target frame from the input frame.
using set_frame_reader = int (*)(root_handle root, const std::string &name, bool targets, float_matrix &matrix,
                                 int *rows, int *cols);

// How a trainer reads its test set: its converter, and the text printed when
// the test set's field counts differ from the training set's.
struct test_set_reading {
    set_frame_reader read;
    const char *dimension_text;
};

// The test set of -ti and -to, when -ti is given, then the validation set
// already read, each checked against the training set: -ti or -to not
// convertible answers the reader's code; -to missing, record counts that
// differ within a set, field counts that differ from the training set's:
// a message and -3. 0 when all hold.
int read_test_and_check_validation(const method_call &call, const test_set_reading &reading,
                                   const record_frames &train, record_frames &test, const record_frames &valid);

}  // namespace ril
