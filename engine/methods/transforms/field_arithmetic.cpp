// Field arithmetic: float fields computed element by element from one or two
// float fields, or a field and a number. The operands are the line's words
// by position ("plus a b c"); the result is a new float field, or an existing
// one overwritten in place.
#include <math.h>
#include <string.h>

#include <charconv>
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

struct float_field {
    float *values = nullptr;
    int count = 0;
};

// A float field of usage 101 at path. Lookup codes: -104, -118.
int find_float_field(root_handle root, const std::string &path, float_field &out)
{
    int type = TYPE_FLOAT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    int code = get_entry_data(root, path.c_str(), &type, &usage, &count, &data);
    if (code != 0)
        return code;
    out.values = static_cast<float *>(data);
    out.count = count;
    return 0;
}

// Words 1 .. n of the line; -3 when one is missing.
int take_words(const method_call &call, int n, std::string *words)
{
    for (int k = 0; k < n; k++) {
        get_nth_word(call.line, k + 1, words[k]);
        if (words[k].empty())
            return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// Where the values go: an existing float field at path, which must hold at
// least `needed` values (else -203, nothing written), or a new vector of
// `length` values on the scratch list (-2 when memory runs out).
struct result_field {
    std::string path;
    float *values = nullptr;
    bool created = false;
    int length = 0;
};

int open_result(root_handle root, const std::string &path, int needed, int length, result_field &out)
{
    out.path = path;
    float_field existing;
    if (find_float_field(root, path, existing) == 0) {
        if (existing.count < needed)
            return ERR_LENGTH_MISMATCH;
        out.values = existing.values;
        return 0;
    }
    void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(length) * sizeof(float));
    if (!block)
        return ERR_NO_MEMORY;
    out.values = static_cast<float *>(block);
    out.created = true;
    out.length = length;
    return 0;
}

// A new result goes into the name space; an existing one is already there.
int close_result(root_handle root, result_field &result)
{
    if (!result.created)
        return 0;
    return insert_entry(root, result.path.c_str(), TYPE_FLOAT, USAGE_FIELD, result.length, result.values);
}

// c[i] := op(a[i]) over a's length: sqr, sqrt, let, div.
template <class Op>
int unary(const method_call &call, const std::string &a_path, const std::string &c_path, Op op)
{
    float_field a;
    int code = find_float_field(call.root, a_path, a);
    if (code != 0)
        return code;
    result_field c;
    if ((code = open_result(call.root, c_path, a.count, a.count, c)) != 0)
        return code;
    for (int i = 0; i < a.count; i++)
        c.values[i] = op(a.values[i]);
    return close_result(call.root, c);
}

// c[i] := op(a[i], b[i]) for words a b c: plus, minus.
template <class Op>
int binary(const method_call &call, Op op)
{
    std::string words[3];
    int code = take_words(call, 3, words);
    if (code != 0)
        return code;
    float_field a, b;
    if ((code = find_float_field(call.root, words[0], a)) != 0 ||
        (code = find_float_field(call.root, words[1], b)) != 0)
        return code;
    if (a.count != b.count) {
        msg_fprintf(nullptr, "Field sizes don't match.\n");
        return ERR_BAD_PARAMETERS;
    }
    result_field c;
    if ((code = open_result(call.root, words[2], a.count, a.count, c)) != 0)
        return code;
    for (int i = 0; i < a.count; i++)
        c.values[i] = op(a.values[i], b.values[i]);
    return close_result(call.root, c);
}

// Words a c for the one-field commands.
template <class Op>
int unary_words(const method_call &call, Op op)
{
    std::string words[2];
    int code = take_words(call, 2, words);
    if (code != 0)
        return code;
    return unary(call, words[0], words[1], op);
}

// A divisor as "%f" reads one in the "C" locale: optional sign, digits with
// an optional point, optional exponent; text after the number is ignored.
// False when the word does not begin with a number or the value is no
// finite float.
bool read_divisor(const std::string &word, float &out)
{
    const char *p = word.c_str();
    const char *end = p + word.size();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Refuse what from_chars would take but "%f" digits are not: inf, nan.
    if (!((*p >= '0' && *p <= '9') || *p == '.'))
        return false;
    float value = 0;
    auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
    if (error != std::errc() || stop == p)
        return false;
    out = negative ? -value : value;
    return true;
}

int cmd_plus(const method_call &call)
{
    return binary(call, [](float a, float b) { return a + b; });
}

int cmd_minus(const method_call &call)
{
    return binary(call, [](float a, float b) { return a - b; });
}

int cmd_sqrt(const method_call &call)
{
    // A negative value gives NaN for its element only.
    return unary_words(call, [](float a) { return sqrtf(a); });
}

int cmd_sqr(const method_call &call)
{
    return unary_words(call, [](float a) { return a * a; });
}

// div a v c: v a number; 0 refused, since every value would be lost.
int cmd_div(const method_call &call)
{
    std::string words[3];
    int code = take_words(call, 3, words);
    if (code != 0)
        return code;
    float v = 0;
    if (!read_divisor(words[1], v) || v == 0.0f)
        return ERR_BAD_PARAMETERS;
    return unary(call, words[0], words[2], [v](float a) { return a / v; });
}

int cmd_let(const method_call &call)
{
    return unary_words(call, [](float a) { return a; });
}

// vsum a c: c[0] := the sum of a; an existing c keeps its other values.
int cmd_vsum(const method_call &call)
{
    std::string words[2];
    int code = take_words(call, 2, words);
    if (code != 0)
        return code;
    float_field a;
    if ((code = find_float_field(call.root, words[0], a)) != 0)
        return code;
    result_field c;
    if ((code = open_result(call.root, words[1], 1, 1, c)) != 0)
        return code;
    // Summed in place, so "vsum a a" adds a's other values to 0; in double,
    // since a float sum of many values far from zero loses their digits.
    c.values[0] = 0.0f;
    double sum = 0.0;
    for (int i = 0; i < a.count; i++)
        sum += a.values[i];
    c.values[0] = static_cast<float>(sum);
    return close_result(call.root, c);
}

constexpr method_word field_arithmetic_words[] = {
    operands_row("plus", 3, cmd_plus), operands_row("minus", 3, cmd_minus), operands_row("sqrt", 2, cmd_sqrt),
    operands_row("sqr", 2, cmd_sqr),   operands_row("div", 3, cmd_div),     operands_row("let", 2, cmd_let),
    operands_row("vsum", 2, cmd_vsum),
};

}  // namespace

constexpr method_table field_arithmetic_table = make_method_table("field_arithmetic", field_arithmetic_words);

int field_arithmetic_commands(const method_call &call)
{
    return run_method_table(field_arithmetic_table, call);
}

}  // namespace ril
