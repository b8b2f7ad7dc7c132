// The image command module (chain slot 8): images and the matrices, spectra
// and features made from them. The words are compared in table order, whole
// and with case; a name at the line's end counts as not given, an integer
// outside the 32-bit range is refused.
#include <stdint.h>

#include <initializer_list>

#include "image/file_images/feature_fields.h"
#include "image/file_images/fourier_words.h"
#include "image/file_images/grey_components.h"
#include "image/file_images/image_batches.h"
#include "image/image_modules.h"
#include "image/file_images/image_operations.h"
#include "image/file_images/frequency_features.h"
#include "image/file_images/spectrum_frames.h"
#include "image/file_images/texture_features.h"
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

// For crop's rectangle and threshold's value, -1 stands for "not given":
// given explicitly it is refused, though its neighbours pass.
int refuse_minus_one(const command_args &a, std::initializer_list<const char *> options)
{
    for (const char *option : options)
        if (a.integer(option) == -1)
            return ERR_BAD_PARAMETERS;
    return 0;
}

// photohisto pic [-fout h]
constexpr option_spec photohisto_options[] = {opt_text("-fout")};

int cmd_photohisto(const module_call &call, const command_args &a)
{
    return grey_histogram(call.root, a.positional(0), a.text("-fout"));
}

// pixeldata -in img [-gray t] -dout d
constexpr option_spec pixeldata_options[] = {
    opt_text("-in", required), opt_text("-gray", optional, "0"), opt_text("-dout", required)};

int cmd_pixeldata(const module_call &call, const command_args &a)
{
    return bright_pixel_frame(call.root, a.text("-in"), a.text("-gray"), a.text("-dout"));
}

// mosaic -out m -c classes -f files [-l 0] [-w 256] [-h 256] [-frame 2] [-corner]
// The layer, the mosaic's sides and the tiles' border size work: none may be
// negative (so an explicit -1, "not given", is refused too).
constexpr option_spec mosaic_options[] = {
    opt_text("-out", required), opt_text("-c", required), opt_text("-f", required),
    in_range(opt_int("-l", 0), 0, INT32_MAX), in_range(opt_int("-w", 256), 0, INT32_MAX),
    in_range(opt_int("-h", 256), 0, INT32_MAX), in_range(opt_int("-frame", 2), 0, INT32_MAX), opt_flag("-corner")};

int cmd_mosaic(const module_call &call, const command_args &a)
{
    const mosaic_request request{a.text("-out"),      a.text("-c"),         a.text("-f"),
                                 a.integer("-l"),     a.integer("-w"),      a.integer("-h"),
                                 a.integer("-frame"), a.has("-corner")};
    return make_mosaic(call.root, request);
}

// filter -in a -out b [-rad 1] -avg|-med (the last of the two counts)
constexpr option_spec filter_options[] = {
    opt_text("-in", required), opt_text("-out", required), in_range(opt_int("-rad", 1), 0, INT32_MAX),
    opt_flag("-avg", filter_average, -1), opt_flag_into("-med", filter_median, "-avg")};

int check_filter(const command_args &a)
{
    return a.integer("-avg") < 0 ? ERR_BAD_PARAMETERS : 0;
}

int cmd_filter(const module_call &call, const command_args &a)
{
    return filter_image(call.root, a.text("-in"), a.text("-out"), a.integer("-rad"), a.integer("-avg"));
}

// crop -in a -out c -x0 -y0 -w -h
constexpr option_spec crop_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_int("-x0", 0), opt_int("-y0", 0),
    opt_int("-w", 0), opt_int("-h", 0)};

int check_crop(const command_args &a)
{
    return refuse_minus_one(a, {"-x0", "-y0", "-w", "-h"});
}

int cmd_crop(const module_call &call, const command_args &a)
{
    return crop_image(call.root, a.text("-in"), a.text("-out"), a.integer("-x0"), a.integer("-y0"),
                      a.integer("-w"), a.integer("-h"));
}

// fft -d frame -dout frame [-spec] [-angle] [-inv]
constexpr option_spec fft_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_flag("-spec"), opt_flag("-angle"),
    opt_flag("-inv")};

int direction_of(const command_args &a)
{
    return a.has("-inv") ? -1 : 1;
}

int cmd_fft(const module_call &call, const command_args &a)
{
    const int parts = (a.has("-spec") ? fft_part_spec : 0) | (a.has("-angle") ? fft_part_angle : 0);
    return fft_matrices(call.root, a.text("-d"), a.text("-dout"), direction_of(a), parts);
}

// fft2 -in a -out b [-nulls 2] [-width 0] [-height 0] [-re] [-im] [-angle] [-spec] [-all] [-inv]
// The part flags add up (-all is every part); none given means -re -im.
constexpr option_spec fft2_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_int("-nulls", 2), opt_int("-width", 0),
    opt_int("-height", 0), opt_flag("-re"), opt_flag("-im"), opt_flag("-angle"), opt_flag("-spec"),
    opt_flag("-all"), opt_flag("-inv")};

int cmd_fft2(const module_call &call, const command_args &a)
{
    const struct {
        const char *flag;
        int parts;
    } part_flags[] = {{"-re", spectrum_real},
                      {"-im", spectrum_imag},
                      {"-angle", spectrum_angle},
                      {"-spec", spectrum_magnitude},
                      {"-all", spectrum_real | spectrum_imag | spectrum_angle | spectrum_magnitude}};
    int parts = 0;
    for (const auto &p : part_flags)
        if (a.has(p.flag))
            parts |= p.parts;
    if (parts == 0)
        parts = spectrum_real | spectrum_imag;
    // -width and -height are read and change nothing; -nulls counts by its low byte.
    return fft2_frame(call.root, a.text("-in"), a.text("-out"), direction_of(a), parts, a.integer("-nulls") & 0xFF,
                      call.reply);
}

// visualfft -in a -out b -width w -height h [-nulls 2] [-shift] [-scale]
// The sides size the image (0: the whole spectrum); both must be given, and
// an explicit -1 ("not given") is refused with the other negative sides.
constexpr option_spec visualfft_options[] = {
    opt_text("-in", required), opt_text("-out", required), in_range(opt_int("-width", -1, required), 0, INT32_MAX),
    in_range(opt_int("-height", -1, required), 0, INT32_MAX), opt_int("-nulls", 2), opt_flag("-shift"),
    opt_flag("-scale")};

int cmd_visualfft(const module_call &call, const command_args &a)
{
    return spectrum_image(call.root, a.text("-in"), a.text("-out"), a.integer("-width"), a.integer("-height"),
                          a.has("-shift"), a.has("-scale"), a.integer("-nulls") & 0xFF);
}

// conv -in1 a -in2 b -out c
constexpr option_spec conv_options[] = {
    opt_text("-in1", required), opt_text("-in2", required), opt_text("-out", required)};

int cmd_conv(const module_call &call, const command_args &a)
{
    return convolve_spectra(call.root, a.text("-in1"), a.text("-in2"), a.text("-out"), call.reply);
}

// convmatrix and comatrix: -sign takes the bytes as signed values.
constexpr option_spec convmatrix_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_flag("-sign")};

int cmd_convmatrix(const module_call &call, const command_args &a)
{
    return image_to_spectrum(call.root, a.text("-in"), a.text("-out"), a.has("-sign"));
}

constexpr option_spec comatrix_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_int("-dx", 0), opt_int("-dy", 0),
    opt_flag("-sign")};

int cmd_comatrix(const module_call &call, const command_args &a)
{
    return co_occurrence_frame(call.root, a.text("-in"), a.text("-out"), a.integer("-dx"), a.integer("-dy"),
                               a.has("-sign"));
}

// idim -in img -out d
int cmd_idim(const module_call &call, const command_args &a)
{
    return image_size_frame(call.root, a.text("-in"), a.text("-out"));
}

// visualcom: -scale changes nothing.
constexpr option_spec visualcom_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_flag("-scale")};

int cmd_visualcom(const module_call &call, const command_args &a)
{
    return co_occurrence_image(call.root, a.text("-in"), a.text("-out"));
}

// freqstat -in m -out v [-both]: mode 2 with -both, else 0.
constexpr option_spec freqstat_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_flag("-both", 2, 0)};

int cmd_freqstat(const module_call &call, const command_args &a)
{
    return frequency_profile(call.root, a.text("-in"), a.text("-out"), a.integer("-both"));
}

// calcfuzzy -f x -fout y -fuz structure
constexpr option_spec calcfuzzy_options[] = {
    opt_text("-f", required), opt_text("-fout", required), opt_text("-fuz", required)};

int cmd_calcfuzzy(const module_call &call, const command_args &a)
{
    return fuzzy_weighted_field(call.root, a.text("-f"), a.text("-fuz"), a.text("-fout"));
}

// stripfirst -f field
constexpr option_spec stripfirst_options[] = {opt_text("-f", required)};

int cmd_stripfirst(const module_call &call, const command_args &a)
{
    return clear_first_item(call.root, a.text("-f"));
}

// threshold -in a -out b [-val v] [-corr]: with -corr the value is not looked at.
constexpr option_spec threshold_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_int("-val", 0), opt_flag("-corr")};

int check_threshold(const command_args &a)
{
    return a.has("-corr") ? 0 : refuse_minus_one(a, {"-val"});
}

int cmd_threshold(const module_call &call, const command_args &a)
{
    if (a.has("-corr"))
        return threshold_by_correlation(call.root, a.text("-in"), a.text("-out"));
    return threshold_image(call.root, a.text("-in"), a.text("-out"), a.integer("-val"));
}

// histoeq -in a -out b
int cmd_histoeq(const module_call &call, const command_args &a)
{
    return equalise_histogram(call.root, a.text("-in"), a.text("-out"));
}

// balance -in m -out o
int cmd_balance(const module_call &call, const command_args &a)
{
    return balance_matrix(call.root, a.text("-in"), a.text("-out"));
}

// shiftspec -out o -in m
int cmd_shiftspec(const module_call &call, const command_args &a)
{
    return shift_quadrants(call.root, a.text("-in"), a.text("-out"));
}

// splitvec: -len is the decimal integer at the front of its token ("3x" is 3).
constexpr option_spec splitvec_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_text("-len", required)};

int cmd_splitvec(const module_call &call, const command_args &a)
{
    const int64_t parts = leading_integer(a.text("-len"));
    if (parts <= 0 || parts > INT32_MAX)
        return refuse_option_value(ERR_BAD_PARAMETERS, "splitvec", "-len", a.text("-len"), "from 1 to 2147483647");
    return split_sums(call.root, a.text("-in"), a.text("-out"), parts);
}

// feature -fz structure -out v -in f
constexpr option_spec feature_options[] = {
    opt_text("-fz", required), opt_text("-out", required), opt_text("-in", required)};

int cmd_feature(const module_call &call, const command_args &a)
{
    return fuzzy_feature(call.root, a.text("-fz"), a.text("-in"), a.text("-out"));
}

// freqvec -out v -in m [-meth 0]: 0 radial, anything else angular.
constexpr option_spec freqvec_options[] = {
    opt_text("-out", required), opt_text("-in", required), opt_int("-meth", 0)};

int cmd_freqvec(const module_call &call, const command_args &a)
{
    return frequency_bins(call.root, a.text("-in"), a.text("-out"), a.integer("-meth"));
}

// freqvar -in m -out v
int cmd_freqvar(const module_call &call, const command_args &a)
{
    return frequency_variance(call.root, a.text("-in"), a.text("-out"));
}

// thresval -in histogram -out t
int cmd_thresval(const module_call &call, const command_args &a)
{
    return histogram_threshold(call.root, a.text("-in"), a.text("-out"));
}

// grayhst -in img -out v
int cmd_grayhst(const module_call &call, const command_args &a)
{
    return grey_region_histogram(call.root, a.text("-in"), a.text("-out"));
}

// textures: the rest of the line is not read; nested lines answer into the reply.
int cmd_textures(const module_call &call, const command_args &)
{
    return texture_batch(call.root, call.reply);
}

// contrast, idm and correlation: the exponents (no effect on correlation).
constexpr option_spec exponent_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_int("-lambda", 1), opt_int("-kappa", 2)};

int feature_of(const module_call &call, const command_args &a, texture_feature feature)
{
    const bool exponents = feature == feature_contrast || feature == feature_idm;
    return texture_feature_field(call.root, a.text("-in"), a.text("-out"), feature,
                                 exponents ? a.integer("-kappa") : 2, exponents ? a.integer("-lambda") : 1);
}

int cmd_energy(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_energy);
}

int cmd_entropy(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_entropy);
}

int cmd_mmax(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_mmax);
}

int cmd_contrast(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_contrast);
}

int cmd_idm(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_idm);
}

int cmd_correlation(const module_call &call, const command_args &a)
{
    return feature_of(call, a, feature_correlation);
}

constexpr command_word image_words[] = {
    arguments_range_row("loadimg", 1, 2, cmd_loadimg),
    arguments_range_row("saveimg", 1, 2, cmd_saveimg),
    word_row("cnvimg", cnvimg_options, cmd_cnvimg, check_cnvimg),
    positional_row("photohisto", 1, photohisto_options, cmd_photohisto),
    word_row("pixeldata", pixeldata_options, cmd_pixeldata),
    word_row("mosaic", mosaic_options, cmd_mosaic),
    word_row("filter", filter_options, cmd_filter, check_filter),
    word_row("crop", crop_options, cmd_crop, check_crop),
    word_row("fft", fft_options, cmd_fft),
    word_row("fft2", fft2_options, cmd_fft2),
    word_row("visualfft", visualfft_options, cmd_visualfft),
    word_row("conv", conv_options, cmd_conv),
    word_row("convmatrix", convmatrix_options, cmd_convmatrix),
    word_row("idim", in_out_options, cmd_idim),
    word_row("visualcom", visualcom_options, cmd_visualcom),
    word_row("comatrix", comatrix_options, cmd_comatrix),
    own_grammar_row("matrix", cmd_matrix),
    positional_row("print", 1, print_options, cmd_print),
    word_row("freqstat", freqstat_options, cmd_freqstat),
    word_row("calcfuzzy", calcfuzzy_options, cmd_calcfuzzy),
    word_row("stripfirst", stripfirst_options, cmd_stripfirst),
    word_row("threshold", threshold_options, cmd_threshold, check_threshold),
    word_row("histoeq", in_out_options, cmd_histoeq),
    word_row("balance", in_out_options, cmd_balance),
    word_row("freqvar", in_out_options, cmd_freqvar),
    word_row("splitvec", splitvec_options, cmd_splitvec),
    word_row("feature", feature_options, cmd_feature),
    word_row("freqvec", freqvec_options, cmd_freqvec),
    word_row("shiftspec", in_out_options, cmd_shiftspec),
    word_row("thresval", in_out_options, cmd_thresval),
    word_row("grayhst", in_out_options, cmd_grayhst),
    word_row("savem", in_out_options, cmd_savem),
    word_row("loadm", in_out_options, cmd_loadm),
    bare_row("textures", cmd_textures),
    word_row("energy", in_out_options, cmd_energy),
    word_row("entropy", in_out_options, cmd_entropy),
    word_row("mmax", in_out_options, cmd_mmax),
    word_row("contrast", exponent_options, cmd_contrast),
    word_row("idm", exponent_options, cmd_idm),
    word_row("correlation", exponent_options, cmd_correlation),
};

constexpr option_policy image_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.integers_within_int32 = true;
    return p;
}();

}  // namespace

constexpr word_table image_table = make_word_table("image", image_words, image_policy);

int image_commands(const module_call &call)
{
    return run_word_table(image_table, call);
}

}  // namespace ril
