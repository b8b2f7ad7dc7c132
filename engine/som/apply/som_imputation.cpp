// Imputation with a map in training: every record with a value to impute is
// mapped to candidate neurons of the layer, a donor is drawn among them in
// proportion to how many records they represent, and the value is taken from
// the donor's weight with noise scaled by its spread.
//
// The candidates of a record are searched once: the frequency pass keeps
// them for the imputing pass (count_sum is not part of the score, and
// prev_hits does not change in between, so a second search would find the
// same list).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/scratch.h"
#include "som/apply/som_edit_frames.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

constexpr float unset_value = -10000.0f;      // imputed fields start with it

// Where a record stands: its marks decide whether it is imputed and written.
struct record_status {
    bool marked = false;     // an incomplete record with a marked value
    bool imputable = false;  // a marked value whose kind is not 1
    bool flagged = false;    // a row of the "-oimp" probabilities
};

// Shared by the two passes over the records. The frequency pass fills the candidate lists and
// `written`; the imputing pass reads them. The options are held by reference, so changes to
// field_mask and candidate_list reach the searches, and the run must not outlive the state and
// tree it was built on.
struct imputation_run {
    imputation_run(root_handle r, som_training_state &s, som_tree &t, int l)
        : root(r), state(s), tree(t), o(*s.options), layer(l), width(s.field_count),
          k(s.options->candidates > 0 ? s.options->candidates : 4)
    {
    }

    root_handle root;
    som_training_state &state;
    som_tree &tree;
    som_options &o;
    int layer;
    int width;
    // It is also the stride of `candidates`, so it must stay fixed once a list has been kept. A
    // setting that is not positive becomes 4.
    int32_t k;  // candidates kept per record
    std::string icout;
    std::string eiout;
    std::string eref;
    std::string cliout;
    som_reference reference;

    // "-oimp": per row of the probabilities frame its record (-1: unmatched)
    // and its probabilities.
    std::vector<int32_t> row_record;
    // Field k of row r is at r * width + k: with 5 fields, row 2 starts at 10.
    std::vector<float> row_probability;  // rows x width
    // Both positions only move forward, so the records must be visited in ascending order, from
    // restart_positions on.
    int32_t next_row = 0;
    int32_t next_incomplete = 0;

    // Per record: where its candidates start in `candidates`, or -1.
    std::vector<int32_t> candidate_at;
    // A shorter list is padded with 0, which is also the root's number, so readers must stop at
    // the record's candidate_count.
    std::vector<int32_t> candidates;  // k per imputed record
    std::vector<int32_t> candidate_count;
    std::vector<float> values;        // per field: the current record's imputed values
    // Counted by the frequency pass. It sets the length of the output fields and bounds the row
    // index when they are filled.
    int32_t written = 0;              // C
};

bool record_written(const imputation_run &run, const record_status &s)
{
    // An incomplete record whose marked fields are all of kind IMP_NONE is searched and drawn for,
    // but gets no row.
    return s.imputable || (s.flagged && run.o.use_oimp);
}

// Marks the values of record m to impute in field_mask (set by the reader
// for the missing ones) and advances the flagged and incomplete positions.
record_status mark_record_status(imputation_run &run, int32_t m)
{
    som_options &o = run.o;
    record_status s;
    const int32_t rows = static_cast<int32_t>(run.row_record.size());
    // One row at most is compared per record, which works because the matched rows hold ascending
    // record numbers. Unmatched rows hold -1 and stand at the end, so the position stops there.
    if (o.use_oimp && run.next_row < rows && run.row_record[static_cast<size_t>(run.next_row)] == m) {
        const float *p = &run.row_probability[static_cast<size_t>(run.next_row) * static_cast<size_t>(run.width)];
        // The comparison is strict: with a cut of 0.5, a probability of 0.75 marks the value and
        // 0.5 does not. Once marked, a present value is treated like a missing one by the
        // frequencies and the imputation.
        for (int k = 0; k < run.width; k++)
            if (o.imp_codes[static_cast<size_t>(k)] != IMP_NONE && p[k] > o.edit_cut[static_cast<size_t>(k)])
                o.field_mask[static_cast<size_t>(k)] = 1;
        // Set even if no field passed its cut; such a record is still written, with its present
        // values unchanged.
        s.flagged = true;
        run.next_row++;
    }
    const int32_t listed = static_cast<int32_t>(o.incomplete_records.size());
    // incomplete_records has to be ascending for this single comparison. The marks made above
    // count here as well, but a complete record with flagged values gets only `flagged`.
    if (run.next_incomplete < listed && o.incomplete_records[static_cast<size_t>(run.next_incomplete)] == m) {
        for (int k = 0; k < run.width; k++) {
            if (o.field_mask[static_cast<size_t>(k)] != 1)
                continue;
            s.marked = true;
            if (o.imp_codes[static_cast<size_t>(k)] != IMP_NONE)
                s.imputable = true;
        }
        run.next_incomplete++;
    }
    return s;
}

void restart_positions(imputation_run &run)
{
    // Needed before each pass: positions left at the end by the first pass would make the second
    // find no listed record.
    run.next_row = 0;
    run.next_incomplete = 0;
}

int checked_names(const imputation_run &run)
{
    // Names are checked before the output frame is created, so a refusal here leaves no empty
    // frame behind.
    if (run.icout.empty())
        return ERR_BAD_PARAMETERS;
    if (run.o.use_oimp && run.eiout.empty())
        return ERR_BAD_PARAMETERS;
    if (run.o.want_cliout && run.cliout.empty())
        return ERR_BAD_PARAMETERS;
    return 0;
}

// "-oimp": the probabilities written by an earlier editing, matched to the
// data records by the reference values, row after row in record order.
int read_flagged_rows(imputation_run &run)
{
    data_frame frame;
    int code = read_frame_members(run.root, run.eiout.c_str(), USAGE_ANY, frame);
    if (code != 0)
        return code;
    const int refs = run.reference.frame.count();
    // The layout is that of the editing output: reference fields first, then one probability per
    // data field. With 2 reference and 5 data fields it must hold 7. Names are not compared, so
    // the order counts.
    if (frame.count() != run.width + refs || frame.count() < 1)
        return ERR_IMP_EIOUT_SHAPE;
    const int32_t rows = frame.fields[0]->count;
    for (int f = 0; f < frame.count(); f++) {
        const int type = frame.fields[f]->type;
        // A reference field needs the very type of its counterpart, since values_equal calls
        // values of differing types unequal. Probabilities may be int or float.
        const bool shaped = f < refs ? type == run.reference.frame.fields[f]->type
                                     : type == TYPE_INT || type == TYPE_FLOAT;
        if (!shaped)
            return ERR_IMP_EIOUT_SHAPE;
        if (frame.fields[f]->count < rows || (rows > 0 && !frame.fields[f]->data))
            return ERR_LENGTH_MISMATCH;
    }
    try {
        run.row_record.assign(static_cast<size_t>(rows), -1);
        run.row_probability.assign(static_cast<size_t>(rows) * static_cast<size_t>(run.width), 0.0f);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The probabilities are copied as floats, so later passes need no pointer into this frame.
    for (int32_t row = 0; row < rows; row++)
        for (int k = 0; k < run.width; k++) {
            const name_entry *f = frame.fields[refs + k];
            run.row_probability[static_cast<size_t>(row) * static_cast<size_t>(run.width) + static_cast<size_t>(k)] =
                f->type == TYPE_INT ? static_cast<float>(static_cast<const int32_t *>(f->data)[row])
                                    : static_cast<const float *>(f->data)[row];
        }
    // Both sides only move forward, and a record takes one row at most. Keys 10, 20, 30 with rows
    // 20, 30 give records 1 and 2; with rows 30, 20, the first row takes record 2 and the other
    // stays -1. A repeated key goes to the first record not yet passed.
    int32_t row = 0;
    for (int32_t r = 0; r < run.state.record_count && row < rows; r++) {
        // There is at least one key field to clear this, because "-oimp" demands a reference frame
        // and an empty one is refused.
        bool same = true;
        for (int f = 0; f < refs && same; f++) {
            code = values_equal(run.reference.frame.fields[f], frame.fields[f], r, row, run.reference.frame.fields[f]->type);
            if (code < 0)
                return code;
            same = code == 1;
        }
        if (same)
            run.row_record[static_cast<size_t>(row++)] = r;
    }
    return 0;
}

// Keeps the candidate list of the last missing-aware search for record r.
int keep_candidates(imputation_run &run, int32_t r)
{
    if (run.o.candidate_count < 1)
        return ERR_SOM_NO_RECORD;
    // The slot number, not an offset: lists are stored in the order the records are met, and
    // candidates_of multiplies by k. With k = 4, slot 2 starts at 8.
    const size_t at = run.candidate_count.size();
    try {
        run.candidate_at[static_cast<size_t>(r)] = static_cast<int32_t>(at);
        run.candidate_count.push_back(run.o.candidate_count);
        for (int32_t i = 0; i < run.k; i++)
            run.candidates.push_back(i < run.o.candidate_count ? run.o.candidate_list[static_cast<size_t>(i)] : 0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

// The candidates kept for record r, or null when none were.
const int32_t *candidates_of(const imputation_run &run, int32_t r, int32_t *count)
{
    // On -1 `count` is left untouched, so callers test the pointer or rely on the record having
    // been marked in both passes. The pointer holds as long as no further list is kept.
    const int32_t at = run.candidate_at[static_cast<size_t>(r)];
    if (at < 0)
        return nullptr;
    *count = run.candidate_count[static_cast<size_t>(at)];
    return &run.candidates[static_cast<size_t>(at) * static_cast<size_t>(run.k)];
}

// Donor frequencies of the layer's neurons in count_sum, and C.
int imputation_frequencies(imputation_run &run)
{
    // Each record spreads a weight of 1 per unmarked field over the neurons that may represent it;
    // the sums are then divided by the field's total. draw_donor, candidates_average and draw_node
    // all work on the result.
    som_training_state &state = run.state;
    som_tree &tree = run.tree;
    const int32_t first = tree.layer_first[static_cast<size_t>(run.layer)];
    const int32_t size = tree.layer_size[static_cast<size_t>(run.layer)];
    std::vector<double> totals;
    try {
        totals.assign(static_cast<size_t>(run.width), 0.0);
        run.candidate_at.assign(static_cast<size_t>(state.record_count), -1);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The sums are accumulated below, so whatever count_sum held for this layer has to go first.
    for (int32_t n = first; n < first + size; n++)
        for (int k = 0; k < run.width; k++)
            tree.neurons[static_cast<size_t>(n)].count_sum[k] = 0.0;

    restart_positions(run);
    run.written = 0;
    float *x = tree.record.data();
    for (int32_t r = 0; r < state.record_count; r++) {
        // Reading comes before marking: the reader sets field_mask for the missing values, and
        // mark_record_status adds the flagged ones to it.
        int code = read_training_record(&state, r, x);
        if (code != 0)
            return code;
        const record_status s = mark_record_status(run, r);
        if (s.marked || s.flagged) {
            run.written += record_written(run, s);
            if (run.o.candidate_list.empty())
                run.o.candidate_list.assign(static_cast<size_t>(run.k), 0);
            // The search starts from a list holding just the root, neuron 0. Its result comes back
            // in candidate_list and candidate_count, where keep_candidates detects an empty
            // outcome.
            run.o.candidate_list[0] = 0;
            run.o.candidate_count = 1;
            missing_aware_search(&state, &tree, run.layer, 0);
            if ((code = keep_candidates(run, r)) != 0)
                return code;
            // Four candidates get 0.25 each, so the record still counts as 1 in each field it has.
            // Marked fields add nothing, neither here nor to the totals.
            const double share = 1.0 / static_cast<double>(run.o.candidate_count);
            for (int32_t i = 0; i < run.o.candidate_count; i++) {
                som_neuron &c = tree.neurons[static_cast<size_t>(run.o.candidate_list[static_cast<size_t>(i)])];
                for (int k = 0; k < run.width; k++)
                    if (run.o.field_mask[static_cast<size_t>(k)] != 1)
                        c.count_sum[k] += share;
            }
            for (int k = 0; k < run.width; k++)
                if (run.o.field_mask[static_cast<size_t>(k)] != 1)
                    totals[static_cast<size_t>(k)] += 1.0;
            continue;
        }
        // A record with nothing to impute goes with full weight to its nearest neuron, which is
        // also noted in the lookup for the "-cliout" classes.
        const int32_t best = nearest_from_root(state, run.layer, x);
        if (best < 0)
            return ERR_SOM_NO_RECORD;
        tree.lookup[static_cast<size_t>(r)] = best;
        som_neuron &n = tree.neurons[static_cast<size_t>(best)];
        for (int k = 0; k < run.width; k++) {
            n.count_sum[k] += 1.0;
            totals[static_cast<size_t>(k)] += 1.0;
        }
    }
    for (int32_t n = first; n < first + size; n++)
        for (int k = 0; k < run.width; k++) {
            // A sum of 50 out of 200 becomes 0.25. Within one field the divisor cancels out, but
            // draw_node adds over fields, where it stops well-filled fields from outweighing
            // sparse ones. Totals grow in steps of 1, so the limit only catches fields without a
            // value.
            double &c = tree.neurons[static_cast<size_t>(n)].count_sum[k];
            c = totals[static_cast<size_t>(k)] > 0.001 ? c / totals[static_cast<size_t>(k)] : 0.0;
        }
    return 0;
}

// The draws rely on a result from 0 up to 1, as a target beyond the sum would be met by no
// candidate.
double uniform() { return next_random() / 32768.0; }

// The donor of field i among the candidates, in proportion to count_sum[i];
// t = 0 takes the last candidate.
int32_t draw_donor(const imputation_run &run, const int32_t *list, int32_t count, int i)
{
    double sum = 0.0;
    for (int32_t c = 0; c < count; c++)
        sum += run.tree.neurons[static_cast<size_t>(list[c])].count_sum[i];
    const double t = uniform() * sum;
    // Without this, a target of 0 would be met by the first candidate even if its frequency is 0.
    // It also covers candidates whose frequencies are all 0.
    if (t == 0.0)
        return list[count - 1];
    // With frequencies 0.1, 0.3 and 0.6 and t = 0.35, the running sum goes 0.1, 0.4 and the second
    // candidate is taken.
    double running = 0.0;
    for (int32_t c = 0; c < count; c++) {
        running += run.tree.neurons[static_cast<size_t>(list[c])].count_sum[i];
        if (running >= t)
            return list[c];
    }
    return list[count - 1];
}

// The weights of field i of the candidates averaged in proportion to their
// donor frequencies: what a draw of the donor gives on average, without its
// noise. Candidates of no frequency at all count alike.
double candidates_average(const imputation_run &run, const int32_t *list, int32_t count, int i)
{
    // Frequencies 0.1 and 0.3 with weights 2 and 6 give 2.0 / 0.4 = 5; if both frequencies were 0,
    // the plain mean 4 would be used. `count` must be at least 1, which keep_candidates ensures.
    double sum = 0.0, weighted = 0.0, plain = 0.0;
    for (int32_t c = 0; c < count; c++) {
        const som_neuron &n = run.tree.neurons[static_cast<size_t>(list[c])];
        sum += n.count_sum[i];
        weighted += n.count_sum[i] * n.weights[i];
        plain += n.weights[i];
    }
    return sum > 0.0 ? weighted / sum : plain / count;
}

// The imputed values of the current record (record r) into run.values.
int impute_record_values(imputation_run &run, int32_t r)
{
    // The record must have been read and marked just before, since both its values and field_mask
    // are used here.
    const som_options &o = run.o;
    const float *x = run.tree.record.data();
    int32_t count = 0;
    const int32_t *list = candidates_of(run, r, &count);
    if (!list)
        return ERR_SOM_NO_RECORD;
    for (int i = 0; i < run.width; i++) {
        const size_t f = static_cast<size_t>(i);
        float &out = run.values[f];
        // Unmarked fields, and marked ones of kind IMP_NONE, keep what the reader delivered.
        out = x[i];
        if (o.field_mask[f] != 1)
            continue;
        if (o.imp_codes[f] == IMP_AVG) {
            out = static_cast<float>(candidates_average(run, list, count, i));
            continue;
        }
        // Each field draws its own donor, so one record may combine values of several neurons. The
        // draw takes place for IMP_NONE too; moving it would shift the random sequence for all
        // later values.
        const som_neuron &donor = run.tree.neurons[static_cast<size_t>(draw_donor(run, list, count, i))];
        const double w = donor.weights[i];
        const double s = donor.spread[i];
        const double factor = o.imp_factor[f];
        switch (o.imp_codes[f]) {
        case IMP_NONE:
            break;
        case IMP_MEAN:
            out = static_cast<float>(w);
            break;
        case IMP_URAND:
            // The noise reaches factor * s to either side. With w = 5, s = 2, factor 0.5 and a
            // draw of 0.75, the value is 5.5.
            out = static_cast<float>(w + (uniform() - 0.5) * 2.0 * factor * s);
            break;
        case IMP_NRAND: {
            // Twelve uniform draws less 6 have mean 0 and variance 1, close to a standard normal
            // value and bounded by 6 on either side.
            double z = -6.0;
            for (int j = 0; j < 12; j++)
                z += uniform();
            const double h = s * factor;
            double v = w + h * z;
            // Outliers are pulled in to one h, not cut at two: with w = 10 and h = 1, z = 2.5
            // gives 12.5 and is stored as 11, while z = 2 stays 12.
            if (v > w + 2.0 * h)
                v = w + h;
            else if (v < w - 2.0 * h)
                v = w - h;
            out = static_cast<float>(v);
            break;
        }
        default:
            return ERR_IMP_KIND;
        }
    }
    return 0;
}

// The imputing neuron: drawn among the candidates in proportion to the sum
// of their count_sum over all fields.
int32_t draw_node(const imputation_run &run, const int32_t *list, int32_t count)
{
    // This draw is independent of the donors drawn per field, so the node reported need not have
    // supplied any of the values. With candidate sums 0.5 and 1.5 and a draw of 0.5, t is 1 and
    // the second is taken. Unlike in draw_donor, t = 0 takes the first.
    double total = 0.0;
    for (int32_t c = 0; c < count; c++)
        for (int k = 0; k < run.width; k++)
            total += run.tree.neurons[static_cast<size_t>(list[c])].count_sum[k];
    const double t = uniform() * total;
    double running = 0.0;
    for (int32_t c = 0; c < count; c++) {
        for (int k = 0; k < run.width; k++)
            running += run.tree.neurons[static_cast<size_t>(list[c])].count_sum[k];
        if (running >= t)
            return list[c];
    }
    return list[count - 1];
}

int insert_output_fields(imputation_run &run)
{
    const som_options &o = run.o;
    const int32_t rows = run.written;
    int code = 0;
    // The rows are later filled by position, so the order must stay: reference fields, data
    // fields, node_id. With 2 reference and 5 data fields, node_id is field 7, counted from 0.
    if (o.want_eref && (code = insert_reference_fields(run.root, run.icout, run.reference, rows)) != 0)
        return code;
    if (o.classify != 0)
        for (int k = 0; k < run.width; k++)
            if ((code = insert_filled_float_field(run.root, run.icout, run.state.field_names[static_cast<size_t>(k)],
                                                  rows, unset_value)) != 0)
                return code;
    if (o.node_ids)
        code = insert_zeroed_field(run.root, run.icout.c_str(), "node_id", TYPE_INT, rows);
    return code;
}

int write_imputed_records(imputation_run &run)
{
    const som_options &o = run.o;
    som_training_state &state = run.state;
    const int refs = o.want_eref ? run.reference.frame.count() : 0;
    const int data_fields = o.classify != 0 ? run.width : 0;
    data_frame made;
    // Opened after the last insertion, so the pointers cover the finished fields. Asking for
    // neither reference, data nor node fields makes the expected count 0, which ends in this
    // error.
    if (!made_frame_members(run.root, run.icout, refs + data_fields + (o.node_ids ? 1 : 0), made))
        return ERR_LENGTH_MISMATCH;
    name_entry *const *out = made.data();
    // Output fields were inserted since the first look-up, so the reference entries are fetched
    // again before they are read.
    if (o.want_eref) {
        const int code = find_reference_fields(run.root, run.eref, state.record_count, ERR_IMP_NO_REFERENCE,
                                               run.reference);
        if (code != 0)
            return code;
    }
    // This pass repeats the order and the marking of the frequency pass; that is why the kept
    // candidates fit and the rows come out as counted.
    restart_positions(run);
    int32_t row = 0;
    for (int32_t r = 0; r < state.record_count; r++) {
        int code = read_training_record(&state, r, run.tree.record.data());
        if (code != 0)
            return code;
        const record_status s = mark_record_status(run, r);
        if (!s.marked && !s.flagged)
            continue;
        if ((code = impute_record_values(run, r)) != 0)
            return code;
        int32_t node = -1;
        // The node is stored in the lookup before unwritten records are skipped, so they too
        // appear in the classes under the neuron drawn for them.
        if (o.node_ids) {
            int32_t count = 0;
            const int32_t *list = candidates_of(run, r, &count);
            node = draw_node(run, list, count);
            run.tree.lookup[static_cast<size_t>(r)] = node;
        }
        if (!record_written(run, s) || row >= run.written)
            continue;
        if (o.want_eref) {
            int position = 0;
            if ((code = copy_key_values(run.reference.frame.data(), refs, r, out, &position, row)) != 0)
                return code;
        }
        for (int k = 0; k < data_fields; k++)
            static_cast<float *>(out[refs + k]->data)[row] = run.values[static_cast<size_t>(k)];
        if (o.node_ids)
            static_cast<int32_t *>(out[refs + data_fields]->data)[row] = node;
        row++;
    }
    return 0;
}

// "-cliout": per neuron of the layer the records whose lookup entry it is,
// bucketed in one pass. The neurons' prev_hits end as the class sizes.
int write_imputing_classes(imputation_run &run)
{
    // A count, then a fill. Lookup entries 7, 9, 7 with first = 7 and size = 3 give sizes 2, 0, 1
    // and the lists {0, 2}, none, {1}.
    som_tree &tree = run.tree;
    const int32_t first = tree.layer_first[static_cast<size_t>(run.layer)];
    const int32_t size = tree.layer_size[static_cast<size_t>(run.layer)];
    const int32_t records = run.state.record_count;
    // This discards the hit counts of the last epoch, which the searches use to avoid neurons, so
    // it has to come after the last search.
    for (int32_t n = first; n < first + size; n++)
        tree.neurons[static_cast<size_t>(n)].prev_hits = 0;
    for (int32_t r = 0; r < records; r++) {
        const int32_t n = tree.lookup[static_cast<size_t>(r)];
        if (n < first || n >= first + size)
            return ERR_IMP_CLASS_COUNT;
        tree.neurons[static_cast<size_t>(n)].prev_hits++;
    }
    std::vector<int *> lists;
    try {
        lists.assign(static_cast<size_t>(size), nullptr);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // A neuron without records keeps a null list and is still inserted below, as a class of count
    // 0.
    for (int32_t i = 0; i < size; i++) {
        const int32_t count = tree.neurons[static_cast<size_t>(first + i)].prev_hits;
        if (count == 0)
            continue;
        lists[static_cast<size_t>(i)] = static_cast<int *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(int)));
        if (!lists[static_cast<size_t>(i)])
            return ERR_NO_MEMORY;
    }
    std::vector<int32_t> filled(static_cast<size_t>(size), 0);
    // The lookup has not changed since the count, so each list is filled exactly to its size, with
    // record numbers ascending.
    for (int32_t r = 0; r < records; r++) {
        const int32_t n = tree.lookup[static_cast<size_t>(r)];
        if (n < first || n >= first + size)
            return ERR_IMP_CLASS_FILL;
        const size_t i = static_cast<size_t>(n - first);
        lists[i][filled[i]++] = r;
    }
    // Created only once the lists are complete, so a bad lookup entry leaves no class data behind.
    int code = create_cldata(run.root, run.cliout.c_str());
    if (code != 0)
        return code;
    for (int32_t i = 0; i < size; i++) {
        char name[32];
        // The number is the neuron's index in the whole tree, not in the layer: with first = 7,
        // the third class is "neuron_9".
        std::snprintf(name, sizeof name, "neuron_%d", static_cast<int>(first + i));
        const int32_t count = tree.neurons[static_cast<size_t>(first + i)].prev_hits;
        if ((code = insert_class(run.root, run.cliout.c_str(), name, count, lists[static_cast<size_t>(i)])) != 0)
            return code;
        lists[static_cast<size_t>(i)] = nullptr;  // the class owns it
    }
    return 0;
}

int run_imputation(imputation_run &run)
{
    som_options &o = run.o;
    // Flagged values are matched by reference keys, hence the demand for "-eref". The option also
    // switches imputation on, and these settings stay in the options afterwards.
    if (o.use_oimp) {
        if (!o.want_eref)
            return ERR_IMP_NO_EREF;
        o.missing_mode = 1;
        o.impute = 1;
    }
    // Without imputation asked for, this is a success that creates nothing.
    if (!(o.missing_mode == 1 && o.impute == 1))
        return 0;
    int code = checked_names(run);
    if (code != 0)
        return code;
    if (run.layer < 0 || run.layer >= static_cast<int>(run.tree.layer_size.size()))
        return ERR_SOM_NO_RECORD;
    try {
        run.values.assign(static_cast<size_t>(run.width), 0.0f);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if ((code = create_data_frame(run.root, run.icout.c_str())) != 0)
        return code;
    if (o.want_eref &&
        (code = find_reference_fields(run.root, run.eref, run.state.record_count, ERR_IMP_NO_REFERENCE,
                                      run.reference)) != 0)
        return code;
    // Needs the reference fields found just above, both for the expected shape and for matching
    // the rows.
    if (o.use_oimp && (code = read_flagged_rows(run)) != 0)
        return code;
    // Must precede the insertion, which takes its row count from `written`, and the writing, which
    // needs the candidates and frequencies.
    if ((code = imputation_frequencies(run)) != 0)
        return code;
    if ((code = insert_output_fields(run)) != 0)
        return code;
    if ((code = write_imputed_records(run)) != 0)
        return code;
    if (o.want_cliout)
        return write_imputing_classes(run);
    return 0;
}

}  // namespace

int values_equal(const name_entry *a, const name_entry *b, int32_t index_a, int32_t index_b, int type)
{
    // Only an unsupported type is an error. Differing field types or an index out of range merely
    // count as unequal, so callers can tell a mismatch (0) from a failure.
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING)
        return ERR_SOM_DATA_TYPE;
    if (a->type != type || b->type != type || index_a < 0 || index_b < 0 || index_a >= a->count ||
        index_b >= b->count)
        return 0;
    if (type == TYPE_INT)
        return static_cast<const int32_t *>(a->data)[index_a] == static_cast<const int32_t *>(b->data)[index_b];
    // Floats are compared exactly, without tolerance, so a key must have been copied unchanged. A
    // NaN key equals nothing, itself included.
    if (type == TYPE_FLOAT)
        return static_cast<const float *>(a->data)[index_a] == static_cast<const float *>(b->data)[index_b];
    const char *s = static_cast<char *const *>(a->data)[index_a];
    const char *t = static_cast<char *const *>(b->data)[index_b];
    // Two null strings are equal, a null and a text are not; strcmp must not be given either.
    if (!s || !t)
        return s == t;
    return std::strcmp(s, t) == 0;
}

int impute_with_map(root_handle root, som_training_state *state, som_tree *tree, int layer, const char *icout_name,
                    const char *eiout_name, const char *eref_name, const char *cliout_name)
{
    som_options &o = *state->options;
    o.lim_active = 1;
    o.lim = 2;  // neurons with fewer than 2 hits in the last epoch are avoided
    imputation_run run(root, *state, *tree, layer);
    // A null name becomes empty, which checked_names refuses where that output or input is needed.
    run.icout = icout_name ? icout_name : "";
    run.eiout = eiout_name ? eiout_name : "";
    run.eref = eref_name ? eref_name : "";
    run.cliout = cliout_name ? cliout_name : "";
    const int code = run_imputation(run);
    // Reached on failure as well, since run_imputation reports errors by its return code. Both are
    // set to 0 whatever they held before the call.
    o.lim_active = 0;
    o.lim = 0;
    return code;
}

}  // namespace ril
