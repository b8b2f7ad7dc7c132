// Small networks and record sets for the perceptron tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "numeric/float_matrix.h"
#include "methods/family/frame_matrix.h"
#include "numeric/perceptron.h"
#include "ril.h"
#include "testing/field_fixtures.h"

namespace ril {

using float_rows = std::vector<std::vector<float>>;

// The first row sets the width: at(0) throws on an empty set, and every later row needs at least
// that many values.
inline float_matrix matrix_from(const float_rows &rows)
{
    const int cols = static_cast<int>(rows.at(0).size());
    float_matrix m = alloc_float_matrix(static_cast<int>(rows.size()), cols);
    for (size_t r = 0; r < rows.size(); r++)
        for (int c = 0; c < cols; c++)
            m[static_cast<int>(r)][c] = rows[r][static_cast<size_t>(c)];
    return m;
}

// Inputs and targets of one set, as the epochs read them.
struct records {
    float_matrix inputs;
    float_matrix targets;
    int count = 0;

    records() = default;
    // The count comes from the inputs alone, so the targets must have as many rows.
    records(const float_rows &in, const float_rows &out)
        : inputs(matrix_from(in)), targets(matrix_from(out)), count(static_cast<int>(in.size()))
    {
    }
    // The matrices stay owned by this object, so it must outlive the use of the returned set.
    record_set set() const { return {inputs.row_pointers(), targets.row_pointers(), count}; }
};

// A set read from two data frames the way the trainers read theirs: the
// fields are put in the name space and converted with frame_to_matrix.
inline records records_from_frames(root_handle root, const char *in_frame, const char *out_frame,
                                   const float_rows &in_columns, const float_rows &out_columns)
{
    records r;
    EXPECT_EQ(0, create_data_frame(root, in_frame));
    EXPECT_EQ(0, create_data_frame(root, out_frame));
    // Each inner vector is a column here, not a row as in the records constructor: {{0.5, -2, 1},
    // {0, 1, -1.5}} becomes fields x0 and x1, three records of two inputs.
    for (size_t c = 0; c < in_columns.size(); c++)
        EXPECT_EQ(0, put_float_field(root, std::string(in_frame) + ".x" + std::to_string(c), in_columns[c]));
    for (size_t c = 0; c < out_columns.size(); c++)
        EXPECT_EQ(0, put_float_field(root, std::string(out_frame) + ".t" + std::to_string(c), out_columns[c]));
    int rows = 0, cols = 0, out_rows = 0, out_cols = 0;
    r.inputs = frame_to_matrix(root, in_frame, &rows, &cols);
    r.targets = frame_to_matrix(root, out_frame, &out_rows, &out_cols);
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a
    // failure here still runs on to the return.
    EXPECT_TRUE(r.inputs && r.targets);
    EXPECT_EQ(rows, out_rows);
    r.count = rows;
    return r;
}

// The output count is taken from the last layer, so a mismatch between the two has to be tested
// through build_network itself. Weights are drawn from random_state; set it first for repeatable
// ones.
inline mlp_network network_of(const std::vector<int32_t> &neurons, const std::vector<int32_t> &types, int inputs,
                              int first_full = 1)
{
    mlp_network net;
    EXPECT_EQ(0, build_network(static_cast<int>(neurons.size()), neurons.data(), types.data(), inputs,
                               neurons.back(), first_full, net));
    return net;
}

// Every weight, layer by layer, row by row.
inline std::vector<float> weights_of(const mlp_network &net)
{
    std::vector<float> all;
    // Bias weights are included, last in each neuron's row: layers {3, 1} over 2 inputs give 3 * 3
    // + 1 * 4 = 13 values, the second layer starting at index 9.
    for (const mlp_layer &layer : net)
        all.insert(all.end(), layer.weights.get(), layer.weights.get() + layer.weight_count());
    return all;
}

inline std::vector<float> steps_of(const mlp_network &net)
{
    std::vector<float> all;
    for (const mlp_layer &layer : net)
        all.insert(all.end(), layer.step.get(), layer.step.get() + layer.weight_count());
    return all;
}

inline std::vector<float> gradients_of(const mlp_network &net)
{
    std::vector<float> all;
    for (const mlp_layer &layer : net)
        all.insert(all.end(), layer.gradient.get(), layer.gradient.get() + layer.weight_count());
    return all;
}

// Takes the order weights_of returns. Too few values throw at at(); surplus ones are ignored.
inline void set_weights(mlp_network &net, const std::vector<float> &values)
{
    size_t i = 0;
    for (mlp_layer &layer : net)
        for (int64_t k = 0; k < layer.weight_count(); k++)
            layer.weights[k] = values.at(i++);
}

// The values next_random gives from a state, as u = value / 32768.
inline std::vector<float> uniform_draws(int32_t state, int count)
{
    std::vector<float> u;
    for (int i = 0; i < count; i++) {
        // The state stays below 32768, so the product fits in 32 bits. From 1234 it becomes 28489,
        // u = 0.8694, and the build's first weight is u - 0.5.
        state = (state * 16333 + 25887) % 32768;
        u.push_back(static_cast<float>(state) / 32768.0f);
    }
    return u;
}

}  // namespace ril
