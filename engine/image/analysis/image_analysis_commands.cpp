// The image analysis command module (chain slot 16): region segmentation and
// region features of grey images, edge and line detection, extreme points,
// edge frequency, fractal measures and graphs kept as a vertex frame and an
// edge frame. Words are compared in table order, whole and with case; a name
// at the line's end counts as not given; a word without any option is
// refused, but tolpex, which takes none. "delaunay" is recognised and passed
// on down the chain.
#include "image/analysis/counting_frame.h"
#include "image/analysis/edge_maps.h"
#include "image/analysis/extreme_points.h"
#include "image/analysis/graph_words.h"
#include "image/analysis/hough_lines.h"
#include "image/image_modules.h"
#include "image/analysis/region_areas.h"
#include "image/analysis/region_maps.h"
#include "image/analysis/variogram.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// tolpex: a data frame "tolpex" with the float field "testi" holding 42.0.
int cmd_tolpex(const module_call &call, const command_args &)
{
    int rc = create_data_frame(call.root, "tolpex");
    if (rc != 0)
        return rc;
    void *data = nullptr;
    if ((rc = alloc_typed_vector(TYPE_FLOAT, 1, &data)) != 0)
        return rc;
    static_cast<float *>(data)[0] = 42.0f;
    return insert_field(call.root, "tolpex", "testi", TYPE_FLOAT, USAGE_FIELD, 1, data);
}

// The word is known here and still declined, so it goes on to the toolbox.
int cmd_delaunay(const module_call &, const command_args &)
{
    return ERR_UNKNOWN_COMMAND;
}

// uasd -in img -out v -val t
constexpr option_spec uasd_options[] = {opt_text("-in", required), opt_text("-out", required),
                                        opt_int("-val", -1, required)};

int cmd_uasd(const module_call &call, const command_args &a)
{
    return region_area_counts(call.root, a.text("-in"), a.text("-out"), a.integer("-val"));
}

// uad -in img -out v -val t [-feat 1]
constexpr option_spec uad_options[] = {opt_text("-in", required), opt_text("-out", required),
                                       opt_int("-val", -1, required), opt_int("-feat", 1)};

int cmd_uad(const module_call &call, const command_args &a)
{
    return feature_distribution_vector(call.root, a.text("-in"), a.text("-out"), a.integer("-val"),
                                       a.integer("-feat"));
}

// negative -in img -out img
constexpr option_spec in_out_options[] = {opt_text("-in", required), opt_text("-out", required)};

int cmd_negative(const module_call &call, const command_args &a)
{
    return negative_image(call.root, a.text("-in"), a.text("-out"));
}

// tsipix -d pairs -dout points -in img [-feat 1] [-colmost r [g b]] [-colless r [g b]]
constexpr option_spec tsipix_options[] = {opt_text("-d", required),   opt_text("-dout", required),
                                          opt_text("-in", required),  opt_int("-feat", 1),
                                          opt_colour("-colmost", 0), opt_colour("-colless", 0)};

rgb colour_of(const command_args &a, const char *option)
{
    return rgb{{a.channel(option, 0), a.channel(option, 1), a.channel(option, 2)}};
}

int cmd_tsipix(const module_call &call, const command_args &a)
{
    const pixel_map_options o{a.text("-d"), a.text("-dout"), a.text("-in"), a.integer("-feat"),
                              colour_of(a, "-colmost"), colour_of(a, "-colless")};
    return pixel_map_frame(call.root, o);
}

// imgfeat and flocfeat -in img -out frame -val t [-r 10]
constexpr option_spec frame_feature_options[] = {opt_text("-in", required), opt_text("-out", required),
                                                 opt_int("-val", -1, required), opt_int("-r", 10)};

int cmd_imgfeat(const module_call &call, const command_args &a)
{
    return image_features(call.root, a.text("-in"), a.text("-out"), a.integer("-val"), a.integer("-r"));
}

int cmd_flocfeat(const module_call &call, const command_args &a)
{
    return floc_features(call.root, a.text("-in"), a.text("-out"), a.integer("-val"), a.integer("-r"));
}

// log -in img -out img [-mask 1]
constexpr option_spec log_options[] = {opt_text("-in", required), opt_text("-out", required), opt_int("-mask", 1)};

int cmd_log(const module_call &call, const command_args &a)
{
    return laplacian_edges(call.root, a.text("-in"), a.text("-out"), a.integer("-mask"));
}

// grad -in img -out img [-tmp img] [-mask name: its first character, "r" when absent] [-thresper 10]
constexpr option_spec grad_options[] = {opt_text("-in", required), opt_text("-out", required), opt_text("-tmp"),
                                        opt_text("-mask"), opt_int("-thresper", 10)};

int cmd_grad(const module_call &call, const command_args &a)
{
    return gradient_edges(call.root, a.text("-in"), a.text("-out"), a.text("-tmp"), a.text("-mask"),
                          a.integer("-thresper"));
}

// hough -in img -out img [-tmp -vdata -edata] [-r 300 -t 360 -l 20 -h 50 -hrad 2]
constexpr option_spec hough_options[] = {
    opt_text("-in", required), opt_text("-out", required), opt_text("-tmp"),     opt_text("-vdata"),
    opt_text("-edata"),        opt_int("-r", 300),         opt_int("-t", 360),    opt_int("-l", 20),
    opt_int("-h", 50),         opt_int("-hrad", 2)};

int cmd_hough(const module_call &call, const command_args &a)
{
    const hough_request o{a.text("-in"),     a.text("-out"),     a.text("-tmp"),     a.text("-vdata"),
                          a.text("-edata"),  a.integer("-r"),    a.integer("-t"),    a.integer("-l"),
                          a.integer("-h"),   a.integer("-hrad")};
    return hough_lines(call.root, o);
}

// hough2 -in img -out img [-tmp -vdata -edata] [-lines 100]: reads and checks its options and changes nothing.
constexpr option_spec hough2_options[] = {opt_text("-in", required), opt_text("-out", required), opt_text("-tmp"),
                                          opt_text("-vdata"),        opt_text("-edata"),         opt_int("-lines", 100)};

int cmd_hough2(const module_call &, const command_args &)
{
    return 0;
}

// edgefr -in img -fout v [-d 1]
constexpr option_spec edgefr_options[] = {opt_text("-in", required), opt_text("-fout", required), opt_int("-d", 1)};

int cmd_edgefr(const module_call &call, const command_args &a)
{
    return edge_frequency_vector(call.root, a.text("-in"), a.text("-fout"), a.integer("-d"));
}

// gr2fr and cutarcs -vdata v -edata e -dout frame
constexpr option_spec graph_options[] = {opt_text("-vdata", required), opt_text("-edata", required),
                                         opt_text("-dout", required)};

// findtb -in img -dout frame [-size 3] [-neq] [-t] [-b]
constexpr option_spec findtb_options[] = {opt_text("-in", required), opt_text("-dout", required), opt_int("-size", 3),
                                          opt_flag("-neq"), opt_flag("-t"), opt_flag("-b")};

int cmd_findtb(const module_call &call, const command_args &a)
{
    return extreme_point_frame(call.root, a.text("-in"), a.text("-dout"), a.integer("-size"), a.has("-neq"),
                               extreme_kinds{a.has("-t"), a.has("-b")});
}

// fractald -in img -dout frame [-pnts 5]
constexpr option_spec fractald_options[] = {opt_text("-in", required), opt_text("-dout", required),
                                            opt_int("-pnts", 5)};

int cmd_fractald(const module_call &call, const command_args &a)
{
    return fractal_frame(call.root, a.text("-in"), a.text("-dout"), a.integer("-pnts"));
}

// arclength -vdata v -edata e -fout v -dout frame [-val -3]
constexpr option_spec arclength_options[] = {opt_text("-vdata", required), opt_text("-edata", required),
                                             opt_text("-fout", required), opt_text("-dout", required),
                                             opt_int("-val", -3)};

// tolpex takes nothing: its line is the word alone, where the module's other
// words refuse an empty line.
constexpr option_policy tolpex_policy{};

constexpr command_word image_analysis_words[] = {
    with_policy(bare_row("tolpex", cmd_tolpex), tolpex_policy),
    word_row("uasd", uasd_options, cmd_uasd),
    word_row("uad", uad_options, cmd_uad),
    word_row("negative", in_out_options, cmd_negative),
    word_row("tsipix", tsipix_options, cmd_tsipix),
    word_row("imgfeat", frame_feature_options, cmd_imgfeat),
    word_row("flocfeat", frame_feature_options, cmd_flocfeat),
    word_row("log", log_options, cmd_log),
    word_row("grad", grad_options, cmd_grad),
    word_row("hough", hough_options, cmd_hough),
    word_row("hough2", hough2_options, cmd_hough2),
    word_row("edgefr", edgefr_options, cmd_edgefr),
    word_row("gr2fr", graph_options, cmd_gr2fr),
    word_row("findtb", findtb_options, cmd_findtb),
    word_row("fractald", fractald_options, cmd_fractald),
    own_grammar_row("delaunay", cmd_delaunay),
    word_row("cutarcs", graph_options, cmd_cutarcs),
    word_row("arclength", arclength_options, cmd_arclength),
};

constexpr option_policy image_analysis_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.refuse_empty_line = true;
    p.minus_one_is_absent = true;  // -val -1 of uasd, uad, imgfeat and flocfeat
    return p;
}();

}  // namespace

constexpr word_table image_analysis_table =
    make_word_table("image_analysis", image_analysis_words, image_analysis_policy);

int image_analysis_commands(const module_call &call)
{
    return run_word_table(image_analysis_table, call);
}

}  // namespace ril
