// "modelcomp": two-part description lengths of a map's layers against the
// data alone; "nclosest": the closest neurons of one layer for each record.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "data/statistics/value_range.h"
#include "kernel/platform/memory_limit.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "text/code_lengths.h"
#include "text/field_vector.h"
#include "text/map_model_inputs.h"
#include "text/model_evaluation.h"

namespace ril {
namespace {

// Largest acc taken as a power of two, 2^29 = 536870912 bins. An acc outside 1 to 29 is no error:
// fixed_bin_count then leaves 0 and the levels choose their own count.
constexpr int max_bin_levels = 29;

// A histogram of N bins of equal width over [lo, hi], with its mode: the
// first bin that reaches the highest count.
struct level_histogram {
    std::vector<int32_t> counts;
    int64_t mode = 0;

    void fill(const std::vector<float> &values, double lo, double hi, int64_t bins)
    {
        counts.assign(static_cast<size_t>(bins), 0);
        const double width = (hi - lo) / static_cast<double>(bins);
        for (float v : values)
            counts[static_cast<size_t>(bin_index(v, lo, width, bins))]++;
        // max_element returns the first of equal maxima, so counts 2, 5, 5 give mode 1. Increments
        // made to counts after fill do not update the mode.
        mode = std::max_element(counts.begin(), counts.end()) - counts.begin();
    }
    int64_t bins() const { return static_cast<int64_t>(counts.size()); }
    const int32_t *data() const { return counts.data(); }
};

// The values' range; 1e30 and -1e30 for none.
struct value_span : value_range {
    // The inverted start lets an empty span drop out when map_level joins two ranges: the minimum
    // with 1e30 and the maximum with -1e30 give the other span's ends.
    value_span() : value_range(1e30, -1e30) {}
};

// The bin count every level uses when it is fixed: the median of -pinf, or
// 2^acc; 0 when each level takes the square root of its value count.
int fixed_bin_count(root_handle root, const char *pinf, int acc, int layers, int64_t *bins)
{
    *bins = 0;
    // -pinf wins over acc when both are given, and must hold one value per layer, layer 0
    // included.
    if (pinf) {
        int type = TYPE_INT;
        int usage = USAGE_FIELD;
        int count = 0;
        void *data = nullptr;
        int rc = get_entry_data(root, pinf, &type, &usage, &count, &data);
        if (rc != 0)
            return rc;
        if (count != layers)
            return ERR_LENGTH_MISMATCH;
        std::vector<float> sorted(static_cast<const int32_t *>(data), static_cast<const int32_t *>(data) + count);
        std::sort(sorted.begin(), sorted.end(), [](float a, float b) { return compare_floats(a, b) < 0; });
        // For an even number of layers this is the upper middle value: 2, 4, 8, 16 has index 4 / 2
        // = 2 and gives 8. The index is in range because count equals layers.
        const float median = sorted[static_cast<size_t>(layers / 2)];
        // No histogram has fewer than one bin.
        if (!(median >= 1.0f))
            return ERR_BAD_FIELD_VALUE;
        *bins = static_cast<int64_t>(median);
    } else if (acc >= 1 && acc <= max_bin_levels) {
        *bins = int64_t(1) << acc;
    }
    return 0;
}

int64_t bins_for(int64_t fixed, int64_t values)
{
    // The root is cut to a whole number, so 150 values get 12 bins. The lower bound of 1 keeps the
    // bin width's division defined when there are no values.
    return fixed > 0 ? fixed : std::max<int64_t>(static_cast<int64_t>(std::sqrt(static_cast<double>(values))), 1);
}

// log2 of the number of ways n values fall into the histogram's bins, plus
// that of its composition.
double uniform_length(const log2_factorials &lf, int64_t n, const level_histogram &h)
{
    // The second term counts the ways to split n into bins() counts. With counts 2 and 1 there are
    // 3 assignments and C(4, 3) = 4 splits, so log2 3 + log2 4, about 3.58 bits.
    return lf.multinomial(n, h.data(), h.bins()) + lf.binomial(n + h.bins() - 1, n);
}

// What one level passes on to store_levels: res is the code length of its values, ind the cost of
// its class sizes. The other lengths are only reported.
struct level_result {
    float res = 0.0f;
    float ind = 0.0f;
};

// Level 0, the data without a map: the values of all fields are pooled into one histogram. values
// is the caller's scratch buffer, emptied first.
int data_level(const data_frame &data, int64_t fixed, bool real, const log2_factorials &lf,
               std::vector<float> &values, level_result *out)
{
    values.clear();
    value_span span;
    for (int32_t r = 0; r < data.records; r++)
        for (int j = 0; j < data.count(); j++) {
            values.push_back(item_float(data.fields[j], r));
            span.take(values.back());
        }
    const int64_t n = static_cast<int64_t>(values.size());
    const int64_t bins = bins_for(fixed, n);
    // Asked before fill allocates the counters: a fixed count of 2^29 bins would take 2 GiB of
    // them.
    int rc = check_request(static_cast<double>(bins), sizeof(int32_t));
    if (rc != 0)
        return rc;
    level_histogram h;
    h.fill(values, span.lo, span.hi, bins);
    const double cm = histogram_code_length(n, h.data(), bins, real, true);
    const double cm0 = histogram_code_length(n, h.data(), bins, real, false);
    const double offsets = offset_code_length(h.mode, h.data(), bins, real);
    report("P %5lld:                                %10.1f            %10.1f\n"
           "   Log*:                                %10.1f, Uniform %.1f\n",
           static_cast<long long>(bins), cm, cm0, offsets, uniform_length(lf, n, h));
    out->res = static_cast<float>(cm);
    // No neurons are involved at this level, so there are no class sizes to state.
    out->ind = 0.0f;
    return 0;
}

// Bits to state how many records each neuron of the layer holds.
double index_cost(const map_model &model, int32_t first, int32_t size)
{
    double sum = 0.0;
    for (int32_t n = first; n < first + size; n++) {
        int32_t m = 0;
        class_members(model, n, &m);
        // floor(log2(2m)) is the number of binary digits of m: 5 gives floor(3.32) = 3. The factor
        // 2 keeps m = 1 at one digit instead of zero. An empty class has no logarithm and is
        // charged one bit.
        sum += m == 0 ? 1.0 : param_cost(std::floor(log2_of(2.0 * m)), false);
    }
    return sum;
}

// The residuals (data minus neuron weights) of the members of neurons
// first .. first + size - 1, record after record: the data's fields are then
// read in the order they lie instead of jumping from member to member, and
// a histogram does not depend on the order of its values. weights holds the
// layer's weights neuron by neuron. -208 for a member outside the data.
int gather_residuals(const map_model &model, const data_frame &data, int32_t first, int32_t size,
                     const std::vector<float> &weights, std::vector<float> &residuals, value_span &span)
{
    // The neurons of each record, records in order (a counting sort).
    std::vector<int64_t> start(static_cast<size_t>(data.records) + 1, 0);
    // First pass: counts the neurons of record r in start[r + 1] and checks the member numbers, so
    // that the second pass can index without checks. A record in several classes is counted for
    // each of them, a record in none adds no residuals.
    for (int32_t n = first; n < first + size; n++) {
        int32_t count = 0;
        const int32_t *members = class_members(model, n, &count);
        for (int32_t m = 0; m < count; m++) {
            const int32_t r = members[m];
            if (r < 0 || r >= data.records)
                return ERR_CLASS_INDEX;
            start[static_cast<size_t>(r) + 1]++;
        }
    }
    // Running sums turn the counts into offsets. If neuron 0 holds records 2 and 0, neuron 1 holds
    // record 0 and there are 3 records, start becomes 0, 2, 2, 3 and neurons becomes 0, 1, 0.
    for (size_t r = 0; r < static_cast<size_t>(data.records); r++)
        start[r + 1] += start[r];
    std::vector<int32_t> neurons(static_cast<size_t>(start.back()));
    // A moving copy of the offsets: the second pass advances next, while start must stay intact to
    // bound the loop over records below.
    std::vector<int64_t> next(start.begin(), start.end() - 1);
    // Second pass, in the same neuron order. Neurons are stored relative to first because weights
    // holds only this layer, with its first neuron in row 0.
    for (int32_t n = first; n < first + size; n++) {
        int32_t count = 0;
        const int32_t *members = class_members(model, n, &count);
        for (int32_t m = 0; m < count; m++)
            neurons[static_cast<size_t>(next[static_cast<size_t>(members[m])]++)] = n - first;
    }

    const size_t g = static_cast<size_t>(data.count());
    // Sized to exactly one value per record-neuron pair and field, since the loop below writes
    // through a bare pointer.
    residuals.resize(neurons.size() * g);
    float *out = residuals.data();
    for (int32_t r = 0; r < data.records; r++)
        for (int64_t i = start[static_cast<size_t>(r)]; i < start[static_cast<size_t>(r) + 1]; i++) {
            const float *w = weights.data() + static_cast<size_t>(neurons[static_cast<size_t>(i)]) * g;
            for (size_t j = 0; j < g; j++) {
                *out = item_float(data.fields[j], r) - w[j];
                span.take(*out++);
            }
        }
    return 0;
}

int map_level(const map_model &model, const data_frame &data, int layer, int64_t fixed, bool real,
              const log2_factorials &lf, std::vector<float> &weights, std::vector<float> &residuals,
              level_result *out)
{
    const int32_t first = som_layer_first(model.map->map_dim, layer);
    const int32_t size = som_layer_size(model.map->map_dim, layer);
    // The sum is taken in 64 bits so it cannot wrap. Past this test, first + size - 1 is a valid
    // neuron for class_members and the weight fields.
    if (first < 0 || size < 0 || static_cast<int64_t>(first) + size > model.map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    weights.clear();
    residuals.clear();
    value_span wspan;
    value_span rspan;
    for (int32_t n = first; n < first + size; n++)
        for (int j = 0; j < data.count(); j++) {
            // n counts neurons over the whole map, not within the layer. The push order, all
            // fields of one neuron and then the next, is the row layout gather_residuals expects.
            weights.push_back(static_cast<const float *>(model.weights.fields[j]->data)[n]);
            wspan.take(weights.back());
        }
    int rc = gather_residuals(model, data, first, size, weights, residuals, rspan);
    if (rc != 0)
        return rc;
    const int64_t wn = static_cast<int64_t>(weights.size());
    const int64_t xn = static_cast<int64_t>(residuals.size());
    const int64_t jn = wn + xn;
    // One bin count, taken from the joint number of values, serves all three histograms. With 4
    // neurons, 3 fields and 100 records in one class each, 12 + 300 = 312 values give 17 bins when
    // no count is fixed.
    const int64_t bins = bins_for(fixed, jn);
    // Three histograms are alive at once: weights, residuals and joint.
    if ((rc = check_request(3.0 * static_cast<double>(bins), sizeof(int32_t))) != 0)
        return rc;

    level_histogram wh;
    level_histogram rh;
    // The separate code gives weights and residuals each a range of their own; the joint one below
    // puts both on a common range.
    wh.fill(weights, wspan.lo, wspan.hi, bins);
    rh.fill(residuals, rspan.lo, rspan.hi, bins);
    const double sw = histogram_code_length(wn, wh.data(), bins, real, true);
    const double sr = histogram_code_length(xn, rh.data(), bins, real, true);
    const double nb = histogram_code_length(wn, wh.data(), bins, real, false) +
                      histogram_code_length(xn, rh.data(), bins, real, false);
    const double iw = offset_code_length(wh.mode, wh.data(), bins, real);
    const double ir = offset_code_length(rh.mode, rh.data(), bins, real);

    level_histogram joint;
    const double lo = std::min(wspan.lo, rspan.lo);
    const double hi = std::max(wspan.hi, rspan.hi);
    joint.fill(weights, lo, hi, bins);
    const double width = (hi - lo) / static_cast<double>(bins);
    // Residuals are added to the weights' counts with the same lo, width and bins that fill used,
    // so equal values share a bin. joint.mode still describes the weights alone and is not used.
    for (float v : residuals)
        joint.counts[static_cast<size_t>(bin_index(v, lo, width, bins))]++;
    // Both the separate and the joint description need the class sizes, so ix is added to either
    // total.
    const double ix = index_cost(model, first, size);
    const double cj = histogram_code_length(jn, joint.data(), bins, real, true);
    const double cj0 = histogram_code_length(jn, joint.data(), bins, real, false);
    const double uj = uniform_length(lf, jn, joint);
    // Bits per value rather than a total: the weights carry the index cost, and each part is
    // divided by its own number of values.
    const double adhoc = (sw + ix) / static_cast<double>(wn) + sr / static_cast<double>(xn);
    report("L%d: Sep:%10.1f %10.1f %9.1f %10.1f %10.1f %10.1f\n"
           "P %5lld:           %10.1f           %10.1f %10.1f %10.1f\n"
           "   Log*:%10.1f %10.1f           %10.1f, Unif %.1f, Adhoc %.1f\n",
           layer, sw, sr, ix, sw + sr + ix, nb, nb + ix, static_cast<long long>(bins), cj, cj + ix, cj0, cj0 + ix, iw,
           ir, iw + ir + ix, uj + ix, adhoc);
    // The joint length is the one stored; the separate, offset, uniform and adhoc figures are
    // reported only.
    out->res = static_cast<float>(cj);
    out->ind = static_cast<float>(ix);
    return 0;
}

int store_levels(root_handle root, const char *dout, const std::vector<level_result> &levels)
{
    const int count = static_cast<int>(levels.size());
    field_vector som(TYPE_FLOAT);
    field_vector res(TYPE_FLOAT);
    field_vector ind(TYPE_FLOAT);
    field_vector sum(TYPE_FLOAT);
    int rc = 0;
    // The columns are allocated before the frame is created, so a failed allocation leaves no
    // entry at dout.
    if ((rc = som.allocate(count)) != 0 || (rc = res.allocate(count)) != 0 || (rc = ind.allocate(count)) != 0 ||
        (rc = sum.allocate(count)) != 0)
        return rc;
    // Record k is level k: record 0 the data alone, the others the map's layers.
    for (int k = 0; k < count; k++) {
        res.floats()[k] = levels[static_cast<size_t>(k)].res;
        ind.floats()[k] = levels[static_cast<size_t>(k)].ind;
        sum.floats()[k] = som.floats()[k] + res.floats()[k] + ind.floats()[k];
    }
    if ((rc = create_data_frame(root, dout)) != 0 || (rc = som.insert(root, dout, "som")) != 0 ||
        (rc = res.insert(root, dout, "res")) != 0 || (rc = ind.insert(root, dout, "ind")) != 0)
        return rc;
    return sum.insert(root, dout, "sum");
}

}  // namespace

// Inputs are loaded and checked first, then level 0 is measured on the data and each further level
// on one map layer. The output frame is written only after all levels succeed, though report lines
// are printed as each level finishes.
int compare_map_models(root_handle root, const char *som, const char *d, const char *c, const char *pinf,
                       const char *dout, int acc, bool real)
{
    // Tested before the work starts, so an occupied output name costs no computation and prints no
    // table.
    if (entry_exists(root, dout))
        return ERR_ENTRY_EXISTS;
    data_frame data;
    int rc = get_numeric_frame(root, d, data);
    if (rc != 0)
        return rc;
    map_model model;
    if ((rc = get_map_model(root, som, c, data, &model)) != 0)
        return rc;
    int64_t fixed = 0;
    if ((rc = fixed_bin_count(root, pinf, acc, model.map->layer_count, &fixed)) != 0)
        return rc;

    const log2_factorials lf;
    std::vector<level_result> levels(static_cast<size_t>(model.map->layer_count));
    std::vector<float> weights;
    std::vector<float> residuals;
    report("             SOM     Data/Res   Indices      Sum     NoBook     NB_Sum\n");
    // residuals serves as scratch space here; map_level clears it before use, so the levels can
    // share one buffer.
    if ((rc = data_level(data, fixed, real, lf, residuals, &levels[0])) != 0)
        return rc;
    // Layer 0 stands for the data and was handled above, which is why get_map_model refuses a map
    // with fewer than two layers.
    for (int layer = 1; layer < model.map->layer_count; layer++)
        if ((rc = map_level(model, data, layer, fixed, real, lf, weights, residuals,
                            &levels[static_cast<size_t>(layer)])) != 0)
            return rc;
    return store_levels(root, dout, levels);
}

// ---- nclosest -----------------------------------------------------------------

namespace {

int numeric_fields_only(name_entry *const *fields, int count)
{
    for (int j = 0; j < count; j++)
        if (fields[j]->type != TYPE_INT && fields[j]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
    return 0;
}

// The k places of one record, closest first. A neuron displaces a place
// only at a strictly smaller distance, so equal distances keep neuron order.
void take_if_closer(int32_t *neuron, float *distance, int k, int32_t b, float dist)
{
    int p = 0;
    // Relies on distance being in ascending order. Places 1, 3, 1e30 and a new distance 2 give p =
    // 1 and then 1, 2, 3. The negated test also steps past every place when dist is NaN, so such a
    // neuron is not taken.
    while (p < k && !(distance[p] > dist))
        p++;
    if (p == k)
        return;
    // Shifts from the end so that no place is overwritten before it is copied; the former last
    // place drops out.
    for (int q = k - 1; q > p; q--) {
        neuron[q] = neuron[q - 1];
        distance[q] = distance[q - 1];
    }
    neuron[p] = b;
    distance[p] = dist;
}

// The layer's weights field-major (value k of neuron b at k * size + b), so
// that one record's distances to a block of neurons run side by side.
std::vector<float> layer_weights(name_entry *const *fields, int g, int32_t first, int32_t size)
{
    std::vector<float> out(static_cast<size_t>(g) * static_cast<size_t>(size));
    // With size 4, field 2 of the layer's neuron 1 lands at 2 * 4 + 1 = 9.
    for (int k = 0; k < g; k++)
        for (int32_t b = 0; b < size; b++)
            out[static_cast<size_t>(k) * static_cast<size_t>(size) + static_cast<size_t>(b)] =
                item_float(fields[k], first + b);
    return out;
}

// Sizes both the sums in block_distances and the block buffer in closest_neurons. It affects speed
// and stack use, not results, because each neuron has its own sum.
constexpr int32_t neuron_block = 16;

// Euclidean distances of x to neurons b0 .. b0 + n - 1 (n <= neuron_block),
// each summed over the fields in field order in 32-bit floats, as
// record_distance sums them: the same value to the last bit.
void block_distances(const float *x, int g, const float *weights, int32_t size, int32_t b0, int32_t n, float *out)
{
    float sum[neuron_block] = {};
    for (int k = 0; k < g; k++) {
        const float xk = x[k];
        const float *w = weights + static_cast<size_t>(k) * static_cast<size_t>(size) + static_cast<size_t>(b0);
        // The fields stay in the outer loop: w is then contiguous, and each sum still adds its
        // fields in order, which the rounding depends on.
        for (int32_t i = 0; i < n; i++) {
            const float d = xk - w[i];
            sum[i] += d * d;
        }
    }
    for (int32_t i = 0; i < n; i++)
        out[i] = std::sqrt(sum[i]);
}

struct class_blocks {
    std::vector<int> counts;
    std::vector<int *> arrays;  // malloc blocks until the class data takes them

    // Covers the early returns of closest_neurons. Records not reached yet hold null, which free
    // ignores.
    ~class_blocks()
    {
        for (int *a : arrays)
            std::free(a);
    }
};

}  // namespace

// Scans the whole layer for each record and keeps the nn nearest neurons as that record's class in
// cout. With dout given, the matching distances go to a data frame in the same order.
int closest_neurons(root_handle root, const char *som, const char *weights, const char *d, const char *cout,
                    const char *dout, int layer, int nn)
{
    som_record *map = nullptr;
    int rc = get_som_record(root, som, &map);
    if (rc != 0)
        return rc;
    data_frame frame, weight_frame;
    if ((rc = open_data_frame(root, d, 0, frame)) != 0 ||
        (rc = map_weight_frame(root, som, weights, weight_frame)) != 0)
        return rc;
    const int g = frame.count();
    name_entry *const *data = frame.data();
    name_entry *const *wfields = weight_frame.data();

    if (layer < 0 || layer >= map->layer_count || nn < 1)
        return ERR_INDEX_OVERFLOW;
    const int32_t first = som_layer_first(map->map_dim, layer);
    const int32_t size = som_layer_size(map->map_dim, layer);
    // A layer smaller than nn could not fill the places. As nn is at least 1, this also rules out
    // an empty layer.
    if (first < 0 || size < nn)
        return ERR_INDEX_OVERFLOW;
    // The test for no fields must precede the read of data[0] below.
    if (g != weight_frame.count() || g == 0)
        return ERR_KEY_COUNT;
    const int32_t records = data[0]->count;
    if (records <= 0)
        return ERR_LENGTH_MISMATCH;
    // The first field sets the number of records; others may be longer but not shorter. Weight
    // fields must cover the whole map, as they are read at first + b.
    for (int j = 0; j < g; j++)
        if (data[j]->count < records || wfields[j]->count < map->neuron_count)
            return ERR_LENGTH_MISMATCH;
    if ((rc = numeric_fields_only(data, g)) != 0 || (rc = numeric_fields_only(wfields, g)) != 0)
        return rc;
    // Computed in double so the products cannot wrap. 1000 records with nn = 3 ask for 3000 items
    // of 8 bytes with dout, of 4 without.
    if ((rc = check_request(static_cast<double>(records) * nn, sizeof(int32_t) + (dout ? sizeof(float) : 0))) != 0 ||
        (rc = check_request(static_cast<double>(g) * size, sizeof(float))) != 0)
        return rc;

    class_blocks classes;
    classes.counts.assign(static_cast<size_t>(records), nn);
    classes.arrays.assign(static_cast<size_t>(records), nullptr);
    std::vector<float> distances(dout ? static_cast<size_t>(records) * static_cast<size_t>(nn) : 0);
    std::vector<float> place(static_cast<size_t>(nn));
    const std::vector<float> weight_rows = layer_weights(wfields, g, first, size);
    std::vector<float> record(static_cast<size_t>(g));
    float block[neuron_block];
    for (int32_t r = 0; r < records; r++) {
        int *neuron = static_cast<int *>(std::malloc(static_cast<size_t>(nn) * sizeof(int)));
        if (!neuron)
            return ERR_NO_MEMORY;
        // Recorded at once, so that a later failed allocation frees this block too.
        classes.arrays[static_cast<size_t>(r)] = neuron;
        // Starting values: a place that no distance below 1e30 claims keeps the layer's first
        // neuron and 1e30.
        std::fill(neuron, neuron + nn, first);
        std::fill(place.begin(), place.end(), 1e30f);
        for (int k = 0; k < g; k++)
            record[static_cast<size_t>(k)] = item_float(data[k], r);
        for (int32_t b0 = 0; b0 < size; b0 += neuron_block) {
            // The last block may be short: 20 neurons are handled as 16 and 4.
            const int32_t n = std::min(neuron_block, size - b0);
            block_distances(record.data(), g, weight_rows.data(), size, b0, n, block);
            // Neurons are offered in ascending order, which makes the lower number win a tie, and
            // under their number in the whole map.
            for (int32_t i = 0; i < n; i++)
                take_if_closer(neuron, place.data(), nn, first + b0 + i, block[i]);
        }
        if (dout)
            std::copy(place.begin(), place.end(), distances.begin() + static_cast<std::ptrdiff_t>(r) * nn);
    }

    // The creator takes every block, placed or not.
    rc = create_cldata_classes(root, cout, records, "", classes.counts.data(), classes.arrays.data());
    // Must come before the return below: the blocks have been handed over even when rc reports a
    // failure, and the destructor would free them a second time.
    classes.arrays.clear();
    if (rc != 0 || !dout)
        return rc;
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    // One field per record, named by its number from "0" on, with nn distances that line up with
    // the members of the class for that record.
    for (int32_t r = 0; r < records; r++) {
        field_vector out(TYPE_FLOAT);
        if ((rc = out.allocate(nn)) != 0)
            return rc;
        std::copy_n(distances.begin() + static_cast<std::ptrdiff_t>(r) * nn, nn, out.floats());
        if ((rc = out.insert(root, dout, std::to_string(r).c_str())) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
