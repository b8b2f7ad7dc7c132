// "codesent": each sentence (a class of word codes) coded by word categories
// (classes of codes). A category met at a code fills its first free slot for
// the sentence with a value that says how early in the sentence it stood.
//
// Categories are spread over look-up layers: the layer index starts at 0, is
// never reset between categories, and moves on by one when the current layer
// already holds a category at the code; each code thus lists its categories
// in layer order. Only the codes that some category holds are kept, so a few
// huge codes cost no huge table.
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/namespace/frames.h"
#include "text/field_vector.h"
#include "text/sentence_coding.h"

namespace ril {
namespace {

// The classes of class data, copied: making dout may move the frame's
// member array, never the classes themselves.
struct class_list {
    std::vector<name_entry *> classes;

    int count() const { return static_cast<int>(classes.size()); }
    const int32_t *items(int i) const { return static_cast<const int32_t *>(classes[i]->data); }
    int size(int i) const { return classes[i]->count; }
};

int get_classes(root_handle root, const char *path, class_list &out)
{
    class_data view;
    int rc = open_class_data(root, path, view);
    if (rc != 0)
        return rc;
    out.classes.assign(view.classes.data(), view.classes.data() + view.count());
    return 0;
}

struct category_layers {
    int64_t code_range = 0;            // V: the largest category code + 1
    int_slot_table codes{16};          // category code -> dense slot
    std::vector<int32_t> top_layer;    // per slot: the last layer given a category there
    std::vector<int32_t> first;        // per slot: its first entry in `categories`; one more at the end
    std::vector<int32_t> categories;   // per slot, the categories of layers 0, 1, ... in order

    // The categories the layers hold at code, as [begin, end) of `categories`.
    void at(int32_t code, int32_t *begin, int32_t *end) const
    {
        int32_t slot = codes.find(code);
        *begin = slot < 0 ? 0 : first[static_cast<size_t>(slot)];
        *end = slot < 0 ? 0 : first[static_cast<size_t>(slot) + 1];
    }
};

// V, the number of zero members Z, and the layers. -206 for a negative
// code, V or Z not above 0, or a category that needs layer Z.
int build_layers(const class_list &cats, category_layers &out)
{
    int64_t range = -1;
    int64_t zeros = 0;
    size_t members = 0;
    for (int c = 0; c < cats.count(); c++) {
        const int32_t *items = cats.items(c);
        for (int k = 0; k < cats.size(c); k++) {
            if (items[k] < 0)
                return ERR_CLASS_TYPE;
            if (items[k] + int64_t{1} > range)
                range = items[k] + int64_t{1};
            zeros += items[k] == 0;
        }
        members += static_cast<size_t>(cats.size(c));
    }
    if (range <= 0 || zeros <= 0)
        return ERR_CLASS_TYPE;
    out.code_range = range;
    out.codes = int_slot_table(members);

    struct placed {
        int32_t slot;
        int32_t category;
    };
    std::vector<placed> order;
    order.reserve(members);
    int64_t layer = 0;
    for (int c = 0; c < cats.count(); c++) {
        const int32_t *items = cats.items(c);
        for (int k = 0; k < cats.size(c); k++) {
            int32_t slot = out.codes.insert(items[k]);
            if (static_cast<size_t>(slot) == out.top_layer.size())
                out.top_layer.push_back(-1);
            int32_t &top = out.top_layer[static_cast<size_t>(slot)];
            if (top == layer && ++layer == zeros)
                return ERR_CLASS_TYPE;
            top = static_cast<int32_t>(layer);
            order.push_back({slot, c});
        }
    }
    // Grouped by code, keeping the order of placing: that is layer order.
    out.first.assign(out.top_layer.size() + 1, 0);
    for (const placed &p : order)
        out.first[static_cast<size_t>(p.slot) + 1]++;
    for (size_t s = 1; s < out.first.size(); s++)
        out.first[s] += out.first[s - 1];
    std::vector<int32_t> next(out.first.begin(), out.first.end() - 1);
    out.categories.resize(order.size());
    for (const placed &p : order)
        out.categories[static_cast<size_t>(next[static_cast<size_t>(p.slot)]++)] = p.category;
    return 0;
}

// The slot vectors of every category, made when first written.
class slot_fields {
public:
    slot_fields(int categories, int slots, int sentences) : slots_(slots), sentences_(sentences)
    {
        vectors_.reserve(static_cast<size_t>(categories) * static_cast<size_t>(slots));
        for (int k = 0; k < categories * slots; k++)
            vectors_.emplace_back(TYPE_FLOAT);
    }

    field_vector &at(int category, int slot)
    {
        return vectors_[static_cast<size_t>(category) * static_cast<size_t>(slots_) + static_cast<size_t>(slot)];
    }

    // value into the first slot of category that holds 0 for sentence; a
    // category with every slot taken keeps them. 0, -2.
    int put(int category, int sentence, float value)
    {
        for (int s = 0; s < slots_; s++) {
            field_vector &v = at(category, s);
            if (v.allocated() && v.floats()[sentence] != 0.0f)
                continue;
            if (!v.allocated()) {
                int rc = v.allocate(sentences_);
                if (rc != 0)
                    return rc;
            }
            v.floats()[sentence] = value;
            return 0;
        }
        return 0;
    }

private:
    int slots_;
    int sentences_;
    std::vector<field_vector> vectors_;
};

struct coding_mode {
    bool binary;
    bool step;
};

float slot_value(coding_mode mode, int d, int n)
{
    if (mode.binary)
        return 1.0f;
    if (mode.step)
        return static_cast<float>((10 - d) * 0.1);
    return static_cast<float>(static_cast<double>(n - d) / static_cast<double>(n));
}

// Codes every sentence into the slots (and its smallest looked-at code into
// index when given). -208 for a code outside 0..V-1; -2.
int code_each_sentence(const class_list &sentences, const category_layers &layers, coding_mode mode,
                       slot_fields &slots, int32_t *index)
{
    for (int i = 0; i < sentences.count(); i++) {
        const int32_t *codes = sentences.items(i);
        const int n = sentences.size(i);
        const int looked_at = mode.step && n > 10 ? 10 : n;
        int32_t smallest = no_sentence_code;
        for (int d = 0; d < looked_at; d++) {
            const int32_t code = codes[d];
            if (code < 0 || code >= layers.code_range)
                return ERR_CLASS_INDEX;
            if (code < smallest)
                smallest = code;
            int32_t begin = 0;
            int32_t end = 0;
            layers.at(code, &begin, &end);
            for (int32_t e = begin; e < end; e++) {
                int rc = slots.put(layers.categories[static_cast<size_t>(e)], i, slot_value(mode, d, n));
                if (rc != 0)
                    return rc;
            }
        }
        if (index)
            index[i] = smallest;
    }
    return 0;
}

}  // namespace

int code_sentences(root_handle root, const char *c1, const char *c2, const char *dout, const char *inds,
                   bool binary, bool step)
{
    const coding_mode mode{binary, step};
    class_list sentences;
    class_list cats;
    int rc = get_classes(root, c1, sentences);
    if (rc == 0)
        rc = get_classes(root, c2, cats);
    if (rc != 0)
        return rc;
    if (sentences.count() == 0 || cats.count() == 0)
        return ERR_LENGTH_MISMATCH;
    category_layers layers;
    if ((rc = build_layers(cats, layers)) != 0)
        return rc;

    const int slots_each = slots_per_category(binary);
    slot_fields slots(cats.count(), slots_each, sentences.count());
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    field_vector index(TYPE_INT);
    if (inds && (rc = index.allocate(sentences.count())) != 0)
        return rc;
    rc = code_each_sentence(sentences, layers, mode, slots, inds ? index.ints() : nullptr);
    if (rc != 0)
        return rc;

    for (int c = 0; c < cats.count(); c++) {
        for (int s = 0; s < slots_each; s++) {
            field_vector &v = slots.at(c, s);
            if (!v.allocated()) {
                if (!binary)
                    continue;  // never written: all zero
                if ((rc = v.allocate(sentences.count())) != 0)
                    return rc;
            }
            std::string name = std::string(cats.classes[static_cast<size_t>(c)]->name) + "_" + std::to_string(s);
            if ((rc = v.insert(root, dout, name.c_str())) != 0)
                return rc;
        }
    }
    return inds ? index.insert(root, nullptr, inds) : 0;
}

}  // namespace ril
