// "viewpd" and "optacc": a trained map looked at layer by layer against its
// training data, through the values of the data, of the weights and of each
// layer's residuals (data minus the weights of the record's neuron).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "data/statistics/value_range.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/memory_limit.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"
#include "text/code_lengths.h"
#include "text/field_vector.h"
#include "text/map_model_inputs.h"
#include "text/model_evaluation.h"

namespace ril {
namespace {

static_assert(std::endian::native == std::endian::little, "vector files are written as little-endian float32");

// ---- Passes of viewpd -----------------------------------------------------

// One range for all passes of viewpd: it is never reset; 1e30 and -1e30
// for none.
struct pass_range : value_range {
    pass_range() : value_range(1e30, -1e30) {}
    void take_all(const std::vector<float> &values)
    {
        for (float v : values)
            take(v);
    }
};

struct pass_moments {
    double mean = 0.0;
    double variance = 0.0;  // divided by n - 1; 0 below two values
};

pass_moments moments_of(const std::vector<float> &values)
{
    pass_moments out;
    const double n = static_cast<double>(values.size());
    if (values.empty())
        return out;
    double sum = 0.0;
    for (float v : values)
        sum += v;
    out.mean = sum / n;
    if (values.size() < 2)
        return out;
    double squares = 0.0;
    for (float v : values)
        squares += (v - out.mean) * (v - out.mean);
    out.variance = squares / (n - 1.0);
    return out;
}

// B = floor(sqrt(n)) bins centred on lo + k w, w = (hi - lo) / (B - 1); lo is
// lowered by w / 2. With fewer than two bins or a width of 0 (equal values)
// lo stays and every value goes into bin 0. *squared_error receives the mean
// squared distance of the values from their bin centres.
std::vector<int32_t> centred_histogram(const std::vector<float> &values, pass_range &range, double *squared_error)
{
    int64_t bins = static_cast<int64_t>(std::sqrt(static_cast<double>(values.size())));
    bins = std::max<int64_t>(bins, 1);
    double width = bins < 2 ? 0.0 : (range.hi - range.lo) / static_cast<double>(bins - 1);
    if (width == 0.0 || !std::isfinite(width))
        width = 0.0;
    else
        range.lo -= width / 2;
    std::vector<int32_t> counts(static_cast<size_t>(bins), 0);
    double error = 0.0;
    for (float v : values) {
        int64_t k = 0;
        if (width > 0.0) {
            const double q = (v - range.lo) / width;
            k = q >= 1.0 ? std::min(static_cast<int64_t>(std::min(q, 1e18)), bins - 1) : 0;
        }
        counts[static_cast<size_t>(k)]++;
        const double off = v - range.lo - static_cast<double>(k) * width;
        error += off * off;
    }
    *squared_error = values.empty() ? 0.0 : error / static_cast<double>(values.size());
    return counts;
}

int store_counts(root_handle root, const char *frame, const char *name, const std::vector<int32_t> &counts)
{
    field_vector out(TYPE_INT);
    int rc = out.allocate(static_cast<int>(counts.size()));
    if (rc != 0)
        return rc;
    std::copy(counts.begin(), counts.end(), out.ints());
    return out.insert(root, frame, name);
}

void data_values(const data_frame &data, std::vector<float> &out)
{
    out.clear();
    out.reserve(static_cast<size_t>(data.count()) * static_cast<size_t>(data.records));
    for (int j = 0; j < data.count(); j++)
        for (int32_t r = 0; r < data.records; r++)
            out.push_back(item_float(data.fields[j], r));
}

// Neurons first .. first + size - 1 of a layer; -203 when the map's neuron
// count does not hold them.
int layer_span(const map_model &model, int layer, int32_t *first, int32_t *size)
{
    *first = som_layer_first(model.map->map_dim, layer);
    *size = som_layer_size(model.map->map_dim, layer);
    if (*first < 0 || *size < 0 || static_cast<int64_t>(*first) + *size > model.map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    return 0;
}

// Residuals of a layer: per neuron, per member record, per field. -208 for a
// member outside the data.
int layer_residuals(const map_model &model, const data_frame &data, int layer, std::vector<float> &out)
{
    int32_t first = 0;
    int32_t size = 0;
    int rc = layer_span(model, layer, &first, &size);
    if (rc != 0)
        return rc;
    out.clear();
    for (int32_t n = first; n < first + size; n++) {
        int32_t count = 0;
        const int32_t *members = class_members(model, n, &count);
        for (int32_t m = 0; m < count; m++) {
            const int32_t r = members[m];
            if (r < 0 || r >= data.records)
                return ERR_CLASS_INDEX;
            for (int j = 0; j < data.count(); j++)
                out.push_back(item_float(data.fields[j], r) - static_cast<const float *>(model.weights.fields[j]->data)[n]);
        }
    }
    return 0;
}

int create_histogram_frames(root_handle root, const char *const *frames)
{
    for (int k = 0; k < 3; k++)
        if (frames[k]) {
            const int rc = create_data_frame(root, frames[k]);
            if (rc != 0)
                return rc;
        }
    return 0;
}

// ---- Passes of optacc -----------------------------------------------------

// Per neuron of the layer and per field: the weight, then the residuals of
// the neuron's members. -208 for a class of R or more members or a member
// outside the data.
int layer_values(const map_model &model, const data_frame &data, int layer, std::vector<float> &out)
{
    int32_t first = 0;
    int32_t size = 0;
    int rc = layer_span(model, layer, &first, &size);
    if (rc != 0)
        return rc;
    out.clear();
    for (int32_t n = first; n < first + size; n++) {
        int32_t count = 0;
        const int32_t *members = class_members(model, n, &count);
        if (count >= data.records)
            return ERR_CLASS_INDEX;
        for (int j = 0; j < data.count(); j++) {
            const float w = static_cast<const float *>(model.weights.fields[j]->data)[n];
            out.push_back(w);
            for (int32_t m = 0; m < count; m++) {
                const int32_t r = members[m];
                if (r < 0 || r >= data.records)
                    return ERR_CLASS_INDEX;
                out.push_back(item_float(data.fields[j], r) - w);
            }
        }
    }
    return 0;
}

void range_of(const std::vector<float> &values, double *lo, double *hi)
{
    pass_range range;
    range.take_all(values);
    *lo = range.lo;
    *hi = range.hi;
}

// Code lengths of one coarse bin's values spread over its f fine bins: the
// histogram code with parameter cost (C) and the multinomial with the
// binomial of the bin's composition (CR). The per-bin terms of C depend only
// on the fine count, so they are kept per count within the coarse bin; the
// sum runs in the same order as histogram_code_length's.
struct fine_terms {
    std::vector<int64_t> stamp;
    std::vector<double> bits;
    std::vector<double> cost;
    // The terms of small counts k of small coarse bins v, by v * small_count + k,
    // kept across coarse bins and levels: on the finer levels nearly every
    // bin is small, and the logarithms would otherwise be taken again for
    // each of them.
    static constexpr int64_t small_count = 64;
    std::vector<char> small_known;
    std::vector<double> small_bits;
    std::vector<double> small_cost;

    fine_terms()
        : stamp(1024, -1), bits(1024), cost(1024), small_known(small_count * small_count, 0),
          small_bits(small_known.size()), small_cost(small_known.size())
    {
    }
};

// The bits b of fine count k in a coarse bin of v values, and what stating b costs.
void fine_term(int64_t v, int32_t k, int64_t stamp, fine_terms &terms, double *b, double *pc)
{
    if (v < fine_terms::small_count && k <= v) {
        const size_t at = static_cast<size_t>(v * fine_terms::small_count + k);
        if (!terms.small_known[at]) {
            terms.small_bits[at] = -log2_of(static_cast<double>(k) / static_cast<double>(v));
            terms.small_cost[at] = param_cost(terms.small_bits[at], true);
            terms.small_known[at] = 1;
        }
        *b = terms.small_bits[at];
        *pc = terms.small_cost[at];
    } else if (k < 1024 && terms.stamp[static_cast<size_t>(k)] == stamp) {
        *b = terms.bits[static_cast<size_t>(k)];
        *pc = terms.cost[static_cast<size_t>(k)];
    } else {
        *b = -log2_of(static_cast<double>(k) / static_cast<double>(v));
        *pc = param_cost(*b, true);
        if (k < 1024) {
            terms.stamp[static_cast<size_t>(k)] = stamp;
            terms.bits[static_cast<size_t>(k)] = *b;
            terms.cost[static_cast<size_t>(k)] = *pc;
        }
    }
}

void coarse_bin_lengths(int64_t v, const int32_t *group, int64_t f, int64_t stamp, fine_terms &terms,
                        const log2_factorials &lf, double *c, double *cr)
{
    double sum = 0.0;
    double below = 0.0;  // of the multinomial: sum of log2 (k! / (k - d)!)
    int64_t left = v;
    // The terms of a run of fine bins are looked up first (that takes
    // calls), then added in a loop of their own, where the sum stays in a
    // register. The additions are the same and in the same order: an empty
    // bin adds 1 and then 0, which changes nothing.
    constexpr int64_t run = 256;
    double first[run];
    double second[run];
    for (int64_t start = 0; start < f; start += run) {
        const int64_t count = std::min(run, f - start);
        for (int64_t i = 0; i < count; i++) {
            const int32_t k = group[start + i];
            if (k <= 0) {
                first[i] = 1.0;
                second[i] = 0.0;
                continue;
            }
            double b;
            double pc;
            fine_term(v, k, stamp, terms, &b, &pc);
            first[i] = b * k;
            second[i] = pc;
            if (left > 0) {
                const int64_t d = std::min<int64_t>(k, left);
                below += lf(k) - lf(k - d);
                left -= d;
            }
        }
        for (int64_t i = 0; i < count; i++) {
            sum += first[i];
            sum += second[i];
        }
    }
    *c += sum;
    // Fine counts that hold fewer values than the coarse bin (a value on a
    // bin edge) leave the multinomial undefined: -1, as log2_multinomial.
    *cr += (left > 0 ? -1.0 : lf(v) - below) + lf.binomial(f + v - 1, v);
}

// The m coarse counts as sums of f consecutive fine counts each. Exact
// while the fine width is a normal number: the coarse width is then the fine
// one times f = 2^k, so every value's quotient on the fine grid is its coarse
// quotient times 2^k (a scaling by a power of two is rounded alike), its fine
// bin lies inside its coarse bin, and the clamps at both ends agree.
void sum_fine_bins(const int32_t *fine, int64_t f, int64_t m, int32_t *coarse)
{
    for (int64_t j = 0; j < m; j++) {
        int32_t sum = 0;
        for (int64_t k = 0; k < f; k++)
            sum += fine[j * f + k];
        coarse[j] = sum;
    }
}

void count_into_bins(const float *values, int64_t n, double lo, double width, int64_t m, int32_t *counts)
{
    std::fill(counts, counts + m, 0);
    for (int64_t i = 0; i < n; i++)
        counts[bin_index(values[i], lo, width, m)]++;
}

}  // namespace

// ---- best_bin_count ----------------------------------------------------------

int best_bin_count(const float *values, int64_t n, double lo, double hi, int acc, bool cbook, bool print,
                   bin_choice *out)
{
    *out = bin_choice{};
    // Without acc: the integer part of log2 n, plus 1.
    const int from_count = n > 0 ? static_cast<int>(std::bit_width(static_cast<uint64_t>(n))) : 0;
    const int levels = acc >= 1 && acc <= 29 ? acc : from_count;
    if (levels < 2)
        return 0;
    const int64_t fine_count = int64_t(1) << levels;
    int rc = check_request(static_cast<double>(fine_count) * 1.5, sizeof(int32_t));
    if (rc != 0)
        return rc;
    std::vector<int32_t> fine(static_cast<size_t>(fine_count), 0);
    std::vector<int32_t> coarse(static_cast<size_t>(fine_count / 2), 0);
    const double fine_width = (hi - lo) / static_cast<double>(fine_count);
    count_into_bins(values, n, lo, fine_width, fine_count, fine.data());

    const log2_factorials lf;
    fine_terms terms;
    int64_t stamp = 0;
    for (int level = 1; level < levels; level++) {
        const int64_t m = int64_t(1) << level;
        const int64_t f = fine_count / m;
        const double width = (hi - lo) / static_cast<double>(m);
        if (std::isnormal(fine_width))
            sum_fine_bins(fine.data(), f, m, coarse.data());
        else
            count_into_bins(values, n, lo, width, m, coarse.data());
        double cq = 0.0;
        double crq = 0.0;
        for (int64_t j = 0; j < m; j++)
            if (coarse[static_cast<size_t>(j)] > 0)
                coarse_bin_lengths(coarse[static_cast<size_t>(j)], &fine[static_cast<size_t>(j * f)], f, stamp++,
                                   terms, lf, &cq, &crq);
        const double cm = histogram_code_length(n, coarse.data(), m, true, true);
        const double crm = lf.multinomial(n, coarse.data(), m) + lf.binomial(n + m - 1, n);
        if (cbook) {
            if (cm + cq < out->length) {
                out->length = cm + cq;
                out->label = "sep";
                out->bins = m;
            }
        } else if (crm + crq < out->length) {
            out->length = crm + crq;
            out->label = "Riss";
            out->bins = m;
        }
        if (print)
            report("Pins %6lld, Cm %10.1f, Cq %10.1f, C %10.1f\n             CRm%10.1f, CRq%10.1f, CR%10.1f\n",
                   static_cast<long long>(m), cm, cq, cm + cq, crm, crq, crm + crq);
    }
    return 0;
}

void write_vector_file(const float *values, int64_t count, const std::string &name)
{
    std::FILE *file = std::fopen(name.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "Opening of %s for writing failed", name.c_str());
        std::fflush(stderr);
        return;
    }
    const size_t written = std::fwrite(values, sizeof(float), static_cast<size_t>(count), file);
    const bool closed = std::fclose(file) == 0;
    if (written != static_cast<size_t>(count) || !closed) {
        std::fprintf(stderr, "All bytes not written to %s\n", name.c_str());
        std::fflush(stderr);
    }
}

// ---- viewpd -----------------------------------------------------------------

int view_map_model(root_handle root, const char *som, const char *d, const char *c, const char *dhisto,
                   const char *shisto, const char *rhisto)
{
    const char *frames[3] = {dhisto, shisto, rhisto};
    int rc = create_histogram_frames(root, frames);
    if (rc != 0)
        return rc;
    data_frame data;
    if ((rc = get_numeric_frame(root, d, data)) != 0)
        return rc;
    map_model model;
    if ((rc = get_map_model(root, som, c, data, &model)) != 0)
        return rc;

    pass_range range;
    std::vector<float> values;
    double error = 0.0;

    data_values(data, values);
    range.take_all(values);
    pass_moments mo = moments_of(values);
    if (dhisto) {
        const std::vector<int32_t> counts = centred_histogram(values, range, &error);
        report("Mean squared data representation error %10.8f\n", error);
        if ((rc = store_counts(root, dhisto, "0", counts)) != 0)
            return rc;
    }
    report("Data:    Min %10.8f, Max %10.8f, Avg %10.8f, Var %10.8f\n", range.lo, range.hi, mo.mean, mo.variance);

    values.clear();
    for (int j = 0; j < model.weights.count(); j++)
        for (int32_t n = 0; n < model.map->neuron_count; n++)
            values.push_back(static_cast<const float *>(model.weights.fields[j]->data)[n]);
    range.take_all(values);
    mo = moments_of(values);
    if (shisto && (rc = store_counts(root, shisto, "0", centred_histogram(values, range, &error))) != 0)
        return rc;
    report("Weights: Average %10.8f, Variance %10.8f\n", mo.mean, mo.variance);

    for (int layer = 1; layer < model.map->layer_count; layer++) {
        if ((rc = layer_residuals(model, data, layer, values)) != 0)
            return rc;
        range.take_all(values);
        mo = moments_of(values);
        if (rhisto) {
            const std::string name = std::to_string(layer);
            if ((rc = store_counts(root, rhisto, name.c_str(), centred_histogram(values, range, &error))) != 0)
                return rc;
        }
        report("Layer %d: Average %10.8f, Variance %10.8f\n", layer, mo.mean, mo.variance);
    }
    return 0;
}

// ---- optacc -----------------------------------------------------------------

namespace {

int best_of_level(const std::vector<float> &values, int acc, bool cbook, bool print, double *lo, double *hi,
                  bin_choice *choice)
{
    range_of(values, lo, hi);
    return best_bin_count(values.data(), static_cast<int64_t>(values.size()), *lo, *hi, acc, cbook, print, choice);
}

}  // namespace

int optimal_accuracy(root_handle root, const char *som, const char *d, const char *c, const char *fout, int acc,
                     bool files, bool cbook)
{
    if (entry_exists(root, fout))
        return ERR_ENTRY_EXISTS;
    data_frame data;
    int rc = get_numeric_frame(root, d, data);
    if (rc != 0)
        return rc;
    map_model model;
    if (som) {
        if (!c)
            return ERR_BAD_PARAMETERS;
        if ((rc = get_map_model(root, som, c, data, &model)) != 0)
            return rc;
    }

    std::vector<int32_t> best;
    std::vector<float> values;
    bin_choice choice;
    double lo = 0.0;
    double hi = 0.0;

    data_values(data, values);
    if (files)
        write_vector_file(values.data(), static_cast<int64_t>(values.size()), "data.vec");
    if ((rc = best_of_level(values, acc, cbook, files, &lo, &hi, &choice)) != 0)
        return rc;
    report("Data: n %lld, Range (%.2f-%.2f) %.2f, Best [%s] %lld:%.1f\n", static_cast<long long>(values.size()), lo,
           hi, hi - lo, choice.label, static_cast<long long>(choice.bins), choice.length);
    best.push_back(static_cast<int32_t>(choice.bins));

    for (int layer = 1; som && layer < model.map->layer_count; layer++) {
        if ((rc = layer_values(model, data, layer, values)) != 0)
            return rc;
        if (files)
            write_vector_file(values.data(), static_cast<int64_t>(values.size()),
                              "layer" + std::to_string(layer) + ".vec");
        if ((rc = best_of_level(values, acc, cbook, files, &lo, &hi, &choice)) != 0)
            return rc;
        report(" L %d: n %lld, Range (%.2f-%.2f) %.2f, Best [%s] %lld:%.1f\n", layer,
               static_cast<long long>(values.size()), lo, hi, hi - lo, choice.label,
               static_cast<long long>(choice.bins), choice.length);
        best.push_back(static_cast<int32_t>(choice.bins));
    }

    field_vector out(TYPE_INT);
    if ((rc = out.allocate(static_cast<int>(best.size()))) != 0)
        return rc;
    std::copy(best.begin(), best.end(), out.ints());
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    return out.insert(root, nullptr, fout);
}

}  // namespace ril
