// "weight2str": the initials of each record's largest values, largest first.
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "text/letter_coding.h"

namespace ril {
namespace {

// Values up to this are too small to name a letter.
constexpr double smallest_weight = 0.05;
// Longest string made for one record.
constexpr std::size_t max_initials = 63;

// Takes the largest value above 0.05 (the first on a tie) out of values,
// repeatedly, and appends the initial of its field.
void initials_of(std::vector<float> &values, name_entry *const *fields, std::string &out)
{
    out.clear();
    while (out.size() < max_initials) {
        float largest = 0.0f;
        std::size_t at = values.size();
        for (std::size_t k = 0; k < values.size(); k++) {
            if (values[k] > largest) {
                largest = values[k];
                at = k;
            }
        }
        if (at == values.size() || !(static_cast<double>(largest) > smallest_weight))
            return;
        values[at] = 0.0f;
        if (fields[at]->name[0])
            out.push_back(fields[at]->name[0]);
    }
}

}  // namespace

int weights_to_strings(root_handle root, const char *d, const char *fout)
{
    data_frame frame;
    int rc = open_data_frame(root, d, 0, frame);
    if (rc != 0)
        return rc;
    if (frame.count() == 0)
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < frame.count(); k++) {
        if (frame.fields[k]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (frame.fields[k]->count != frame.fields[0]->count)
            return ERR_LENGTH_MISMATCH;
    }
    const int records = frame.fields[0]->count;

    field_vector strings(TYPE_STRING);
    if ((rc = strings.allocate(records)) != 0)
        return rc;
    std::vector<float> values(static_cast<std::size_t>(frame.count()));
    std::string initials;
    for (int r = 0; r < records; r++) {
        for (int k = 0; k < frame.count(); k++)
            values[static_cast<std::size_t>(k)] = static_cast<const float *>(frame.fields[k]->data)[r];
        initials_of(values, frame.fields.data(), initials);
        char *text = copy_text(initials.data(), initials.size());
        if (!text)
            return ERR_NO_MEMORY;
        strings.strings()[r] = text;
    }
    rc = create_parent_frames(root, fout, USAGE_DATA);
    if (rc != 0)
        return rc;
    return strings.insert(root, nullptr, fout);
}

}  // namespace ril
