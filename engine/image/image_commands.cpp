// The image command module: reading, writing and converting images and
// matrices. Each word reads its options here and hands the work to its
// handler; the word table is compared in order, whole and with case.
#include <string.h>

#include "image/image_options.h"
#include "image/image_modules.h"
#include "kernel/images/image.h"
#include "kernel/matrices/matrix.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

struct image_word {
    const char *word;
    int (*run)(root_handle root, ret_buffer **reply);
};

// Up to two positional names; a third token answers -3.
int read_two_names(const char **first, const char **second)
{
    if (!(*first = next_token()))
        return ERR_BAD_PARAMETERS;
    *second = next_token();
    if (*second && next_token())
        return ERR_BAD_PARAMETERS;
    return 0;
}

// loadimg file [name]
int word_loadimg(root_handle root, ret_buffer **)
{
    const char *file, *name;
    int rc = read_two_names(&file, &name);
    return rc != 0 ? rc : load_image_file(root, file, name);
}

// saveimg name [file]
int word_saveimg(root_handle root, ret_buffer **)
{
    const char *name, *file;
    int rc = read_two_names(&name, &file);
    return rc != 0 ? rc : save_image_file(root, name, file);
}

// cnvimg -in a -out b -gray|-indc|-true
int word_cnvimg(root_handle root, ret_buffer **)
{
    const char *in = nullptr, *out = nullptr;
    int kind = -1;
    const image_option options[] = {
        {"-in", OPTION_NAME, &in, nullptr, 0},
        {"-out", OPTION_NAME, &out, nullptr, 0},
        {"-gray", OPTION_FLAG, nullptr, &kind, IMAGE_GREY},
        {"-indc", OPTION_FLAG, nullptr, &kind, IMAGE_INDEXED},
        {"-true", OPTION_FLAG, nullptr, &kind, IMAGE_TRUE_COLOUR},
    };
    int rc = read_image_options(options, sizeof options / sizeof options[0]);
    if (rc != 0)
        return rc;
    if (!in || !out || kind < 0)
        return ERR_BAD_PARAMETERS;
    return convert_image(root, in, out, kind);
}

// matrix name [ ... ]: the body reads the rest of the line.
int word_matrix(root_handle root, ret_buffer **)
{
    return cmd_matrix(root);
}

// print name [-matr] [-f]: the flags change nothing.
int word_print(root_handle root, ret_buffer **reply)
{
    const char *name = next_token();
    if (!name)
        return ERR_BAD_PARAMETERS;
    for (const char *flag = next_token(); flag; flag = next_token())
        if (strcmp(flag, "-matr") != 0 && strcmp(flag, "-f") != 0)
            return ERR_BAD_PARAMETERS;
    return print_matrix(root, name, reply);
}

// Reads -in and -out, both required.
int read_in_out(const char **in, const char **out)
{
    *in = *out = nullptr;
    const image_option options[] = {
        {"-in", OPTION_NAME, in, nullptr, 0},
        {"-out", OPTION_NAME, out, nullptr, 0},
    };
    int rc = read_image_options(options, sizeof options / sizeof options[0]);
    if (rc != 0)
        return rc;
    return *in && *out ? 0 : ERR_BAD_PARAMETERS;
}

// savem -in matrix -out file
int word_savem(root_handle root, ret_buffer **)
{
    const char *matrix, *file;
    int rc = read_in_out(&matrix, &file);
    return rc != 0 ? rc : save_matrix_file(root, file, matrix);
}

// loadm -in file -out matrix
int word_loadm(root_handle root, ret_buffer **)
{
    const char *file, *matrix;
    int rc = read_in_out(&file, &matrix);
    return rc != 0 ? rc : load_matrix_file(root, file, matrix);
}

const image_word image_words[] = {
    {"loadimg", word_loadimg},
    {"saveimg", word_saveimg},
    {"cnvimg", word_cnvimg},
    {"matrix", word_matrix},
    {"print", word_print},
    {"savem", word_savem},
    {"loadm", word_loadm},
};

}  // namespace

int image_commands(root_handle root, const char *word, ret_buffer **reply)
{
    for (const image_word &entry : image_words)
        if (strcmp(entry.word, word) == 0)
            return entry.run(root, reply);
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
