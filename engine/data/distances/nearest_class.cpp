// bmucl: every record of one frame joins the classes of its nearest records
// in another frame.
#include <limits.h>
#include <math.h>

#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_access.h"
#include "data/classes/class_frames.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

// The class members that are records of d1, in scan order: class i, record e.
struct member_list {
    // The two lists run in step: entry p of both describes one membership, and the distance at
    // place p of of_record belongs to it too. A record that sits in two classes has two entries.
    std::vector<int32_t> classes;
    std::vector<int32_t> records;
};

// Members keep the order of the class data, which later decides the order in which tied classes
// are listed.
member_list class_members(const class_data &cldata, int records)
{
    member_list out;
    for (int i = 0; i < cldata.count(); i++) {
        const int32_t *items = cldata.items(i);
        for (int k = 0; k < cldata.size(i); k++) {
            // Class items may name records d1 does not have. They are dropped here because the
            // member numbers index the fields of d1 with no further check.
            if (items[k] < 0 || items[k] >= records)
                continue;
            out.classes.push_back(i);
            out.records.push_back(items[k]);
        }
    }
    return out;
}

// City-block distances of record b of `to` against every member record,
// each summed over the fields in order in 32-bit floats, exactly as
// record_difference does. All-numeric frames use the members' values copied
// field by field into columns, so one pass per field covers every member.
class member_distances {
public:
    // The object keeps references, so both frames and the member list must outlive it. The fields
    // of `to` are indexed by the count of `from`; the caller has to compare the two counts first.
    member_distances(const data_frame &from, const data_frame &to, const member_list &members)
        : from_(from), to_(to), members_(members)
    {
        numeric_ = true;
        for (int k = 0; k < from.count(); k++)
            numeric_ = numeric_ && is_number_kind(from.fields[k]->type) && is_number_kind(to.fields[k]->type);
        size_t p_count = members.records.size();
        sums_.resize(p_count);
        if (!numeric_)
            return;
        // Columns lie one after another: with 3 fields and 4 members there are 12 floats, and
        // field 2 starts at place 8.
        columns_.resize(static_cast<size_t>(from.count()) * p_count);
        for (int k = 0; k < from.count(); k++) {
            float *column = columns_.data() + static_cast<size_t>(k) * p_count;
            for (size_t p = 0; p < p_count; p++)
                column[p] = item_float(from.fields[k], members.records[p]);
        }
    }

    // The result is the object's own buffer. The next call overwrites it, so a caller must finish
    // with one record's distances before asking for the next.
    const std::vector<float> &of_record(int b)
    {
        size_t p_count = sums_.size();
        if (!numeric_) {
            // The return code can be left aside: the one error record_difference gives is a string
            // field against another type, and check_field_pairs has already refused such frames.
            for (size_t p = 0; p < p_count; p++)
                record_difference(from_.fields.data(), members_.records[p], to_.fields.data(), b, from_.count(),
                                  &sums_[p], 1);
            return sums_;
        }
        float *sums = sums_.data();
        for (size_t p = 0; p < p_count; p++)
            sums[p] = 0.0f;
        for (int k = 0; k < from_.count(); k++) {
            const float *column = columns_.data() + static_cast<size_t>(k) * p_count;
            const float y = item_float(to_.fields[k], b);
            for (size_t p = 0; p < p_count; p++)
                sums[p] += fabsf(column[p] - y);
        }
        return sums_;
    }

private:
    const data_frame &from_;
    const data_frame &to_;
    const member_list &members_;
    bool numeric_ = false;
    std::vector<float> columns_;
    std::vector<float> sums_;
};

// A string field paired with a numeric one has no distance.
int check_field_pairs(const data_frame &a, const data_frame &b)
{
    // Needs equal field counts, checked by the caller. An int field against a float field passes.
    for (int k = 0; k < a.count(); k++) {
        bool string_a = a.fields[k]->type == TYPE_STRING;
        bool string_b = b.fields[k]->type == TYPE_STRING;
        if (string_a != string_b)
            return ERR_TYPE_MISMATCH;
    }
    return 0;
}

// All checks on the input come before create_cldata, so a refused call has not touched cout.
// Members, names and assignments are held in local vectors by then, and classes is not read again.
int nearest_classes(root_handle root, const char *c1, const char *d1, const char *d2,
                    const char *cout, int32_t offset)
{
    class_data classes;
    data_frame from;
    data_frame to;
    int code = open_class_data(root, c1, classes);
    if (code != 0)
        return code;
    if (classes.count() == 0)
        return ERR_NO_CLASSES;
    if ((code = open_data_frame(root, d1, frame_covers, from)) != 0 || (code = open_data_frame(root, d2, frame_covers, to)) != 0)
        return code;
    if (from.count() == 0 || to.count() == 0 || from.count() != to.count())
        return ERR_KEY_COUNT;
    if ((code = check_field_pairs(from, to)) != 0)
        return code;
    const int m = from.records;
    if (m <= 0)
        return ERR_LENGTH_MISMATCH;
    // Stored record numbers b + offset must stay int32.
    if (to.records > 0 && (static_cast<int64_t>(offset) + to.records - 1 > INT32_MAX))
        return ERR_INDEX_OVERFLOW;

    std::vector<std::string> names;
    for (int i = 0; i < classes.count(); i++)
        names.emplace_back(classes.name(i));
    member_list members = class_members(classes, m);
    member_distances distances(from, to, members);

    // One list per class of c1, in the same order as names. If no class item is a record of d1,
    // the distances are empty and the lists stay empty too.
    std::vector<std::vector<int32_t>> assigned(names.size());
    std::vector<int32_t> ties;
    ties.reserve(static_cast<size_t>(m));
    for (int b = 0; b < to.records; b++) {
        const std::vector<float> &d = distances.of_record(b);
        ties.clear();
        float best = 0.0f;
        for (size_t p = 0; p < d.size(); p++) {
            int32_t i = members.classes[p];
            // A strictly smaller distance restarts the list, and a larger one within 1e-10 joins
            // it. Distances 3, 2, 2, 5 for classes 0, 1, 2, 0 give the lists {0}, {1}, {1, 2}, and
            // the 5 changes nothing.
            if (!ties.empty() && d[p] >= best) {
                if (fabs(static_cast<double>(d[p]) - static_cast<double>(best)) < 1e-10) {
                    // The tie list holds at most m class numbers; when full,
                    // its last place takes the newest.
                    if (ties.size() < static_cast<size_t>(m))
                        ties.push_back(i);
                    else
                        ties.back() = i;
                }
            } else {
                ties.assign(1, i);
                best = d[p];
            }
        }
        // A class with two equally near members stands twice in ties, and then receives the record
        // number twice. With offset 10, record 0 is stored as 10.
        for (int32_t i : ties)
            assigned[static_cast<size_t>(i)].push_back(b + offset);
    }

    code = create_cldata(root, cout);
    if (code != 0)
        return code;
    // Classes that won no record are inserted as well, so cout has the class names of c1 in the
    // same order. An error stops the loop with the earlier classes already inserted.
    for (size_t i = 0; i < names.size(); i++) {
        code = insert_class_copy(root, cout, names[i].c_str(), assigned[i]);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace

int nearest_record_classes(root_handle root, const char *c1, const char *d1, const char *d2,
                           const char *cout, int32_t offset)
{
    return nearest_classes(root, c1, d1, d2, cout, offset);
}

// The -min option is the offset added to the stored record numbers.
int cmd_bmucl(const module_call &call, const command_args &a)
{
    return nearest_record_classes(call.root, a.text("-c1"), a.text("-d1"), a.text("-d2"),
                                  a.text("-cout"), a.integer("-min"));
}

}  // namespace ril
