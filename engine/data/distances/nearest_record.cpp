// msd: missing values of each incomplete record filled from its nearest
// record, measured on fields scaled to mean 0 and deviation 1.
#include <stdint.h>

#include <new>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/distances/distance_batches.h"
#include "data/frames/missing_value.h"
#include "data/distances/nearest_record.h"
#include "data/preprocessing/preprocessing.h"
#include "data/frames/work_entry.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// Distances closer than this are a tie.
constexpr double tie_distance = 1e-10;

// What msd writes and counts.
struct msd_output {
    std::vector<uint32_t *> fields;  // one array of N items per field (ints and floats as bits)
    // Rows written so far, which is also the index of the next free row in the field arrays.
    int rows = 0;
    // Source record numbers, complete and corrected ones alike. A number is added right after its
    // row is written, so entry p names the source of output row p.
    std::vector<int32_t> preserved;
    std::vector<int32_t> discarded;
    std::vector<long> missing;    // per field, with -stat
    std::vector<long> corrected;  // per field, with -stat
    long corrected_records = 0;
};

// The nearest distances over all corrected records, each with the largest
// distance of the record that set it.
struct msd_extremes {
    float smallest = 0.0f;
    float smallest_companion = 0.0f;
    float largest = 0.0f;
    float largest_companion = 0.0f;
};

// Working state shared by the searches for all records. x has one value per scaled field and
// distances one per record; get_scaled_frame sizes both before find_nearest writes to them.
struct msd_search {
    const data_frame *data = nullptr;  // the -d frame
    record_columns scaled;        // "_equdata", field by field
    bool separate_distances;      // -ddist given: donors must hold r's missing values in -d
    missing_code code;
    std::vector<float> x;         // the scaled record searched for
    std::vector<float> distances; // to every record
};

inline bool missing_at(const missing_code &code, const name_entry *field, int r)
{
    // Anything that is not TYPE_FLOAT is read as a 32-bit int, so the test holds for int and float
    // fields alone. fill_from_nearest_records refuses other types before the first call.
    double v = field->type == TYPE_FLOAT ? static_cast<const float *>(field->data)[r]
                                         : static_cast<float>(static_cast<const int32_t *>(field->data)[r]);
    return is_missing(code, v);
}

// A donor must hold every value the record misses.
bool holds_values(const msd_search &s, const std::vector<int> &missing_fields, int q)
{
    // The values are looked up in the -d frame, since the donor's values are copied from there and
    // not from the scaled columns.
    for (int k : missing_fields) {
        if (missing_at(s.code, s.data->fields[k], q))
            return false;
    }
    return true;
}

// The nearest record to r (-1 when none can be compared) with its distance
// and the largest distance met.
void find_nearest(msd_search &s, int r, const std::vector<int> &missing_fields, int *nearest,
                  float *best, float *largest)
{
    *nearest = -1;
    *best = 0.0f;
    *largest = -1.0f;
    const record_columns &scaled = s.scaled;
    // The scaled values are stored by field, so record r is collected across the columns into one
    // row before it is compared.
    for (int k = 0; k < scaled.fields; k++)
        s.x[static_cast<size_t>(k)] = scaled.field(k)[r];
    missing_distances_to_columns(s.x.data(), scaled, s.code.value, s.distances.data());
    for (int q = 0; q < scaled.count; q++) {
        // Record r would be at distance 0 from itself, yet it lacks the very values that are
        // wanted.
        if (q == r)
            continue;
        // With -ddist the distances come from another frame and say nothing about gaps in -d, so a
        // near record may still miss the value needed.
        if (s.separate_distances && !holds_values(s, missing_fields, q))
            continue;
        float d = s.distances[static_cast<size_t>(q)];
        // A negative distance marks a pair that cannot be compared. Let through, it would beat all
        // real distances.
        if (d < 0.0f)
            continue;
        // The first usable record is taken whatever its distance. After that a tie is settled by a
        // draw, and the generator advances on ties alone. If half the draws fall below 50, three
        // equal records end up chosen with chances 1/4, 1/4 and 1/2, since a later one can replace
        // an earlier one.
        if (*nearest < 0 || d < *best) {
            *nearest = q;
            *best = d;
        } else if (static_cast<double>(d) - *best < tie_distance && runtime_rand() % 100 < 50) {
            *nearest = q;
            *best = d;
        }
        // Starting from -1, the maximum is set by the first usable record even at distance 0.
        // Records skipped above do not count towards it.
        if (d > *largest)
            *largest = d;
    }
}

// Copies 32-bit words without looking at the type, which suits ints and floats alike. The arrays
// have room for N rows, and the main loop writes at most one row per source record.
void copy_row(const data_frame &data, int r, msd_output &out)
{
    for (size_t k = 0; k < out.fields.size(); k++)
        out.fields[k][out.rows] = static_cast<const uint32_t *>(data.fields[k]->data)[r];
    out.rows++;
}

// Record r with the values it misses (at missing_fields) taken from record q.
void corrected_row(const data_frame &data, int r, int q, const std::vector<int> &missing_fields,
                   bool statistics, msd_output &out)
{
    // copy_row advances out.rows, so the row number has to be kept before the call for the values
    // patched in afterwards.
    int row = out.rows;
    copy_row(data, r, out);
    for (int k : missing_fields) {
        // The donor value comes from the source frame, which is not changed here. A value filled
        // into one record is therefore not passed on to another, and the result does not depend on
        // such chains.
        const uint32_t *from = static_cast<const uint32_t *>(data.fields[k]->data);
        out.fields[static_cast<size_t>(k)][row] = from[q];
        if (statistics)
            out.corrected[static_cast<size_t>(k)]++;
    }
}

int allocate_output(const data_frame &data, msd_output &out)
{
    try {
        out.fields.assign(static_cast<size_t>(data.count()), nullptr);
        out.missing.assign(static_cast<size_t>(data.count()), 0);
        out.corrected.assign(static_cast<size_t>(data.count()), 0);
        // Each list can hold all N records, so the push_back calls of the main loop need no
        // further memory and cannot throw there.
        out.preserved.reserve(static_cast<size_t>(data.records));
        out.discarded.reserve(static_cast<size_t>(data.records));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // How many records will survive is not known yet, so the arrays get the full N items;
    // insert_output shortens them.
    for (int k = 0; k < data.count(); k++) {
        void *block = nullptr;
        int code = alloc_typed_vector(data.fields[k]->type, data.records, &block);
        if (code != 0)
            return code;
        out.fields[static_cast<size_t>(k)] = static_cast<uint32_t *>(block);
    }
    return 0;
}

// The distance frame scaled into "_equdata" and gathered field by field.
int get_scaled_frame(root_handle root, const char *source, const char *md, int records,
                     msd_search &s)
{
    int code = equalise_by_deviation(root, source, equdata_frame, nullptr, md);
    if (code != 0)
        return code;
    data_frame scaled;
    code = open_data_frame(root, equdata_frame, frame_has_fields | frame_covers, scaled);
    if (code != 0)
        return code;
    // Record r must mean the same record in both frames, so the distance frame needs exactly as
    // many records as the -d frame. Its number of fields may differ.
    if (scaled.records != records)
        return ERR_LENGTH_MISMATCH;
    code = gather_columns(scaled.fields.data(), scaled.count(), nullptr, records, s.scaled);
    if (code != 0)
        return code;
    try {
        s.x.resize(static_cast<size_t>(scaled.count()));
        s.distances.resize(static_cast<size_t>(records));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

int insert_output(root_handle root, const char *output, const data_frame &data, bool statistics,
                  msd_output &out)
{
    // When all records were discarded the output frame stays without fields, and this counts as
    // success.
    if (out.rows == 0)
        return 0;
    for (size_t k = 0; k < out.fields.size(); k++) {
        const name_entry *field = data.fields[k];
        void *block = out.fields[k];
        // Discarded records leave unused room at the end. With 10 records and 7 kept, the block is
        // cut from 40 to 28 bytes, as ints and floats both take 4.
        if (out.rows < data.records) {
            void *cut = scratch_alloc(&command_scratch, block, static_cast<size_t>(out.rows) * 4);
            if (cut)
                block = cut;  // else the longer block serves as well
        }
        int code = insert_field(root, output, field->name, field->type, USAGE_FIELD, out.rows, block);
        if (code != 0)
            return code;
        // The inserted block now belongs to the output frame, so the pointer to it is dropped
        // here.
        out.fields[k] = nullptr;
        if (statistics && out.rows < data.records)
            msg_printf_long(" field %s - missing %ld, corrected %ld\n", field->name, out.missing[k],
                            out.corrected[k]);
    }
    return 0;
}

// Both classes hold record numbers of the source frame, not rows of the output. If record 1 of
// three is dropped, "preserved" holds 0 and 2 while the output rows are 0 and 1.
int insert_record_classes(root_handle root, const char *cldata, const msd_output &out)
{
    int code = create_cldata(root, cldata);
    if (code != 0)
        return code;
    code = insert_class_copy(root, cldata, "preserved", out.preserved);
    if (code != 0)
        return code;
    return insert_class_copy(root, cldata, "discarded", out.discarded);
}

}  // namespace

int fill_from_nearest_records(root_handle root, const char *frame, const char *distance_frame,
                              const char *output, const char *cldata, const char *md, int limit,
                              int verbose, int statistics)
{
    if (!md)
        md = msd_default_code;
    msd_extremes extremes;
    // Starts at the top of the range so that the first corrected record replaces it.
    extremes.smallest = machine_max;

    data_frame data;
    int code = open_data_frame(root, frame, frame_has_fields | frame_covers, data);
    if (code != 0)
        return code;
    int n = data.records;
    if (n == 0)
        return 0;
    code = create_data_frame(root, output);
    if (code != 0)
        return code;
    for (int k = 0; k < data.count(); k++) {
        int type = data.fields[k]->type;
        if (type != TYPE_INT && type != TYPE_FLOAT)
            return ERR_TYPE_MISMATCH;  // the output stays, empty
    }
    msd_output out;
    code = allocate_output(data, out);
    if (code != 0)
        return code;

    msd_search search;
    search.data = &data;
    search.separate_distances = distance_frame != nullptr;
    search.code = make_missing_code(md);
    work_entry equdata(root, equdata_frame);
    equdata.made();  // a scaling that fails half way leaves it too
    // Without -ddist the -d frame itself is scaled. The missing code goes along to the scaling,
    // and the same code is used in the search.
    code = get_scaled_frame(root, distance_frame ? distance_frame : frame, md, n, search);
    if (code != 0)
        return code;

    // Reserved once for all fields and cleared per record, so the loop below does not allocate.
    std::vector<int> missing_fields;
    try {
        missing_fields.reserve(static_cast<size_t>(data.count()));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int r = 0; r < n; r++) {
        missing_fields.clear();
        for (int k = 0; k < data.count(); k++) {
            if (missing_at(search.code, data.fields[k], r)) {
                missing_fields.push_back(k);
                // Counted before it is known whether the record survives. The missing count less
                // the corrected count is thus the number of values lost with discarded records.
                if (statistics)
                    out.missing[static_cast<size_t>(k)]++;
            }
        }
        int m = static_cast<int>(missing_fields.size());
        if (m == 0) {
            copy_row(data, r, out);
            out.preserved.push_back(r);
            continue;
        }
        // The limit itself is already too many: with limit 3, records missing 1 or 2 values are
        // searched for and those missing 3 are dropped. A limit of 1 or less drops all incomplete
        // records.
        if (m >= limit) {
            if (verbose)
                msg_printf_long(" index %ld: too many missing fields, discarded\n", static_cast<long>(r));
            out.discarded.push_back(r);
            continue;
        }
        int nearest = -1;
        float best = 0.0f;
        float largest = 0.0f;
        find_nearest(search, r, missing_fields, &nearest, &best, &largest);
        // Happens when no other record is both comparable and, with -ddist, complete at the fields
        // needed. The message appears even without -ver.
        if (nearest < 0) {
            msg_printf_long(" index %ld: nearest not found, discarded\n", static_cast<long>(r));
            out.discarded.push_back(r);
            continue;
        }
        if (verbose)
            msg_printf_long(" index %ld: nearest %ld, distance=%6.1f/%7.1f\n", static_cast<long>(r),
                            static_cast<long>(nearest), static_cast<double>(best),
                            static_cast<double>(largest));
        // Strict comparisons keep the first record that reached an extreme, together with its
        // companion. If all nearest distances are 0, the largest pair keeps its initial zeros.
        if (best < extremes.smallest) {
            extremes.smallest = best;
            extremes.smallest_companion = largest;
        }
        if (best > extremes.largest) {
            extremes.largest = best;
            extremes.largest_companion = largest;
        }
        corrected_row(data, r, nearest, missing_fields, statistics, out);
        out.preserved.push_back(r);
        out.corrected_records++;
    }

    // With nothing corrected, smallest would still be machine_max and the line would have no
    // meaning.
    if (statistics && out.corrected_records > 0)
        msg_printf_long(" distances: min %6.1f/%7.1f, max %6.1f/%7.1f\n",
                        static_cast<double>(extremes.smallest),
                        static_cast<double>(extremes.smallest_companion),
                        static_cast<double>(extremes.largest),
                        static_cast<double>(extremes.largest_companion));
    code = insert_output(root, output, data, statistics, out);
    if (code != 0)
        return code;
    if (cldata) {
        code = insert_record_classes(root, cldata, out);
        if (code != 0)
            return code;
    }
    equdata.remove();
    // Corrected records are part of the target count. For example 6 complete, 3 corrected and 1
    // discarded print as src 10, corrected 3, discarded 1 => trg 9.
    msg_printf_long(" - data rec: src %ld, corrected %ld, discarded %ld => trg %ld\n",
                    static_cast<long>(n), out.corrected_records,
                    static_cast<long>(out.discarded.size()), static_cast<long>(out.rows));
    return 0;
}

// An option left out has to arrive as a null pointer, because fill_from_nearest_records tests
// -ddist, -cout and -md that way. -num is the limit on missing fields.
int cmd_msd(const module_call &call, const command_args &a)
{
    return fill_from_nearest_records(call.root, a.text("-d"), a.text("-ddist"), a.text("-dout"),
                                     a.text("-cout"), a.text("-md"), a.integer("-num"),
                                     a.integer("-ver"), a.integer("-stat"));
}

}  // namespace ril
