// Class data from prototype records: bmpcl puts every data record into the
// class of its nearest prototype, accl dissolves small classes into the
// classes of the nearest large prototypes.
#include <math.h>
#include <string.h>

#include <vector>

#include "data/distances/record_distance.h"
#include "kernel/namespace/frames.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

// ---- Nearest prototype by city-block distance ----------------------------
//
// The choices equal those of record_difference(prototype j, record i) with
// absolute differences, tried for j = 0, 1, ... with "smaller than the best,
// or no best yet". The sum only grows, so a prototype whose partial sum has
// reached the best can be left: it cannot win. Each prototype's terms are
// added in field order, as record_difference adds them.

// Prototypes are summed in blocks of this many lanes, each lane its own
// prototype, so that the additions of different prototypes overlap.
constexpr int lanes = 8;
// How many fields are summed between two looks at the bound.
constexpr int bound_stride = 4;

enum position_kind { POSITION_NUMBERS, POSITION_TEXTS, POSITION_NONE };

// What record_difference does at a position: a difference of numbers, a
// comparison of texts, nothing, or -450 (a string against another type).
int classify_position(const name_entry *a, const name_entry *b, position_kind *kind)
{
    bool number_a = a->type == TYPE_INT || a->type == TYPE_FLOAT;
    bool number_b = b->type == TYPE_INT || b->type == TYPE_FLOAT;
    bool text_a = a->type == TYPE_STRING;
    bool text_b = b->type == TYPE_STRING;
    if (number_a && number_b)
        *kind = POSITION_NUMBERS;
    else if (text_a && text_b)
        *kind = POSITION_TEXTS;
    else if (text_a || text_b)
        return ERR_TYPE_MISMATCH;
    else
        *kind = POSITION_NONE;
    return 0;
}

// Choice of one record with "smaller, or no best yet".
inline void consider(float distance, int j, float *best, int *choice)
{
    if (distance < *best || *best < 0) {
        *best = distance;
        *choice = j;
    }
}

// Prototypes of numbers only, as blocks of lanes: block b holds, for field k,
// the values of prototypes b*lanes .. b*lanes+lanes-1 side by side. The last
// block repeats its last prototype in the lanes it does not fill.
struct prototype_blocks {
    int fields = 0;
    int prototypes = 0;
    int blocks = 0;
    std::vector<float> values;

    const float *block(int b) const { return values.data() + static_cast<size_t>(b) * fields * lanes; }
};

void build_blocks(const data_frame &protos, const std::vector<int> &positions, prototype_blocks &out)
{
    out.fields = static_cast<int>(positions.size());
    out.prototypes = protos.records;
    out.blocks = (protos.records + lanes - 1) / lanes;
    out.values.assign(static_cast<size_t>(out.blocks) * out.fields * lanes, 0.0f);
    for (int b = 0; b < out.blocks; b++) {
        float *block = out.values.data() + static_cast<size_t>(b) * out.fields * lanes;
        for (int l = 0; l < lanes; l++) {
            int j = b * lanes + l < protos.records ? b * lanes + l : protos.records - 1;
            for (int k = 0; k < out.fields; k++)
                block[k * lanes + l] = item_float(protos.fields[positions[k]], j);
        }
    }
}

// The nearest prototype of one record whose numbers stand in x.
int nearest_block_prototype(const prototype_blocks &p, const float *x)
{
    float best = -1.0f;
    int choice = -1;
    for (int b = 0; b < p.blocks; b++) {
        const float *block = p.block(b);
        float sum[lanes] = {};
        bool bounded = best >= 0;
        bool abandoned = false;
        for (int k = 0; k < p.fields; k++) {
            const float *v = block + k * lanes;
            for (int l = 0; l < lanes; l++)
                sum[l] += fabsf(v[l] - x[k]);
            if (bounded && (k + 1) % bound_stride == 0) {
                bool all_reached = true;
                for (int l = 0; l < lanes; l++)
                    all_reached &= sum[l] >= best;
                if (all_reached) {
                    abandoned = true;
                    break;
                }
            }
        }
        if (abandoned)
            continue;
        int in_block = p.prototypes - b * lanes < lanes ? p.prototypes - b * lanes : lanes;
        for (int l = 0; l < in_block; l++)
            consider(sum[l], b * lanes + l, &best, &choice);
    }
    return choice;
}

// Frames with string fields: position by position, texts compared.
int nearest_mixed_prototype(const data_frame &protos, const data_frame &data, int i,
                            const std::vector<position_kind> &kinds)
{
    float best = -1.0f;
    int choice = -1;
    for (int j = 0; j < protos.records; j++) {
        float sum = 0.0f;
        bool abandoned = false;
        for (int k = 0; k < protos.count() && !abandoned; k++) {
            const name_entry *a = protos.fields[k];
            const name_entry *b = data.fields[k];
            if (kinds[k] == POSITION_NUMBERS)
                sum += fabsf(item_float(a, j) - item_float(b, i));
            else if (kinds[k] == POSITION_TEXTS)
                sum += strcmp(md_item_text(a, j), md_item_text(b, i)) != 0 ? 1.0f : 0.0f;
            abandoned = best >= 0 && sum >= best;
        }
        if (!abandoned)
            consider(sum, j, &best, &choice);
    }
    return choice;
}

// choice[i] = the nearest prototype of record i without a missing-data code.
int choose_by_city_block(const data_frame &protos, const data_frame &data, std::vector<int> &choice)
{
    std::vector<position_kind> kinds(static_cast<size_t>(protos.count()));
    std::vector<int> number_positions;
    bool texts = false;
    for (int k = 0; k < protos.count(); k++) {
        int code = classify_position(protos.fields[k], data.fields[k], &kinds[k]);
        if (code)
            return code;
        if (kinds[k] == POSITION_NUMBERS)
            number_positions.push_back(k);
        texts |= kinds[k] == POSITION_TEXTS;
    }
    if (texts) {
        for (int i = 0; i < data.records; i++)
            choice[i] = nearest_mixed_prototype(protos, data, i, kinds);
        return 0;
    }
    prototype_blocks blocks;
    build_blocks(protos, number_positions, blocks);
    std::vector<float> x(number_positions.size());
    for (int i = 0; i < data.records; i++) {
        for (size_t k = 0; k < number_positions.size(); k++)
            x[k] = item_float(data.fields[number_positions[k]], i);
        choice[i] = nearest_block_prototype(blocks, x.data());
    }
    return 0;
}

// choice[i] = the nearest prototype of record i by record_distance_missing.
int choose_by_missing_distance(const data_frame &protos, const data_frame &data, float code,
                               std::vector<int> &choice)
{
    for (int i = 0; i < data.records; i++) {
        float best = -1.0f;
        int chosen = -1;
        for (int j = 0; j < protos.records; j++) {
            float distance = 0.0f;
            int r = record_distance_missing(data.fields.data(), i, protos.fields.data(), j, data.count(), code,
                                            &distance);
            if (r)
                return r;
            consider(distance, j, &best, &chosen);
        }
        choice[i] = chosen;
    }
    return 0;
}

// The lists of records per class, each in the order of the records.
int build_class_lists(const std::vector<int> &choice, int classes,
                      std::vector<std::vector<int32_t>> &lists)
{
    lists.assign(static_cast<size_t>(classes), {});
    for (size_t i = 0; i < choice.size(); i++)
        lists[static_cast<size_t>(choice[i])].push_back(static_cast<int32_t>(i));
    return 0;
}

// Creates class data cout with one class "c%d" per list.
int insert_class_lists(root_handle root, const char *cout,
                       const std::vector<std::vector<int32_t>> &lists)
{
    int code = create_cldata(root, cout);
    if (code)
        return code;
    for (size_t k = 0; k < lists.size(); k++) {
        md_vector members;
        code = members.alloc(TYPE_INT, static_cast<int>(lists[k].size()));
        if (code)
            return code;
        if (!lists[k].empty())
            memcpy(members.ints(), lists[k].data(), lists[k].size() * sizeof(int32_t));
        code = md_insert_numbered_class(root, cout, static_cast<int>(k), members);
        if (code)
            return code;
    }
    return 0;
}

// A record none of whose int or float fields holds the code.
bool record_complete(const data_frame &frame, int r, const missing_code &mc)
{
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[k];
        if ((field->type == TYPE_INT || field->type == TYPE_FLOAT) && md_item_missing(mc, field, r))
            return false;
    }
    return true;
}

}  // namespace

int cmd_bmpcl(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *cout = args.text("-cout");
    const char *md = args.text("-md");
    missing_code mc = md_code(md);
    data_frame protos, data;
    int code = open_data_frame(root, d, frame_equal, protos);
    if (code)
        return code;
    if (protos.count() == 0)
        return ERR_BAD_PARAMETERS;
    code = open_data_frame(root, d2, frame_equal, data);
    if (code)
        return code;
    if (data.count() == 0 || data.count() != protos.count())
        return ERR_BAD_PARAMETERS;
    // Records with no prototype to go to would have no class.
    if (protos.records == 0 && data.records > 0)
        return ERR_BAD_PARAMETERS;
    std::vector<int> choice(static_cast<size_t>(data.records), 0);
    if (data.records > 0) {
        code = mc.active ? choose_by_missing_distance(protos, data, mc.value, choice)
                         : choose_by_city_block(protos, data, choice);
        if (code)
            return code;
    }
    std::vector<std::vector<int32_t>> lists;
    build_class_lists(choice, protos.records, lists);
    return insert_class_lists(root, cout, lists);
}

int cmd_accl(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *d2 = args.text("-d2");
    const char *c = args.text("-c");
    const char *cout = args.text("-cout");
    const char *minhits = args.text("-minhits");
    const char *md = args.text("-md");
    int32_t least = md_integer(minhits);
    if (least == 0)
        return ERR_BAD_PARAMETERS;
    missing_code mc = md_code(md);
    data_frame data, protos;
    int code = open_data_frame(root, d, frame_equal, data);
    if (code)
        return code;
    code = open_data_frame(root, d2, frame_equal, protos);
    if (code)
        return code;
    if (data.count() != protos.count())
        return ERR_LENGTH_MISMATCH;
    class_data classes;
    code = open_class_data(root, c, classes);
    if (code)
        return code;
    // One prototype per class: any other count leaves classes without one.
    if (protos.records != classes.count())
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < classes.count(); k++) {
        const int32_t *items = classes.items(k);
        for (int m = 0; m < classes.size(k); m++)
            if (items[m] < 0 || items[m] >= data.records)
                return ERR_CLASS_INDEX;
    }

    // Large classes keep their records; the minimum is compared unsigned, so
    // a negative one makes every class small.
    std::vector<char> large(static_cast<size_t>(classes.count()), 0);
    std::vector<std::vector<int32_t>> lists(static_cast<size_t>(classes.count()));
    std::vector<int> large_prototypes;
    for (int k = 0; k < classes.count(); k++) {
        const int32_t *items = classes.items(k);
        uint32_t hits = 0;
        for (int m = 0; m < classes.size(k); m++)
            hits += record_complete(data, items[m], mc) ? 1 : 0;
        if (hits >= static_cast<uint32_t>(least)) {
            large[k] = 1;
            lists[k].assign(items, items + classes.size(k));
            large_prototypes.push_back(k);
        }
    }

    for (int k = 0; k < classes.count(); k++) {
        if (large[k])
            continue;
        const int32_t *items = classes.items(k);
        for (int m = 0; m < classes.size(k); m++) {
            if (large_prototypes.empty())
                return ERR_BAD_PARAMETERS;  // no large class to take the record
            int r = items[m];
            float best = 0.0f;
            int chosen = -1;
            for (int p : large_prototypes) {
                float distance = 0.0f;
                code = record_distance_missing(data.fields.data(), r, protos.fields.data(), p, data.count(),
                                               mc.value, &distance);
                if (code)
                    return code;
                if (chosen < 0 || distance < best) {
                    best = distance;
                    chosen = p;
                }
            }
            lists[static_cast<size_t>(chosen)].push_back(r);
        }
    }
    return insert_class_lists(root, cout, lists);
}

}  // namespace ril
