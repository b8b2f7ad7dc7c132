// Editing with a map in training: every record is mapped to a neuron of the
// layer, each present value gets an error probability from its distance to
// the neuron's weight relative to the neuron's spread, and the records with a
// flagged value are written out.
//
// The records are searched once: the first pass keeps each record's neuron,
// and the second pass, which writes the rows, recomputes the probabilities
// at that neuron (a second descent would end there again).
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "data/sorting/sorting.h"
#include "kernel/namespace/frames.h"
#include "som/apply/som_edit_frames.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

struct edit_run {
    edit_run(root_handle r, som_training_state &s, som_tree &t, int l)
        : root(r), state(s), tree(t), o(*s.options), layer(l), width(s.field_count)
    {
    }

    root_handle root;
    som_training_state &state;
    som_tree &tree;
    som_options &o;
    int layer;
    int width;
    std::string eref;
    std::string eiout;
    std::string edout;
    som_reference reference;
    std::vector<float> lower;        // per field: spread bounds of the layer
    std::vector<float> upper;
    std::vector<float> probability;  // per field: the current record's
    std::vector<int32_t> neuron_of;  // per record: its neuron (first pass)
    std::vector<int32_t> flagged;    // per record: its number of flagged fields
};

int checked_names(const edit_run &run)
{
    const som_options &o = run.o;
    if (o.want_edout && run.edout.empty())
        return ERR_BAD_PARAMETERS;
    if ((o.want_eiout || o.want_eref) && run.eiout.empty())
        return ERR_BAD_PARAMETERS;
    if (o.want_eref && run.eref.empty())
        return ERR_BAD_PARAMETERS;
    return 0;
}

// Per field, the spreads of the layer's n neurons in ascending order: the
// lower bound at position max(n / varq, 1), the upper at n (varq - 1) / varq,
// both at most n - 1 (a layer of one neuron has only position 0).
int spread_bounds(edit_run &run)
{
    const int32_t first = run.tree.layer_first[static_cast<size_t>(run.layer)];
    const int32_t n = run.tree.layer_size[static_cast<size_t>(run.layer)];
    const int64_t varq = run.o.varq > 0 ? run.o.varq : 1;
    int64_t low = std::max<int64_t>(n / varq, 1);
    int64_t high = static_cast<int64_t>(n) * (varq - 1) / varq;
    low = std::min<int64_t>(low, n - 1);
    high = std::min<int64_t>(high, n - 1);
    std::vector<float> spreads;
    std::vector<int32_t> items;
    try {
        spreads.resize(static_cast<size_t>(n));
        items.resize(static_cast<size_t>(n));
        run.lower.assign(static_cast<size_t>(run.width), 0.0f);
        run.upper.assign(static_cast<size_t>(run.width), 0.0f);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int k = 0; k < run.width; k++) {
        for (int32_t i = 0; i < n; i++) {
            spreads[static_cast<size_t>(i)] = run.tree.neurons[static_cast<size_t>(first + i)].spread[k];
            items[static_cast<size_t>(i)] = i;
        }
        const int code = sort_floats_with_items(spreads.data(), items.data(), 0, n - 1);
        if (code != 0)
            return code;
        run.lower[static_cast<size_t>(k)] = spreads[static_cast<size_t>(low)];
        run.upper[static_cast<size_t>(k)] = spreads[static_cast<size_t>(high)];
    }
    return 0;
}

// The record's neuron of the layer: a complete record from its lookup entry,
// an incomplete one by the missing-aware search from the root.
int32_t record_neuron(edit_run &run, int32_t record, int32_t *incomplete_met)
{
    const float *x = run.tree.record.data();
    if (!run.o.record_missing) {
        int32_t *entry = &run.tree.lookup[static_cast<size_t>(record)];
        float score = 0.0f;
        const int32_t best = search_from_neuron(run.state, run.tree, *entry, run.layer, x, entry, &score);
        if (best >= 0)
            run.tree.neurons[static_cast<size_t>(best)].score = score;
        return best;
    }
    (*incomplete_met)++;
    if (run.o.candidate_list.empty())
        run.o.candidate_list.assign(static_cast<size_t>(run.o.candidates > 0 ? run.o.candidates : 4), 0);
    run.o.candidate_list[0] = 0;
    run.o.candidate_count = 1;
    return missing_aware_search(&run.state, &run.tree, run.layer, 0);
}

// Error probabilities of the current record's present values at `neuron`
// (0 for a missing value); the number of flagged values or -99929.
int record_probabilities(edit_run &run, int32_t neuron)
{
    const som_options &o = run.o;
    const float *x = run.tree.record.data();
    const som_neuron &n = run.tree.neurons[static_cast<size_t>(neuron)];
    int flagged = 0;
    for (int k = 0; k < run.width; k++) {
        const size_t f = static_cast<size_t>(k);
        float &p = run.probability[f];
        p = 0.0f;
        if (o.field_mask[f] == 1)
            continue;
        const double value = x[k];
        const double w = n.weights[k];
        const double cut = o.edit_cut[f];
        const int kind = o.edit_codes[f];
        if (kind == EDIT_NONE)
            continue;
        if (kind == EDIT_CATEGORIAL) {
            if (!(std::fabs(value) <= 0.001 || std::fabs(value - 1.0) <= 0.001))
                return ERR_EDIT_CATEGORY_VALUE;
            const double d = std::fabs(value - w);
            if (d <= cut)
                continue;
            flagged++;
            p = static_cast<float>(std::min(d, 1.0));
            continue;
        }
        double s = n.spread[k];
        if (s < run.lower[f])
            s = run.lower[f];
        if (s > run.upper[f])
            s = run.upper[f];
        const double q = s <= 0.00001 ? 1.0
                                      : 1.0 - std::exp(-(value - w) * (value - w) / (2.0 * o.s2 * s * s));
        p = static_cast<float>(q);
        if (p > cut)
            flagged++;
    }
    return flagged;
}

// First pass: every record's neuron and number of flagged values; F.
int count_flagged_records(edit_run &run, int32_t *rows)
{
    som_training_state &state = run.state;
    int32_t incomplete_met = 0;
    *rows = 0;
    for (int32_t r = 0; r < state.record_count; r++) {
        int code = read_training_record(&state, r, run.tree.record.data());
        if (code != 0)
            return code;
        const int32_t neuron = record_neuron(run, r, &incomplete_met);
        if (neuron < 0)
            return ERR_SOM_NO_RECORD;
        code = record_probabilities(run, neuron);
        if (code < 0)
            return code;
        run.neuron_of[static_cast<size_t>(r)] = neuron;
        run.flagged[static_cast<size_t>(r)] = code;
        *rows += code > 0;
    }
    return incomplete_met == run.o.incomplete_count ? 0 : ERR_EDIT_INCOMPLETE_COUNT;
}

int insert_output_fields(edit_run &run, int32_t rows)
{
    const som_options &o = run.o;
    int code = 0;
    if (o.want_eref && (code = insert_reference_fields(run.root, run.eiout, run.reference, rows)) != 0)
        return code;
    for (int k = 0; k < run.width; k++) {
        const std::string &name = run.state.field_names[static_cast<size_t>(k)];
        if (o.want_eiout && (code = insert_filled_float_field(run.root, run.eiout, name + "_Pr", rows, 0.0f)) != 0)
            return code;
        if (o.want_edout && (code = insert_filled_float_field(run.root, run.edout, name, rows, 0.0f)) != 0)
            return code;
    }
    return 0;
}

// Second pass: row r for the r-th flagged record.
int write_flagged_rows(edit_run &run)
{
    const som_options &o = run.o;
    const int refs = o.want_eref ? run.reference.frame.count() : 0;
    data_frame ei_frame, ed_frame;
    if ((o.want_eiout || o.want_eref) &&
        !made_frame_members(run.root, run.eiout, refs + (o.want_eiout ? run.width : 0), ei_frame))
        return ERR_LENGTH_MISMATCH;
    if (o.want_edout && !made_frame_members(run.root, run.edout, run.width, ed_frame))
        return ERR_LENGTH_MISMATCH;
    name_entry *const *ei = o.want_eiout || o.want_eref ? ei_frame.data() : nullptr;
    name_entry *const *ed = o.want_edout ? ed_frame.data() : nullptr;
    if (o.want_eref) {
        // Looked up again: entries were made since the first look-up.
        const int code = find_reference_fields(run.root, run.eref, run.state.record_count, ERR_EDIT_NO_REFERENCE,
                                               run.reference);
        if (code != 0)
            return code;
    }
    int32_t row = 0;
    for (int32_t r = 0; r < run.state.record_count; r++) {
        if (run.flagged[static_cast<size_t>(r)] == 0)
            continue;
        int code = read_training_record(&run.state, r, run.tree.record.data());
        if (code == 0)
            code = record_probabilities(run, run.neuron_of[static_cast<size_t>(r)]);
        if (code < 0)
            return code;
        if (o.want_eref) {
            int position = 0;
            code = copy_key_values(run.reference.frame.data(), refs, r, ei, &position, row);
            if (code != 0)
                return code;
        }
        for (int k = 0; k < run.width; k++) {
            if (o.want_eiout)
                static_cast<float *>(ei[refs + k]->data)[row] = run.probability[static_cast<size_t>(k)];
            if (o.want_edout)
                static_cast<float *>(ed[k]->data)[row] = run.tree.record[static_cast<size_t>(k)];
        }
        row++;
    }
    return 0;
}

int run_editing(edit_run &run)
{
    som_options &o = run.o;
    int code = checked_names(run);
    if (code != 0)
        return code;
    if (run.layer < 0 || run.layer >= static_cast<int>(run.tree.layer_size.size()))
        return ERR_SOM_NO_RECORD;
    try {
        run.probability.assign(static_cast<size_t>(run.width), 0.0f);
        run.neuron_of.assign(static_cast<size_t>(run.state.record_count), 0);
        run.flagged.assign(static_cast<size_t>(run.state.record_count), 0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if ((code = spread_bounds(run)) != 0)
        return code;
    if (o.want_eref &&
        (code = find_reference_fields(run.root, run.eref, run.state.record_count, ERR_EDIT_NO_REFERENCE,
                                      run.reference)) != 0)
        return code;
    if ((o.want_eiout || o.want_eref) && (code = create_data_frame(run.root, run.eiout.c_str())) != 0)
        return code;
    if (o.want_edout && (code = create_data_frame(run.root, run.edout.c_str())) != 0)
        return code;

    int32_t rows = 0;
    if ((code = count_flagged_records(run, &rows)) != 0)
        return code;
    if ((code = insert_output_fields(run, rows)) != 0)
        return code;
    return write_flagged_rows(run);
}

}  // namespace

int edit_with_map(root_handle root, som_training_state *state, som_tree *tree, int layer, const char *eref_name,
                  const char *eiout_name, const char *edout_name)
{
    som_options &o = *state->options;
    o.lim_active = 1;
    o.lim = 2;  // neurons with fewer than 2 hits in the last epoch are avoided
    int code = 0;
    if (o.edit == 1) {
        edit_run run(root, *state, *tree, layer);
        run.eref = eref_name ? eref_name : "";
        run.eiout = eiout_name ? eiout_name : "";
        run.edout = edout_name ? edout_name : "";
        code = run_editing(run);
    }
    o.lim_active = 0;
    o.lim = 2;
    return code;
}

}  // namespace ril
