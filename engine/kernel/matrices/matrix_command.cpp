// matrix name [ list ]: a float matrix from a bracketed list on the command line.
#include <cstring>
#include <string>

#include "kernel/interpreter/command_words.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// The joined list text is held to what one command line can carry.
constexpr size_t longest_list_text = 8191;

}  // namespace

int read_matrix_line(root_handle root)
{
    const char *name = next_token();
    if (!name) {
        note_error_detail(ERR_BAD_PARAMETERS, "Missing argument 1 of matrix, its name, as in matrix m [1, 2; 3, 4]");
        return ERR_BAD_PARAMETERS;
    }
    // A name written as an option is an option matrix does not know.
    if (looks_like_option(name))
        return refuse_option_token(ERR_BAD_PARAMETERS, "matrix", name);
    const std::string path = name;
    std::string text;
    bool first = true;
    bool closed = false;  // the list's "]" came: nothing may follow
    for (const char *piece = next_token(); piece; piece = next_token()) {
        if (closed || looks_like_option(piece))
            return refuse_option_token(ERR_BAD_PARAMETERS, "matrix", piece);
        closed = std::strchr(piece, ']') != nullptr;
        if (!first)
            text.push_back(' ');
        first = false;
        text.append(piece);
        if (text.size() > longest_list_text) {
            note_error_detail(ERR_LINE_TOO_LONG, "The list of matrix is longer than " +
                                                     std::to_string(longest_list_text) + " characters");
            return ERR_LINE_TOO_LONG;
        }
    }
    matrix_record *m;
    int rc = parse_matrix_list(text.c_str(), &m);
    if (rc != 0)
        return rc;
    if ((rc = insert_matrix_record(root, path.c_str(), m)) != 0)
        free_matrix_record(m);
    return rc;
}

}  // namespace ril
