// Fuzzy c-means: cluster centres from random memberships, and on request
// the records classed by their largest membership.
//
// fcm -d X -dout C [-cout CL] -nclu k [-fi m] [-eps e] [-imax n]
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/frame_records.h"
#include "numeric/fuzzy_cmeans.h"
#include "methods/family/method_errors.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

struct fcm_options {
    std::string input, output, classes;  // -d, -dout, -cout
    bool with_classes = false;
    int32_t clusters = 0;  // -nclu
    float fuzzifier = 2.0f;
    float eps = 0.0f;
    int32_t imax = 50;
};

// 0, or the reported answer of a missing required option (-10000).
int read_fcm_options(const char *line, fcm_options &o)
{
    if (get_string_option(line, "-d", o.input) != 0)
        return report_method_error(missing_input_frame, 2);
    if (get_string_option(line, "-dout", o.output) != 0)
        return report_method_error(missing_output_frame, 2);
    o.with_classes = get_string_option(line, "-cout", o.classes) == 0;
    if (get_long_option(line, "-nclu", &o.clusters) != 0)
        return report_method_error(missing_cluster_count, 2);
    if (get_float_option(line, "-fi", &o.fuzzifier) != 0)
        report_method_error(missing_fuzziness, 0);
    o.eps = machine_epsilon;
    if (get_float_option(line, "-eps", &o.eps) != 0)
        report_method_error(missing_stop_criterion, 0);
    if (get_long_option(line, "-imax", &o.imax) != 0)
        report_method_error(missing_iteration_limit, 0);
    return 0;
}

// Centre and membership passes until J changes by no more than eps times
// itself, or the count runs out; with verbose on, J and the count of each
// pass. Relative, so that the rule does not depend on the data's units.
void iterate(const float_matrix &x, int records, int fields, const fcm_options &o, float m, float e,
             float_matrix &u, fcm_centre_table &centres, fcm_work &work)
{
    double previous = 0.0;
    int passes = 0;
    for (int32_t count = o.imax; count > 0; count--) {
        fcm_centres(x, u, records, fields, o.clusters, m, centres);
        const double objective = fcm_memberships(x, centres, records, fields, o.clusters, m, e, u, work);
        if (verbose_flag)
            msg_fprintf(nullptr, "Object function = %f at iter %ld", objective, static_cast<long>(count));
        // A NaN objective ends the run, as it always has.
        if (++passes > 1 && !(fabs(previous - objective) > static_cast<double>(o.eps) * objective))
            break;
        previous = objective;
    }
    // No pass at all (-imax 0): the centres of the start memberships, not
    // whatever the new matrix held.
    if (passes == 0)
        fcm_centres(x, u, records, fields, o.clusters, m, centres);
}

// The centres, moved back from the records' middle, as float fields.
int write_centres(root_handle root, const char *output, const data_frame &input, const fcm_centre_table &centres,
                  const std::vector<float> &middle, int clusters)
{
    int code = create_data_frame(root, output);
    if (code != 0)
        return code;
    const size_t fields = static_cast<size_t>(input.count());
    std::vector<float> values(static_cast<size_t>(clusters));
    for (size_t c = 0; c < fields; c++) {
        for (size_t j = 0; j < values.size(); j++)
            values[j] = static_cast<float>(centres[j * fields + c] + middle[c]);
        const std::string name = std::string("W_") + input.fields[c]->name;
        code = insert_float_copy(root, output, name.c_str(), values.data(), clusters);
        if (code != 0)
            return code;
    }
    return 0;
}

int write_classes(root_handle root, const char *path, const std::vector<int32_t> &cluster_of, int clusters)
{
    std::vector<std::vector<int32_t>> members(static_cast<size_t>(clusters));
    for (size_t i = 0; i < cluster_of.size(); i++)
        members[static_cast<size_t>(cluster_of[i])].push_back(static_cast<int32_t>(i));
    int code = create_cldata(root, path);
    if (code != 0)
        return code;
    char name[32];
    for (int j = 0; j < clusters; j++) {
        snprintf(name, sizeof name, "class_%ld", static_cast<long>(j));
        code = insert_class_copy(root, path, name, members[static_cast<size_t>(j)]);
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_fcm(const method_call &call)
{
    fcm_options o;
    int code = read_fcm_options(call.line, o);
    if (code != 0)
        return code;
    if (o.clusters < 1)
        return ERR_BAD_PARAMETERS;
    name_entry *entry = nullptr;
    if ((code = find_entry(call.root, o.input.c_str(), &entry)) != 0)
        return code;
    int records = 0, fields = 0;
    float_matrix x = frame_to_matrix(call.root, o.input.c_str(), &records, &fields);
    if (!x)
        return ERR_NO_MEMORY;
    data_frame input;
    if ((code = open_data_frame(call.root, o.input.c_str(), method_frame_checks, input)) != 0)
        return code;
    float m = o.fuzzifier;
    if (fabsf(m - 1.0f) < machine_epsilon) {
        msg_fprintf(nullptr, "Fuzzyness index must be 0 (k-means) or 1<=");
        return report_method_error(divide_by_zero, 2);
    }
    float e = 1.0f / (m - 1.0f);
    if (fabsf(m) < machine_epsilon) {
        m = 1.0f;
        e = 1.0f;
    }
    // Memberships, distances and powers: three clusters x records matrices.
    if ((code = check_request(3.0 * o.clusters * static_cast<double>(records), sizeof(float))) != 0)
        return code;
    float_matrix u = alloc_float_matrix(o.clusters, records);
    fcm_work work;
    if (!u || make_fcm_work(work, o.clusters, records) != 0)
        return ERR_NO_MEMORY;
    fcm_centre_table centres(static_cast<size_t>(o.clusters) * static_cast<size_t>(fields), 0.0);
    const std::vector<float> middle = subtract_middle(x, records, fields);
    draw_start_memberships(u, o.clusters, records);
    iterate(x, records, fields, o, m, e, u, centres, work);
    if ((code = write_centres(call.root, o.output.c_str(), input, centres, middle, o.clusters)) != 0)
        return code;
    if (o.with_classes)
        return write_classes(call.root, o.classes.c_str(), fcm_hard_clusters(u, o.clusters, records), o.clusters);
    return 0;
}

constexpr option_spec fcm_options[] = {
    opt_text("-d"),          opt_text("-dout"),       opt_text("-cout"),       digits_option("-nclu"),
    decimal_option("-fi"),   decimal_option("-eps"),  digits_option("-imax")};

constexpr method_word fcm_words[] = {
    method_row("fcm", fcm_options, cmd_fcm),
};

}  // namespace

constexpr method_table fcm_table = make_method_table("fcm", fcm_words);

int fcm_commands(const method_call &call) { return run_method_table(fcm_table, call); }

}  // namespace ril
