// imputenorm: imputes the missing values of every record from the normal
// model N(mu, Sigma) of the frame's fields, as the conditional mean of the
// missing fields given the present ones, or as one draw from that
// conditional distribution.
//
// The algebra runs in-process on plain arrays, with the kernels of the
// matrix services, and touches no entry of the name space. What depends only
// on the record's missing pattern (B = Sigma_UP Sigma_PP^-1 and the factor of
// the conditional covariance) is computed once per pattern and kept while
// the cache stays within its budget; results are the same either way.
#include <string.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/dense_matrix.h"
#include "numeric/matrix_algebra.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/normal_model.h"

namespace ril {
namespace {

// Floats the pattern cache may hold before it starts over.
constexpr size_t pattern_cache_budget = size_t(16) << 20;

struct pattern_model {
    std::vector<int> present;  // field indexes in frame order
    std::vector<int> missing;
    std::vector<float> b;      // |U| x |P|: Sigma_UP Sigma_PP^-1
    std::vector<float> factor; // |U| x |U|: Cholesky factor of the conditional covariance
};

struct normal_imputation {
    std::vector<name_entry *> fields;
    int d = 0;
    int records = 0;
    const float *mean = nullptr;
    dense_matrix sigma;
    missing_code code;
    bool stochastic = false;

    std::vector<md_vector> out;
    std::vector<float> full_factor;  // of Sigma, for records with nothing present
    std::unordered_map<std::string, pattern_model> cache;
    size_t cached_floats = 0;
    std::string scan;        // the missing pattern of the record at hand
    std::vector<double> z;   // deviates of one draw

    float sigma_at(int i, int j) const { return sigma.values[static_cast<size_t>(i) * d + j]; }
    // The block of Sigma over the given rows and columns, row-major.
    std::vector<float> block(const std::vector<int> &rows, const std::vector<int> &columns) const;

    double value(int field, int r) const { return item_float(fields[field], r); }
    void store(int field, int r, double v);
    double stored(int field, int r);
    void copy_value(int field, int r);

    int model_of(const std::string &key, const pattern_model **model);
    int build_model(pattern_model &m) const;
    int impute_record(int r, std::string &key, const pattern_model *&last);
    int impute_all_missing(int r);
    void impute_conditional(int r, const pattern_model &m);
};

std::vector<float> normal_imputation::block(const std::vector<int> &rows,
                                            const std::vector<int> &columns) const
{
    std::vector<float> b(rows.size() * columns.size());
    for (size_t i = 0; i < rows.size(); i++)
        for (size_t j = 0; j < columns.size(); j++)
            b[i * columns.size() + j] = sigma_at(rows[i], columns[j]);
    return b;
}

// Int fields take the value truncated toward zero.
void normal_imputation::store(int field, int r, double v)
{
    if (out[field].type() == TYPE_INT)
        out[field].ints()[r] = md_truncate(v);
    else
        out[field].floats()[r] = static_cast<float>(v);
}

double normal_imputation::stored(int field, int r)
{
    if (out[field].type() == TYPE_INT)
        return out[field].ints()[r];
    return out[field].floats()[r];
}

void normal_imputation::copy_value(int field, int r)
{
    const name_entry *f = fields[field];
    if (f->type == TYPE_INT)
        out[field].ints()[r] = static_cast<const int32_t *>(f->data)[r];
    else
        out[field].floats()[r] = static_cast<const float *>(f->data)[r];
}

int normal_imputation::build_model(pattern_model &m) const
{
    const int p = static_cast<int>(m.present.size());
    const int u = static_cast<int>(m.missing.size());
    std::vector<float> inverse(static_cast<size_t>(p) * p);
    int rc = refined_inverse(block(m.present, m.present).data(), p, inverse.data());
    if (rc != 0)
        return rc;
    m.b.resize(static_cast<size_t>(u) * p);
    multiply_matrices(block(m.missing, m.present).data(), inverse.data(), u, p, p, m.b.data());
    if (!stochastic)
        return 0;
    std::vector<float> right(static_cast<size_t>(u) * u), covariance(right.size());
    multiply_matrices(m.b.data(), block(m.present, m.missing).data(), u, p, u, right.data());
    subtract_matrices(block(m.missing, m.missing).data(), right.data(),
                      static_cast<int64_t>(right.size()), covariance.data());
    m.factor.resize(covariance.size());
    return cholesky_factor(covariance.data(), u, m.factor.data());
}

int normal_imputation::model_of(const std::string &key, const pattern_model **model)
{
    auto found = cache.find(key);
    if (found != cache.end()) {
        *model = &found->second;
        return 0;
    }
    pattern_model m;
    for (int j = 0; j < d; j++)
        (key[j] ? m.missing : m.present).push_back(j);
    int rc = build_model(m);
    if (rc != 0)
        return rc;
    const size_t size = m.b.size() + m.factor.size();
    if (cached_floats + size > pattern_cache_budget) {
        // Only the caller's pointer to the previous pattern refers into the
        // cache, and it is replaced by the pattern made here.
        cache.clear();
        cached_floats = 0;
    }
    cached_floats += size;
    *model = &cache.emplace(key, std::move(m)).first->second;
    return 0;
}

int normal_imputation::impute_all_missing(int r)
{
    if (!stochastic) {
        for (int j = 0; j < d; j++)
            store(j, r, mean[j]);
        return 0;
    }
    if (full_factor.empty()) {
        full_factor.resize(sigma.values.size());
        int rc = cholesky_factor(sigma.values.data(), d, full_factor.data());
        if (rc != 0) {
            full_factor.clear();
            return rc;
        }
    }
    z.resize(static_cast<size_t>(d));
    for (double &deviate : z)
        deviate = normal_deviate();
    for (int j = 0; j < d; j++) {
        double v = mean[j];
        for (int k = 0; k < d; k++)
            v += full_factor[static_cast<size_t>(j) * d + k] * z[k];
        store(j, r, v);
    }
    return 0;
}

void normal_imputation::impute_conditional(int r, const pattern_model &m)
{
    const size_t p = m.present.size();
    const size_t u = m.missing.size();
    for (size_t i = 0; i < u; i++) {
        const int field = m.missing[i];
        double v = mean[field];
        for (size_t k = 0; k < p; k++) {
            const int q = m.present[k];
            v += m.b[i * p + k] * (value(q, r) - mean[q]);
        }
        store(field, r, v);
    }
    if (stochastic) {
        // The draw adds to the mean as stored (an int field's truncated value).
        z.resize(u);
        for (double &deviate : z)
            deviate = normal_deviate();
        for (size_t i = 0; i < u; i++) {
            const int field = m.missing[i];
            double v = stored(field, r);
            for (size_t k = 0; k < u; k++)
                v += m.factor[i * u + k] * z[k];
            store(field, r, v);
        }
    }
    for (int field : m.present)
        copy_value(field, r);
}

// `key` and `last` carry the previous record's pattern, which the next
// record most often shares.
int normal_imputation::impute_record(int r, std::string &key, const pattern_model *&last)
{
    scan.assign(static_cast<size_t>(d), '\0');
    int missing = 0;
    for (int j = 0; j < d; j++)
        if (md_item_missing(code, fields[j], r)) {
            scan[j] = 1;
            missing++;
        }
    if (missing == 0) {
        for (int j = 0; j < d; j++)
            copy_value(j, r);
        return 0;
    }
    if (missing == d)
        return impute_all_missing(r);
    if (!last || scan != key) {
        int rc = model_of(scan, &last);
        if (rc != 0)
            return rc;
        key = scan;
    }
    impute_conditional(r, *last);
    return 0;
}

// The inputs: mean field, covariance matrix, frame without string fields.
int lookup_inputs(root_handle root, const char *d, const char *f, const char *covmat,
                  normal_imputation &job)
{
    name_entry *mean = nullptr;
    int rc = md_lookup_field(root, f, TYPE_FLOAT, &mean);
    if (rc != 0)
        return rc;
    job.d = mean->count;
    job.mean = static_cast<const float *>(mean->data);
    if ((rc = lookup_model_matrix(root, covmat, job.sigma)) != 0)
        return rc;
    if (job.sigma.rows != job.d || job.sigma.columns != job.d)
        return ERR_MATRIX_DIMENSIONS;
    data_frame frame;
    if ((rc = open_data_frame(root, d, frame_equal, frame)) != 0)
        return rc;
    if (frame.count() != job.d)
        return ERR_MATRIX_DIMENSIONS;
    for (int j = 0; j < frame.count(); j++)
        if (frame.fields[j]->type != TYPE_INT && frame.fields[j]->type != TYPE_FLOAT)
            return ERR_BAD_PARAMETERS;
    job.fields = frame.fields;
    job.records = frame.records;
    return 0;
}

}  // namespace

int cmd_imputenorm(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *f = args.text("-f");
    const char *covmat = args.text("-covmat");
    const char *md = args.text("-md");
    const char *dout = args.text("-dout");
    const char *stochastic = args.text("-stochastic");
    normal_imputation job;
    job.code = md_code(md);
    job.stochastic = md_integer(stochastic) == 1;
    int rc = lookup_inputs(root, d, f, covmat, job);
    if (rc != 0)
        return rc;
    job.out = std::vector<md_vector>(static_cast<size_t>(job.d));
    for (int j = 0; j < job.d; j++)
        if ((rc = job.out[j].alloc(job.fields[j]->type, job.records)) != 0)
            return rc;

    std::string key;
    const pattern_model *last = nullptr;
    for (int r = 0; r < job.records; r++)
        if ((rc = job.impute_record(r, key, last)) != 0)
            return rc;

    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    for (int j = 0; j < job.d; j++)
        if ((rc = md_insert_field(root, dout, job.fields[j]->name, job.out[j])) != 0)
            return rc;
    return 0;
}

}  // namespace ril
