// Input search: the randomised descent over a network's inputs and the
// command that runs it and writes its best records.
#include "methods/networks/input_search.h"

#include <math.h>
#include <stddef.h>
#include <stdio.h>

#include <algorithm>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_matrix.h"
#include "methods/networks/network_frames.h"

namespace ril {
namespace {

// Moves tried per input before the old value is kept.
constexpr int max_moves = 100;

// A draw of 0 .. 32767 is scaled into [0, 1): 16384 gives 0.5, and 1 itself is not reached.
float uniform_draw() { return static_cast<float>(next_random()) / 32768.0f; }
float sign_draw() { return next_random() % 2 == 1 ? 1.0f : -1.0f; }

// Euclidean distance between the wanted and the actual outputs; it is 0 only when all k values
// agree.
float distance(const float *wanted, const float *y, int k)
{
    float sum = 0.0f;
    for (int j = 0; j < k; j++) {
        const float d = wanted[j] - y[j];
        sum += d * d;
    }
    return sqrtf(sum);
}

// One try of a move of x by the control value t: after an improvement
// (t >= 1) small steps, else steps whose size switches around t = phi.
float move(float x, float t, float phi)
{
    if (t >= 1.0f) {
        // The sign is drawn before the size here and after it below. Each draw advances the random
        // sequence, so swapping two of them changes the results that follow.
        const float sigma = sign_draw();
        const float u = uniform_draw();
        // The step stays below 1/1000 at t = 1 and shrinks as t grows: at t = 1.1 the divisor is
        // about 1995.
        return x + sigma * u / powf(1000.0f, t);
    }
    const float u = uniform_draw();
    const float sigma = sign_draw();
    // The arctangent turns the distance of t from phi into a size: 0.15 at t = phi, larger below
    // it, smaller above. With phi = 0.5, t = 0.95 gives about 0.007; with phi = 0.9, t = 0.5 gives
    // about 0.29.
    const float amplitude = 0.15f - 0.098174770421875f * atanf(20.0f * (t - phi));
    return x + sigma * u * amplitude;
}

// The wanted outputs: the first value of each of the frame's first k fields.
// -203 without a record or with fewer fields, -209 for a string field.
int read_wanted(const data_frame &frame, int k, std::vector<float> &wanted)
{
    // Checked before any access, since the loop reads element 0 of the first k fields. Further
    // fields are ignored.
    if (frame.records < 1 || frame.count() < k)
        return ERR_LENGTH_MISMATCH;
    wanted.resize(static_cast<size_t>(k));
    for (int j = 0; j < k; j++) {
        const name_entry *field = frame.fields[j];
        if (field->type == TYPE_FLOAT)
            wanted[static_cast<size_t>(j)] = static_cast<const float *>(field->data)[0];
        else if (field->type == TYPE_INT)
            wanted[static_cast<size_t>(j)] = static_cast<float>(static_cast<const int32_t *>(field->data)[0]);
        else
            return ERR_DATA_TYPES;
    }
    return 0;
}

// Column c of the P result rows as a float field of the output frame.
int insert_column(root_handle root, const char *frame, const char *name, const std::vector<float> &rows,
                  int row_length, int c, int count)
{
    void *block = nullptr;
    int rc = alloc_typed_vector(TYPE_FLOAT, count, &block);
    if (rc != 0)
        return rc;
    float *values = static_cast<float *>(block);
    for (int s = 0; s < count; s++)
        values[s] = rows[static_cast<size_t>(s) * static_cast<size_t>(row_length) + static_cast<size_t>(c)];
    // Once inserted, the block stays with the field; only a failed insertion leaves it to be freed
    // here.
    rc = insert_field(root, frame, name, TYPE_FLOAT, USAGE_FIELD, count, block);
    if (rc != 0)
        scratch_free_all(&command_scratch, block);
    return rc;
}

}  // namespace

void search_inputs(mlp_network &network, const float *wanted, int32_t sweeps, float phi, std::vector<float> &best)
{
    const int m = network.front().inputs;
    const int k = network.back().neurons;
    std::vector<float> x(static_cast<size_t>(m)), y(static_cast<size_t>(k));
    for (float &v : x)
        v = uniform_draw();
    // Starting below 1 sends the first move to the wider steps; afterwards t carries the outcome
    // of the previous trial into the next move.
    float t = 0.5f;
    forward_network(network, x.data(), y.data());
    float e = distance(wanted, y.data(), k);
    // The start point is the first best record, so zero sweeps still return a complete one: m
    // inputs, then k outputs.
    best.assign(x.begin(), x.end());
    best.insert(best.end(), y.begin(), y.end());
    for (int32_t sweep = 0; sweep < sweeps; sweep++) {
        for (int l = 0; l < m; l++) {
            const float old = x[static_cast<size_t>(l)];
            float &xl = x[static_cast<size_t>(l)];
            for (int tries = 0; tries < max_moves; tries++) {
                // Each try starts from old, not from the previous try. If all of them leave 0 ..
                // 1, the input keeps its old value and the network is still evaluated.
                xl = move(old, t, phi);
                if (xl >= 0.0f && xl <= 1.0f)
                    break;
                xl = old;
            }
            forward_network(network, x.data(), y.data());
            const float e_new = distance(wanted, y.data(), k);
            // The comparison is with e, the error of the best record, not of the current point.
            // With e = 0.5, an error of 0.3 gives t = 1.22 and a new best; 0.7 gives t = 0.82, and
            // the move is kept with that probability.
            t = expf(-(e_new - e));
            if (t > 1.0f) {
                std::copy(x.begin(), x.end(), best.begin());
                std::copy(y.begin(), y.end(), best.begin() + m);
                e = e_new;
            } else if (uniform_draw() >= t) {
                // Only the input is put back; y is recomputed by the next forward pass before it
                // is read again.
                xl = old;
            }
        }
    }
}

int input_search(root_handle root, const char *network_path, const char *wanted_path, const char *output_path,
                 int32_t searches, int32_t sweeps, float phi)
{
    int rc = check_name_free(root, output_path);
    if (rc != 0)
        return rc;
    data_frame wanted_frame;
    if ((rc = open_data_frame(root, wanted_path, method_frame_checks, wanted_frame)) != 0)
        return rc;
    mlp_network network;
    if ((rc = load_network(root, network, network_path)) != 0) {
        msg_print("Network not found.");
        return rc;
    }
    const int m = network.front().inputs;
    const int k = network.back().neurons;
    std::vector<float> wanted;
    if ((rc = read_wanted(wanted_frame, k, wanted)) != 0)
        return rc;
    const int row_length = m + k;
    // The product is formed in double, so a large request cannot overflow an int before it is
    // checked.
    if ((rc = check_request(double(searches) * double(row_length), sizeof(float))) != 0)
        return rc;
    if ((rc = create_data_frame(root, output_path)) != 0)
        return rc;
    std::vector<float> rows(static_cast<size_t>(searches) * static_cast<size_t>(row_length));
    std::vector<float> best;
    for (int32_t s = 0; s < searches; s++) {
        search_inputs(network, wanted.data(), sweeps, phi, best);
        // Row s starts at s * row_length: with m = 2 and k = 1, the row for s = 3 starts at
        // element 9.
        std::copy(best.begin(), best.end(), rows.begin() + static_cast<ptrdiff_t>(s) * row_length);
    }
    for (int c = 0; c < row_length; c++) {
        // Numbering restarts at 1 for the outputs: with m = 2, columns 0, 1 and 2 become input1,
        // input2 and output1.
        char name[32];
        if (c < m)
            snprintf(name, sizeof name, "input%d", c + 1);
        else
            snprintf(name, sizeof name, "output%d", c - m + 1);
        if ((rc = insert_column(root, output_path, name, rows, row_length, c, searches)) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
