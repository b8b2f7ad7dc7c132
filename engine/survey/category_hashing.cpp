// hashbin: the categories of every field of a frame, found with a hash
// table, as 0/1 indicator fields (one per category, or in joint mode one per
// combination of the categories of all fields) and as category counts.
//
// The table fixes the order of the categories: by row (tablesize x the
// fraction of value x A), within a row by first appearance. Each distinct
// value is placed once and found again through a hash index, so a field
// costs O(records) however many categories it has.
#include <math.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

constexpr int32_t default_table_size = 100;
constexpr float default_multiplier = 0.618034f;

struct hash_settings {
    int32_t table_size = default_table_size;
    float multiplier = default_multiplier;
    bool joint = false;
    bool limited = false;      // stop counting at `threshold` categories
    uint32_t threshold = 2;
    missing_code code;
};

// An index of 32-bit keys (ints, float bit patterns) to category entries:
// open addressing, kept at most half full.
class key_index {
public:
    // The entry of key; when new, next_entry is stored and *added set.
    int32_t find_or_add(uint32_t key, int32_t next_entry, bool *added)
    {
        if ((used_ + 1) * 2 > entries_.size())
            grow();
        size_t slot = slot_of(key);
        while (entries_[slot] >= 0) {
            if (keys_[slot] == key) {
                *added = false;
                return entries_[slot];
            }
            slot = (slot + 1) & (entries_.size() - 1);
        }
        keys_[slot] = key;
        entries_[slot] = next_entry;
        used_++;
        *added = true;
        return next_entry;
    }

private:
    size_t slot_of(uint32_t key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow()
    {
        std::vector<uint32_t> keys = std::move(keys_);
        std::vector<int32_t> entries = std::move(entries_);
        size_t size = entries.empty() ? 64 : entries.size() * 2;
        shift_ = 64;
        for (size_t s = size; s > 1; s >>= 1)
            shift_--;
        keys_.assign(size, 0);
        entries_.assign(size, -1);
        for (size_t k = 0; k < entries.size(); k++) {
            if (entries[k] < 0)
                continue;
            size_t slot = slot_of(keys[k]);
            while (entries_[slot] >= 0)
                slot = (slot + 1) & (size - 1);
            keys_[slot] = keys[k];
            entries_[slot] = entries[k];
        }
    }
    std::vector<uint32_t> keys_;
    std::vector<int32_t> entries_;
    size_t used_ = 0;
    int shift_ = 64;
};

// The categories of one field.
struct field_categories {
    const name_entry *field = nullptr;
    std::vector<int32_t> rows;            // per entry (distinct value, in first appearance)
    std::vector<int32_t> first_record;    // per entry: the record that brought it
    std::vector<int32_t> record_entry;    // per record: its entry, -1 when missing
    std::vector<int32_t> category;        // per entry: its category, -1 for none (NaN)
    std::vector<int32_t> order;           // categories: entries in table-walk order
};

// The table row of a number x (or of a string's key): tablesize x the
// fraction of x A; a value without a fraction (NaN, infinite) goes to row 0.
int row_of(float x, const hash_settings &s, int32_t *row)
{
    const float p = x * s.multiplier;
    const float fraction = fabsf(p - truncf(p));
    const double position = static_cast<double>(s.table_size) * fraction;
    if (!isfinite(position)) {
        *row = 0;
        return 0;
    }
    if (position >= static_cast<double>(s.table_size)) {
        msg_printf_long("Error: hash table row index overflow = %lu (%f)\n",
                        static_cast<unsigned long>(position), static_cast<double>(fraction));
        return ERR_HASH_ROW_OVERFLOW;
    }
    *row = static_cast<int32_t>(position);
    return 0;
}

// Sum over the characters of (signed byte) x (position from 1), in float.
float string_key(const char *text)
{
    float key = 0.0f;
    int position = 1;
    for (const char *p = text; *p; p++, position++)
        key += static_cast<float>(static_cast<signed char>(*p) * position);
    return key;
}

inline uint32_t float_bits(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Places every non-missing value of the field; entries in first appearance.
int place_values(const hash_settings &s, field_categories &fc)
{
    const name_entry *f = fc.field;
    const int records = f->count;
    fc.record_entry.assign(static_cast<size_t>(records), -1);
    key_index numbers;
    std::unordered_map<std::string_view, int32_t> texts;
    for (int r = 0; r < records; r++) {
        if (md_item_missing(s.code, f, r))
            continue;
        const int32_t next = static_cast<int32_t>(fc.rows.size());
        int32_t entry;
        bool added;
        float x;
        if (f->type == TYPE_STRING) {
            const char *text = md_item_text(f, r);
            auto placed = texts.try_emplace(std::string_view(text), next);
            entry = placed.first->second;
            added = placed.second;
            x = added ? string_key(text) : 0.0f;
        } else if (f->type == TYPE_FLOAT) {
            x = static_cast<const float *>(f->data)[r];
            entry = numbers.find_or_add(float_bits(x), next, &added);
        } else {
            const int32_t v = static_cast<const int32_t *>(f->data)[r];
            x = static_cast<float>(v);
            entry = numbers.find_or_add(static_cast<uint32_t>(v), next, &added);
        }
        if (added) {
            int32_t row = 0;
            int rc = row_of(x, s, &row);
            if (rc != 0)
                return rc;
            fc.rows.push_back(row);
            fc.first_record.push_back(r);
        }
        fc.record_entry[r] = entry;
    }
    return 0;
}

// Walks the table: rows upwards, within a row in order of appearance. A
// record finds the first category equal to its value, so for floats 0.0 and
// -0.0 share the earlier one and NaN finds none.
void walk_table(field_categories &fc)
{
    const size_t entries = fc.rows.size();
    fc.order.resize(entries);
    for (size_t k = 0; k < entries; k++)
        fc.order[k] = static_cast<int32_t>(k);
    std::stable_sort(fc.order.begin(), fc.order.end(),
                     [&fc](int32_t a, int32_t b) { return fc.rows[a] < fc.rows[b]; });
    fc.category.assign(entries, -1);
    int32_t zero = -1;
    for (size_t c = 0; c < entries; c++) {
        const int32_t entry = fc.order[c];
        fc.category[entry] = static_cast<int32_t>(c);
        if (fc.field->type != TYPE_FLOAT)
            continue;
        const float v = static_cast<const float *>(fc.field->data)[fc.first_record[entry]];
        if (isnan(v))
            fc.category[entry] = -1;
        else if (v == 0.0f) {
            if (zero < 0)
                zero = static_cast<int32_t>(c);
            fc.category[entry] = zero;
        }
    }
}

// The record's category, -1 when it has none.
inline int32_t category_of(const field_categories &fc, int r)
{
    const int32_t entry = fc.record_entry[r];
    return entry < 0 ? -1 : fc.category[entry];
}

// The value of category c as it stands in an indicator name.
std::string value_text(const field_categories &fc, int32_t c)
{
    const name_entry *f = fc.field;
    const int r = fc.first_record[fc.order[c]];
    std::string text;
    if (f->type == TYPE_INT)
        return c_format("%d", static_cast<const int32_t *>(f->data)[r]);
    if (f->type == TYPE_FLOAT) {
        text = c_format("%f", static_cast<double>(static_cast<const float *>(f->data)[r]));
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    text = md_item_text(f, r);
    for (char &ch : text)
        if (ch == '.' || ch == '/')
            ch = ',';
    return text;
}

// Whether `bytes` of output can be held at all: more than the machine's
// memory is refused up front rather than left to fail page by page.
bool fits_in_memory(double bytes)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || page_size <= 0)
        return true;
    return bytes <= static_cast<double>(pages) * static_cast<double>(page_size);
}

int32_t code_item(const hash_settings &s) { return md_truncate(s.code.value); }

// One indicator per category of the field, inserted into dout in order.
int insert_indicators(root_handle root, const char *dout, const hash_settings &s,
                      const field_categories &fc, int records)
{
    const size_t count = fc.order.size();
    if (!fits_in_memory(static_cast<double>(count) * records * sizeof(int32_t)))
        return ERR_NO_MEMORY;
    std::vector<md_vector> indicators(count);
    for (md_vector &v : indicators) {
        int rc = v.alloc(TYPE_INT, records);
        if (rc != 0)
            return rc;
    }
    for (int r = 0; r < records; r++) {
        if (md_item_missing(s.code, fc.field, r)) {
            for (md_vector &v : indicators)
                v.ints()[r] = code_item(s);
            continue;
        }
        const int32_t c = category_of(fc, r);
        if (c >= 0)
            indicators[c].ints()[r] = 1;
    }
    for (size_t c = 0; c < count; c++) {
        const std::string name =
            c_format("%s_%s", fc.field->name, value_text(fc, static_cast<int32_t>(c)).c_str());
        int rc = md_insert_field(root, dout, name.c_str(), indicators[c]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// Joint mode: one indicator per combination of categories, field 0 varying
// fastest; a record missing in any field gets the code in all of them.
int insert_combinations(root_handle root, const char *dout, const hash_settings &s,
                        const std::vector<field_categories> &fields, int records, int32_t product)
{
    if (!fits_in_memory(static_cast<double>(product) * records * sizeof(int32_t)))
        return ERR_NO_MEMORY;
    std::vector<int64_t> combination(static_cast<size_t>(records), 0);
    std::vector<char> missing(static_cast<size_t>(records), 0);
    int64_t stride = 1;
    for (const field_categories &fc : fields) {
        for (int r = 0; r < records; r++) {
            if (fc.record_entry[r] < 0) {
                missing[r] = 1;
                continue;
            }
            const int32_t c = category_of(fc, r);
            if (c < 0)
                combination[r] = -1;  // a value no category equals
            else if (combination[r] >= 0)
                combination[r] += c * stride;
        }
        stride *= static_cast<int64_t>(fc.order.size());
    }
    std::vector<md_vector> indicators(static_cast<size_t>(product));
    for (md_vector &v : indicators) {
        int rc = v.alloc(TYPE_INT, records);
        if (rc != 0)
            return rc;
    }
    for (int r = 0; r < records; r++) {
        if (missing[r]) {
            for (md_vector &v : indicators)
                v.ints()[r] = code_item(s);
        } else if (combination[r] >= 0) {
            indicators[combination[r]].ints()[r] = 1;
        }
    }
    for (int32_t n = 0; n < product; n++) {
        std::string name;
        int64_t rest = n;
        for (const field_categories &fc : fields) {
            const int64_t count = static_cast<int64_t>(fc.order.size());
            name += c_format("%s_%s", fc.field->name,
                             value_text(fc, static_cast<int32_t>(rest % count)).c_str());
            rest /= count;
        }
        int rc = md_insert_field(root, dout, name.c_str(), indicators[n]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int insert_counts(root_handle root, const char *fout, const std::vector<int32_t> &counts)
{
    md_vector out;
    int rc = out.alloc(TYPE_INT, static_cast<int>(counts.size()));
    if (rc != 0)
        return rc;
    std::copy(counts.begin(), counts.end(), out.ints());
    return md_insert_field(root, nullptr, fout, out);
}

int read_settings(const char *tablesize, const char *md, const char *a, const char *h,
                  const char *threshold, const char *dout, const char *fout, hash_settings &s)
{
    s.joint = md_integer(h) == 1;
    if (threshold) {
        // Unsigned: a negative threshold is no limit at all.
        s.threshold = static_cast<uint32_t>(md_integer(threshold));
        if (s.threshold < 2)
            s.threshold = 2;
    }
    s.limited = threshold && !s.joint && !dout && fout;
    if (a)
        s.multiplier = md_number(a);
    if (!(s.multiplier > 1e-8 && s.multiplier < 1 - 1e-8)) {
        msg_printf_long("Parameter A must be in range (0,1)\n");
        return ERR_BAD_PARAMETERS;
    }
    s.code = md_code(md);
    if (tablesize)
        s.table_size = md_integer(tablesize);
    return s.table_size < 1 ? ERR_BAD_PARAMETERS : 0;
}

}  // namespace

int cmd_hashbin(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *tablesize = args.text("-tablesize");
    const char *d = args.text("-d");
    const char *dout = args.text("-dout");
    const char *fout = args.text("-fout");
    const char *md = args.text("-md");
    const char *multiplier = args.text("-A");
    const char *h = args.text("-h");
    const char *threshold = args.text("-threshold");
    // -remove is read and has no effect.
    hash_settings s;
    int rc = read_settings(tablesize, md, multiplier, h, threshold, dout, fout, s);
    if (rc != 0)
        return rc;
    data_frame in;
    if ((rc = open_data_frame(root, d, frame_equal, in)) != 0)
        return rc;
    if (in.count() == 0 || in.records == 0 || (!dout && !fout))
        return 0;
    if (dout && (rc = create_data_frame(root, dout)) != 0)
        return rc;

    std::vector<field_categories> fields(static_cast<size_t>(in.count()));
    std::vector<int32_t> counts;
    int64_t product = 1;
    for (int k = 0; k < in.count(); k++) {
        field_categories &fc = fields[k];
        fc.field = in.fields[k];
        if ((rc = place_values(s, fc)) != 0)
            return rc;
        walk_table(fc);
        size_t count = fc.order.size();
        if (s.limited && count > s.threshold)
            count = s.threshold;
        counts.push_back(static_cast<int32_t>(count));
        if (s.joint) {
            product *= static_cast<int64_t>(count);
            if (product > INT32_MAX)
                return ERR_NO_MEMORY;  // more combinations than any frame can hold
            continue;
        }
        if (dout && (rc = insert_indicators(root, dout, s, fc, in.records)) != 0)
            return rc;
        fields[k] = field_categories();  // its work is done
    }
    if (s.joint && dout &&
        (rc = insert_combinations(root, dout, s, fields, in.records, static_cast<int32_t>(product))) != 0)
        return rc;
    if (!fout)
        return 0;
    if (s.joint)
        counts.assign(1, static_cast<int32_t>(product));
    return insert_counts(root, fout, counts);
}

}  // namespace ril
