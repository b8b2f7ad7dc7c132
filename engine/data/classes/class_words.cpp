// The class words: clname, clhits, clstat, the set operations over whole
// class data (cldinsec, cldunion, clddiff) and the handlers of the class
// statistics.
#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/statistics/class_stats.h"
#include "data/data_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// Inserts a field of one value per class at dout.fout (dout made when
// missing) or at the path fout; frees the vector when that fails.
int insert_per_class(root_handle root, const char *dout, const char *fout, int type, int count,
                     void *data)
{
    std::string path = fout ? fout : "";
    if (dout) {
        create_data_frame(root, dout);  // an existing frame is used
        path = member_path(dout, fout);
    }
    int code = insert_field(root, nullptr, path.c_str(), type, USAGE_FIELD, count, data);
    if (code != 0)
        free_typed_vector(type, count, data);
    return code;
}

// One int per class, value(j) for class j, as the result field.
template <class Value>
int insert_int_per_class(root_handle root, const char *dout, const char *fout, int count,
                         Value value)
{
    void *data = nullptr;
    int code = alloc_typed_vector(TYPE_INT, count, &data);
    if (code != 0)
        return code;
    for (int j = 0; j < count; j++)
        static_cast<int32_t *>(data)[j] = value(j);
    return insert_per_class(root, dout, fout, TYPE_INT, count, data);
}

// Class names as a string field (names_flag 1) or the numbers 0..n-1 as an
// int field (names_flag 0), at dout.fout (dout made when missing) or at fout.
int class_names(root_handle root, const char *c, const char *fout, int names_flag,
                const char *dout)
{
    data_frame cldata;  // read as it stands: only member names and counts are used
    int code = read_frame_members(root, c, USAGE_CLDATA, cldata);
    if (code != 0)
        return code;
    if (names_flag) {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(cldata.count()));
        for (int j = 0; j < cldata.count(); j++)
            names.emplace_back(cldata.fields[j]->name ? cldata.fields[j]->name : "");
        char **texts = nullptr;
        code = make_string_vector(names, &texts);
        if (code != 0)
            return code;
        void *data = texts;
        if (!data) {  // no classes
            code = alloc_typed_vector(TYPE_STRING, 0, &data);
            if (code != 0)
                return code;
        }
        return insert_per_class(root, dout, fout, TYPE_STRING, cldata.count(), data);
    }
    return insert_int_per_class(root, dout, fout, cldata.count(), [](int j) { return j; });
}

// Member counts as an int field, placed as in class_names.
int class_hits(root_handle root, const char *c, const char *fout, const char *dout)
{
    data_frame cldata;  // read as it stands: only member names and counts are used
    int code = read_frame_members(root, c, USAGE_CLDATA, cldata);
    if (code != 0)
        return code;
    return insert_int_per_class(root, dout, fout, cldata.count(),
                                [&cldata](int j) { return cldata.fields[j]->count; });
}

// The member names of a class data, copied: the set operations insert into
// class data, which may move the member arrays read here.
int class_names_of(root_handle root, const char *c, std::vector<std::string> &names)
{
    data_frame cldata;  // read as it stands: only member names and counts are used
    int code = read_frame_members(root, c, USAGE_CLDATA, cldata);
    if (code != 0)
        return code;
    for (int j = 0; j < cldata.count(); j++)
        names.emplace_back(cldata.fields[j]->name ? cldata.fields[j]->name : "");
    return 0;
}

int set_operation_by_name(root_handle root, const char *cout, const char *c1, const char *c2,
                          int operation)
{
    std::vector<std::string> first;
    std::vector<std::string> second;
    int code = class_names_of(root, c1, first);
    if (code != 0)
        return code;
    code = class_names_of(root, c2, second);
    if (code != 0)
        return code;
    std::unordered_multimap<std::string, size_t> in_second;
    for (size_t k = 0; k < second.size(); k++)
        in_second.emplace(second[k], k);

    // Every pair runs; the first failure is the answer.
    int first_failure = 0;
    std::vector<size_t> partners;
    for (const std::string &name : first) {
        partners.clear();
        auto [begin, end] = in_second.equal_range(name);
        for (auto it = begin; it != end; ++it)
            partners.push_back(it->second);
        std::sort(partners.begin(), partners.end());  // member order of c2
        for (size_t k = 0; k < partners.size(); k++) {
            std::string out_path = member_path(cout, name.c_str());
            std::string a = member_path(c1, name.c_str());
            std::string b = member_path(c2, second[partners[k]].c_str());
            code = class_set_operation(root, out_path.c_str(), a.c_str(), b.c_str(), operation);
            if (code < 0 && first_failure == 0)
                first_failure = code;
        }
    }
    return first_failure;
}

}  // namespace

int cldata_set_operation(root_handle root, const char *cout, const char *c1, const char *c2,
                         int operation)
{
    return set_operation_by_name(root, cout, c1, c2, operation);
}

int clstat_run(root_handle root, const char *d, const char *c, const char *dout, const char *md,
               const char *sw, int statistics)
{
    int code = 0;
    if (code == 0 && (statistics & CLSTAT_ID))
        code = class_names(root, c, "n_id", 0, dout);
    if (code == 0 && (statistics & CLSTAT_NAME))
        code = class_names(root, c, "n_name", 1, dout);
    if (code == 0 && (statistics & CLSTAT_HITS))
        code = class_hits(root, c, "hits", dout);
    if (code == 0 && (statistics & CLSTAT_SUM))
        code = class_sum_fields(root, d, c, dout, "sum", md, sw);
    if (code == 0 && (statistics & CLSTAT_AVG))
        code = class_avg_fields(root, d, c, dout, "avg", md, sw);
    if (code == 0 && (statistics & CLSTAT_MIN))
        code = class_min_fields(root, d, c, dout, "min", md);
    if (code == 0 && (statistics & CLSTAT_MAX))
        code = class_max_fields(root, d, c, dout, "max", md);
    if (code == 0 && (statistics & CLSTAT_VAR))
        code = class_var_fields(root, d, c, dout, "var", md, sw);
    if (code == 0 && (statistics & CLSTAT_ADEV))
        code = class_adev_fields(root, d, c, dout, "amd", "apd", md);
    if (code == 0 && (statistics & CLSTAT_MED))
        code = class_quantile_fields(root, d, c, 50.0f, dout, "med", md, sw);
    if (code == 0 && (statistics & CLSTAT_QUAR))
        code = class_quantile_fields(root, d, c, 25.0f, dout, "25", md, sw);
    if (code == 0 && (statistics & CLSTAT_QUAR))
        code = class_quantile_fields(root, d, c, 75.0f, dout, "75", md, sw);
    return code;
}

// ---- Words ------------------------------------------------------------------------

int cmd_clstat(const module_call &call, const command_args &a)
{
    int statistics = 0;
    for (const char *flag : {"-all", "-min", "-max", "-sum", "-avg", "-var", "-adev", "-quar",
                             "-med", "-hits", "-name", "-id"})
        statistics |= a.integer(flag);
    return clstat_run(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-md"),
                      a.text("-sw"), statistics);
}

int cmd_clname(const module_call &call, const command_args &a)
{
    return class_names(call.root, a.text("-c"), a.text("-fout"), a.integer("-id"), a.text("-dout"));
}

int cmd_clmin(const module_call &call, const command_args &a)
{
    return class_min_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"));
}

int cmd_clmax(const module_call &call, const command_args &a)
{
    return class_max_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"));
}

int cmd_clsum(const module_call &call, const command_args &a)
{
    return class_sum_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"), a.text("-sw"));
}

int cmd_clavg(const module_call &call, const command_args &a)
{
    return class_avg_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"), a.text("-sw"));
}

int cmd_clvar(const module_call &call, const command_args &a)
{
    return class_var_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"), a.text("-sw"));
}

int cmd_cladev(const module_call &call, const command_args &a)
{
    return class_adev_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"),
                             a.text("-ext1"), a.text("-ext2"), a.text("-md"));
}

int cmd_clkey(const module_call &call, const command_args &a)
{
    return class_key_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"),
                            a.text("-md"));
}

int cmd_clhits(const module_call &call, const command_args &a)
{
    return class_hits(call.root, a.text("-c"), a.text("-fout"), a.text("-dout"));
}

int cmd_clquar(const module_call &call, const command_args &a)
{
    return class_quantile_fields(call.root, a.text("-d"), a.text("-c"), a.real("-v"),
                                 a.text("-dout"), a.text("-ext"), a.text("-md"), a.text("-sw"));
}

// cldinsec, cldunion and clddiff.
int cmd_cldinsec(const module_call &call, const command_args &a)
{
    return cldata_set_operation(call.root, a.text("-cout"), a.text("-c1"), a.text("-c2"),
                                a.operation());
}

}  // namespace ril
