// The engine-wide rule list of "makerules", its settings, and the rule
// texts written from the list.
#include <string>

#include "som/rules/rule_internal.h"

namespace ril {

// In order: range mode, mass as a fraction, variance factor and combination limit. These are the
// values that a command without "-mass", "-var" and "-comb" sets too, as its mass of -1 becomes
// -0.01.
constinit rule_settings rule_config = {1, -0.01, 1.0, 2000000};
constinit rule_list rule_store{};

namespace {

constexpr float rule_text_limit = 1.0f;  // rules this uncertain get no text

// The push may move the storage, so a reference to a rule taken earlier is invalid afterwards.
// Slot indexes stay valid, which is why the links and class_rules hold indexes.
int32_t new_rule_slot(rule_list &list, const rule &r)
{
    list.rules.push_back(r);
    return static_cast<int32_t>(list.rules.size() - 1);
}

// before must be a linked rule, not -1. The tail needs no update, since the new rule always has
// one after it.
void link_before(rule_list &list, int32_t id, int32_t before)
{
    rule &r = list.rules[id];
    int32_t prev = list.rules[before].prev;
    r.prev = prev;
    r.next = before;
    list.rules[before].prev = id;
    if (prev >= 0)
        list.rules[prev].next = id;
    else
        list.head = id;
}

// On an empty list the rule becomes both head and tail.
void link_at_end(rule_list &list, int32_t id)
{
    rule &r = list.rules[id];
    r.prev = list.tail;
    r.next = -1;
    if (list.tail >= 0)
        list.rules[list.tail].next = id;
    else
        list.head = id;
    list.tail = id;
}

// Grows the table on first use of a class number. The returned reference holds until a later call
// grows the table again.
std::vector<int32_t> &rules_of_class(rule_list &list, int c)
{
    if (list.class_rules.size() <= static_cast<size_t>(c))
        list.class_rules.resize(static_cast<size_t>(c) + 1);
    return list.class_rules[c];
}

std::string rule_text(const rule &r, const rule_problem &p)
{
    std::string text = "IF ";
    for (int k = 0; k < r.variable_count; k++) {
        if (k > 0)
            text += " AND ";
        text += p.names[r.variables[k].variable];
        text += " is ";
        text += rule_label_texts[r.variables[k].label];
    }
    text += " THEN class IS ";
    text += p.class_names[r.class_number];
    // The tag is worked out afresh from the records the rule holds, so it can differ from what
    // r.entropy would give.
    text += " (";
    text += reliability_text(record_entropy(p, r));
    text += ") ";
    return text;
}

}  // namespace

// Example with one class whose rules have entropies 0.1, 0.3 and 0.5: a new 0.05 goes before the
// head, 0.4 replaces 0.5, 0.3 goes before the old 0.3, and 0.7 goes to the end. Each path updates
// the class's own index list in step with the links, so both keep the same order.
void insert_rule(rule_list &list, const rule &r)
{
    const int c = r.class_number;
    std::vector<int32_t> &own = rules_of_class(list, c);
    if (list.head < 0) {
        int32_t id = new_rule_slot(list, r);
        link_at_end(list, id);
        own.push_back(id);
        return;
    }
    const rule &head = list.rules[list.head];
    if (r.entropy < head.entropy && head.class_number == c) {
        int32_t id = new_rule_slot(list, r);
        link_before(list, id, list.head);
        own.insert(own.begin(), id);
        return;
    }
    // The rules of the class after the head, in list order.
    size_t k = (!own.empty() && own[0] == list.head) ? 1 : 0;
    while (k < own.size() && !(list.rules[own[k]].entropy >= r.entropy))
        k++;
    if (k == own.size()) {
        int32_t id = new_rule_slot(list, r);
        link_at_end(list, id);
        own.push_back(id);
        return;
    }
    rule &found = list.rules[own[k]];
    if (found.entropy > r.entropy) {
        // The worse rule leaves the list; the new one takes its slot and place.
        int32_t prev = found.prev, next = found.next;
        found = r;
        found.prev = prev;
        found.next = next;
        return;
    }
    int32_t id = new_rule_slot(list, r);
    link_before(list, id, own[k]);
    own.insert(own.begin() + static_cast<std::ptrdiff_t>(k), id);
}

void free_rule_list(rule_list &list)
{
    // Swapping with empty vectors gives the memory back.
    std::vector<rule>().swap(list.rules);
    std::vector<std::vector<int32_t>>().swap(list.class_rules);
    // insert_rule takes a negative head as the sign of an empty list, so the ends must be reset
    // along with the storage.
    list.head = -1;
    list.tail = -1;
}

int rule_list_length(const rule_list &list)
{
    int length = 0;
    for (int32_t id = list.head; id >= 0; id = list.rules[id].next)
        length++;
    return length;
}

// Each limit belongs to the weaker text: 0.2 is "QUITE RELIABLE" and 0.6 is "LOW REL.", as is
// rule_not_best_score.
const char *reliability_text(float entropy)
{
    if (entropy == 0)
        return "EXACT";
    if (entropy < 0.2f)
        return "RELIABLE";
    if (entropy < 0.4f)
        return "QUITE RELIABLE";
    if (entropy < 0.6f)
        return "REDUCED REL.";
    return "LOW REL.";
}

std::vector<std::string> write_rule_texts(const rule_list &list, const rule_problem &p,
                                          std::vector<uint8_t> *written)
{
    std::vector<std::string> texts;
    // Counts the rules passed per class, not the texts written. For a class with entropies 0.1,
    // 0.3 and 0.5, the first two get texts and the third finds both places taken.
    std::vector<int> looked_at(p.classes.size(), 0);
    if (written)
        written->assign(p.classes.size(), 0);
    for (int32_t id = list.head; id >= 0; id = list.rules[id].next) {
        const rule &r = list.rules[id];
        // A rule too uncertain to write still takes one of its class's places.
        if (r.entropy < rule_text_limit && looked_at[r.class_number] < rule_texts_per_class) {
            texts.push_back(rule_text(r, p));
            if (written)
                (*written)[r.class_number] = 1;
        }
        looked_at[r.class_number]++;
    }
    return texts;
}

// Repeats the starting values of rule_config above; the two must be changed together.
void reset_rule_state()
{
    rule_config = {1, -0.01, 1.0, 2000000};
    free_rule_list(rule_store);
}

}  // namespace ril
