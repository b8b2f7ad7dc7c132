// Framed matrices: the fields of a data frame, or one field, into matrices
// held in a frame (d2m, f2m), matrices into new shapes (shape) and back into
// fields (m2d). Elements are always visited in row-major order, the last
// index fastest, whatever layout a matrix is stored in.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/interpreter/messages.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/transforms/conversion_words.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// Words of the line that read_dim_option looks at.
constexpr size_t max_dim_words = 499;
// Upper bound for a dimension, for a product of dimensions and for the length of a field, whose
// count is passed as an int.
constexpr int64_t int32_limit = 2147483647;

// The returned views point into text, which must outlive them. Runs of spaces and tabs yield no
// empty words, and splitting stops once limit words are found.
std::vector<std::string_view> split_words(std::string_view text, size_t limit)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size() && words.size() < limit) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            i++;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            i++;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A positive decimal integer within 32 bits, digits only.
bool read_positive(std::string_view word, int64_t &out)
{
    if (word.empty())
        return false;
    int64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Tested after every digit, so value is at most 2147483647 before the next multiplication
        // by 10, and a long run of digits cannot overflow the 64-bit sum.
        if (value > int32_limit)
            return false;
    }
    // Refuses zero. Leading zeros are accepted: "007" reads as 7.
    if (value < 1)
        return false;
    out = value;
    return true;
}

// shape and m2d cast data to a matrix_record once this test has passed, so an entry without data
// has to fail it.
bool is_matrix_entry(const name_entry *e)
{
    return e->type == TYPE_STRUCT && e->usage == USAGE_MATRIX && e->data != nullptr;
}

const char *name_of(const name_entry *e) { return e->name ? e->name : ""; }

// Frame "out" and a member named "x" give "out.x", so results keep the names of their sources.
std::string member_path(const std::string &frame, const name_entry *member)
{
    return frame + "." + name_of(member);
}

// Calls visit(row, length) for every innermost row of nested storage, in
// row-major order.
template <class Visit>
void walk_rows(void *values, const int32_t *dims, int ndims, Visit &visit)
{
    if (!values)
        return;
    // At the last dimension the pointer leads to 32-bit words; at the levels above it leads to an
    // array of pointers. Dimensions 2, 3 and 4 give six visits of length 4.
    if (ndims == 1) {
        visit(static_cast<uint32_t *>(values), dims[0]);
        return;
    }
    void **rows = static_cast<void **>(values);
    for (int32_t i = 0; i < dims[0]; i++)
        walk_rows(rows[i], dims + 1, ndims - 1, visit);
}

// Every element of a matrix of either layout, in row-major order, into out
// (matrix_value_count words).
void read_elements(const matrix_record *m, uint32_t *out)
{
    if (m->layout == MATRIX_FLAT) {
        // Column order: element (r, c) at c * d0 + r.
        const uint32_t *flat = static_cast<const uint32_t *>(m->values);
        // This layout is read with exactly two dimensions. For a 2 by 3 matrix the stored words
        // are taken in the order 0, 2, 4, 1, 3, 5.
        const size_t d0 = static_cast<size_t>(m->dims[0]), d1 = static_cast<size_t>(m->dims[1]);
        for (size_t r = 0; r < d0; r++) {
            for (size_t c = 0; c < d1; c++)
                *out++ = flat[c * d0 + r];
        }
        return;
    }
    // out is captured by reference and advanced, so successive rows land one after the other.
    auto copy_row = [&out](uint32_t *row, int32_t length) {
        memcpy(out, row, static_cast<size_t>(length) * sizeof(uint32_t));
        out += length;
    };
    walk_rows(m->values, m->dims, m->ndims, copy_row);
}

// Makes the nested matrix at path of the value type and dimensions from
// the 32-bit words given in row-major order, its parent frames made as
// framed-matrix frames. 0, or the code of the parents, the allocation or
// the entry.
int make_matrix(root_handle root, const std::string &path, int value_type, const std::vector<int32_t> &dims,
                const uint32_t *words)
{
    // The parents are made before anything is allocated, so a failure here has nothing to release.
    int code = create_parent_frames(root, path.c_str(), USAGE_VDATA);
    if (code != 0)
        return code;
    const int ndims = static_cast<int>(dims.size());
    void *values = nullptr;
    if ((code = alloc_matrix_values(value_type, dims.data(), ndims, &values)) != 0)
        return code;
    auto fill_row = [&words](uint32_t *row, int32_t length) {
        memcpy(row, words, static_cast<size_t>(length) * sizeof(uint32_t));
        words += length;
    };
    walk_rows(values, dims.data(), ndims, fill_row);
    // The entry needs dimensions of its own on the heap, since the caller's vector goes away with
    // the command.
    int32_t *owned_dims = static_cast<int32_t *>(malloc(dims.size() * sizeof(int32_t)));
    if (!owned_dims) {
        free_matrix_values(values, dims.data(), ndims);
        return ERR_NO_MEMORY;
    }
    memcpy(owned_dims, dims.data(), dims.size() * sizeof(int32_t));
    code = create_matrix_entry(root, path.c_str(), values, owned_dims, ndims, value_type);
    // Both blocks pass to the entry only on success; until then they belong to this function,
    // which releases them on failure.
    if (code != 0) {
        free_matrix_values(values, dims.data(), ndims);
        free(owned_dims);
    }
    return code;
}

int64_t product_of(const std::vector<int32_t> &dims)
{
    // Multiplied in 64 bits. Dimensions from read_dim_option already have a product within
    // int32_limit; an empty list gives 1.
    int64_t product = 1;
    for (int32_t d : dims)
        product *= d;
    return product;
}

// The frame at path whose members must all be matrices: -209 silently when
// it is no frame; lookup codes.
int find_matrix_frame(root_handle root, const char *path, name_entry **out)
{
    name_entry *frame = nullptr;
    int code = find_entry(root, path, &frame);
    if (code != 0)
        return code;
    // The members are not examined here: callers run all_members_matrices before they cast any of
    // them.
    if (frame->type != TYPE_FRAME)
        return ERR_DATA_TYPES;
    *out = frame;
    return 0;
}

// True for an empty frame, so shape and m2d then make nothing and return 0.
bool all_members_matrices(const name_entry *frame)
{
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    for (int k = 0; k < frame->count; k++) {
        if (!is_matrix_entry(members[k]))
            return false;
    }
    return true;
}

}  // namespace

// Reads "-dim n d1 ... dn": "-dim 2 3 4" means two dimensions, 3 and 4. dims is assigned only
// after every word has passed, so a failure leaves the caller's vector untouched.
int read_dim_option(const char *line, std::vector<int32_t> &dims)
{
    std::string text = line ? line : "";
    lowercase_text(text);
    const std::vector<std::string_view> words = split_words(text, max_dim_words);
    size_t at = 0;
    // The search starts at word 1, which leaves 0 free to mean that -dim was not found. When the
    // option is repeated, the last one wins.
    for (size_t i = 1; i < words.size(); i++) {
        if (words[i] == "-dim")
            at = i;
    }
    int64_t n = 0;
    if (at == 0 || at + 1 >= words.size() || !read_positive(words[at + 1], n))
        return ERR_BAD_PARAMETERS;
    // Checked before the loop so that words[at + 2 + k] exists for each k. Words after the n
    // dimensions are ignored.
    if (static_cast<int64_t>(words.size() - at - 2) < n)
        return ERR_BAD_PARAMETERS;
    std::vector<int32_t> read;
    int64_t product = 1;
    for (int64_t k = 0; k < n; k++) {
        int64_t d = 0;
        if (!read_positive(words[at + 2 + static_cast<size_t>(k)], d))
            return ERR_BAD_PARAMETERS;
        // Both factors are at most int32_limit, so the 64-bit product cannot overflow before it is
        // tested. Dimensions 65536 and 65536 are refused here.
        product *= d;
        if (product > int32_limit)
            return ERR_BAD_PARAMETERS;
        read.push_back(static_cast<int32_t>(d));
    }
    dims = std::move(read);
    return 0;
}

// Each field becomes a matrix of the same name under the output frame, filled row by row: with 12
// records and dimensions 3 and 4, record 4, counted from 0, lands at (1, 0).
int cmd_d2m(const method_call &call)
{
    std::string input, output;
    if (get_string_option(call.line, "-d", input) != 0 || get_string_option(call.line, "-mout", output) != 0)
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    int code = open_data_frame(call.root, input.c_str(), 0, frame);
    if (code != 0)
        return code;
    if (frame.count() == 0)
        return ERR_NO_FIELDS;
    std::vector<int32_t> dims;
    if ((code = read_dim_option(call.line, dims)) != 0)
        return code;
    const int records = frame.records;
    for (int k = 1; k < frame.count(); k++) {
        if (frame.fields[k]->count != records) {
            msg_fprintf(nullptr, "Field lenghts are different.\n");
            return ERR_RECORD_COUNT;
        }
    }
    // Type and dimensions are checked as each field is reached, so a refusal at the third field
    // leaves the first two matrices in the output.
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[k];
        if (field->type != TYPE_INT && field->type != TYPE_FLOAT) {
            msg_fprintf(nullptr, "Field types must be int or float.\n");
            return ERR_DATA_TYPES;
        }
        if (product_of(dims) != records) {
            msg_fprintf(nullptr, "Dimensions do not match.\n");
            return ERR_BAD_PARAMETERS;
        }
        code = make_matrix(call.root, member_path(output, field), field->type, dims,
                           static_cast<const uint32_t *>(field->data));
        if (code != 0)
            return code;
    }
    return 0;
}

// The matrix gets a single dimension, the field's item count, so no -dim is read and the values
// keep their order.
int cmd_f2m(const method_call &call)
{
    std::string input, output;
    if (get_string_option(call.line, "-f", input) != 0 || get_string_option(call.line, "-mout", output) != 0)
        return ERR_BAD_PARAMETERS;
    name_entry *field = nullptr;
    int code = find_entry(call.root, input.c_str(), &field);
    if (code != 0)
        return code;
    if (field->type != TYPE_INT && field->type != TYPE_FLOAT) {
        msg_fprintf(nullptr, "Field must be integer or float.\n");
        return ERR_TYPE_MISMATCH;
    }
    const std::vector<int32_t> dims{field->count};
    return make_matrix(call.root, member_path(output, field), field->type, dims,
                       static_cast<const uint32_t *>(field->data));
}

int cmd_shape(const method_call &call)
{
    std::string input, output;
    if (get_string_option(call.line, "-m", input) != 0 || get_string_option(call.line, "-mout", output) != 0)
        return ERR_BAD_PARAMETERS;
    name_entry *frame = nullptr;
    int code = find_matrix_frame(call.root, input.c_str(), &frame);
    if (code != 0)
        return code;
    if (!all_members_matrices(frame)) {
        msg_fprintf(nullptr, "Frame contains nonmatrix fields.\n");
        return ERR_DATA_TYPES;
    }
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    std::vector<int32_t> dims;
    // -dim is required only when there are members to reshape; an empty frame succeeds without it.
    if (frame->count > 0 && (code = read_dim_option(call.line, dims)) != 0)
        return code;
    std::vector<uint32_t> elements;
    for (int k = 0; k < frame->count; k++) {
        const matrix_record *m = static_cast<const matrix_record *>(members[k]->data);
        const int64_t count = matrix_value_count(m);
        // Reshaping neither drops nor pads values, so the counts must agree. A 2 by 6 matrix fits
        // 3 by 4, and its element (0, 4) moves to (1, 0).
        if (count != product_of(dims)) {
            msg_fprintf(nullptr, "Matrix dimensions do not match.\n");
            return ERR_BAD_PARAMETERS;
        }
        // One buffer serves all the members; it is sized to the count that read_elements writes.
        elements.resize(static_cast<size_t>(count));
        read_elements(m, elements.data());
        code = make_matrix(call.root, member_path(output, members[k]), m->value_type, dims, elements.data());
        if (code != 0)
            return code;
    }
    return 0;
}

// Flattens each matrix into a field of the same name: 2 by 3 becomes 6 items, row after row. The
// shape is not stored, so d2m needs -dim to rebuild it.
int cmd_m2d(const method_call &call)
{
    std::string output, input;
    if (get_string_option(call.line, "-dout", output) != 0 || get_string_option(call.line, "-m", input) != 0)
        return ERR_BAD_PARAMETERS;
    name_entry *frame = nullptr;
    int code = find_matrix_frame(call.root, input.c_str(), &frame);
    if (code != 0)
        return code;
    if (!all_members_matrices(frame)) {
        msg_fprintf(nullptr, "Frame contains nonmatrix fields\n");
        return ERR_DATA_TYPES;
    }
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    for (int k = 0; k < frame->count; k++) {
        const matrix_record *m = static_cast<const matrix_record *>(members[k]->data);
        const int64_t count = matrix_value_count(m);
        // Tested before the allocation and before count is narrowed to int for insert_field.
        if (count > int32_limit)
            return ERR_NO_MEMORY;  // no field holds that many values
        void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(uint32_t));
        if (!block)
            return ERR_NO_MEMORY;
        read_elements(m, static_cast<uint32_t *>(block));
        const std::string path = member_path(output, members[k]);
        // The path already contains the output frame, so the frames along it are made here and
        // insert_field gets a null frame name.
        if ((code = create_parent_frames(call.root, path.c_str(), USAGE_DATA)) != 0)
            return code;
        code = insert_field(call.root, nullptr, path.c_str(), m->value_type, USAGE_FIELD, static_cast<int>(count),
                            block);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace ril
