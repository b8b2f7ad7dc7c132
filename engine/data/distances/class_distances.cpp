// cldist: the distance of every record of a data frame to every class of a
// class data, by single linkage or to the class means, and how far each
// class lies from the others.
#include <stdint.h>

#include <new>
#include <optional>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/statistics/class_stats.h"
#include "data/data_words.h"
#include "data/distances/distance_batches.h"
#include "data/distances/distance_tables.h"
#include "data/distances/record_distance.h"
#include "data/frames/work_entry.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Working state: one membership mask per record (bit k: in class k), one
// distance vector per class (handed to the name space at the end) and the
// separation of each class.
struct class_tables {
    // Indexed by record number. Zero means the record is in no class, which single_linkage uses
    // both to pick the classified records and to keep the others out of the separations. The 32
    // bits are what cldist_max_classes limits.
    std::vector<uint32_t> masks;
    // Indexed by class, then by record: distances[k][j]. The slots start null and get their
    // vectors in make_tables, with one float for each record of the frame.
    std::vector<float *> distances;
    // Starts at machine_max and is only ever lowered, so a class with no other to compare with
    // keeps machine_max.
    std::vector<float> separation;
};

// Needs at most 32 classes, since class k becomes bit k of an unsigned mask; distances_to_classes
// checks that before the call. A record listed in classes 0 and 2 ends with mask 5, and one listed
// twice in the same class just sets the same bit again.
int make_tables(const class_data &classes, int records, class_tables &t)
{
    try {
        t.masks.assign(static_cast<size_t>(records), 0u);
        t.distances.assign(static_cast<size_t>(classes.count()), nullptr);
        t.separation.assign(static_cast<size_t>(classes.count()), machine_max);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (int k = 0; k < classes.count(); k++) {
        void *data = nullptr;
        int code = alloc_typed_vector(TYPE_FLOAT, records, &data);
        if (code != 0)
            return code;
        t.distances[static_cast<size_t>(k)] = static_cast<float *>(data);
    }
    for (int k = 0; k < classes.count(); k++) {
        const int32_t *members = classes.items(k);
        for (int m = 0; m < classes.size(k); m++) {
            int32_t r = members[m];
            // A member number indexes masks directly, so one outside 0 to records - 1 must end the
            // call before the write below.
            if (r < 0 || r >= records)
                return ERR_CLASS_INDEX;
            t.masks[static_cast<size_t>(r)] |= 1u << k;
        }
    }
    return 0;
}

// Distance of each record to the nearest member of each class, and each
// class's separation: the smallest distance between one of its members and
// a classified record outside it.
int single_linkage(const data_frame &frame, int classes, class_tables &t)
{
    // Record numbers of the classified records, in rising order. Position c here is also record c
    // of columns and cell c of d, so all three must follow the same list.
    std::vector<int32_t> classified;
    std::vector<float> x;
    std::vector<float> d;
    record_columns columns;
    try {
        for (int l = 0; l < frame.records; l++) {
            if (t.masks[static_cast<size_t>(l)] != 0)
                classified.push_back(l);
        }
        x.resize(static_cast<size_t>(frame.count()));
        d.resize(classified.size());
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    int code = gather_columns(frame.fields.data(), frame.count(), classified.data(),
                              static_cast<int>(classified.size()), columns);
    if (code != 0)
        return code;
    for (int j = 0; j < frame.records; j++) {
        uint32_t mj = t.masks[static_cast<size_t>(j)];
        // A member has distance 0 to its own class. The others start at machine_max and come down
        // as members are met, so a class without members leaves machine_max for every record.
        for (int k = 0; k < classes; k++)
            t.distances[static_cast<size_t>(k)][j] = (mj >> k) & 1u ? 0.0f : machine_max;
        code = record_as_floats(frame.fields.data(), frame.count(), j, x.data());
        if (code != 0)
            return code;
        distances_to_columns(x.data(), columns, d.data());
        for (size_t c = 0; c < classified.size(); c++) {
            uint32_t ml = t.masks[static_cast<size_t>(classified[c])];
            // Equal masks mean that j already belongs to every class of this record: its distances
            // there are 0 and neither record lies outside the other's classes, so the pair can
            // change nothing. This also covers a record met with itself.
            if (ml == mj)
                continue;
            // Visits the set bits from the lowest up, as bits & (bits - 1) clears the lowest one.
            // For ml = 6 k is 1, then bits is 4 and k is 2, then bits is 0. The loop test also
            // keeps 0 away from __builtin_ctz, whose result is undefined for it.
            for (uint32_t bits = ml; bits != 0; bits &= bits - 1) {
                int k = __builtin_ctz(bits);
                // The pair counts for the separation of k only if j has some class but not k. With
                // mj = 1 and ml = 3, bit 0 is shared and leaves separation 0 alone, while bit 1
                // may lower separation 1. An unclassified j has mj = 0 and changes distances only.
                if (mj != 0 && !((mj >> k) & 1u) && d[c] < t.separation[static_cast<size_t>(k)])
                    t.separation[static_cast<size_t>(k)] = d[c];
                float &to_class = t.distances[static_cast<size_t>(k)][j];
                if (d[c] < to_class)
                    to_class = d[c];
            }
        }
    }
    return 0;
}

// Separations from the class means: the nearest other class mean.
int mean_separations(const data_frame &means, int classes, class_tables &t)
{
    // Each pair is measured from both sides, so every class finds its own minimum. Record k of
    // means stands for class k. Means at 0, 3 and 10 in a single field give separations of 3, 3
    // and 7.
    for (int k = 0; k < classes; k++) {
        for (int l = 0; l < classes; l++) {
            if (l == k)
                continue;
            float d = 0.0f;
            int code = record_distance(means.fields.data(), k, means.fields.data(), l, means.count(), &d);
            if (code != 0)
                return code;
            if (d < t.separation[static_cast<size_t>(k)])
                t.separation[static_cast<size_t>(k)] = d;
        }
    }
    return 0;
}

// With local set this needs finished separations, so class_means has to run first. Membership
// plays no part here: a record gets its measured distance to the mean of its own class too, not
// the preset 0 of single_linkage.
int group_average(const data_frame &frame, const data_frame &means, int classes, int local,
                  class_tables &t)
{
    for (int j = 0; j < frame.records; j++) {
        for (int k = 0; k < classes; k++) {
            float d = 0.0f;
            int code = record_distance(frame.fields.data(), j, means.fields.data(), k, frame.count(), &d);
            if (code != 0)
                return code;
            // With a separation of 3, a distance of 5 is stored as 3 and one of 2 stays 2.
            if (local && t.separation[static_cast<size_t>(k)] < d)
                d = t.separation[static_cast<size_t>(k)];
            t.distances[static_cast<size_t>(k)][j] = d;
        }
    }
    return 0;
}

// The class means made with clavg into "/_class_avg", with their separations.
int class_means(root_handle root, const char *d, const char *c, const data_frame &frame, int classes,
                data_frame &means, class_tables &t)
{
    int code = class_avg_fields(root, d, c, class_avg_frame, nullptr, nullptr, nullptr);
    if (code < 0)
        return code;
    code = open_data_frame(root, class_avg_frame, frame_covers, means);
    if (code != 0)
        return code;
    // Guards the indexes used later: mean_separations and group_average read mean records up to
    // classes - 1, and group_average walks both frames with the field count of the data frame.
    if (means.count() != frame.count() || (means.count() > 0 && means.records < classes))
        return ERR_LENGTH_MISMATCH;
    return mean_separations(means, classes, t);
}

int insert_one_float(root_handle root, const char *frame, const char *name, float value)
{
    void *data = nullptr;
    int code = alloc_typed_vector(TYPE_FLOAT, 1, &data);
    if (code != 0)
        return code;
    *static_cast<float *>(data) = value;
    return insert_field(root, frame, name, TYPE_FLOAT, USAGE_FIELD, 1, data);
}

// Per class into the frame dmax: its separation with local, else the largest
// distance of any record to it.
int insert_class_limits(root_handle root, const char *dmax, const class_data &classes,
                        int records, int local, const class_tables &t)
{
    for (int k = 0; k < classes.count(); k++) {
        float value = t.separation[static_cast<size_t>(k)];
        if (!local) {
            // Distances are not negative, so 0 is a valid start; it is also the result for a frame
            // without records.
            value = 0.0f;
            const float *d = t.distances[static_cast<size_t>(k)];
            for (int j = 0; j < records; j++) {
                if (d[j] > value)
                    value = d[j];
            }
        }
        int code = insert_one_float(root, dmax, classes.name(k), value);
        if (code < 0)
            return code;
    }
    return 0;
}

}  // namespace

// The inputs are checked first, then t is filled by one of the two methods, and dmax and fmin are
// derived from t before its distance vectors go to dout. A null dmax or fmin skips that result.
int distances_to_classes(root_handle root, const char *d, const char *c, const char *dout,
                         const char *dmax, const char *fmin, int single_linkage_mode, int local)
{
    data_frame frame;
    int code = open_data_frame(root, d, frame_has_fields | frame_covers, frame);
    if (code != 0)
        return code;
    class_stat_input input;
    code = class_stat_setup(root, d, c, dout, nullptr, input);
    if (code != 0)
        return code;
    const class_data &classes = input.classes;
    // Has to come before make_tables, whose shift 1u << k is defined only for k up to 31.
    if (classes.count() > cldist_max_classes)
        return ERR_TOO_MANY_CLASSES;
    for (int k = 0; k < frame.count(); k++) {
        if (frame.fields[k]->type != TYPE_INT && frame.fields[k]->type != TYPE_FLOAT)
            return ERR_TYPE_MISMATCH;
    }

    class_tables t;
    code = make_tables(classes, frame.records, t);
    if (code != 0)
        return code;
    if (dmax && check_name_free(root, dmax) == 0) {
        code = create_data_frame(root, dmax);
        if (code != 0)
            return code;
    }

    if (single_linkage_mode) {
        code = single_linkage(frame, classes.count(), t);
        if (code != 0)
            return code;
        // The cap waits until single_linkage has seen the last record, because any later pair may
        // still lower a separation. group_average can cap as it goes, since the mean separations
        // are complete before it starts.
        if (local) {
            for (int k = 0; k < classes.count(); k++) {
                float s = t.separation[static_cast<size_t>(k)];
                float *to_class = t.distances[static_cast<size_t>(k)];
                for (int j = 0; j < frame.records; j++) {
                    if (s < to_class[j])
                        to_class[j] = s;
                }
            }
        }
    } else {
        // Declared before means and so destroyed after it, and in scope until group_average has
        // read the last mean. What the later steps need is in the vectors of t.
        work_entry means_entry(root, class_avg_frame);
        means_entry.made();  // clavg failing half way may leave it too
        data_frame means;
        code = class_means(root, d, c, frame, classes.count(), means, t);
        if (code == 0)
            code = group_average(frame, means, classes.count(), local, t);
        if (code != 0)
            return code;
    }

    if (dmax) {
        code = insert_class_limits(root, dmax, classes, frame.records, local, t);
        if (code < 0)
            return code;
    }
    if (fmin) {
        // With a single class no separation was lowered, so fmin gets machine_max.
        float smallest = machine_max;
        for (float s : t.separation) {
            if (s < smallest)
                smallest = s;
        }
        code = insert_one_float(root, nullptr, fmin, smallest);
        if (code < 0)
            return code;
    }
    // The distance vectors leave t here, so a step that reads them, such as insert_class_limits,
    // has to stay above.
    for (int k = 0; k < classes.count(); k++) {
        code = insert_field(root, dout, classes.name(k), TYPE_FLOAT, USAGE_FIELD, frame.records,
                            t.distances[static_cast<size_t>(k)]);
        if (code < 0)
            return code;
    }
    return 0;
}

int cmd_cldist(const module_call &call, const command_args &a)
{
    return distances_to_classes(call.root, a.text("-d"), a.text("-c"), a.text("-dout"),
                                a.text("-dmax"), a.text("-fmin"), a.integer("-gavg"),
                                a.integer("-local"));
}

}  // namespace ril
