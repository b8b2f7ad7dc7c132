// selseq, concseq, mixseq and compact: runs and merges of records.
#include "data/series/sequences.h"

#include <string.h>

#include <climits>
#include <new>
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/scratch_fields.h"
#include "data/frames/numeric_text.h"
#include "data/sorting/sorting.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// What a position outside the field gives a string item.
enum class string_pad { null_text, empty_text };

// Items of a field at the given record numbers as a new vector (strings
// copied); a record number outside the field gives 0 or the pad text.
int gather_items(const name_entry *field, const std::vector<int32_t> &positions, string_pad pad,
                 void **out)
{
    // The callers keep the number of positions within the int range, so the cast loses nothing.
    int n = static_cast<int>(positions.size());
    int code = alloc_typed_vector(field->type, n, out);
    if (code != 0)
        return code;
    // Int and float items are copied as raw four-byte words; a padded item becomes the word 0,
    // which reads as 0 in either type.
    if (field->type != TYPE_STRING) {
        const uint32_t *from = static_cast<const uint32_t *>(field->data);
        uint32_t *to = static_cast<uint32_t *>(*out);
        for (int k = 0; k < n; k++) {
            int32_t p = positions[static_cast<size_t>(k)];
            to[k] = p >= 0 && p < field->count ? from[p] : 0;
        }
        return 0;
    }
    char *const *from = static_cast<char *const *>(field->data);
    char **to = static_cast<char **>(*out);
    // Null and empty text stay distinct: concseq pads with empty texts, while mixseq and compact
    // ask for null ones.
    const char *padding = pad == string_pad::empty_text ? "" : nullptr;
    for (int k = 0; k < n; k++) {
        int32_t p = positions[static_cast<size_t>(k)];
        bool failed = false;
        // The bounds test comes before from[p] is read, so -1 can serve as "no record" everywhere
        // in these functions. The padding goes through scratch_text as well, so padded and real
        // items are made the same way.
        to[k] = scratch_text(p >= 0 && p < field->count ? from[p] : padding, &failed);
        if (failed)
            return ERR_NO_MEMORY;
    }
    return 0;
}

// Gathers one field and inserts it as a plain field of the frame under the given name, with one
// record per position.
int insert_gathered(root_handle root, const char *frame, const char *name, const name_entry *field,
                    const std::vector<int32_t> &positions, string_pad pad)
{
    void *data = nullptr;
    int code = gather_items(field, positions, pad, &data);
    if (code != 0)
        return code;
    return insert_field(root, frame, name, field->type, USAGE_FIELD,
                        static_cast<int>(positions.size()), data);
}

// A run position may exceed the int range. Narrowing 4294967297 directly could wrap to 1, a valid
// record; mapping it to -1 makes it padding instead.
int32_t as_position(long long p)
{
    return p >= 0 && p <= INT_MAX ? static_cast<int32_t>(p) : -1;
}

// ---- selseq ----------------------------------------------------------------

// An existing class data receives the classes; anything else of that name
// must not.
int open_cldata(root_handle root, const char *path)
{
    // Creation is tried first, and only the "exists" code leads on to the second step. There the
    // members are read merely to learn whether the entry is class data; the frame that receives
    // them is dropped.
    int code = create_cldata(root, path);
    if (code != ERR_ENTRY_EXISTS)
        return code;
    data_frame frame;
    return read_frame_members(root, path, USAGE_CLDATA, frame);
}

// Writes the starts into the class data one by one, each class with a record list of its own.
int selseq_body(root_handle root, const char *frame, const char *cldata, int length, int step1,
                int step2)
{
    data_frame source;
    int code = open_data_frame(root, frame, frame_has_fields | frame_covers, source);
    if (code != 0)
        return code;
    // Steps below 1 count as 1; a step1 of 0 would keep the loop below from ending.
    long long s1 = step1 < 1 ? 1 : step1;
    long long s2 = step2 < 1 ? 1 : step2;
    long long n = source.records;
    code = open_cldata(root, cldata);
    if (code != 0)
        return code;
    // First start whose run would pass the last record. With 10 records, length 3 and step2 = 2 it
    // is 10 - 2 * 2 = 6, so the last start is 5 and its run is 5, 7, 9.
    long long end = n - (length - 1) * s2;
    for (long long s = 0; s < end; s += s1) {
        void *block = nullptr;
        // A new block for every class, since an inserted class keeps the block it is given.
        code = alloc_typed_vector(TYPE_INT, length, &block);
        if (code != 0)
            return code;
        int32_t *records = static_cast<int32_t *>(block);
        for (int j = 0; j < length; j++)
            records[j] = static_cast<int32_t>(s + j * s2);
        // A class of that name already there keeps its records.
        if (insert_class(root, cldata, c_format("%lld", s).c_str(), length, records) != 0)
            scratch_free_all(&command_scratch, block);
    }
    return 0;
}

// ---- concseq ---------------------------------------------------------------

// One output record: a run that starts at `start` within the data (class
// -1) or within the member list of class `cls`.
struct run_start {
    // -1 means that positions are record numbers of the data; otherwise this is an index into the
    // class data.
    int cls;
    // Counted in records for cls -1, else in places of the class's member list.
    long long start;
};

// The sizes in 64 bits, with both steps already raised to at least 1, so that the products and the
// division in collect_runs hold.
struct run_shape {
    long long length;
    long long step1;
    long long step2;
    // Records from the first to the last item of a run, both included: length 3 with step2 = 2
    // covers 5.
    long long span;
};

// Lists where every output record begins. Without classes the runs slide over the whole data; with
// classes they slide over each member list separately and never cross from one class to the next.
int collect_runs(const data_frame &source, const class_data *classes, const run_shape &shape,
                 bool pad_short, std::vector<run_start> &runs)
{
    if (!classes) {
        long long n = source.records;
        // Number of full runs: 10 records, span 5 and step1 = 2 give (10 - 5) / 2 + 1 = 3,
        // starting at 0, 2 and 4. The comparison comes first because a negative difference would
        // not divide to the wanted 0.
        long long m = n >= shape.span ? (n - shape.span) / shape.step1 + 1 : 0;
        if (m > INT_MAX)
            return ERR_NO_MEMORY;
        for (long long i = 0; i < m; i++)
            runs.push_back({-1, i * shape.step1});
    } else {
        for (int c = 0; c < classes->count(); c++) {
            long long count = classes->size(c);
            // A class shorter than the span gives one padded run when pad_short is set and none
            // otherwise. A class that is long enough gives full runs only, so its tail is not
            // padded.
            long long m = count >= shape.span ? (count - shape.span) / shape.step1 + 1
                                              : pad_short ? 1 : 0;
            // The limit applies to the sum over the classes, as the number of runs becomes the int
            // record count of the output.
            if (static_cast<long long>(runs.size()) + m > INT_MAX)
                return ERR_NO_MEMORY;
            for (long long j = 0; j < m; j++)
                runs.push_back({c, j * shape.step1});
        }
    }
    // No full run anywhere is an error unless padding is wanted; then one run from record 0 takes
    // what the data has and the rest is padded.
    if (runs.empty()) {
        if (!pad_short)
            return ERR_LENGTH_MISMATCH;
        runs.push_back({-1, 0});
    }
    return 0;
}

// The record at position k of every run; -1 where a run passes its end.
void positions_at(const std::vector<run_start> &runs, const class_data *classes,
                  const data_frame &source, const run_shape &shape, long long k,
                  std::vector<int32_t> &positions)
{
    // positions must already have one slot per run; the slots are overwritten, not appended.
    for (size_t r = 0; r < runs.size(); r++) {
        long long p = runs[r].start + k * shape.step2;
        if (runs[r].cls < 0) {
            // The end of the data is not tested here: gather_items pads a record number at or past
            // the field's count.
            positions[r] = as_position(p);
            continue;
        }
        int32_t record = -1;
        // For a class, p is a place in the member list. It must be tested against the list's size
        // before the list is read.
        if (p < classes->size(runs[r].cls)) {
            record = classes->items(runs[r].cls)[p];
            // A class may name records that this data frame does not have; they are padded like
            // places past the end.
            if (record >= source.records)
                record = -1;
        }
        positions[r] = record;
    }
}

// Turns each run into one output record: item k of the run, for source field f, lands in output
// field f_k. Runs are collected and the size is checked before the output frame is made.
int concseq_body(root_handle root, const char *frame, const char *cldata, const char *output,
                 int length, int step1, int step2, int pad_short)
{
    run_shape shape;
    shape.length = length;
    shape.step1 = step1 < 1 ? 1 : step1;
    shape.step2 = step2 < 1 ? 1 : step2;
    shape.span = shape.step2 * (shape.length - 1) + 1;
    data_frame source;
    int code = open_data_frame(root, frame, frame_has_fields | frame_covers, source);
    if (code != 0)
        return code;
    class_data classes;
    bool with_classes = false;
    // Class data without any class is treated as if none were given, so the runs then go over the
    // whole data.
    if (cldata) {
        code = open_class_data(root, cldata, classes);
        if (code != 0)
            return code;
        with_classes = classes.count() > 0;
    }
    const class_data *by_class = with_classes ? &classes : nullptr;

    std::vector<run_start> runs;
    code = collect_runs(source, by_class, shape, pad_short != 0, runs);
    if (code != 0)
        return code;
    // A typed -len sets how many fields of one value per run are made.
    const double fields = static_cast<double>(shape.length) * source.count();
    // The estimate is made in doubles, so a huge length cannot overflow it. It stands before
    // create_data_frame so that a refused request leaves no output behind.
    if (!request_fits(fields, field_entry_bytes + sizeof(char *) * static_cast<double>(runs.size())))
        return ERR_NO_MEMORY;
    code = create_data_frame(root, output);
    if (code < 0)
        return code;
    std::vector<int32_t> positions(runs.size());
    // The item number is the outer loop, which sets the member order: fields a and b with length 2
    // give a_0, b_0, a_1, b_1. One positions vector per k serves all fields.
    for (long long k = 0; k < shape.length; k++) {
        positions_at(runs, by_class, source, shape, k, positions);
        for (const name_entry *field : source.fields) {
            std::string name = c_format("%s_%lld", field->name, k);
            code = insert_gathered(root, output, name.c_str(), field, positions,
                                   string_pad::empty_text);
            if (code != 0)
                return code;
        }
    }
    return 0;
}

// ---- mixseq ----------------------------------------------------------------

struct merged_rows {
    std::vector<int8_t> source;  // 1 or 2: whose key the row carries
    std::vector<int32_t> first;  // record of the first sequence
    std::vector<int32_t> second; // record of the second sequence

    // The three vectors grow only together, so index k means the same row in each.
    void add(int8_t s, int32_t p1, int32_t p2)
    {
        source.push_back(s);
        first.push_back(p1);
        second.push_back(p2);
    }
};

const char *type_word(int type)
{
    return type == TYPE_INT ? "int" : type == TYPE_FLOAT ? "float" : type == TYPE_STRING ? "string" : "other";
}

// Key fields pair by position, not by name. The types must agree because merge_keys compares the
// two frames directly and insert_merged_key joins their items in one vector.
int check_key_frames(const char *k1, const char *k2, const data_frame &keys1, const data_frame &keys2)
{
    if (keys1.count() != keys2.count() || keys1.count() == 0) {
        note_error_detail(ERR_KEY_LENGTH, std::string("The keys ") + k1 + " hold " + std::to_string(keys1.count()) +
                                              " fields and " + k2 + " " + std::to_string(keys2.count()) +
                                              ": both need the same key fields, at least one");
        return ERR_KEY_LENGTH;
    }
    for (int m = 0; m < keys1.count(); m++) {
        const int t1 = keys1.fields[m]->type, t2 = keys2.fields[m]->type;
        if (t1 != t2) {
            note_error_detail(ERR_KEY_LENGTH, std::string("Key field ") + keys1.fields[m]->name + " of " + k1 +
                                                  " is " + type_word(t1) + " and " + keys2.fields[m]->name + " of " +
                                                  k2 + " " + type_word(t2) + ": keys pair by type");
            return ERR_KEY_LENGTH;
        }
    }
    return 0;
}

// The keys of a sequence, at the records of its data, never fall.
int check_key_order(const char *path, const data_frame &keys, int records)
{
    // Only the records that belong to data are tested; surplus keys do not matter. Equal
    // neighbours pass, and so does a sequence of one record.
    for (int r = 0; r + 1 < records; r++) {
        if (compare_records(keys.data(), keys.data(), keys.count(), r, r + 1) > 0) {
            // The comparison covers all key fields, but the message quotes just the first one.
            std::string at, next;
            append_vector_item(at, keys.fields[0]->type, keys.fields[0]->data, r, 0);
            append_vector_item(next, keys.fields[0]->type, keys.fields[0]->data, r + 1, 0);
            note_error_detail(ERR_BAD_PARAMETERS, std::string("The keys of ") + path + " fall from record " +
                                                      std::to_string(r) + " (" + at + ") to record " +
                                                      std::to_string(r + 1) + " (" + next +
                                                      "): mixseq merges sequences ordered by their keys; sort them first");
            return ERR_BAD_PARAMETERS;
        }
    }
    return 0;
}

// Walks both sequences with the cursors p1 and p2. Every row names the current record of each
// sequence, so the one that does not advance repeats its record. Both counts must be at least 1.
// Keys 1, 3 and 2, 3 give the rows (1,0,0), (2,0,0), (1,1,1), whose keys are 1, 2, 3.
void merge_keys(const data_frame &keys1, const data_frame &keys2, int n1, int n2,
                merged_rows &rows)
{
    int nk = keys1.count();
    auto compare = [&](int a, int b) {
        return compare_records(keys1.data(), keys2.data(), nk, a, b);
    };
    // Upper bound of the row count: at most two rows for the first records, then each further row
    // advances at least one cursor.
    rows.source.reserve(static_cast<size_t>(n1) + n2);
    rows.first.reserve(static_cast<size_t>(n1) + n2);
    rows.second.reserve(static_cast<size_t>(n1) + n2);
    int c = compare(0, 0);
    // Equal first keys share one row. Otherwise the smaller key leads the first row and the other
    // the second; both rows carry record 0 of each sequence, as there is no earlier record to
    // show.
    if (c == 0) {
        rows.add(1, 0, 0);
    } else {
        rows.add(c < 0 ? 1 : 2, 0, 0);
        rows.add(c < 0 ? 2 : 1, 0, 0);
    }
    int p1 = 0;
    int p2 = 0;
    // The cursors stand on records already written; the loop ends when both are on their last one.
    while (p1 < n1 - 1 || p2 < n2 - 1) {
        // The first sequence is used up, so the rest of the second follows without a comparison.
        if (p1 == n1 - 1) {
            rows.add(2, p1, ++p2);
        } else if (p2 == n2 - 1 || (c = compare(p1 + 1, p2 + 1)) < 0) {
            rows.add(1, ++p1, p2);
        } else if (c > 0) {
            rows.add(2, p1, ++p2);
        } else {
            // Equal next keys advance both sequences in one row, which takes its key from the
            // first.
            ++p1;
            ++p2;
            rows.add(1, p1, p2);
        }
    }
}

// A key field of the output: from the first key frame on rows it leads, from
// the second on the others.
int insert_merged_key(root_handle root, const char *output, const name_entry *key1,
                      const name_entry *key2, const merged_rows &rows)
{
    size_t n = rows.source.size();
    std::vector<int32_t> at1(n);
    std::vector<int32_t> at2(n);
    // Each row has a real position in exactly one of the two lists and -1 in the other, so the two
    // gathered vectors complement each other.
    for (size_t k = 0; k < n; k++) {
        at1[k] = rows.source[k] == 1 ? rows.first[k] : -1;
        at2[k] = rows.source[k] == 2 ? rows.second[k] : -1;
    }
    void *merged = nullptr;
    void *from2 = nullptr;
    int code = gather_items(key1, at1, string_pad::null_text, &merged);
    if (code == 0)
        code = gather_items(key2, at2, string_pad::null_text, &from2);
    if (code != 0)
        return code;
    size_t size = key1->type == TYPE_STRING ? sizeof(char *) : 4;
    for (size_t k = 0; k < n; k++) {
        // Moves the item itself, a pointer in the case of strings. The place it overwrites was
        // only padding.
        if (rows.source[k] == 2)
            memcpy(static_cast<char *>(merged) + k * size, static_cast<char *>(from2) + k * size, size);
    }
    // The second vector's texts moved over; only its block goes.
    scratch_free_all(&command_scratch, from2);
    return insert_field(root, output, key1->name, key1->type, USAGE_FIELD, static_cast<int>(n),
                        merged);
}

// Validates keys, data, counts and order in that sequence, then merges the record numbers once and
// uses them for every output field: the keys first, then the fields of d1, then those of d2.
int mixseq_body(root_handle root, const char *k1, const char *d1, const char *k2, const char *d2,
                const char *output)
{
    data_frame keys1;
    data_frame keys2;
    int code = open_data_frame(root, k1, frame_covers, keys1);
    if (code == 0)
        code = open_data_frame(root, k2, frame_covers, keys2);
    if (code != 0)
        return code;
    code = check_key_frames(k1, k2, keys1, keys2);
    if (code != 0)
        return code;
    data_frame data1;
    data_frame data2;
    code = open_data_frame(root, d1, frame_covers, data1);
    if (code == 0)
        code = open_data_frame(root, d2, frame_covers, data2);
    if (code != 0)
        return code;
    if (data1.count() == 0 || data2.count() == 0)
        return ERR_NO_FIELDS;
    // Must come before the order check and the merge, which read the keys at every record number
    // of the data. More keys than data records are accepted.
    if (keys1.records < data1.records || keys2.records < data2.records) {
        const bool first = keys1.records < data1.records;
        note_error_detail(ERR_KEY_LENGTH, std::string("The keys ") + (first ? k1 : k2) + " hold " +
                                              std::to_string(first ? keys1.records : keys2.records) +
                                              " records and the data " + (first ? d1 : d2) + " " +
                                              std::to_string(first ? data1.records : data2.records) +
                                              ": every record needs its key");
        return ERR_KEY_LENGTH;
    }
    // merge_keys starts by comparing record 0 of both sides, so neither may be empty.
    if (data1.records == 0 || data2.records == 0)
        return ERR_LENGTH_MISMATCH;
    if ((code = check_key_order(k1, keys1, data1.records)) != 0 ||
        (code = check_key_order(k2, keys2, data2.records)) != 0)
        return code;
    // The merge yields at most one row per input record; this bound lets the row count be stored
    // as an int.
    if (static_cast<long long>(data1.records) + data2.records > INT_MAX)
        return ERR_NO_MEMORY;

    merged_rows rows;
    merge_keys(keys1, keys2, data1.records, data2.records, rows);
    code = create_data_frame(root, output);
    if (code < 0)
        return code;
    for (int m = 0; m < keys1.count(); m++) {
        code = insert_merged_key(root, output, keys1.fields[m], keys2.fields[m], rows);
        if (code != 0)
            return code;
    }
    // rows.first and rows.second hold valid records in every row, so the data fields get no
    // padding, unlike the key columns before they are joined.
    for (const name_entry *field : data1.fields) {
        code = insert_gathered(root, output, field->name, field, rows.first, string_pad::null_text);
        if (code != 0)
            return code;
    }
    for (const name_entry *field : data2.fields) {
        code = insert_gathered(root, output, field->name, field, rows.second, string_pad::null_text);
        if (code != 0)
            return code;
    }
    return 0;
}

// ---- compact ---------------------------------------------------------------

int compact_body(root_handle root, const char *frame, const char *output, const char *index_field)
{
    data_frame source;
    int code = open_data_frame(root, frame, frame_has_fields | frame_covers, source);
    if (code != 0)
        return code;
    code = create_data_frame(root, output);
    if (code < 0)
        return code;
    // Record numbers that survive, in rising order. They select the output records and also become
    // the values of the index field.
    std::vector<int32_t> kept;
    if (source.records > 0) {
        kept.push_back(0);
        for (int r = 1; r < source.records; r++) {
            // Compares over all fields with the last kept record, so only neighbouring repeats go:
            // the values 5, 5, 7, 5 keep the records 0, 2 and 3.
            if (compare_records(source.data(), source.data(), source.count(), r, kept.back()) != 0)
                kept.push_back(r);
        }
    }
    for (const name_entry *field : source.fields) {
        code = insert_gathered(root, output, field->name, field, kept, string_pad::null_text);
        if (code != 0)
            return code;
    }
    // The index field is optional; without a path the frame alone is the result.
    if (!index_field)
        return 0;
    int32_t *numbers = nullptr;
    // insert_field needs a block it can keep, not the vector's own storage, so the numbers are
    // copied out first.
    code = scratch_ints(kept, &numbers);
    if (code != 0)
        return code;
    return insert_field(root, nullptr, index_field, TYPE_INT, USAGE_FIELD,
                        static_cast<int>(kept.size()), numbers);
}

}  // namespace

int concatenate_runs(root_handle root, const char *frame, const char *cldata, const char *output,
                     int length, int step1, int step2, int pad_short)
{
    return concseq_body(root, frame, cldata, output, length, step1, step2, pad_short);
}

int merge_key_sequences(root_handle root, const char *keys1, const char *data1, const char *keys2,
                        const char *data2, const char *output)
{
    return mixseq_body(root, keys1, data1, keys2, data2, output);
}

int drop_repeated_records(root_handle root, const char *frame, const char *output,
                          const char *index_field)
{
    return compact_body(root, frame, output, index_field);
}

// ---- Handlers of the module's words ------------------------------------------

// One class per run of -len records s, s + -step2, ... for s = 0, -step1,
// ... while the run fits, named by s. An existing class data -cout receives
// the classes (classes already there keep their records). -210 for a frame
// without fields, -118 when -cout names something that is no class data.
int cmd_selseq(const module_call &call, const command_args &a)
{
    return selseq_body(call.root, a.text("-d"), a.text("-cout"), a.integer("-len"),
                       a.integer("-step1"), a.integer("-step2"));
}

// The steps go on as typed; concseq_body raises values below 1 to 1.
int cmd_concseq(const module_call &call, const command_args &a)
{
    return concatenate_runs(call.root, a.text("-d"), a.text("-c"), a.text("-dout"),
                            a.integer("-len"), a.integer("-step1"), a.integer("-step2"),
                            a.integer("-empty"));
}

int cmd_mixseq(const module_call &call, const command_args &a)
{
    return merge_key_sequences(call.root, a.text("-k1"), a.text("-d1"), a.text("-k2"),
                               a.text("-d2"), a.text("-dout"));
}

int cmd_compact(const module_call &call, const command_args &a)
{
    return drop_repeated_records(call.root, a.text("-d"), a.text("-dout"), a.text("-fout"));
}

}  // namespace ril
