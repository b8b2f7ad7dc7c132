// Sammon mapping: the records of a data frame mapped to points of a low
// dimension whose distances follow the records' distances, by Sammon's
// pseudo-Newton step from a random or a given start configuration.
//
// sammon -d X -dout S [-dinit Y] [-dim p] [-eps e] [-imax n] [-ef file] [-magic f]
#include <math.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/random.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_records.h"
#include "methods/family/method_family.h"
#include "methods/family/word_list.h"
#include "numeric/sammon_mapping.h"

namespace ril {
namespace {

struct sammon_options {
    std::string input, output, start;  // -d, -dout, -dinit
    int32_t dim = 2;
    float eps = 0.0f;
    int32_t imax = 30;
    std::string trace;  // -ef, lower-cased
    float magic = 0.3f;
};

sammon_options read_sammon_options(const char *line)
{
    const word_list words = read_word_list(line);
    sammon_options o;
    word_option_name(words, "-d", o.input);
    word_option_name(words, "-dout", o.output);
    word_option_name(words, "-dinit", o.start);
    word_option_int(words, "-dim", o.dim);
    word_option_float(words, "-eps", o.eps);
    word_option_int(words, "-imax", o.imax);
    word_option_lower_name(words, "-ef", o.trace);
    word_option_float(words, "-magic", o.magic);
    return o;
}

// The random start: record by record, field by field, next_random() / 32768.
float_matrix random_start(int n, int p)
{
    float_matrix y = alloc_float_matrix(n > 0 ? n : 1, p);
    if (!y)
        return y;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < p; j++)
            y[i][j] = static_cast<float>(next_random()) / 32768.0f;
    }
    return y;
}

// The first n rows of a matrix of p columns as a configuration, and back.
sammon_config to_config(const float_matrix &rows, int n, int p)
{
    sammon_config y;
    y.n = n;
    y.p = p;
    y.values.resize(static_cast<size_t>(n) * static_cast<size_t>(p));
    for (int j = 0; j < p; j++) {
        float *col = y.component(j);
        for (int i = 0; i < n; i++)
            col[i] = rows[i][j];
    }
    return y;
}

void from_config(const sammon_config &y, float_matrix &rows)
{
    for (int j = 0; j < y.p; j++) {
        const float *col = y.component(j);
        for (int i = 0; i < y.n; i++)
            rows[i][j] = col[i];
    }
}

struct file_closer {
    void operator()(FILE *f) const { fclose(f); }
};

// Steps while the error changes by at least eps * E, the count lasts and the
// error stays below 1e20; each error goes to the trace file and the print
// path. With all records equal (c = 0) no step is taken.
void iterate(const sammon_targets &targets, sammon_config &y, const sammon_options &o)
{
    std::unique_ptr<FILE, file_closer> trace;
    if (!o.trace.empty())
        trace.reset(fopen(o.trace.c_str(), "w"));  // none: go on without the trace
    if (!(targets.c > 0.0f))
        return;
    sammon_config next;
    sammon_work work;
    float previous = 0.0f, error = 1e7f;
    for (int32_t count = o.imax; count != 0 && error < 1e20f && !(fabsf(error - previous) < o.eps * error);
         count--) {
        previous = error;
        error = sammon_step(targets, y, next, o.magic, work);
        if (trace) {
            std::string text;
            append_shortest_float(text, error);
            text += '\n';
            fwrite(text.data(), 1, text.size(), trace.get());
        }
        msg_fprintf(nullptr, "%f\n", static_cast<double>(error));
        std::swap(y, next);
    }
}

// The output frame made and filled with the start configuration; start
// answers it as rows (at least n of p columns).
int make_start(root_handle root, const sammon_options &o, const data_frame *given, int n, float_matrix &start,
               int *p)
{
    int rows = n;
    if (given) {
        *p = given->count();
        rows = given->records;
        start = frame_rows(*given);
    } else {
        *p = o.dim;
        start = random_start(n, o.dim);
    }
    if (!start)
        return ERR_NO_MEMORY;
    int code = create_float_frame(root, o.output.c_str(), *p, rows);
    if (code != 0)
        return code;
    return write_frame_rows(root, o.output.c_str(), start, rows, *p);
}

int cmd_sammon(const method_call &call)
{
    const sammon_options o = read_sammon_options(call.line);
    if (o.input.empty() && o.output.empty() && o.start.empty())
        return ERR_BAD_PARAMETERS;
    // A negative count would never reach 0; a start without components has
    // nothing to map to.
    if (o.imax < 0 || (o.start.empty() && o.dim <= 0))
        return ERR_BAD_PARAMETERS;
    data_frame given, input;
    int code;
    if (!o.start.empty() && (code = open_data_frame(call.root, o.start.c_str(), input_frame_checks, given)) != 0)
        return code;
    if ((code = open_data_frame(call.root, o.input.c_str(), input_frame_checks, input)) != 0)
        return code;
    const int n = input.records;
    if (!o.start.empty() && given.records < n)
        return ERR_LENGTH_MISMATCH;
    // A typed -dim sizes the random start, the two working configurations
    // and the output frame's fields.
    if (o.start.empty() && !request_fits(o.dim, field_entry_bytes + 4.0 * sizeof(float) * n))
        return ERR_NO_MEMORY;
    float_matrix start;
    int p = 0;
    if ((code = make_start(call.root, o, o.start.empty() ? nullptr : &given, n, start, &p)) != 0)
        return code;
    float_matrix records = frame_rows(input);
    if (!records)
        return ERR_NO_MEMORY;
    sammon_targets targets;
    compute_sammon_targets(records, n, input.count(), targets);
    free_float_matrix(records);
    sammon_config y = to_config(start, n, p);
    iterate(targets, y, o);
    from_config(y, start);
    return write_frame_rows(call.root, o.output.c_str(), start, n, p);
}

// Options in any case; numbers as "%d" and "%f" read them, a sign and an
// exponent allowed.
constexpr option_spec sammon_line_options[] = {
    opt_text("-d"),          opt_text("-dout"),       opt_text("-dinit"),      opt_int("-dim", 0),
    opt_number_text("-eps"), opt_int("-imax", 0),     opt_text("-ef"),         opt_number_text("-magic")};

constexpr method_word sammon_words[] = {
    method_row_without_case("sammon", sammon_line_options, cmd_sammon),
};

}  // namespace

constexpr method_table sammon_table = make_method_table("sammon", sammon_words);

int sammon_commands(const method_call &call) { return run_method_table(sammon_table, call); }

}  // namespace ril
