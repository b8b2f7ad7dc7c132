// gagrps: a random search for a grouping of records. A user macro builds a
// grouping from a set of core values, another scores it; one core value at a
// time is redrawn, and the best grouping found is kept.
#include <limits.h>
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/selection/macro_runs.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"

namespace ril {
namespace {

// Searches for the grouping with the lowest score by trial: core values are drawn at random, one
// macro turns them into a grouping and another scores it. search_macro_groupings packs its
// arguments into search_options, and search_groupings runs the trials for each group count,
// calling evaluate_grouping and then redraw_one. The steps hand their results on through
// name-space entries, so the helpers look them up by these fixed names. The best score and
// grouping carry over from one group count to the next, and the best grouping replaces the last
// one tried at the end.
constexpr const char *core_classes = "_core_cls";
constexpr const char *score_field = "_res_fld";
constexpr const char *best_frame = "evaldat";
constexpr const char *best_score = "evaldat.bestf";
constexpr const char *best_groups = "best_groups";

constexpr int random_range = 32768;

// The core value a random draw r gives: lo + r / 32768 * (hi - lo),
// truncated toward zero.
class core_value_draw {
public:
    core_value_draw(float lo, float hi) : lo_(lo), span_(hi - lo) {}

    int32_t of(int r) const
    {
        // With lo = 10 and hi = 20, r = 16384 gives 15 and r = 32767 gives 19.9997, cut to 19, so
        // hi itself is not reached. Truncation favours 0 when the range spans it: for -3 to 3,
        // 10923 draws give 0 but only 5461 give -1.
        double v = static_cast<double>(lo_) +
                   static_cast<double>(r) / random_range * static_cast<double>(span_);
        // NaN has to be caught first: it fails both comparisons below and would reach the cast,
        // which is undefined for it.
        if (std::isnan(v))
            return 0;
        // Converting a double outside the int32 range is undefined, so such values are clamped
        // before the cast.
        if (v >= static_cast<double>(INT32_MAX))
            return INT32_MAX;
        if (v <= static_cast<double>(INT32_MIN))
            return INT32_MIN;
        return static_cast<int32_t>(v);
    }
    int32_t draw() const { return of(next_random()); }

private:
    float lo_;
    float span_;
};

// The settings of one search. The texts are borrowed pointers, so the caller must keep them alive
// until the search returns.
struct search_options {
    const char *core_macro;
    const char *eval_macro;
    const char *cout;
    core_value_draw values;
    int32_t imax;
    int32_t gmax;
};

int start_core_classes(root_handle root, int n, const core_value_draw &values)
{
    int code = create_cldata(root, core_classes);
    if (code < 0)
        return code;
    for (int i = 0; i < n; i++) {
        // Start values are not compared with each other, so two classes may begin with the same
        // core value.
        std::vector<int32_t> value{values.draw()};
        code = insert_class_copy(root, core_classes, std::to_string(i).c_str(), value);
        if (code < 0)
            return code;
    }
    return 0;
}

// The first element of every class of "_core_cls", sorted. The macros may
// have changed or removed it, so it is looked up afresh.
int current_core_values(root_handle root, class_data &core, std::vector<int32_t> &values)
{
    int code = open_class_data(root, core_classes, core);
    if (code < 0)
        return code;
    values.clear();
    for (int i = 0; i < core.count(); i++) {
        // Empty classes add nothing, so values can be shorter than the class count and its
        // positions do not match class indices.
        if (core.size(i) > 0)
            values.push_back(core.items(i)[0]);
    }
    std::sort(values.begin(), values.end());
    return 0;
}

// The vector must be in ascending order, as current_core_values leaves it; binary search gives
// wrong answers otherwise.
bool is_core_value(const std::vector<int32_t> &sorted, int32_t v)
{
    return std::binary_search(sorted.begin(), sorted.end(), v);
}

// Moves one core value (class k, chosen at random among 0..n-2) to a value
// no class holds. -3 when no draw at all can give such a value.
int redraw_one(root_handle root, int n, const core_value_draw &values)
{
    class_data core;
    std::vector<int32_t> taken;
    int code = current_core_values(root, core, taken);
    if (code < 0)
        return code;
    // Tries the results of all 32768 draws before drawing, because the do-while below would never
    // end if each of them were taken. With lo = 5 and hi = 7 only 5 and 6 can come up, so two
    // classes holding 5 and 6 end here with the error.
    bool fresh_exists = false;
    for (int r = 0; r < random_range && !fresh_exists; r++)
        fresh_exists = !is_core_value(taken, values.of(r));
    if (!fresh_exists)
        return ERR_BAD_PARAMETERS;
    // The product is truncated: with n = 5, a draw of 20000 gives 0.61 * 4 = 2.44, so class 2.
    // With n = 2 the result is 0.
    int k = static_cast<int>(static_cast<double>(next_random()) / random_range * (n - 1));
    if (k >= core.count() || core.size(k) < 1)
        return ERR_LENGTH_MISMATCH;  // the macros reshaped the core classes
    int32_t v;
    do {
        v = values.draw();
    } while (is_core_value(taken, v));
    // Written straight into the stored class, so the next run of the core macro sees it. The old
    // value was among those taken, so the new one differs from it.
    static_cast<int32_t *>(core.classes[k]->data)[0] = v;
    return 0;
}

// One evaluation: build the grouping, score it, keep it when it is no worse.
int evaluate_grouping(root_handle root, const search_options &o, const std::string &build_line,
                      const std::string &score_line, bool first, float &best, float &score)
{
    int code = run_nested_line(root, build_line);
    if (code < 0)
        return code;
    if ((code = run_nested_line(root, score_line)) < 0)
        return code;
    int type = TYPE_FLOAT;
    int usage = USAGE_FIELD;
    int count = 0;
    void *data = nullptr;
    if ((code = get_entry_data(root, score_field, &type, &usage, &count, &data)) < 0)
        return code;
    // An empty score field has no first element to read.
    if (count < 1)
        return ERR_LENGTH_MISMATCH;
    score = static_cast<const float *>(data)[0];
    // A tie replaces the kept grouping with the later one. The first evaluation is accepted
    // whatever its score, because best then holds only its 0.0 start value, which a positive score
    // could not beat.
    if (first || score <= best) {
        best = score;
        if ((code = set_float_item(root, best_score, 0, best)) < 0)
            return code;
        // The previous best is removed first so that the copy can take its name; on the first
        // evaluation there may be nothing to remove, and the result is not checked.
        remove_entry_with_references(root, best_groups);
        copy_cldata(root, o.cout, best_groups);
    }
    return 0;
}

int search_groupings(root_handle root, const search_options &o)
{
    // Both lines name fixed paths, so they are built once and rerun; only the contents of the
    // entries change between runs.
    std::string build_line;
    std::string score_line;
    int code = build_macro_line({o.core_macro, core_classes, o.cout}, build_line);
    if (code == 0)
        code = build_macro_line({o.eval_macro, o.cout, score_field}, score_line);
    if (code != 0)
        return code;

    // The frame and its one-item score field must exist before the first evaluation, which stores
    // the best score there.
    if ((code = create_data_frame(root, best_frame)) < 0)
        return code;
    if ((code = insert_zeroed_field(root, best_frame, "bestf", TYPE_FLOAT, 1)) < 0)
        return code;

    // Counts across all group counts, so only the very first evaluation of the whole search is
    // treated as having no earlier best.
    long evaluations = 0;
    float best = 0.0f;
    for (int n = 2; n < o.gmax; n++) {
        if ((code = start_core_classes(root, n, o.values)) < 0)
            return code;
        class_data core;
        if ((code = open_class_data(root, core_classes, core)) < 0)
            return code;
        // The stop test comes after the evaluation: imax = 3 runs t = 0 to 4, which is five
        // evaluations with four redraws between them.
        for (int t = 0;; t++) {
            float score = 0.0f;
            code = evaluate_grouping(root, o, build_line, score_line, evaluations == 0, best, score);
            if (code < 0)
                return code;
            evaluations++;
            msg_printf_long(" - i=%d, N=%d, cand=%f, best=%f", t, n, static_cast<double>(score),
                            static_cast<double>(best));
            // Removed after each run so that the next evaluation cannot read this score again.
            remove_entry_with_references(root, score_field);
            if (t > o.imax)
                break;
            // The redraw starts from the current core values even when the last grouping was
            // worse; nothing goes back to the core values of the best one.
            if ((code = redraw_one(root, n, o.values)) < 0)
                return code;
        }
        // The next group count needs a new set with one more class under the same name.
        remove_entry_with_references(root, core_classes);
    }

    // The output path still holds the last grouping tried. It is replaced by the best one, and the
    // scoring macro runs again so that the score field belongs to the grouping returned.
    remove_entry_with_references(root, o.cout);
    copy_cldata(root, best_groups, o.cout);
    code = run_nested_line(root, score_line);
    return code < 0 ? code : 0;
}

}  // namespace

int search_macro_groupings(root_handle root, const char *lo_text, const char *hi_text,
                           const char *core_macro, const char *eval_macro, int32_t imax,
                           int32_t gmax, const char *cout)
{
    // The initializers follow the member order of search_options. The limits are read as whole
    // numbers and then held as floats, so beyond 16777216 they may be rounded: 16777217 becomes
    // 16777216.
    search_options o{core_macro,
                     eval_macro,
                     cout,
                     core_value_draw(static_cast<float>(text_to_int32(lo_text)),
                                     static_cast<float>(text_to_int32(hi_text))),
                     imax,
                     gmax};
    return search_groupings(root, o);
}

int cmd_gagrps(const module_call &call, const command_args &a)
{
    return search_macro_groupings(call.root, a.text("-min"), a.text("-max"), a.text("-cmac"),
                                  a.text("-emac"), a.integer("-imax"), a.integer("-gmax"),
                                  a.text("-cout"));
}

}  // namespace ril
