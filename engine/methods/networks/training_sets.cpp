// The test and validation set checks of the perceptron trainers.
#include "methods/networks/training_sets.h"

#include "kernel/interpreter/messages.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Reads the test set a method line names and checks it, then the validation set, against the
// training set. read_test_and_check_validation runs read_test_set first, which converts both
// frames through the caller's reader, and turns to the validation set only when that answered 0.
// Mismatches and a missing "-to" go through refuse, which prints a text and answers
// ERR_BAD_PARAMETERS; the reader's own codes pass through unchanged.
int refuse(const char *text)
{
    msg_fprintf(nullptr, "%s", text);
    return ERR_BAD_PARAMETERS;
}

bool same_dimension(const record_frames &set, const record_frames &train)
{
    return set.in_cols == train.in_cols && set.target_cols == train.target_cols;
}

int read_test_set(const method_call &call, const test_set_reading &reading, const record_frames &train,
                  record_frames &test)
{
    std::string name;
    // Without "-ti" there is no test set: "-to" is not looked at and test stays as passed.
    if (get_string_option(call.line, "-ti", name) != 0)
        return 0;
    int rc = reading.read(call.root, name, false, test.inputs, &test.rows, &test.in_cols);
    if (rc != 0)
        return rc;
    name.clear();
    if (get_string_option(call.line, "-to", name) != 0)
        return refuse("\nMissing output test frame name.\n");
    if ((rc = reading.read(call.root, name, true, test.targets, &test.target_rows, &test.target_cols)) != 0)
        return rc;
    if (test.rows != test.target_rows)
        return refuse("\nTest data: Input/Output mismatch in sets.\n");
    if (!same_dimension(test, train))
        return refuse(reading.dimension_text);
    return 0;
}

}  // namespace

int read_test_and_check_validation(const method_call &call, const test_set_reading &reading,
                                   const record_frames &train, record_frames &test, const record_frames &valid)
{
    const int rc = read_test_set(call, reading, train, test);
    // A validation set that was not given leaves nothing more to check.
    if (rc != 0 || !valid.given())
        return rc;
    if (valid.rows != valid.target_rows)
        return refuse("\nValidation data: Input/Output mismatch in sets.\n");
    if (!same_dimension(valid, train))
        return refuse("\nTraining and validation data sets have different dimension.\n");
    return 0;
}

}  // namespace ril
