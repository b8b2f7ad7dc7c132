// "scalecod", "idf" and "matchrec": statistics over the records of coded
// documents, one pass over the values each.
#include <stdint.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "text/field_vector.h"
#include "text/sentence_coding.h"

namespace ril {
namespace {

// A data frame with fields and records. -210, -203, lookup codes.
int get_records(root_handle root, const char *path, data_frame &out)
{
    int rc = open_data_frame(root, path, frame_has_fields | frame_covers, out);
    if (rc != 0)
        return rc;
    // A frame without records stops here, so the callers can divide by records, and words() in
    // nonzero_rows is at least 1.
    return out.records > 0 ? 0 : ERR_LENGTH_MISMATCH;
}

// A one-value float field at path, whose frames must exist already.
int insert_single_float(root_handle root, const char *path, float value)
{
    field_vector v(TYPE_FLOAT);
    int rc = v.allocate(1);
    if (rc != 0)
        return rc;
    v.floats()[0] = value;
    return v.insert(root, nullptr, path);
}

// The largest value of the float frame, from 0 (NaN never taken). Eight
// running maxima side by side: a maximum is exact in any order, and one
// chain of comparisons would wait on itself.
float largest_value(const data_frame &frame)
{
    constexpr int lanes = 8;
    // The lanes carry over from one field to the next, so the result is the maximum over the whole
    // frame. Starting at 0 means a frame of zeros, negatives and NaN gives 0, which scale_codes
    // takes as nothing to scale.
    float lane[lanes] = {};
    for (const name_entry *field : frame.fields) {
        const float *v = static_cast<const float *>(field->data);
        int r = 0;
        for (; r + lanes <= frame.records; r += lanes)
            for (int k = 0; k < lanes; k++)
                lane[k] = v[r + k] > lane[k] ? v[r + k] : lane[k];
        // The records left after the last full block go to lane 0: with 19 records the blocks
        // cover 0 to 15 and this loop takes 16 to 18.
        for (; r < frame.records; r++)
            lane[0] = v[r] > lane[0] ? v[r] : lane[0];
    }
    float largest = 0.0f;
    for (float m : lane)
        largest = m > largest ? m : largest;
    return largest;
}

// ---- matchrec ---------------------------------------------------------------

bool is_positive(const name_entry *field, int record)
{
    // Whatever is not TYPE_INT is read as float, so the type has to be checked before;
    // match_records does that ahead of positive_fields.
    return field->type == TYPE_INT ? static_cast<const int32_t *>(field->data)[record] > 0
                                   : static_cast<const float *>(field->data)[record] > 0.0f;
}

// Per field of d1, its non-zero records as bits, made when a pattern first
// asks for the field: a pattern then costs one AND per 64 records and field.
class nonzero_rows {
public:
    explicit nonzero_rows(const data_frame &frame) : frame_(frame), rows_(frame.fields.size()) {}

    // Rounded up, so a partly filled last word counts: 64 records need 1 word, 65 need 2.
    size_t words() const { return (static_cast<size_t>(frame_.records) + 63) / 64; }

    const std::vector<uint64_t> &row(int field)
    {
        std::vector<uint64_t> &bits = rows_[static_cast<size_t>(field)];
        // An empty row means not made yet. That works because a made row has at least one word,
        // even when all its bits are 0. The outer vector never changes size after construction, so
        // references handed out earlier stay valid.
        if (bits.empty()) {
            bits.assign(words(), 0);
            const name_entry *f = frame_.fields[static_cast<size_t>(field)];
            if (f->type == TYPE_INT)
                set_nonzero(static_cast<const int32_t *>(f->data), bits);
            else
                set_nonzero(static_cast<const float *>(f->data), bits);
        }
        return bits;
    }

private:
    // A word's 64 bits are gathered in a register and stored once.
    template <typename T>
    void set_nonzero(const T *values, std::vector<uint64_t> &bits) const
    {
        for (size_t w = 0; w < bits.size(); w++) {
            const size_t first = w * 64;
            // The last word stops at the last record: with 70 records, word 1 takes records 64 to
            // 69 and its bits from 6 up stay 0.
            const size_t end = std::min(first + 64, static_cast<size_t>(frame_.records));
            uint64_t word = 0;
            for (size_t a = first; a < end; a++)
                word |= uint64_t{values[a] != 0} << (a - first);
            bits[w] = word;
        }
    }

    // Only a reference is held and rows are read from it on demand, so the frame must outlive this
    // object.
    const data_frame &frame_;
    std::vector<std::vector<uint64_t>> rows_;
};

// The positive fields of every pattern record, gathered field by field so
// that each field is read once, in order.
std::vector<std::vector<int>> positive_fields(const data_frame &patterns)
{
    std::vector<std::vector<int>> positive(static_cast<size_t>(patterns.records));
    for (int i = 0; i < patterns.count(); i++) {
        const name_entry *field = patterns.fields[static_cast<size_t>(i)];
        for (int b = 0; b < patterns.records; b++)
            if (is_positive(field, b))
                positive[static_cast<size_t>(b)].push_back(i);
    }
    return positive;
}

// One mark per record: bit a of match as 0 or 1, into marks that hold
// zeros already, so only the ones are written.
void write_marks(const std::vector<uint64_t> &match, int records, int32_t *marks)
{
    // The size of match must come from words() for the same number of records. Then first is below
    // records for each word and the unsigned subtraction cannot wrap.
    for (size_t w = 0; w < match.size(); w++) {
        uint64_t word = match[w];
        const size_t first = w * 64;
        // Bits past the last record are cut, since a pattern without positive fields leaves match
        // all ones and would write beyond marks. With 70 records the last word keeps its low 6
        // bits. A full word skips the mask because a shift by 64 is undefined.
        if (static_cast<size_t>(records) - first < 64)
            word &= (uint64_t{1} << (static_cast<size_t>(records) - first)) - 1;
        // Each round clears the lowest set bit, so the loop runs once per matching record, not 64
        // times per word.
        for (; word != 0; word &= word - 1)
            marks[first + static_cast<size_t>(std::countr_zero(word))] = 1;
    }
}

}  // namespace

// Maps each positive value v to base + range * v / largest, with the largest taken over all fields
// together, so values stay comparable between fields. Without dout the values of d are
// overwritten.
int scale_codes(root_handle root, const char *d, const char *dout, float range, float base, const char *maxout)
{
    data_frame frame;
    int rc = get_records(root, d, frame);
    if (rc != 0)
        return rc;
    for (const name_entry *field : frame.fields)
        if (field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
    if (dout && (rc = create_data_frame(root, dout)) != 0)
        return rc;
    const int records = frame.records;
    const float largest = largest_value(frame);
    // Besides refusing a frame with nothing positive, this keeps the division below from dividing
    // by 0.
    if (!(largest > 0.0f))
        return ERR_BAD_SAVE_FRAME;

    // With range 0.9, base 0.1 and a largest value of 4, scale is 0.225: a value of 2 becomes 0.55
    // and 4 becomes 1.0, which is base + range.
    const double scale = static_cast<double>(range) / static_cast<double>(largest);
    for (name_entry *field : frame.fields) {
        float *v = static_cast<float *>(field->data);
        // In place, zeros, negatives and NaN keep their value; in the copy below they become 0.
        if (!dout) {
            for (int r = 0; r < records; r++)
                if (v[r] > 0.0f)
                    v[r] = static_cast<float>(base + scale * static_cast<double>(v[r]));
            continue;
        }
        field_vector copy(TYPE_FLOAT);
        if ((rc = copy.allocate(records)) != 0)
            return rc;
        float *out = copy.floats();
        for (int r = 0; r < records; r++)
            out[r] = v[r] > 0.0f ? static_cast<float>(base + scale * static_cast<double>(v[r])) : 0.0f;
        if ((rc = copy.insert(root, dout, field->name)) != 0)
            return rc;
    }
    // This is the maximum from before the scaling, also when d itself was overwritten.
    return maxout ? insert_single_float(root, maxout, largest) : 0;
}

// Each field's weight is the natural logarithm of records divided by the number of records where
// the field is positive. fout gets one weight per field, in field order; dout, when given, gets
// the fields multiplied by their weights.
int inverse_document_frequencies(root_handle root, const char *d, const char *fout, const char *dout)
{
    data_frame frame;
    int rc = get_records(root, d, frame);
    if (rc != 0)
        return rc;
    if (dout && (rc = create_data_frame(root, dout)) != 0)
        return rc;
    const int records = frame.records;
    field_vector weights(TYPE_FLOAT);
    if ((rc = weights.allocate(frame.count())) != 0)
        return rc;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[static_cast<size_t>(k)];
        if (!is_number_kind(field->type))
            return ERR_DATA_TYPES;
        int positive = 0;
        for (int r = 0; r < records; r++)
            positive += item_double(field, r) > 0.0;
        // With 8 records of which 2 are positive the weight is ln 4, about 1.386; a field positive
        // in every record gets ln 1 = 0. A field that is never positive gets 0 instead of a
        // division by zero.
        const float weight = positive > 0 ? static_cast<float>(std::log(static_cast<double>(records) / positive)) : 0.0f;
        weights.floats()[k] = weight;
        if (!dout)
            continue;
        field_vector weighted(TYPE_FLOAT);
        if ((rc = weighted.allocate(records)) != 0)
            return rc;
        // Without a positive value the field stays at the zeros it was allocated with, even where
        // the source holds negatives.
        if (positive > 0)
            for (int r = 0; r < records; r++)
                weighted.floats()[r] = static_cast<float>(item_double(field, r) * static_cast<double>(weight));
        if ((rc = weighted.insert(root, dout, field->name)) != 0)
            return rc;
    }
    return weights.insert(root, nullptr, fout);
}

// Writes one integer field per record of d2, with a 1 for each record of d1 that is non-zero in
// all the fields where that pattern is positive. Negative values in d1 count as non-zero, while in
// d2 they select nothing.
int match_records(root_handle root, const char *d1, const char *d2, const char *dout, const char *pref)
{
    data_frame data;
    int rc = get_records(root, d1, data);
    if (rc != 0)
        return rc;
    data_frame patterns;
    if ((rc = open_data_frame(root, d2, frame_covers, patterns)) != 0)
        return rc;
    if (patterns.count() != data.count())
        return ERR_KEY_LENGTH;
    if (patterns.records <= 0)
        return ERR_LENGTH_MISMATCH;
    // Fields are paired by position and their names are not compared, so both frames need the same
    // field order.
    for (int i = 0; i < data.count(); i++) {
        const int type = data.fields[static_cast<size_t>(i)]->type;
        if (!is_number_kind(type) || patterns.fields[static_cast<size_t>(i)]->type != type)
            return ERR_DATA_TYPES;
    }
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;

    // Shared by all patterns, so a field used by several of them is turned into bits only once.
    nonzero_rows rows(data);
    const std::vector<std::vector<int>> positive = positive_fields(patterns);
    std::vector<uint64_t> match(rows.words());
    for (int b = 0; b < patterns.records; b++) {
        // All ones is the neutral start for the ANDs: a pattern with no positive field matches
        // every record. If fields 0 and 2 are positive, the result is row 0 AND row 2.
        std::fill(match.begin(), match.end(), ~uint64_t{0});
        for (int i : positive[static_cast<size_t>(b)]) {
            const std::vector<uint64_t> &row = rows.row(i);
            for (size_t w = 0; w < match.size(); w++)
                match[w] &= row[w];
        }
        field_vector marks(TYPE_INT);
        if ((rc = marks.allocate(data.records)) != 0)
            return rc;
        write_marks(match, data.records, marks.ints());
        // Numbered from 0 in pattern order: the prefix "m" gives m0, m1 and so on, and without a
        // prefix the name is the bare number.
        std::string name = (pref ? std::string(pref) : std::string()) + std::to_string(b);
        if ((rc = marks.insert(root, dout, name.c_str())) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
