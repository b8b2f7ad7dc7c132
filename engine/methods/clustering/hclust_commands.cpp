// Hierarchical clustering: a binary cluster tree built by merging (six
// distance rules) or by splitting (Macnaughton-Smith, two means), cut at a
// depth and written like a map: node positions and centroids, node members,
// node children.
//
// hclust -sl|-al|-cl|-ce|-me|-mv|-ms|-2m -d X -dout D [-cout C] [-clvis V] [-cut c] [-verbose]
#include <stdint.h>

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/interpreter/messages.h"
#include "kernel/platform/error_detail.h"
#include "methods/clustering/cluster_tree.h"
#include "methods/family/frame_matrix.h"
#include "methods/clustering/hierarchical_merge.h"
#include "methods/clustering/hierarchical_split.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Turns one hclust command line into a cluster tree and the frames that describe it. The command
// picks a row of the method table by flag, reads the frame names, loads the records as a matrix,
// then has the tree built, laid out and written. Merging and splitting share the tree and the list
// of numbered nodes, but they differ in how the cut is checked and where the centroids come from.
// Layout and writing work from that list, so numbering must come first.
struct hclust_method {
    const char *flag;
    const char *title;  // printed with -verbose
    // Selects which rule build_tree reads: merge when true, split when false. The other one is a
    // filler, such as single_link in the -ms row.
    bool merges;
    merge_rule merge;
    split_rule split;
};

// In the order the flags are tested; the first present wins.
constexpr hclust_method hclust_methods[] = {
    {"-sl", "-Method: Single link.", true, merge_rule::single_link, split_rule::two_means},
    {"-al", "-Method: Average link.", true, merge_rule::average_link, split_rule::two_means},
    {"-cl", "-Method: Complete link.", true, merge_rule::complete_link, split_rule::two_means},
    {"-ce", "-Method: Centroid.", true, merge_rule::centroid, split_rule::two_means},
    {"-me", "-Method: Median.", true, merge_rule::median, split_rule::two_means},
    {"-mv", "-Method: Minimum variance.", true, merge_rule::minimum_variance, split_rule::two_means},
    {"-ms", "-Method:  Macnaughton-Smith.", false, merge_rule::single_link, split_rule::macnaughton_smith},
    {"-2m", "-Method: Two Means.", false, merge_rule::single_link, split_rule::two_means},
};

struct hclust_options {
    // Points into hclust_methods, which has static storage, so the pointer stays valid; null until
    // a flag is found.
    const hclust_method *method = nullptr;
    bool verbose = false;
    std::string input, output, members, children;  // -d, -dout, -cout, -clvis
    // False when the option is not on the line; its name then goes to write_tree as null and that
    // output is left out.
    bool with_members = false, with_children = false;
};

// The text goes through "%s", so a percent sign in it is printed as it stands.
void say(bool verbose, const char *text)
{
    if (verbose)
        msg_fprintf(nullptr, "%s", text);
}

// The cut of the divisive methods: 1 .. 2N - 2, else the full tree.
int32_t divisive_cut(const char *line, const hclust_method &method, int records)
{
    // A full binary tree over N records has 2N - 1 nodes and is at most N - 1 deep, so from two
    // records on this cut lies below every node. With 5 records the deepest leaf is at depth 4 and
    // full is 8.
    const int32_t full = 2 * records - 2;
    int32_t cut = full;
    get_long_option(line, "-cut", &cut);
    if (cut > full || cut < 1) {
        // Printed before cut is replaced, so the message shows the rejected value: -cut 9 with 5
        // records reports 9, then 8 is used.
        msg_fprintf(nullptr, "Cutting from layer %ld does not make sense.", static_cast<long>(cut));
        msg_fprintf(nullptr, "%s", method.split == split_rule::macnaughton_smith ? "Instead making a full tree."
                                                                                   : "Making a full tree instead.");
        cut = full;
    }
    return cut;
}

// Builds the tree and numbers its nodes above the cut. 0, -2 or -800.
int build_tree(const char *line, const hclust_options &o, const float_matrix &x, int records, int fields,
               cluster_tree &tree, std::vector<int32_t> &numbered)
{
    // Stays empty for two means, which measures from the records; split_tree reads it only for
    // Macnaughton-Smith.
    distance_table table;
    int code = 0;
    if (o.method->merges) {
        say(o.verbose, "-Making distance matrix.");
        if ((code = make_distance_table(x, records, fields, table)) != 0)
            return code;
        say(o.verbose, "-Splitting data.");
        // Overwrites the table with merged distances and fills the centroids itself, each the
        // plain mean of its two children. Records 0 and 2 merge to 1, and that with 4 gives 2.5,
        // where the mean of the members is 2. Calling member_centroids on this path would
        // therefore change the results.
        merge_tree(x, records, fields, o.method->merge, table, tree);
        // Unlike divisive_cut, this path hands the given cut to number_tree without a range check.
        int32_t cut = 2 * records - 2;
        get_long_option(line, "-cut", &cut);
        number_tree(tree, cut, numbered);
        return 0;
    }
    if (o.method->split == split_rule::macnaughton_smith) {
        say(o.verbose, "-Making distance matrix.");
        if ((code = make_distance_table(x, records, fields, table)) != 0)
            return code;
    }
    // Settled before the splitting, so its messages come first. The cut does not shorten the work:
    // split_tree takes no cut, and only the numbering uses it.
    const int32_t cut = divisive_cut(line, *o.method, records);
    say(o.verbose, "-Splitting tree.");
    if ((code = split_tree(x, records, fields, o.method->split, table, tree)) != 0) {
        msg_fprintf(nullptr, "Abnormal termination of command");
        return code;
    }
    say(o.verbose, "-Enumbering neurons.");
    number_tree(tree, cut, numbered);
    say(o.verbose, "-Calculating centroids for neurons.");
    // split_tree leaves the centroids unset, so they are made here, after number_tree has filled
    // the list of nodes that need one.
    member_centroids(tree, x, numbered);
    return 0;
}

// Nothing is written until write_tree at the end, so a missing option, an unreadable frame or a
// failed build returns its code with no output frame made.
int cmd_hclust(const method_call &call)
{
    hclust_options o;
    for (const hclust_method &method : hclust_methods) {
        // has_flag answers 0 when the flag is present. Table order decides, not line order: "-al
        // -sl" runs single link.
        if (has_flag(call.line, method.flag) == 0) {
            o.method = &method;
            break;
        }
    }
    if (!o.method) {
        // The chain goes on, as for a foreign word; should nothing take the
        // word, its report says what the line lacks.
        note_error_detail(ERR_UNKNOWN_COMMAND,
                          "hclust needs a method flag: -sl, -al, -cl, -ce, -me, -mv, -ms or -2m");
        return ERR_UNKNOWN_COMMAND;
    }
    o.verbose = has_flag(call.line, "-verbose") == 0;
    if (get_string_option(call.line, "-d", o.input) != 0) {
        msg_fprintf(nullptr, "Missing input data frame. (%s)", "-d");
        return ERR_BAD_PARAMETERS;
    }
    if (get_string_option(call.line, "-dout", o.output) != 0) {
        msg_fprintf(nullptr, "Missing output frame. (%s)", "-dout");
        return ERR_BAD_PARAMETERS;
    }
    o.with_members = get_string_option(call.line, "-cout", o.members) == 0;
    o.with_children = get_string_option(call.line, "-clvis", o.children) == 0;
    say(o.verbose, o.method->title);
    int records = 0, fields = 0;
    float_matrix x = frame_to_matrix(call.root, o.input.c_str(), &records, &fields);
    if (!x)
        return ERR_NOT_FOUND;
    data_frame input;
    int code = open_data_frame(call.root, o.input.c_str(), method_frame_checks, input);
    if (code != 0)
        return code;
    std::vector<std::string> names;
    for (int c = 0; c < input.count(); c++)
        names.emplace_back(input.fields[c]->name);

    cluster_tree tree;
    std::vector<int32_t> numbered;
    if ((code = build_tree(call.line, o, x, records, fields, tree, numbered)) != 0)
        return code;
    say(o.verbose, o.method->merges ? "-Making RIL structures" : "-Making RIL structures.");
    lay_out_tree(tree, numbered);
    tree_outputs out;
    // These pointers borrow from the strings in o, which must stay unchanged until write_tree
    // returns.
    out.frame = o.output.c_str();
    out.members = o.with_members ? o.members.c_str() : nullptr;
    out.children = o.with_children ? o.children.c_str() : nullptr;
    return write_tree(call.root, tree, numbered, names, out);
}

// Repeats the eight flags of hclust_methods, so a new method needs its flag in both tables.
constexpr option_spec hclust_line_options[] = {
    opt_flag("-sl"),   opt_flag("-al"),   opt_flag("-cl"),    opt_flag("-ce"),
    opt_flag("-me"),   opt_flag("-mv"),   opt_flag("-ms"),    opt_flag("-2m"),
    opt_flag("-verbose"), opt_text("-d"), opt_text("-dout"), opt_text("-cout"),
    opt_text("-clvis"), digits_option("-cut")};

constexpr method_word hclust_words[] = {
    method_row("hclust", hclust_line_options, cmd_hclust),
};

}  // namespace

constexpr method_table hclust_table = make_method_table("hclust", hclust_words);

// Outside the unnamed namespace so that other files can call it; cmd_hclust is reached through its
// row in hclust_words.
int hclust_commands(const method_call &call) { return run_method_table(hclust_table, call); }

}  // namespace ril
