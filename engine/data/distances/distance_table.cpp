// dist: the table of distances between the records of two frames, or of
// classes of them, with its smallest, mean and largest cell on request.
#include <stdint.h>
#include <string.h>

#include <new>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/distances/distance_batches.h"
#include "data/distances/distance_tables.h"
#include "data/frames/numeric_text.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// Start of the smallest int cell.
constexpr int32_t int_cell_start = 1 << 30;

// One side of the table: its frame and the records it takes, in order.
struct table_side {
    data_frame frame;
    // Position in this list, not the record number, decides the row or column of the table. A
    // number listed twice gives two rows or columns.
    std::vector<int32_t> records;
};

// The class's members (each a record of the frame), or every record.
int get_side_records(root_handle root, const char *cl, table_side &side)
{
    try {
        // Without a class, position and record number are the same, and the numbers need no range
        // check.
        if (!cl) {
            side.records.resize(static_cast<size_t>(side.frame.records));
            for (int r = 0; r < side.frame.records; r++)
                side.records[static_cast<size_t>(r)] = r;
            return 0;
        }
        int type = TYPE_INT;
        int usage = USAGE_CLASS;
        int count = 0;
        void *data = nullptr;
        int code = get_entry_data(root, cl, &type, &usage, &count, &data);
        if (code != 0)
            return code;
        const int32_t *members = static_cast<const int32_t *>(data);
        // Copies the members, so the side keeps its own list apart from the class entry.
        side.records.assign(members, members + count);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The distance routines index field data with these numbers directly, so a member outside the
    // frame has to be refused before any cell is computed.
    for (int32_t r : side.records) {
        if (r < 0 || r >= side.frame.records)
            return ERR_CLASS_INDEX;
    }
    return 0;
}

// What the mode can compare: numbers (Euclidean), equal types position by
// position (Hamming), string fields named lev (edit distance; their
// positions go to pos_a and pos_b).
int check_fields(const data_frame &a, const data_frame &b, int mode, const char *lev, int *pos_a,
                 int *pos_b)
{
    // Only here does lev matter, and the two frames may differ in field count and order, as a
    // single field is taken from each. The searches stop at the first field of that name, and -1
    // means none was found.
    if (mode == DIST_EDIT) {
        *pos_a = -1;
        *pos_b = -1;
        for (int k = 0; k < a.count() && *pos_a < 0; k++) {
            if (strcmp(a.fields[k]->name, lev) == 0)
                *pos_a = k;
        }
        for (int k = 0; k < b.count() && *pos_b < 0; k++) {
            if (strcmp(b.fields[k]->name, lev) == 0)
                *pos_b = k;
        }
        if (*pos_a < 0 || *pos_b < 0)
            return ERR_NOT_FOUND;
        if (a.fields[*pos_a]->type != TYPE_STRING || b.fields[*pos_b]->type != TYPE_STRING)
            return ERR_TYPE_MISMATCH;
        return 0;
    }
    // The other modes pair field k of one frame with field k of the other, so the counts must
    // agree; names are not compared. float_row and int_row rely on this when they walk both sides
    // with the field count of the rows.
    if (a.count() != b.count())
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < a.count(); k++) {
        if (mode == DIST_EUCLIDEAN && (!is_number_kind(a.fields[k]->type) || !is_number_kind(b.fields[k]->type)))
            return ERR_TYPE_MISMATCH;
        if (mode == DIST_HAMMING && a.fields[k]->type != b.fields[k]->type)
            return ERR_TYPE_MISMATCH;
    }
    return 0;
}

// Smallest, largest and summed cells of the table.
struct table_summary {
    // Not a usable start for a minimum: record_distance_table sets it to machine_max before the
    // first cell, since 0 would never be lowered by a distance.
    double min_float = 0.0;
    double max_float = 0.0;
    double sum_float = 0.0;  // kept in double: a float sum stalls on large tables
    int32_t min_int = int_cell_start;
    // Distances are not negative, so a maximum can start from 0, here and in max_float.
    int32_t max_int = 0;
    // 64 bits wide, because the sum over many cells can pass the range of a single int32_t cell.
    int64_t sum_int = 0;
};

// One cell into the running smallest, largest and sum of a summary.
template <class Cell, class Bound, class Sum>
void note_cell(Cell d, Bound &min, Bound &max, Sum &sum)
{
    // The two tests are independent because one cell can be both: a first cell of 3 lowers the
    // start value of min and raises max from 0. With an else the maximum of a one-cell table would
    // stay 0.
    if (d < min)
        min = d;
    if (d > max)
        max = d;
    sum += d;
}

// The Euclidean cells of one row, against the columns gathered field by field.
int float_row(const table_side &rows, const record_columns &columns, int32_t p, float *x,
              float *cells, table_summary &s)
{
    // x is a buffer lent by the caller, with room for one value per field, and is overwritten for
    // each row.
    int code = record_as_floats(rows.frame.fields.data(), rows.frame.count(), p, x);
    if (code != 0)
        return code;
    distances_to_columns(x, columns, cells);
    for (int c = 0; c < columns.count; c++)
        note_cell(cells[c], s.min_float, s.max_float, s.sum_float);
    return 0;
}

// Fills one row for the two integer modes, one cell per entry of cols.records. pos_a and pos_b
// matter only for the edit distance; the Hamming distance takes all fields. A failing cell ends
// the row at once, and the caller then gives up the table.
int int_row(const table_side &rows, const table_side &cols, int32_t p, int mode, int pos_a,
            int pos_b, int32_t *cells, table_summary &s)
{
    name_entry *const *a = rows.frame.fields.data();
    name_entry *const *b = cols.frame.fields.data();
    for (size_t c = 0; c < cols.records.size(); c++) {
        int32_t d = 0;
        int code = mode == DIST_HAMMING
                       ? record_hamming(a, p, b, cols.records[c], rows.frame.count(), &d)
                       : levenshtein(a, pos_a, p, b, pos_b, cols.records[c], &d);
        if (code != 0)
            return code;
        cells[c] = d;
        note_cell(d, s.min_int, s.max_int, s.sum_int);
    }
    return 0;
}

// type decides which of the two values is stored, so callers can pass both and leave the other at
// whatever it holds. A float result is narrowed from double only here, after the summing is done.
int insert_one_value(root_handle root, const char *path, int type, double float_value,
                     int32_t int_value)
{
    void *data = nullptr;
    int code = alloc_typed_vector(type, 1, &data);
    if (code != 0)
        return code;
    if (type == TYPE_FLOAT)
        *static_cast<float *>(data) = static_cast<float>(float_value);
    else
        *static_cast<int32_t *>(data) = int_value;
    return insert_field(root, nullptr, path, type, USAGE_FIELD, 1, data);
}

// Each step runs only if the one before succeeded, so the first failure is what the caller gets. A
// null name skips its summary.
int insert_summaries(root_handle root, const char *dmin, const char *davg, const char *dmax,
                     int type, const table_summary &s, int64_t cells)
{
    int code = 0;
    if (dmin)
        code = insert_one_value(root, dmin, type, s.min_float, s.min_int);
    if (code == 0 && davg) {
        double mean = cells > 0 ? s.sum_float / static_cast<double>(cells) : 0.0;
        // Integer division drops the fraction: a sum of 7 over 2 cells gives a mean of 3.
        int64_t int_mean = cells > 0 ? s.sum_int / cells : 0;
        code = insert_one_value(root, davg, type, mean, static_cast<int32_t>(int_mean));
    }
    if (code == 0 && dmax)
        code = insert_one_value(root, dmax, type, s.max_float, s.max_int);
    return code;
}

int insert_column_records(root_handle root, const char *dout, const std::vector<int32_t> &records)
{
    void *data = nullptr;
    int count = static_cast<int>(records.size());
    int code = alloc_typed_vector(TYPE_INT, count, &data);
    if (code != 0)
        return code;
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0)
        memcpy(data, records.data(), records.size() * sizeof(int32_t));
    return insert_field(root, dout, "inds", TYPE_INT, USAGE_FIELD, count, data);
}

}  // namespace

// Inputs are checked first, then all rows are computed, and only then are summaries, column
// records and rows inserted. A failure while computing a row therefore leaves dout without any row
// of this table.
int record_distance_table(root_handle root, const char *d1, const char *d2, const char *cl1,
                          const char *cl2, const char *dout, const char *dmin, const char *davg,
                          const char *dmax, int mode, const char *lev)
{
    table_side rows;
    table_side cols;
    int code = open_data_frame(root, d1, frame_has_fields | frame_covers, rows.frame);
    if (code != 0)
        return code;
    // Without d2 the frame is compared with itself; cl1 and cl2 may still pick different records
    // of it for rows and columns.
    cols.frame = rows.frame;
    if (d2) {
        code = open_data_frame(root, d2, frame_has_fields | frame_covers, cols.frame);
        if (code != 0)
            return code;
    }
    int pos_a = -1;
    int pos_b = -1;
    code = check_fields(rows.frame, cols.frame, mode, lev, &pos_a, &pos_b);
    if (code != 0)
        return code;
    code = get_side_records(root, cl1, rows);
    if (code == 0)
        code = get_side_records(root, cl2, cols);
    if (code != 0)
        return code;
    // Widened before multiplying: 50000 rows by 50000 columns are 2500000000 cells, more than an
    // int32_t holds.
    int64_t cells = static_cast<int64_t>(rows.records.size()) * static_cast<int64_t>(cols.records.size());
    if (cells == 0 && (dmin || davg || dmax))
        return ERR_LENGTH_MISMATCH;  // no cell to summarise
    // Stands below the checks so that a call they refuse does not create dout.
    if (check_name_free(root, dout) == 0) {
        code = create_data_frame(root, dout);
        if (code != 0)
            return code;
    }

    int type = mode == DIST_EUCLIDEAN ? TYPE_FLOAT : TYPE_INT;
    int width = static_cast<int>(cols.records.size());
    std::vector<void *> table;
    std::vector<float> x;
    record_columns columns;
    try {
        // One pointer per row, held here until the whole table is computed.
        table.assign(rows.records.size(), nullptr);
        x.resize(static_cast<size_t>(rows.frame.count()));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The column side is gathered once and shared by all rows. The integer modes read the fields
    // directly and leave columns empty.
    if (mode == DIST_EUCLIDEAN) {
        code = gather_columns(cols.frame.fields.data(), cols.frame.count(), cols.records.data(), width, columns);
        if (code != 0)
            return code;
    }
    table_summary summary;
    summary.min_float = machine_max;
    for (size_t r = 0; r < rows.records.size(); r++) {
        // Float and int32_t cells both take 4 bytes, so one size serves every mode. The row comes
        // from command_scratch and is passed on to insert_field below without a copy being made
        // here.
        table[r] = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(width) * 4);
        if (!table[r])
            return ERR_NO_MEMORY;
        int32_t p = rows.records[r];
        if (type == TYPE_FLOAT)
            code = float_row(rows, columns, p, x.data(), static_cast<float *>(table[r]), summary);
        else
            code = int_row(rows, cols, p, mode, pos_a, pos_b, static_cast<int32_t *>(table[r]), summary);
        if (code != 0)
            return code;
    }

    code = insert_summaries(root, dmin, davg, dmax, type, summary, cells);
    if (code != 0)
        return code;
    // With a class, column c is not record c, so readers need the list: members 7 and 3 make
    // column 0 record 7. Without cl2 the two numbers agree and the field is left out.
    if (cl2) {
        code = insert_column_records(root, dout, cols.records);
        if (code != 0)
            return code;
    }
    for (size_t r = 0; r < table.size(); r++) {
        // The name is the row's position, not its record number: with cl1 members 7 and 3, field
        // "0" holds the distances of record 7.
        std::string name = c_format("%ld", static_cast<long>(r));
        code = insert_field(root, dout, name.c_str(), type, USAGE_FIELD, width, table[r]);
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_dist(const module_call &call, const command_args &a)
{
    // -lev takes precedence over -ham, and its text is also the field name handed on. With neither
    // given the mode is Euclidean.
    int mode = a.text("-lev") ? DIST_EDIT : (a.integer("-ham") ? DIST_HAMMING : DIST_EUCLIDEAN);
    return record_distance_table(call.root, a.text("-d1"), a.text("-d2"), a.text("-cl1"),
                                 a.text("-cl2"), a.text("-dout"), a.text("-dmin"), a.text("-davg"),
                                 a.text("-dmax"), mode, a.text("-lev"));
}

}  // namespace ril
