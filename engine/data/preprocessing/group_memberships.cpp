// grpms: memberships of records in groups from their dissimilarities to the
// groups, optionally scaled per record or over all records.
#include <math.h>

#include <new>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/preprocessing/preprocessing.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// A membership counts as full above this.
constexpr double full_membership = 0.999;

// The largest dissimilarity of each group from its own field: the largest
// value, starting from 0.
void largest_of_fields(const data_frame &groups, std::vector<double> &out)
{
    for (int k = 0; k < groups.count(); k++) {
        const float *values = static_cast<const float *>(groups.fields[k]->data);
        double m = 0.0;
        for (int j = 0; j < groups.records; j++) {
            if (values[j] > m)
                m = values[j];
        }
        out[static_cast<size_t>(k)] = m;
    }
}

// The largest dissimilarity of each group from the dmax frame: the first
// value of the group's field there.
int largest_from_frame(root_handle root, const char *dmax, int groups, std::vector<double> &out)
{
    data_frame frame;
    int code = open_data_frame(root, dmax, 0, frame);
    if (code != 0)
        return code;
    if (frame.count() != groups)
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[k];
        if (field->count < 1)
            return ERR_LENGTH_MISMATCH;
        if (field->type == TYPE_FLOAT)
            out[static_cast<size_t>(k)] = static_cast<const float *>(field->data)[0];
        else if (field->type == TYPE_INT)
            out[static_cast<size_t>(k)] = static_cast<const int32_t *>(field->data)[0];
        else
            return ERR_DATA_TYPES;
    }
    return 0;
}

double membership(double l, double m, float npow, int logsig)
{
    if (l < 0.0 || l > m)
        return 0.0;
    if (m == 0.0)
        return 1.0;
    if (logsig)
        return 1.0 / (1.0 + exp(5.0 * (2.0 * l - m) / m));
    double u = (m - l) / m;
    return npow == 1.0f ? u : pow(u, static_cast<double>(npow));
}

double scaled(double u, double c, double largest_c, int groups, int mode, int null_below)
{
    switch (mode) {
    case GRPMS_SCALE:
        return largest_c != 0.0 ? u / largest_c : u;  // all memberships 0: left as they are
    case GRPMS_SCALE1:
        return c > 0.0 ? u / c : 1.0 / groups;
    case GRPMS_LIMIT1:
        if (c < 0.0)
            return null_below && u < full_membership ? 0.0 : u;
        return c > 1.0 ? u / c : u;
    default:
        return u;
    }
}

// Memberships of records in groups from their dissimilarities (one float
// field per group). dmax may be null. -210 without groups; -203 for a dmax
// frame of another field count or with an empty field; -209 for a string
// field in it; -450 for a group field that is not a float field.
int group_memberships(root_handle root, const char *source, const char *target, const char *dmax,
                      float npow, int logsig, int mode, int null_below)
{
    data_frame groups;
    int code = open_data_frame(root, source, frame_has_fields | frame_covers, groups);
    if (code != 0)
        return code;
    std::vector<double> largest;
    std::vector<double> cumulative;
    std::vector<float *> out;
    try {
        out.assign(static_cast<size_t>(groups.count()), nullptr);
        largest.assign(static_cast<size_t>(groups.count()), 0.0);
        cumulative.assign(static_cast<size_t>(groups.records), 0.0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if (dmax) {
        code = largest_from_frame(root, dmax, groups.count(), largest);
        if (code != 0)
            return code;
    }
    code = create_data_frame(root, target);
    if (code != 0)
        return code;
    for (int k = 0; k < groups.count(); k++) {
        if (groups.fields[k]->type != TYPE_FLOAT)
            return ERR_TYPE_MISMATCH;
    }
    if (!dmax)
        largest_of_fields(groups, largest);

    int n = groups.records;
    for (int k = 0; k < groups.count(); k++) {
        // Every item is written below: no zeroing pass.
        out[static_cast<size_t>(k)] = static_cast<float *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * 4));
        if (!out[static_cast<size_t>(k)])
            return ERR_NO_MEMORY;
    }

    double largest_c = 0.0;
    for (int j = 0; j < n; j++) {
        double &c = cumulative[static_cast<size_t>(j)];
        for (int k = 0; k < groups.count(); k++) {
            double l = static_cast<const float *>(groups.fields[k]->data)[j];
            double u = membership(l, largest[static_cast<size_t>(k)], npow, logsig);
            out[static_cast<size_t>(k)][j] = static_cast<float>(u);
            if (mode == GRPMS_LIMIT1) {
                if (u > full_membership)
                    c = -1.0;
                if (c >= 0.0)
                    c += u;
            } else if (mode == GRPMS_SCALE || mode == GRPMS_SCALE1) {
                c += u;
            }
        }
        if (c > largest_c)
            largest_c = c;
    }

    if (mode != GRPMS_NO_SCALING) {
        for (int k = 0; k < groups.count(); k++) {
            float *u = out[static_cast<size_t>(k)];
            for (int j = 0; j < n; j++)
                u[j] = static_cast<float>(scaled(u[j], cumulative[static_cast<size_t>(j)], largest_c,
                                                 groups.count(), mode, null_below));
        }
    }
    for (int k = 0; k < groups.count(); k++) {
        code = insert_field(root, target, groups.fields[k]->name, TYPE_FLOAT, USAGE_FIELD, n,
                            out[static_cast<size_t>(k)]);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace

// -maxdist is read and checked and has no effect.
int cmd_grpms(const module_call &call, const command_args &a)
{
    return group_memberships(call.root, a.text("-d"), a.text("-dout"), a.text("-dmax"),
                             a.real("-npow"), a.integer("-logsig"), a.integer("-scale"),
                             a.integer("-null"));
}

}  // namespace ril
