// The class words: clname, clhits, clstat, the set operations over whole
// class data (cldinsec, cldunion, clddiff) and the handlers of the class
// statistics.
#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/class_ops.h"
#include "data/class_stats.h"
#include "data/data_words.h"
#include "data/memory_guard.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// The array handed back in classes belongs to the name space, not to the caller: read it before
// anything is inserted, because an insertion may move it, and never free it.
int get_classes(root_handle root, const char *c, int *count, name_entry ***classes)
{
    int usage = USAGE_CLDATA;
    return get_frame_items(root, c, &usage, count, classes);
}

// Inserts a field of one value per class at dout.fout (dout made when
// missing) or at the path fout; frees the vector when that fails.
int insert_per_class(root_handle root, const char *dout, const char *fout, int type, int count,
                     void *data)
{
    // A null fout becomes an empty text first, since a std::string cannot be built from a null
    // pointer.
    std::string path = fout ? fout : "";
    if (dout) {
        create_data_frame(root, dout);  // an existing frame is used
        path = member_path(dout, fout);
    }
    // From here the caller has given the vector away: on success the name space keeps it, on
    // failure it is freed below. Callers return this code as it is and must not touch or free data
    // again.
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
    // All values are computed before the insertion, so value may read the borrowed member array of
    // the class data, as class_hits does.
    for (int j = 0; j < count; j++)
        static_cast<int32_t *>(data)[j] = value(j);
    return insert_per_class(root, dout, fout, TYPE_INT, count, data);
}

// Names as a string field when names_flag is set, otherwise the 0-based class numbers as an int
// field. Either way the field has one record per class, in member order, so it lines up with the
// hits and the other per-class fields in the same dout.
int class_names(root_handle root, const char *c, const char *fout, int names_flag,
                const char *dout)
{
    int count = 0;
    name_entry **classes = nullptr;
    int code = get_classes(root, c, &count, &classes);
    if (code != 0)
        return code;
    if (names_flag) {
        std::vector<std::string> names;
        names.reserve(static_cast<size_t>(count));
        // The names are copied, with an empty text for a class without a name, so every class
        // keeps its record and the field stays count long.
        for (int j = 0; j < count; j++)
            names.emplace_back(classes[j]->name ? classes[j]->name : "");
        char **texts = nullptr;
        code = make_string_vector(names, &texts);
        if (code != 0)
            return code;
        // The vector for no classes may come back null; an allocated string vector of length 0
        // takes its place, so that the insertion still gets a vector of the right type.
        void *data = texts;
        if (!data) {  // no classes
            code = alloc_typed_vector(TYPE_STRING, 0, &data);
            if (code != 0)
                return code;
        }
        return insert_per_class(root, dout, fout, TYPE_STRING, count, data);
    }
    // Three classes give 0, 1, 2: the same class numbers that mergecld takes as elements and
    // findcl gives out.
    return insert_int_per_class(root, dout, fout, count, [](int j) { return j; });
}

// The size of each class, read from the entry's count alone. Elements are not looked at, so a
// record listed twice in a class counts twice, and an empty class gives 0.
int class_hits(root_handle root, const char *c, const char *fout, const char *dout)
{
    int count = 0;
    name_entry **classes = nullptr;
    int code = get_classes(root, c, &count, &classes);
    if (code != 0)
        return code;
    return insert_int_per_class(root, dout, fout, count,
                                [classes](int j) { return classes[j]->count; });
}

// The member names of a class data, copied: the set operations insert into
// class data, which may move the member arrays read here.
int class_names_of(root_handle root, const char *c, std::vector<std::string> &names)
{
    int count = 0;
    name_entry **classes = nullptr;
    int code = get_classes(root, c, &count, &classes);
    if (code != 0)
        return code;
    for (int j = 0; j < count; j++)
        names.emplace_back(classes[j]->name ? classes[j]->name : "");
    return 0;
}

// Pairs the classes of c1 and c2 by name and stores each result under that name in cout. With a, b
// in c1 and b, d in c2 only cout.b is made: a and d have no partner and are left out, even for the
// union. With no common name nothing is inserted and the answer is 0. The classes that are paired
// may be left sorted in place by class_set_operation.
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
    // Indexes c2 by name, so that each class of c1 finds its partners without a scan over all of
    // c2.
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
        // The hash table promises no order for equal keys, so the positions are sorted.
        std::sort(partners.begin(), partners.end());  // member order of c2
        for (size_t k = 0; k < partners.size(); k++) {
            std::string out_path = member_path(cout, name.c_str());
            std::string a = member_path(c1, name.c_str());
            std::string b = member_path(c2, second[partners[k]].c_str());
            code = class_set_operation(root, out_path.c_str(), a.c_str(), b.c_str(), operation);
            // Only negative codes count as failures here, and later ones do not replace the first.
            // Results stored by other pairs stay in cout.
            if (code < 0 && first_failure == 0)
                first_failure = code;
        }
    }
    return first_failure;
}

}  // namespace

int cmd_clname(root_handle root, const char *c, const char *fout, int names_flag, const char *dout)
{
    return guarded([&] { return class_names(root, c, fout, names_flag, dout); });
}

int cmd_clhits(root_handle root, const char *c, const char *fout, const char *dout)
{
    return guarded([&] { return class_hits(root, c, fout, dout); });
}

// The work builds strings, vectors and a hash table, which can throw when memory runs out, so it
// runs inside guarded like the other entry points here.
int cldata_set_operation(root_handle root, const char *cout, const char *c1, const char *c2,
                         int operation)
{
    return guarded([&] { return set_operation_by_name(root, cout, c1, c2, operation); });
}

// Runs the statistics whose bits are set, in the fixed order below and not in the order of the
// command line: "-min -hits" makes hits first, then min. The first code other than 0 skips all
// that follow and is the answer; fields already made stay in dout. With no bit set nothing is made
// and the answer is 0.
int clstat_run(root_handle root, const char *d, const char *c, const char *dout, const char *md,
               const char *sw, int statistics)
{
    int code = 0;
    if (code == 0 && (statistics & CLSTAT_ID))
        code = cmd_clname(root, c, "n_id", 0, dout);
    if (code == 0 && (statistics & CLSTAT_NAME))
        code = cmd_clname(root, c, "n_name", 1, dout);
    if (code == 0 && (statistics & CLSTAT_HITS))
        code = cmd_clhits(root, c, "hits", dout);
    if (code == 0 && (statistics & CLSTAT_SUM))
        code = cmd_clsum(root, d, c, dout, "sum", md, sw);
    if (code == 0 && (statistics & CLSTAT_AVG))
        code = cmd_clavg(root, d, c, dout, "avg", md, sw);
    if (code == 0 && (statistics & CLSTAT_MIN))
        code = cmd_clmin(root, d, c, dout, "min", md);
    if (code == 0 && (statistics & CLSTAT_MAX))
        code = cmd_clmax(root, d, c, dout, "max", md);
    if (code == 0 && (statistics & CLSTAT_VAR))
        code = cmd_clvar(root, d, c, dout, "var", md, sw);
    // One bit, two field names: this statistic is given both amd and apd.
    if (code == 0 && (statistics & CLSTAT_ADEV))
        code = cmd_cladev(root, d, c, dout, "amd", "apd", md);
    // The median is the 50 percent case of the same routine that serves the quartiles.
    if (code == 0 && (statistics & CLSTAT_MED))
        code = cmd_clquar(root, d, c, 50.0f, dout, "med", md, sw);
    // The quartile bit is tested twice, for the 25 and the 75 percent field; the second is not
    // tried when the first fails.
    if (code == 0 && (statistics & CLSTAT_QUAR))
        code = cmd_clquar(root, d, c, 25.0f, dout, "25", md, sw);
    if (code == 0 && (statistics & CLSTAT_QUAR))
        code = cmd_clquar(root, d, c, 75.0f, dout, "75", md, sw);
    return code;
}

// ---- Words ------------------------------------------------------------------------

namespace {

constexpr need R = need::required;

// Each flag carries its own CLSTAT bit as its value, so the values read can be joined by OR into
// the mask that clstat_run tests.
constexpr data_option clstat_options[] = {
    opt_text("-d", R), opt_text("-c", R), opt_text("-dout", R), opt_text("-md"), opt_text("-sw"),
    opt_flag("-all", CLSTAT_ALL), opt_flag("-min", CLSTAT_MIN), opt_flag("-max", CLSTAT_MAX),
    opt_flag("-sum", CLSTAT_SUM), opt_flag("-avg", CLSTAT_AVG), opt_flag("-var", CLSTAT_VAR),
    opt_flag("-adev", CLSTAT_ADEV), opt_flag("-quar", CLSTAT_QUAR), opt_flag("-med", CLSTAT_MED),
    opt_flag("-hits", CLSTAT_HITS), opt_flag("-name", CLSTAT_NAME), opt_flag("-id", CLSTAT_ID)};

// Must name every flag of clstat_options: one left out here would be accepted on the line but its
// statistic would never run.
constexpr const char *clstat_flags[] = {"-all", "-min", "-max", "-sum", "-avg", "-var",
                                        "-adev", "-quar", "-med", "-hits", "-name", "-id"};

constexpr data_word clstat_row = {
    "clstat", clstat_options, static_cast<int>(std::size(clstat_options)), 0, false, 0,
    nullptr, nullptr};

}  // namespace

// The arguments passed in are ignored; the handler reads the line itself with clstat_row.
int run_clstat(root_handle root, const data_args &)
{
    data_args a;
    int code = read_data_args(clstat_row, a);
    if (code != 0)
        return code;
    int statistics = 0;
    // OR and not a sum, so flags whose bits overlap, such as -all beside a single statistic, do no
    // harm.
    for (const char *flag : clstat_flags)
        statistics |= a.integer(flag);
    // The texts stay valid: no nested line runs before the statistics end.
    return clstat_run(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-md"), a.text("-sw"),
                      statistics);
}

int run_clname(root_handle root, const data_args &a)
{
    return cmd_clname(root, a.text("-c"), a.text("-fout"), a.integer("-id"), a.text("-dout"));
}

int run_clmin(root_handle root, const data_args &a)
{
    return cmd_clmin(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"));
}

int run_clmax(root_handle root, const data_args &a)
{
    return cmd_clmax(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"));
}

int run_clsum(root_handle root, const data_args &a)
{
    return cmd_clsum(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"),
                     a.text("-sw"));
}

int run_clavg(root_handle root, const data_args &a)
{
    return cmd_clavg(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"),
                     a.text("-sw"));
}

int run_clvar(root_handle root, const data_args &a)
{
    return cmd_clvar(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"),
                     a.text("-sw"));
}

int run_cladev(root_handle root, const data_args &a)
{
    return cmd_cladev(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext1"),
                      a.text("-ext2"), a.text("-md"));
}

int run_clkey(root_handle root, const data_args &a)
{
    return cmd_clkey(root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-ext"), a.text("-md"));
}

int run_clhits(root_handle root, const data_args &a)
{
    return cmd_clhits(root, a.text("-c"), a.text("-fout"), a.text("-dout"));
}

// The value of -v is on the percent scale that clstat_run uses: 50 gives the median, 25 and 75 the
// quartiles.
int run_clquar(root_handle root, const data_args &a)
{
    return cmd_clquar(root, a.text("-d"), a.text("-c"), a.real("-v"), a.text("-dout"), a.text("-ext"),
                      a.text("-md"), a.text("-sw"));
}

// The operation comes from the arguments and must be one of the CLASS_ constants of class_ops.h,
// as it is passed on unchecked to every pair of classes.
int run_cldata_set(root_handle root, const data_args &a)
{
    return cldata_set_operation(root, a.text("-cout"), a.text("-c1"), a.text("-c2"), a.operation());
}

}  // namespace ril
