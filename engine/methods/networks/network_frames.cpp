// Network frames and error frames in the name space, and the network shape
// options of a method line.
#include "methods/networks/network_frames.h"

#include <stdio.h>
#include <string.h>

#include <charconv>
#include <string>
#include <string_view>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Inserts count 32-bit values as a field of the frame; the block goes to the
// name space, or is freed at once when the insertion fails.
int insert_words(root_handle root, const char *frame, const char *name, int type, const void *values,
                 int64_t count)
{
    // Both kinds of value stored here, int32_t and float, take 4 bytes, so one size serves either
    // field type.
    const size_t bytes = static_cast<size_t>(count) * 4;
    void *block = scratch_alloc(&command_scratch, nullptr, bytes);
    if (!block)
        return ERR_NO_MEMORY;
    // An empty field may come with a null values pointer, and memcpy must not be handed one even
    // for 0 bytes.
    if (bytes > 0)
        memcpy(block, values, bytes);
    const int rc = insert_field(root, frame, name, type, USAGE_FIELD, static_cast<int>(count), block);
    if (rc != 0)
        scratch_free_all(&command_scratch, block);
    return rc;
}

// Layer 0 gives "Weights0". Reading goes by member position, so the name serves lookups by path
// and not load_network.
std::string weights_name(long layer)
{
    // "Weights" takes 7 characters, a 64-bit long at most 20 and the end mark 1, so 32 bytes hold
    // any layer number.
    char name[32];
    snprintf(name, sizeof name, "Weights%ld", layer);
    return name;
}

// ---- Reading a stored network ---------------------------------------------

bool is_field(const name_entry *member, int type) { return member->type == type && member->usage == USAGE_FIELD; }

// Null stands for every mismatch: wrong type or usage, a count other than the one asked for, or no
// data. Callers may therefore index the result up to count - 1 without further checks.
const int32_t *int_values(const name_entry *member, int64_t count)
{
    if (!is_field(member, TYPE_INT) || member->count != count || !member->data)
        return nullptr;
    return static_cast<const int32_t *>(member->data);
}

// The shape a network frame describes, checked against what its members
// hold before anything is built.
struct stored_shape {
    // The pointers lead into the members' own data, nothing is copied, so a shape is good only
    // while the frame stays in the name space unchanged.
    int layers = 0;
    const int32_t *neurons = nullptr;  // Neurons[3 ..]
    const int32_t *types = nullptr;
    int input_dim = 0;
    int output_dim = 0;
    int first_full = 1;
    name_entry *const *weights = nullptr;  // member 3 + i
};

// Works from the outside in: each count is proved before the values it covers are read. shape is
// filled at the very end, so a refused frame leaves it untouched.
bool read_stored_shape(const name_entry *frame, stored_shape &shape)
{
    if (frame->type != TYPE_FRAME || frame->usage != USAGE_VDATA || frame->count < 3 || !frame->data)
        return false;
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    const name_entry *neurons = members[0];
    if (!is_field(neurons, TYPE_INT) || neurons->count < 1 || !neurons->data)
        return false;
    // At this point just head[0] is known to exist; head[1] onward may be read once the count has
    // been found to be L + 3.
    const int32_t *head = static_cast<const int32_t *>(neurons->data);
    const int layers = head[0];
    // The range test comes first, so a wild L is refused before it sizes anything. A net of 4
    // inputs with layers of 3 and 1 neurons is stored as {2, 4, 1, 3, 1}: L = 2 and 5 values.
    if (layers < 1 || layers > max_network_layers || !int_values(neurons, int64_t(layers) + 3))
        return false;
    const int32_t *counts = head + 3;
    // The output dimension repeats the last layer's neuron count; a frame in which the two
    // disagree is refused.
    if (head[1] < 1 || head[2] != counts[layers - 1])
        return false;
    for (int i = 0; i < layers; i++) {
        if (counts[i] < 1)
            return false;
    }
    const int32_t *types = int_values(members[1], layers);
    const int32_t *connections = int_values(members[2], layers);
    if (!types || !connections)
        return false;
    for (int i = 0; i < layers; i++) {
        if (types[i] < activation_sigmoid || types[i] > activation_tanh)
            return false;
    }
    // Layer 0's entry alone decides, and any value but 0 means full. The entries of later layers
    // have to be present but are not looked at.
    const int first_full = connections[0] != 0 ? 1 : 0;
    // One-to-one wiring pairs each input with one neuron, so layer 0 must have as many neurons as
    // there are inputs.
    if (!first_full && counts[0] != head[1])
        return false;
    // Members beyond the last weights field are tolerated; fewer would make the loop below read
    // past the member list.
    if (frame->count < 3 + layers)
        return false;
    int64_t inputs = head[1];
    for (int i = 0; i < layers; i++) {
        const name_entry *w = members[3 + i];
        // With 4 inputs and layers of 3 and 1 neurons this is 3 * (4 + 1) = 15, then 1 * (3 + 1) =
        // 4. A one-to-one layer 0 is held to the same full size. The 64-bit product cannot
        // overflow for 32-bit counts.
        const int64_t expected = int64_t(counts[i]) * (inputs + 1);
        if (!is_field(w, TYPE_FLOAT) || int64_t(w->count) != expected || !w->data)
            return false;
        // The neurons of this layer are the inputs of the next.
        inputs = counts[i];
    }
    shape.layers = layers;
    shape.neurons = counts;
    shape.types = types;
    shape.input_dim = head[1];
    shape.output_dim = head[2];
    shape.first_full = first_full;
    shape.weights = members + 3;
    return true;
}

// ---- The network option ----------------------------------------------------

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr int max_option_words = 59;
// A flag at position 57 still has position 58, the last of the 59 words, for a value.
constexpr int last_option_position = 57;

// The line's first 59 words, split at blanks; the white space after each
// blank is skipped.
std::vector<std::string_view> split_option_words(std::string_view line)
{
    // The words are views into line and are valid only as long as the caller's text is.
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < line.size() && words.size() < max_option_words) {
        // A tab inside a run of text does not split it: "a\tb c" gives "a\tb" and "c". A line that
        // starts with a blank gives an empty first word.
        size_t end = line.find(' ', pos);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(pos, end - pos));
        pos = end + 1;
        while (pos < line.size() && is_white(line[pos]))
            pos++;
    }
    return words;
}

int find_word(const std::vector<std::string_view> &words, std::string_view word)
{
    // Word 0 is passed over because it is the command itself. The whole word must match, and the
    // first match wins.
    for (size_t i = 1; i < words.size() && i <= last_option_position; i++) {
        if (words[i] == word)
            return static_cast<int>(i);
    }
    return -1;
}


// A whole number of at least 1 that fits 32 bits; else 0. White space that
// ends the word (words are split at blanks only) is no part of it.
int32_t positive_number(std::string_view word)
{
    while (!word.empty() && is_white(word.back()))
        word.remove_suffix(1);
    if (word.empty())
        return 0;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "12x" stops at the x and is refused, as are "+5" and a number too large for 32 bits.
    if (ec != std::errc() || end != word.data() + word.size() || value < 1)
        return 0;
    return value;
}

// The first letter decides, in lower case, so the caller has to lowercase the line first.
int32_t type_of_word(std::string_view word)
{
    if (!word.empty() && word[0] == 'l')
        return activation_linear;
    if (!word.empty() && word[0] == 't')
        return activation_tanh;
    return activation_sigmoid;
}

}  // namespace

// network must hold at least one layer, as front and back are read unchecked. Fields go in the
// order read_stored_shape expects them by position: Neurons, Types, Connections, then the weights
// from layer 0 up.
int store_network(root_handle root, const mlp_network &network, const char *path)
{
    int rc = create_frame_path(root, path, USAGE_VDATA);
    if (rc != 0)
        return rc;
    const size_t layers = network.size();
    std::vector<int32_t> neurons{static_cast<int32_t>(layers), network.front().inputs, network.back().neurons};
    std::vector<int32_t> types;
    std::vector<int32_t> connections;
    for (const mlp_layer &layer : network) {
        neurons.push_back(layer.neurons);
        types.push_back(layer.type);
        connections.push_back(layer.full);
    }
    rc = insert_words(root, path, "Neurons", TYPE_INT, neurons.data(), static_cast<int64_t>(neurons.size()));
    if (rc == 0)
        rc = insert_words(root, path, "Types", TYPE_INT, types.data(), static_cast<int64_t>(layers));
    if (rc == 0)
        rc = insert_words(root, path, "Connections", TYPE_INT, connections.data(), static_cast<int64_t>(layers));
    for (size_t i = 0; i < layers && rc == 0; i++) {
        const mlp_layer &layer = network[i];
        rc = insert_words(root, path, weights_name(static_cast<long>(i)).c_str(), TYPE_FLOAT, layer.weights.get(),
                          layer.weight_count());
    }
    return rc;
}

int load_network(root_handle root, mlp_network &out, const char *path)
{
    // Emptied before the lookup, so every failure leaves out without layers and not with an
    // earlier network.
    out.clear();
    name_entry *frame = nullptr;
    const int rc = find_entry(root, path, &frame);
    if (rc != 0)
        return rc;
    stored_shape shape;
    if (!read_stored_shape(frame, shape))
        return ERR_TYPE_OR_USAGE;
    mlp_network network;
    const int built = build_network(shape.layers, shape.neurons, shape.types, shape.input_dim, shape.output_dim,
                                    shape.first_full, network);
    if (built != 0)
        return built;
    for (int i = 0; i < shape.layers; i++) {
        mlp_layer &layer = network[static_cast<size_t>(i)];
        // The weights drawn by build_network are overwritten here. read_stored_shape has already
        // matched each stored block to its layer's neuron and input counts.
        memcpy(layer.weights.get(), shape.weights[i]->data, static_cast<size_t>(layer.weight_count()) * sizeof(float));
    }
    out = std::move(network);
    return 0;
}

int store_error_frame(root_handle root, const char *path, const float *train, int count, const float *test,
                      const float *valid, const float *bias)
{
    int rc = create_data_frame(root, path);
    if (rc != 0)
        return rc;
    // The order of this table is the order of the members in the error frame; a null curve leaves
    // no gap.
    const struct {
        const char *name;
        const float *values;
    } curves[] = {{"TrainError", train}, {"TestError", test}, {"ValidError", valid}, {"dBias", bias}};
    for (const auto &curve : curves) {
        if (!curve.values)
            continue;
        rc = insert_words(root, path, curve.name, TYPE_FLOAT, curve.values, count);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int parse_network_option(const char *line, int *layer_count, std::vector<int32_t> &neurons,
                         std::vector<int32_t> &types)
{
    if (has_flag(line, "-net") != 0)
        return 1;
    // The words below are views into copy, so it has to live to the end of the function. Lower
    // case is what find_word's arguments and type_of_word compare with.
    std::string copy(line);
    lowercase_text(copy);
    const std::vector<std::string_view> words = split_option_words(copy);
    const int net = find_word(words, "-net");
    if (net < 0)
        return 1;
    // With "-net" as word 3, L is word 4 and the counts start at word 5; L = 2 then needs at least
    // 7 words.
    const size_t first_count = static_cast<size_t>(net) + 2;
    if (first_count - 1 >= words.size())
        return ERR_BAD_PARAMETERS;
    const int32_t layers = positive_number(words[first_count - 1]);
    if (layers < 1 || layers > max_network_layers || first_count + static_cast<size_t>(layers) > words.size())
        return ERR_BAD_PARAMETERS;
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < layers; i++) {
        const int32_t n = positive_number(words[first_count + static_cast<size_t>(i)]);
        if (n < 1)
            return ERR_BAD_PARAMETERS;
        counts.push_back(n);
    }
    std::vector<int32_t> kinds(static_cast<size_t>(layers), activation_sigmoid);
    const int types_at = find_word(words, "-types");
    if (types_at >= 0) {
        const size_t first_type = static_cast<size_t>(types_at) + 1;
        // This bound keeps the loop below inside words, since L types must follow the flag within
        // the words kept.
        if (first_type + static_cast<size_t>(layers) > words.size())
            return ERR_BAD_PARAMETERS;
        for (int32_t i = 0; i < layers; i++)
            kinds[static_cast<size_t>(i)] = type_of_word(words[first_type + static_cast<size_t>(i)]);
    }
    *layer_count = layers;
    // The three results are set together after the last check, so a refused line leaves the
    // caller's values as they were.
    neurons = std::move(counts);
    types = std::move(kinds);
    return 0;
}

}  // namespace ril
