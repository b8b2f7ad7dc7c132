// The training's own copy of its data, the record readers, the list of
// incomplete records and the lookup table with the candidate caches.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "data/frames/value_checks.h"
#include "kernel/platform/error_detail.h"
#include "som/map/som_allocation.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace ril {

namespace {

// Holds the training's private float copy of its data and derives from it what the searches start
// from: the missing marks, the list of incomplete records, the lookup table and the candidate
// caches. The order of calls matters: alloc_training_vectors sizes the blocks from the state's
// counts and the tree's total, copy_training_data fills the rows, list_incomplete_records
// classifies them, and alloc_lookup_table sizes the caches from that list. The readers then hand
// out one record at a time. Each comparison with a code goes through near_code, in double, so the
// passes agree on which records are incomplete.
bool near_code(float value, float code)
{
    return std::fabs(static_cast<double>(value) - static_cast<double>(code)) < 1e-10;
}

const float *row_of(const som_training_state *state, int32_t record)
{
    // Both factors are widened before multiplying, because 3,000,000 records of 1,000 fields
    // already exceed 32 bits. The record is not checked here; callers do that first.
    return state->rows.data() + static_cast<size_t>(record) * static_cast<size_t>(state->field_count);
}

// Records copied per pass: the fields are walked inside a band of records so
// the row block is written in cache-sized pieces.
constexpr int32_t copy_band = 1024;

void copy_band_of(som_training_state *state, name_entry *const *fields, int count, int32_t band)
{
    const size_t width = static_cast<size_t>(count);
    // `band` is the first record of the band, not its index, and the last band is cut short: with
    // 2500 records the band at 2048 ends at 2500.
    const int32_t end = std::min(state->record_count, band + copy_band);
    for (int j = 0; j < count; j++) {
        // Points at field j of the band's first record and then steps one whole row at a time.
        // Bands cover separate rows, so threads can fill them without a lock.
        float *out = state->rows.data() + static_cast<size_t>(band) * width + static_cast<size_t>(j);
        // Integers become floats here, so those beyond 24 bits may be rounded: 16777217 is stored
        // as 16777216.
        if (fields[j]->type == TYPE_INT) {
            const int32_t *in = static_cast<const int32_t *>(fields[j]->data);
            for (int32_t r = band; r < end; r++, out += width)
                *out = static_cast<float>(in[r]);
        } else {
            const float *in = static_cast<const float *>(fields[j]->data);
            for (int32_t r = band; r < end; r++, out += width)
                *out = in[r];
        }
    }
}

// A nan or an infinity in the data would spread into every weight it
// reaches, and every imputation of its field would come out one value: the
// first such value is refused, naming its field and record.
int refuse_values_no_number(name_entry *const *fields, int count, int32_t records)
{
    int field = 0;
    int32_t record = 0;
    if (!find_value_no_number(fields, count, records, &field, &record))
        return 0;
    note_error_detail(ERR_SOM_DATA_VALUE, value_place_text(fields[field], record) +
                                              ": a map trains on numbers only; a gap must hold the missing code "
                                              "(-md), as load -md CODE -na reads nan");
    return ERR_SOM_DATA_VALUE;
}

}  // namespace

// tree->total must be set before this call, since the scratch and the score factors are sized by
// it. The first step that fails ends the call with its code, and blocks from earlier steps stay
// with their owners.
int alloc_training_vectors(som_training_state *state, som_tree *tree)
{
    const size_t records = static_cast<size_t>(state->record_count > 0 ? state->record_count : 0);
    const size_t fields = static_cast<size_t>(state->field_count > 0 ? state->field_count : 0);
    int code = allocation_step(ERR_SOM_DATA, [&] {
        state->rows.assign(records * fields, 0.0f);
        state->column_types.assign(fields, TYPE_FLOAT);
        state->field_names.assign(fields, std::string());
        if (state->options) {
            som_options &o = *state->options;
            // -1 stands until read_training_record writes 0 or 1 for the current record.
            o.field_mask.assign(fields, -1);
            o.imp_codes.assign(fields, IMP_URAND);
            o.edit_codes.assign(fields, EDIT_CONTINUOUS);
            // The cut is copied per field, so o.cut has to be final by now; a later change to it
            // does not reach these tables.
            o.edit_cut.assign(fields, o.cut);
            o.robust_factor.assign(fields, o.cut);
            o.imp_factor.assign(fields, 2.0f);
            o.imputed_values.assign(fields, -1.0f);
        }
    });
    if (code != 0)
        return code;
    code = alloc_neuron_vectors(state, tree, 0);
    if (code != 0)
        return code;
    return allocation_step(ERR_SOM_DATA, [&] {
        tree->saved_weights.assign(fields, 0.0f);
        tree->record.assign(fields, 0.0f);
        // The single-threaded searches' scratch; the training adds one per thread.
        const size_t k = state->options && state->options->candidates > 0
                             ? static_cast<size_t>(state->options->candidates) : 4;
        state->scratch.resize(1);
        size_search_scratch(state->scratch[0], static_cast<size_t>(tree->total), k, fields);
        // Every spread starts at 0: 1 / (2 * 0 + 0.01).
        state->score_factor.assign(static_cast<size_t>(tree->total) * fields, 100.0f);
        state->score_totals.resize(2 * static_cast<size_t>(tree->total));
        for (size_t n = 0; n < static_cast<size_t>(tree->total); n++) {
            // Must match the factors set above: with 5 fields of 100 each the sum is 500, and the
            // sum of squared spreads is 0.
            state->score_totals[2 * n] = 100.0 * static_cast<double>(fields);
            state->score_totals[2 * n + 1] = 0.0;
        }
        if (state->options) {
            state->options->candidate_list.assign(k, 0);
            state->options->candidate_count = 0;
        }
    });
}

// Types, lengths and values are all checked before the first write, so refused data leaves the
// rows, types and names as they were.
int copy_training_data(som_training_state *state, name_entry *const *fields, int count)
{
    // The second test catches a call made before alloc_training_vectors has sized the per-field
    // tables.
    if (count != state->field_count || static_cast<size_t>(count) > state->column_types.size())
        return ERR_LENGTH_MISMATCH;
    for (int j = 0; j < count; j++) {
        if (fields[j]->type != TYPE_INT && fields[j]->type != TYPE_FLOAT)
            return ERR_SOM_DATA_TYPE;
        if (fields[j]->count != state->record_count)
            return ERR_LENGTH_MISMATCH;
    }
    if (const int code = refuse_values_no_number(fields, count, state->record_count))
        return code;
    for (int j = 0; j < count; j++) {
        state->column_types[j] = fields[j]->type;
        state->field_names[j] = fields[j]->name ? fields[j]->name : "";
    }
    // Bands of records, each written whole, on as many threads as a training
    // would use: the copy of a large data frame is a noticeable part of a
    // whole training.
    const int32_t bands = (state->record_count + copy_band - 1) / copy_band;
    // The division above rounds up, so 2500 records make 3 bands. The counter is shared by the
    // threads and is the only thing they compete for.
    std::atomic<int32_t> next_band{0};
    auto copy_bands = [state, fields, count, bands, &next_band](int) {
        for (;;) {
            // Each band index is handed out once. Threads that find no work push the counter past
            // `bands`, which is harmless because they only compare it.
            const int32_t band = next_band.fetch_add(1);
            if (band >= bands)
                return;
            copy_band_of(state, fields, count, band * copy_band);
        }
    };
    // At least 1, as it divides the record count below.
    const int32_t per_thread = std::max(1, som_min_records_per_thread());
    // One thread per full share of records, up to the thread count: 10000 records at 4000 per
    // thread allow 2, and 3000 give 0, raised to 1.
    const int threads = std::max(1, std::min(som_thread_count(), state->record_count / per_thread));
    if (threads > 1) {
        try {
            som_worker_pool pool(threads);
            pool.run(copy_bands);
            return 0;
        } catch (const std::system_error &) {
        } catch (const std::bad_alloc &) {
        }
    }
    // Reached for small data, or when the pool could not be started or ran out of memory. It draws
    // on the same counter, so it takes the bands not yet handed out.
    copy_bands(0);
    return 0;
}

bool som_value_missing(const som_options *options, float value)
{
    return options && options->missing_mode && near_code(value, options->md_code);
}

int record_missing_status(const som_training_state *state, int32_t record)
{
    if (record < 0 || record >= state->record_count)
        return ERR_SOM_NO_RECORD;
    const som_options *o = state->options.get();
    // With missing_mode off, ed_code is not looked at either, so every record counts as complete.
    if (!o || !o->missing_mode)
        return 0;
    const float *x = row_of(state, record);
    int missing = 0;
    int second = 0;
    for (int32_t k = 0; k < state->field_count; k++) {
        if (near_code(x[k], o->md_code))
            missing = 1;
        if (o->second_code_mode && near_code(x[k], o->ed_code))
            second = 2;
    }
    // A record holding both codes gives 3. The error code is negative, so callers test for > 0
    // rather than for nonzero.
    return missing + second;
}

int list_incomplete_records(som_training_state *state)
{
    som_options *o = state->options.get();
    if (!o)
        return 0;
    int32_t count = 0;
    // The first pass only counts, so the list can be allocated at its exact size; the second fills
    // it.
    for (int32_t r = 0; r < state->record_count; r++)
        count += record_missing_status(state, r) > 0;
    int code = allocation_step(ERR_SOM_DATA, [&] {
        o->incomplete_records.assign(static_cast<size_t>(count), 0);
        o->record_slot.assign(static_cast<size_t>(state->record_count), -1);
    });
    if (code != 0)
        return code;
    int32_t listed = 0;
    for (int32_t r = 0; r < state->record_count; r++) {
        if (record_missing_status(state, r) <= 0)
            continue;
        // Stops a disagreeing second pass before it writes beyond the list.
        if (listed >= count)
            return ERR_SOM_LIST_COUNT;
        o->incomplete_records[listed] = r;
        // The inverse of the list: if records 1 and 3 of 5 are incomplete, the list is 1, 3 and
        // the slots are -1, 0, -1, 1, -1.
        o->record_slot[r] = listed;
        listed++;
    }
    if (listed != count)
        return ERR_SOM_LIST_COUNT;
    o->incomplete_count = count;
    return 0;
}

// Run after list_incomplete_records, whose count and slots it relies on. Neuron 0 is the root, so
// zero-filled tables start every search there.
int alloc_lookup_table(som_training_state *state, som_tree *tree)
{
    int code = allocation_step(ERR_SOM_LOOKUP, [&] {
        tree->lookup.assign(static_cast<size_t>(state->record_count), 0);
    });
    if (code != 0)
        return code;
    som_options *o = state->options.get();
    if (!o)
        return 0;
    const size_t k = static_cast<size_t>(o->candidates > 0 ? o->candidates : 1);
    // Either flag brings the caches into being; with both off they stay empty and the recount is
    // skipped.
    const size_t slots = o->missing_mode || o->use_oimp ? static_cast<size_t>(o->incomplete_count) : 0;
    code = allocation_step(ERR_SOM_LOOKUP, [&] {
        // Every incomplete record starts from a cache holding the root.
        o->cache_neurons.assign(slots * k, 0);
        // Only the first of a slot's k entries is valid at first. With k = 4, slot 2 owns entries
        // 8 to 11 and just entry 8 counts.
        o->cache_counts.assign(slots, 1);
    });
    if (code != 0)
        return code;
    if (slots == 0)
        return 0;
    int32_t recount = 0;
    for (int32_t slot : o->record_slot)
        recount += slot >= 0;
    return recount == o->incomplete_count ? 0 : ERR_SOM_LOOKUP_COUNT;
}

// Changes the options' current-record fields, so threads sharing a state must not call it at the
// same time. A null x still refreshes those fields, because the marks are taken from the stored
// row.
int read_training_record(som_training_state *state, int32_t record, float *x)
{
    if (record < 0 || record >= state->record_count)
        return ERR_SOM_NO_RECORD;
    const float *row = row_of(state, record);
    if (x)
        std::memcpy(x, row, static_cast<size_t>(state->field_count) * sizeof(float));
    som_options *o = state->options.get();
    if (!o)
        return 0;
    int missing = 0;
    for (int32_t k = 0; k < state->field_count; k++) {
        const bool marked = som_value_missing(o, row[k]);
        if (static_cast<size_t>(k) < o->field_mask.size())
            o->field_mask[k] = marked ? 1 : 0;
        // A value matching ed_code makes the record incomplete but leaves its field_mask entry at
        // 0, so only md_code values are masked.
        if (marked || (o->missing_mode && o->second_code_mode && near_code(row[k], o->ed_code)))
            missing = 1;
    }
    o->record_missing = missing;
    // A complete record also ends with -1, since its slot was never filled.
    o->current_slot = o->missing_mode && static_cast<size_t>(record) < o->record_slot.size()
                          ? o->record_slot[record] : -1;
    return 0;
}

// Writes nothing but x, so the current-record fields of the options keep describing the last
// record read by read_training_record.
int read_record_plain(const som_training_state *state, int32_t record, float *x)
{
    if (record < 0 || record >= state->record_count)
        return ERR_SOM_NO_RECORD;
    std::memcpy(x, row_of(state, record), static_cast<size_t>(state->field_count) * sizeof(float));
    return 0;
}

int read_external_record(const som_training_state *state, int32_t record, float *values,
                         int32_t *missing, float *weight)
{
    // A state without external fields answers as for a missing record, with the outputs untouched.
    if (record < 0 || record >= state->record_count || state->external_count < 1)
        return ERR_SOM_NO_RECORD;
    const size_t width = static_cast<size_t>(state->external_count);
    const float *row = state->external_rows.data() + static_cast<size_t>(record) * width;
    const som_options *o = state->options.get();
    for (size_t f = 0; f < width; f++) {
        values[f] = row[f];
        // The code the user declared counts even when the training data had no missing value.
        missing[f] = o && o->md_given && near_code(row[f], o->md_code) ? 1 : 0;
    }
    *weight = record_weight(state, record);
    return 0;
}

// Makes no range check: with weights present, the caller must pass a valid record.
float record_weight(const som_training_state *state, int32_t record)
{
    return state->sample_weights.empty() ? 1.0f : state->sample_weights[static_cast<size_t>(record)];
}

// The record and field counts stay, so the readers' range checks would still pass with the rows
// gone; no record may be read after this. Names, types and the per-field tables are kept.
void release_training_copies(som_training_state *state)
{
    free_block(state->rows);
    free_block(state->sample_weights);
    free_block(state->external_rows);
    free_block(state->external.mean);
    free_block(state->external.deviation);
    free_block(state->external.weight);
    free_block(state->external.prev_mean);
    free_block(state->external.prev_deviation);
    free_block(state->scratch);
    free_block(state->score_factor);
    free_block(state->score_totals);
    if (som_options *o = state->options.get()) {
        free_block(o->incomplete_records);
        free_block(o->record_slot);
        free_block(o->cache_neurons);
        free_block(o->cache_counts);
    }
}

// A null state is accepted, as delete ignores it.
void free_training_state(som_training_state *state)
{
    delete state;
}

int tssom_build_tree(const som_training_state *state, som_tree *tree)
{
    return build_som_tree(tree, state->layers, state->dim, state->topology);
}

int alloc_neuron_vectors(const som_training_state *state, som_tree *tree, int32_t neuron)
{
    return alloc_tree_vectors(tree, neuron, state->field_count);
}

}  // namespace ril
