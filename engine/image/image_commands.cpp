// The image command module (chain slot 8): reading, writing and converting
// images and matrices. The words are compared in table order, whole and with
// case; a name at the line's end counts as not given.
#include "image/image_modules.h"
#include "kernel/images/image.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/matrices/matrix.h"

namespace ril {
namespace {

// loadimg file [name]
int cmd_loadimg(const module_call &call, const command_args &a)
{
    return load_image_file(call.root, a.positional(0), a.positional(1));
}

// saveimg name [file]
int cmd_saveimg(const module_call &call, const command_args &a)
{
    return save_image_file(call.root, a.positional(0), a.positional(1));
}

// cnvimg -in a -out b -gray|-indc|-true (the last of the three counts)
constexpr option_spec cnvimg_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_flag("-gray", IMAGE_GREY, -1),
    opt_flag_into("-indc", IMAGE_INDEXED, "-gray"), opt_flag_into("-true", IMAGE_TRUE_COLOUR, "-gray")};

int check_cnvimg(const command_args &a)
{
    return a.integer("-gray") < 0 ? ERR_BAD_PARAMETERS : 0;
}

int cmd_cnvimg(const module_call &call, const command_args &a)
{
    return convert_image(call.root, a.text("-in"), a.text("-out"), a.integer("-gray"));
}

// matrix name [ ... ]: the list has a grammar of its own.
int cmd_matrix(const module_call &call, const command_args &)
{
    return read_matrix_line(call.root);
}

// print name [-matr] [-f]: the flags change nothing.
constexpr option_spec print_options[] = {opt_flag("-matr"), opt_flag("-f")};

int cmd_print(const module_call &call, const command_args &a)
{
    return print_matrix(call.root, a.positional(0), call.reply);
}

constexpr option_spec in_out_options[] = {opt_text("-in", required), opt_text("-out", required)};

// savem -in matrix -out file
int cmd_savem(const module_call &call, const command_args &a)
{
    return save_matrix_file(call.root, a.text("-out"), a.text("-in"));
}

// loadm -in file -out matrix
int cmd_loadm(const module_call &call, const command_args &a)
{
    return load_matrix_file(call.root, a.text("-in"), a.text("-out"));
}

constexpr command_word image_words[] = {
    arguments_range_row("loadimg", 1, 2, cmd_loadimg),
    arguments_range_row("saveimg", 1, 2, cmd_saveimg),
    word_row("cnvimg", cnvimg_options, cmd_cnvimg, check_cnvimg),
    own_grammar_row("matrix", cmd_matrix),
    positional_row("print", 1, print_options, cmd_print),
    word_row("savem", in_out_options, cmd_savem),
    word_row("loadm", in_out_options, cmd_loadm),
};

constexpr option_policy image_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    return p;
}();

}  // namespace

constexpr word_table image_table = make_word_table("image", image_words, image_policy);

int image_commands(const module_call &call)
{
    return run_word_table(image_table, call);
}

}  // namespace ril
