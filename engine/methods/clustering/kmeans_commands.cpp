// K-means clustering: classes of the records and the centres of the last
// pass.
//
// kmeans -d X -cout CL -dout C -k k
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "methods/family/frame_records.h"
#include "numeric/kmeans_clustering.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Inverts the record-to-cluster list into one class per cluster, named "0" up to k - 1. With k = 2
// and cluster_of {1, 0, 1}, class "0" gets record 1 and class "1" gets records 0 and 2, in
// ascending order because the records are scanned once from the front. The first failing code ends
// the work, and classes inserted before it stay.
int write_kmeans_classes(root_handle root, const char *path, const std::vector<int32_t> &cluster_of, int k)
{
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(k));
    for (size_t i = 0; i < cluster_of.size(); i++) {
        // A negative number keeps its record out of every class. The others index members
        // directly, so they must be below k.
        if (cluster_of[i] >= 0)
            members[static_cast<size_t>(cluster_of[i])].push_back(static_cast<int32_t>(i));
    }
    int code = create_cldata(root, path);
    if (code != 0)
        return code;
    char name[32];
    // A cluster without records still gets its class, with an empty list, so the class names run
    // without gaps.
    for (int g = 0; g < k; g++) {
        snprintf(name, sizeof name, "%d", g);
        code = insert_class_copy(root, path, name, members[static_cast<size_t>(g)]);
        if (code != 0)
            return code;
    }
    return 0;
}

// The outputs are created only after the input has been checked and clustered, so refused input
// leaves neither behind. The classes come first, and a failure with the centres' frame leaves them
// in place.
int cmd_kmeans(const method_call &call)
{
    std::string input, classes, output;
    int32_t k = 0;
    if (get_string_option(call.line, "-d", input) != 0 || get_string_option(call.line, "-cout", classes) != 0 ||
        get_string_option(call.line, "-dout", output) != 0 || get_int_option(call.line, "-k", &k) != 0)
        return ERR_BAD_PARAMETERS;
    if (k < 1)
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    int code = open_data_frame(call.root, input.c_str(), input_frame_checks, frame);
    if (code != 0)
        return code;
    // A NaN would make its centre NaN and leave its cluster empty.
    if ((code = refuse_values_no_number(frame, "kmeans clusters numbers only")) != 0)
        return code;
    const int records = frame.records, fields = frame.count();
    // k equal to the record count passes: 4 records allow k = 4 but not 5. As k is at least 1, a
    // frame without records also stops here.
    if (records < k) {
        msg_fprintf(nullptr, "Cannot make more clusters than data points.\n");
        return ERR_BAD_PARAMETERS;
    }
    float_matrix x = frame_rows(frame);
    float_matrix centres = alloc_float_matrix(k, fields);
    if (!x || !centres)
        return ERR_NO_MEMORY;
    std::vector<int32_t> cluster_of;
    run_kmeans(x, records, fields, k, kmeans_pass_limit, cluster_of, centres);
    if ((code = write_kmeans_classes(call.root, classes.c_str(), cluster_of, k)) != 0)
        return code;
    // One record per centre and one field per input field: 3 input fields and k = 2 make 3 float
    // fields of 2 values, the shape write_frame_rows needs to fill them all.
    if ((code = create_float_frame(call.root, output.c_str(), fields, k)) != 0)
        return code;
    return write_frame_rows(call.root, output.c_str(), centres, k, fields);
}

constexpr option_spec kmeans_options[] = {
    opt_text("-d", required), opt_text("-cout", required), opt_text("-dout", required),
    in_range(digits_option("-k", required), 1, INT32_MAX)};

constexpr method_word kmeans_words[] = {
    method_row("kmeans", kmeans_options, cmd_kmeans),
};

}  // namespace

constexpr method_table kmeans_table = make_method_table("kmeans", kmeans_words);

// For another command word this returns ERR_UNKNOWN_COMMAND, on which method_commands tries the
// next module.
int kmeans_commands(const method_call &call) { return run_method_table(kmeans_table, call); }

}  // namespace ril
