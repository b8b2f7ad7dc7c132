// The image-object toolbox (chain slot 17): 100 words for im images, blobs,
// point patterns, densities, tessellations, volumes, series, time warping
// and file-system utilities. Words are compared in table order, whole and
// with case. Option rules shared by every word: a name takes any token, and
// one at the line's end counts as not given; an integer is digits after at
// most one "-" that a digit follows; a real is digits and "." after such a
// "-" ("." alone reads 0); a number at the line's end is refused; a word
// without options runs with its defaults.
#include "image/blobs/blob_features.h"
#include "image/blobs/blob_points.h"
#include "image/points/densities.h"
#include "image/toolbox/im_cooccurrence.h"
#include "image/toolbox/im_filters.h"
#include "image/toolbox/im_fourier.h"
#include "image/core/im_thresholds.h"
#include "image/toolbox/im_words.h"
#include "image/morphology/morphology_words.h"
#include "image/points/nearest_neighbours.h"
#include "image/points/point_statistics.h"
#include "image/points/point_statistics_words.h"
#include "image/points/random_points.h"
#include "image/blobs/segmentation_words.h"
#include "image/image_modules.h"
#include "image/toolbox/net_words.h"
#include "image/series/series_grid_words.h"
#include "image/toolbox/shell_words.h"
#include "image/series/time_warp_words.h"
#include "image/analysis/variogram.h"
#include "image/volumes/volume_blob_words.h"
#include "image/volumes/volume_thresholds.h"
#include "image/tessellation/voronoi_words.h"
#include "kernel/interpreter/command_words.h"

namespace ril {
namespace {

// -n name -v name: the attribute words.
// imfractal -i im -dout frame [-curve frame] [-pnts 5 -xadd 4 -yadd 4 -xsize 16 -ysize 16 -base 2]
constexpr option_spec imfractal_options[] = {opt_text("-i", required), opt_text("-dout", required),
                                             opt_text("-curve"),        opt_int("-pnts", 5),
                                             opt_int("-xadd", 4),       opt_int("-yadd", 4),
                                             opt_int("-xsize", 16),     opt_int("-ysize", 16),
                                             opt_float("-base", 2)};

constexpr option_spec attribute_options[] = {opt_text("-n", required), opt_text("-v", required)};

// imcreate -n name -t type -d depth -w width -h height [-ti -ci -li]
constexpr option_spec imcreate_options[] = {opt_text("-n", required), opt_int("-t", -1), opt_int("-d", -1),
                                            opt_int("-w", -1),        opt_int("-h", -1), opt_int("-ti", 0),
                                            opt_int("-ci", 0),        opt_int("-li", 0)};

// -n name [-x 0 -y 0] -v name: the pixel words.
constexpr option_spec pixel_options[] = {opt_text("-n", required), opt_int("-x", 0), opt_int("-y", 0),
                                         opt_text("-v", required)};

// -src name -dest name
constexpr option_spec src_dest_options[] = {opt_text("-src", required), opt_text("-dest", required)};

// data2im, im2data: both names optional, nothing done.
constexpr option_spec optional_src_dest_options[] = {opt_text("-src"), opt_text("-dest")};

// imconvert -src -dest -t type -d depth
constexpr option_spec imconvert_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                             opt_int("-t", -1), opt_int("-d", -1)};

// imsize -n name [-fout name]
constexpr option_spec imsize_options[] = {opt_text("-n", required), opt_text("-fout")};

// imload -n name -f file [-ti -ci -li]
constexpr option_spec imload_options[] = {opt_text("-n", required), opt_text("-f", required), opt_int("-ti", 0),
                                          opt_int("-ci", 0), opt_int("-li", 0)};

// imsave -n name -f file
constexpr option_spec imsave_options[] = {opt_text("-n", required), opt_text("-f", required)};

// im2image -gray g | -red r -green g -blue b, -dest name
constexpr option_spec im2image_options[] = {opt_text("-gray"), opt_text("-red"), opt_text("-green"),
                                            opt_text("-blue"), opt_text("-dest", required)};

// imhistogram -src -fout [-bits 8]
constexpr option_spec imhistogram_options[] = {opt_text("-src", required), opt_text("-fout", required),
                                               opt_int("-bits", 8)};

// imconstraint -src -dest [-t 0 -lb 0 -lv 0 -ub 0xfffffff -uv 0xfffffff]
constexpr option_spec imconstraint_options[] = {
    opt_text("-src", required), opt_text("-dest", required), opt_int("-t", 0),          opt_int("-lb", 0),
    opt_int("-lv", 0),          opt_int("-ub", 0xfffffff),   opt_int("-uv", 0xfffffff)};

// imcrop -src -dest [-x1 0 -y1 0 -x2 1 -y2 1]
constexpr option_spec imcrop_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                          opt_int("-x1", 0), opt_int("-y1", 0), opt_int("-x2", 1),
                                          opt_int("-y2", 1)};

// imvoronoi -d sites -dout edges [-dout2 vertices] [-t] [-p] [-s -sites -xmin -xmax -ymin -ymax]
constexpr option_spec imvoronoi_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-dout2"), opt_flag("-t"),  opt_flag("-p"),
    opt_flag("-s"),           opt_text("-sites"),          opt_text("-xmin"),  opt_text("-xmax"), opt_text("-ymin"),
    opt_text("-ymax")};

// imbuildnet -v vertices -e edges -dout segments -w width -h height
constexpr option_spec imbuildnet_options[] = {opt_text("-v", required), opt_text("-e", required),
                                              opt_text("-dout", required), opt_text("-w", required),
                                              opt_text("-h", required)};

// imnetangleslenghts -v vertices -e edges
constexpr option_spec net_options[] = {opt_text("-v", required), opt_text("-e", required)};

// reduce -d data -pcin axes -dout name
constexpr option_spec reduce_options[] = {opt_text("-d", required), opt_text("-pcin", required),
                                          opt_text("-dout", required)};

// timewarp -fa a -fb b [-pairs -operations -stat]
constexpr option_spec timewarp_options[] = {opt_text("-fa", required), opt_text("-fb", required),
                                            opt_text("-pairs"), opt_text("-operations"), opt_text("-stat")};

// timewarp2 -a ax -fa ay -b bx -fb by [-pairs -operations -stat]
constexpr option_spec timewarp2_options[] = {opt_text("-a", required), opt_text("-fa", required),
                                             opt_text("-b", required), opt_text("-fb", required),
                                             opt_text("-pairs"),       opt_text("-operations"),
                                             opt_text("-stat")};

// timewarplines -fa -fb -pairs [-step 1] [-c1 -c2 -conn -corr -cfunc -border]
constexpr option_spec timewarplines_options[] = {
    opt_text("-fa", required), opt_text("-fb", required), opt_text("-pairs", required), opt_float("-step", 1),
    opt_text("-c1"),           opt_text("-c2"),           opt_text("-conn"),            opt_text("-corr"),
    opt_text("-cfunc"),        opt_text("-border")};

// timewarpcorrelation -fa -fb -pairs [-points 1000] [-cf field]
constexpr option_spec timewarpcorrelation_options[] = {opt_text("-fa", required), opt_text("-fb", required),
                                                       opt_text("-pairs", required),
                                                       opt_text("-points", optional, "1000"), opt_text("-cf")};

// smooth -fin -dout -s -t [-a 0 -b 0 -K 3 -V 0.1 -W 0.1]: numbers as names.
constexpr option_spec smooth_options[] = {
    opt_text("-fin", required),      opt_text("-dout", required),     opt_text("-s", required),
    opt_text("-t", required),        opt_text("-a", optional, "0"),   opt_text("-b", optional, "0"),
    opt_text("-K", optional, "3"),   opt_text("-V", optional, "0.1"), opt_text("-W", optional, "0.1")};

// lattice -dout -dim [-x_start -y_start -z_start 0] [-x_step ... 1] [-x_points ... 1]
constexpr option_spec lattice_options[] = {
    opt_text("-dout", required), opt_int("-dim", 0),         opt_float("-x_start", 0), opt_float("-y_start", 0),
    opt_float("-z_start", 0),    opt_float("-x_step", 1),    opt_float("-y_step", 1),  opt_float("-z_step", 1),
    opt_int("-x_points", 1),     opt_int("-y_points", 1),    opt_int("-z_points", 1)};

// unpackpriories -d frame -dout frame
constexpr option_spec unpackpriories_options[] = {opt_text("-d", required), opt_text("-dout", required)};

// -A name [-x 0 -y 0]: the view words of a set image.
constexpr option_spec view_options[] = {opt_text("-A", required), opt_int("-x", 0), opt_int("-y", 0)};

// imcomplement -A -dest
constexpr option_spec complement_options[] = {opt_text("-A", required), opt_text("-dest", required)};

// -A -B -dest [-x 0 -y 0]: set operations and morphology with an element.
constexpr option_spec element_options[] = {opt_text("-A", required), opt_text("-B", required),
                                           opt_text("-dest", required), opt_int("-x", 0), opt_int("-y", 0)};

// -A -S -B -dest [-x 0 -y 0]: growing from a seed image.
constexpr option_spec growth_options[] = {opt_text("-A", required), opt_text("-S", required),
                                          opt_text("-B", required),  opt_text("-dest", required),
                                          opt_int("-x", 0),          opt_int("-y", 0)};

// imskeleton -A -dest [-B -x -y]: the element is accepted and not used.
constexpr option_spec skeleton_options[] = {opt_text("-A", required), opt_text("-dest", required),
                                            opt_text("-B"), opt_int("-x", 0), opt_int("-y", 0)};

// imareacoloring -src -mask -dest [-color 0]
constexpr option_spec areacoloring_options[] = {opt_text("-src", required), opt_text("-mask", required),
                                                opt_text("-dest", required), opt_int("-color", 0)};

// imsegment -src -cout -dout [-blobindex]
constexpr option_spec segment_options[] = {opt_text("-src", required), opt_text("-cout", required),
                                           opt_text("-dout", required), opt_text("-blobindex")};

// imsegmentcoloring -src -dest -s frame -i frame: -s and -i are checked
// after the source's look-up.
constexpr option_spec segmentcoloring_options[] = {opt_text("-src", required), opt_text("-dest", required),
                                                   opt_text("-s"), opt_text("-i")};

// funcname -s text -fout name
constexpr option_spec funcname_options[] = {opt_text("-fout", required), opt_text("-s", required)};

// funcparam -s text -fout name -i index (read without checking its characters)
constexpr option_spec funcparam_options[] = {opt_text("-fout", required), opt_text("-s", required),
                                             opt_text("-i", required)};

// shellgetcwd [-fout name]
constexpr option_spec shellgetcwd_options[] = {opt_text("-fout")};

// shellsetcwd -path p
constexpr option_spec shellsetcwd_options[] = {opt_text("-path", required)};

// shellmkdir, shellrmdir -path p -dir d
constexpr option_spec path_dir_options[] = {opt_text("-path", required), opt_text("-dir", required)};

// shellcp -srcpath s -destpath d -file f
constexpr option_spec shellcp_options[] = {opt_text("-srcpath", required), opt_text("-destpath", required),
                                           opt_text("-file", required)};

// shellcpall -srcpath s -destpath d [-r]
constexpr option_spec shellcpall_options[] = {opt_text("-srcpath", required), opt_text("-destpath", required),
                                              opt_flag("-r")};

// shellrm -path p -file f
constexpr option_spec shellrm_options[] = {opt_text("-path", required), opt_text("-file", required)};

// shellrmall -path p [-r]
constexpr option_spec shellrmall_options[] = {opt_text("-path", required), opt_flag("-r")};

// shellls, shelllsdir, shelllsfile -path p [-fout name] [-sort]
constexpr option_spec listing_options[] = {opt_text("-path", required), opt_text("-fout"), opt_flag("-sort")};

// imtopbottompoints -i im -dout frame [-s 3] [-neq] [-t] [-b]
constexpr option_spec imtopbottompoints_options[] = {opt_text("-i", required), opt_text("-dout", required),
                                                     opt_int("-s", 3),           opt_flag("-neq"),
                                                     opt_flag("-t"),             opt_flag("-b")};

// immasspoints -i im -c cldata -d frame -dout frame
constexpr option_spec immasspoints_options[] = {opt_text("-i", required), opt_text("-c", required),
                                                opt_text("-d", required), opt_text("-dout", required)};

// imgundersen -i im -c cldata -d frame -dout frame [-m 0] [-v 10]
constexpr option_spec imgundersen_options[] = {opt_text("-i", required), opt_text("-c", required),
                                               opt_text("-d", required), opt_text("-dout", required),
                                               opt_int("-m", 0),         opt_int("-v", 10)};

// immarks -i grey -bwi binary -c cldata -d frame -dout frame and one bit per feature group
constexpr option_spec immarks_options[] = {
    opt_text("-i", required),  opt_text("-bwi", required), opt_text("-c", required),
    opt_text("-d", required),  opt_text("-dout", required), opt_flag("-avgvar", feature_avgvar),
    opt_flag("-eig", feature_eig), opt_flag("-card", feature_card), opt_flag("-mass", feature_mass),
    opt_flag("-stdmass", feature_stdmass), opt_flag("-border", feature_border)};

// impointfieldstat -i im -d frame [-dout] [-fout] [-pnts 100] [-radd 1] [-px 0] [-py 0] [-m]
//   [-test 1] [-mask 1] [-asize 0.5] [-bsize 0.25] and one bit per statistic, [-ref]
constexpr option_spec impointfieldstat_options[] = {
    opt_text("-i", required), opt_text("-d", required), opt_text("-dout"),        opt_text("-fout"),
    opt_int("-pnts", 100),    opt_float("-radd", 1),    opt_float("-px", 0),      opt_float("-py", 0),
    opt_text("-m"),           opt_int("-test", 1),      opt_int("-mask", 1),      opt_float("-asize", 0.5),
    opt_float("-bsize", 0.25), opt_flag("-r", pstat_r), opt_flag("-K", pstat_K),  opt_flag("-L", pstat_L),
    opt_flag("-g", pstat_g),  opt_flag("-Lx", pstat_Lx), opt_flag("-gx", pstat_gx), opt_flag("-k", pstat_k),
    opt_flag("-z", pstat_z),  opt_flag("-ref")};

// imnearestneighbour -d frame -dout frame [-k 1] and one bit per family
constexpr option_spec imnearestneighbour_options[] = {
    opt_text("-d"),
    opt_text("-dout", required),
    in_range(opt_int("-k", 1), 1, INT32_MAX),  // no neighbour would leave an empty frame
    opt_flag("-index", nn_index),
    opt_flag("-angle", nn_angle),
    opt_flag("-cumangle", nn_cumangle),
    opt_flag("-contangle", nn_contangle),
    opt_flag("-dist", nn_dist),
    opt_flag("-cumdist", nn_cumdist),
    opt_flag("-contdist", nn_contdist)};

// imrandpoints -dout frame [-pnts 1000] [-w 512] [-h 512]
constexpr option_spec imrandpoints_options[] = {opt_text("-dout", required), opt_int("-pnts", 1000),
                                                opt_int("-w", 512), opt_int("-h", 512)};

// imkernel1d -v field -p field -dout frame [-pins 100] [-a 0] [-b 3.1415927] [-k 4] [-V 1] [-c 1e11]
constexpr option_spec imkernel1d_options[] = {
    opt_text("-v", required), opt_text("-p", required), opt_text("-dout", required), opt_int("-pins", 100),
    opt_float("-a", 0),       opt_float("-b", 3.1415927), opt_int("-k", 4),          opt_float("-V", 1),
    opt_float("-c", 1e11)};

// imknn1d: as imkernel1d with -K (the kernel's mass) in place of -V
constexpr option_spec imknn1d_options[] = {
    opt_text("-v", required), opt_text("-p", required), opt_text("-dout", required), opt_int("-pins", 100),
    opt_float("-a", 0),       opt_float("-b", 3.1415927), opt_int("-k", 4),          opt_float("-K", 1),
    opt_float("-c", 1e11)};

// impnn1d [-v] [-p] [-dout] [-pins 100] [-a 0] [-b 3.1415927] [-s 1] [-c 1e11]: read, nothing done
constexpr option_spec impnn1d_options[] = {opt_text("-v"),     opt_text("-p"),          opt_text("-dout"),
                                           opt_int("-pins", 100), opt_float("-a", 0), opt_float("-b", 3.1415927),
                                           opt_float("-s", 1),  opt_float("-c", 1e11)};

// imkernel2d -p pattern -t targets -dout frame [-k 6] [-V 50] [-c 1e11]
constexpr option_spec imkernel2d_options[] = {opt_text("-p", required), opt_text("-t", required),
                                              opt_text("-dout", required), opt_int("-k", 6),
                                              opt_float("-V", 50),        opt_float("-c", 1e11)};

// imknn2d -p pattern -t targets -dout frame [-k 6] [-K 50] [-c 1e11]
constexpr option_spec imknn2d_options[] = {opt_text("-p", required), opt_text("-t", required),
                                           opt_text("-dout", required), opt_int("-k", 6),
                                           opt_float("-K", 50),        opt_float("-c", 1e11)};

// impnn2d -p pattern -t targets -dout frame [-s 50] [-c 1e11]
constexpr option_spec impnn2d_options[] = {opt_text("-p", required), opt_text("-t", required),
                                           opt_text("-dout", required), opt_float("-s", 50),
                                           opt_float("-c", 1e11)};

// imparticle3d -i volume -dout frame [-intensity]
constexpr option_spec imparticle3d_options[] = {opt_text("-i", required), opt_text("-dout", required),
                                                opt_flag("-intensity")};

constexpr command_word toolbox_words[] = {
    word_row("funcname", funcname_options, cmd_funcname),
    word_row("funcparam", funcparam_options, cmd_funcparam),
    word_row("shellgetcwd", shellgetcwd_options, cmd_shellgetcwd),
    word_row("shellsetcwd", shellsetcwd_options, cmd_shellsetcwd),
    word_row("shellmkdir", path_dir_options, cmd_shellmkdir),
    word_row("shellrmdir", path_dir_options, cmd_shellrmdir),
    word_row("shellcp", shellcp_options, cmd_shellcp),
    word_row("shellcpall", shellcpall_options, cmd_shellcpall),
    word_row("shellrm", shellrm_options, cmd_shellrm),
    word_row("shellrmall", shellrmall_options, cmd_shellrmall),
    operation_row("shellls", list_all, listing_options, cmd_shellls),
    operation_row("shelllsdir", list_directories, listing_options, cmd_shellls),
    operation_row("shelllsfile", list_files, listing_options, cmd_shellls),
    word_row("reduce", reduce_options, cmd_reduce),
    word_row("timewarp", timewarp_options, cmd_timewarp),
    word_row("timewarp2", timewarp2_options, cmd_timewarp2),
    word_row("timewarplines", timewarplines_options, cmd_timewarplines),
    word_row("timewarpcorrelation", timewarpcorrelation_options, cmd_timewarpcorrelation),
    word_row("smooth", smooth_options, cmd_smooth),
    word_row("lattice", lattice_options, cmd_lattice),
    word_row("unpackpriories", unpackpriories_options, cmd_unpackpriories),
    word_row("imcreate", imcreate_options, cmd_imcreate),
    operation_row("imgettime", im_time, attribute_options, cmd_imgetattribute),
    operation_row("imputtime", im_time, attribute_options, cmd_imputattribute),
    operation_row("imgetcolor", im_colour, attribute_options, cmd_imgetattribute),
    operation_row("imputcolor", im_colour, attribute_options, cmd_imputattribute),
    operation_row("imgetlayer", im_layer, attribute_options, cmd_imgetattribute),
    operation_row("imputlayer", im_layer, attribute_options, cmd_imputattribute),
    operation_row("imgetpixel", im_real_part, pixel_options, cmd_imgetpixel),
    operation_row("imputpixel", im_real_part, pixel_options, cmd_imputpixel),
    operation_row("imgetipixel", im_imaginary_part, pixel_options, cmd_imgetpixel),
    operation_row("imputipixel", im_imaginary_part, pixel_options, cmd_imputpixel),
    word_row("imconvert", imconvert_options, cmd_imconvert),
    word_row("imsize", imsize_options, cmd_imsize),
    word_row("imcopy", src_dest_options, cmd_imcopy),
    word_row("imcopylist", src_dest_options, cmd_imcopylist),
    word_row("imload", imload_options, cmd_imload),
    word_row("imsave", imsave_options, cmd_imsave),
    word_row("image2im", src_dest_options, cmd_image2im),
    word_row("im2image", im2image_options, cmd_im2image),
    word_row("matrix2im", src_dest_options, cmd_matrix2im),
    word_row("im2matrix", src_dest_options, cmd_im2matrix),
    word_row("data2im", optional_src_dest_options, cmd_im_nothing),
    word_row("im2data", optional_src_dest_options, cmd_im_nothing),
    word_row("imhistogram", imhistogram_options, cmd_imhistogram),
    word_row("imconstraint", imconstraint_options, cmd_imconstraint),
    word_row("imcrop", imcrop_options, cmd_imcrop),
    word_row("imnegate", src_dest_options, cmd_imnegate),
    word_row("imfilter", imfilter_options, cmd_imfilter),
    word_row("imfindthreshold", imfindthreshold_options, cmd_imfindthreshold),
    word_row("imthreshold", imthreshold_options, cmd_imthreshold),
    word_row("imfft", imfft_options, cmd_imfft),
    word_row("imvisualizefft", imvisualizefft_options, cmd_imvisualizefft),
    word_row("imconvolution", imconvolution_options, cmd_imconvolution),
    word_row("imedge", imedge_options, cmd_imedge),
    word_row("imtranslate", view_options, cmd_imtranslate),
    word_row("imreflect", view_options, cmd_imreflect),
    word_row("imcomplement", complement_options, cmd_imcomplement),
    operation_row("imdifference", set_difference, element_options, cmd_imsetoperation),
    operation_row("imunion", set_union, element_options, cmd_imsetoperation),
    operation_row("imintersection", set_intersection, element_options, cmd_imsetoperation),
    operation_row("imdilate", morph_dilate, element_options, cmd_immorphology),
    operation_row("imerode", morph_erode, element_options, cmd_immorphology),
    operation_row("imopen", morph_open, element_options, cmd_immorphology),
    operation_row("imclose", morph_close, element_options, cmd_immorphology),
    operation_row("imboudary", morph_boundary, element_options, cmd_immorphology),
    operation_row("imregionfill", grow_region_fill, growth_options, cmd_imgrow),
    operation_row("imconnected", grow_connected, growth_options, cmd_imgrow),
    word_row("imskeleton", skeleton_options, cmd_imskeleton),
    word_row("imareacoloring", areacoloring_options, cmd_imareacoloring),
    word_row("imcooccurence", imcooccurence_options, cmd_imcooccurence),
    word_row("imcofeatures", imcofeatures_options, cmd_imcofeatures),
    word_row("imsegment", segment_options, cmd_imsegment),
    word_row("imfloodsegment", segment_options, cmd_imfloodsegment),
    word_row("imsegmentcoloring", segmentcoloring_options, cmd_imsegmentcoloring),
    word_row("imtopbottompoints", imtopbottompoints_options, cmd_imtopbottompoints),
    word_row("immasspoints", immasspoints_options, cmd_immasspoints),
    word_row("imgundersen", imgundersen_options, cmd_imgundersen),
    word_row("immarks", immarks_options, cmd_immarks),
    word_row("impointfieldstat", impointfieldstat_options, cmd_impointfieldstat),
    word_row("imnearestneighbour", imnearestneighbour_options, cmd_imnearestneighbour),
    word_row("imrandpoints", imrandpoints_options, cmd_imrandpoints),
    word_row("imkernel1d", imkernel1d_options, cmd_imkernel1d),
    word_row("imknn1d", imknn1d_options, cmd_imknn1d),
    word_row("impnn1d", impnn1d_options, cmd_im_nothing),
    operation_row("imkernel2d", pairs_kernel, imkernel2d_options, cmd_density_pairs),
    operation_row("imknn2d", pairs_knn, imknn2d_options, cmd_density_pairs),
    operation_row("impnn2d", pairs_pnn, impnn2d_options, cmd_density_pairs),
    word_row("imvoronoi", imvoronoi_options, cmd_imvoronoi),
    word_row("imbuildnet", imbuildnet_options, cmd_imbuildnet),
    word_row("imnetangleslenghts", net_options, cmd_imnetangleslenghts),
    word_row("imfractal", imfractal_options, cmd_imfractal),
    word_row("imhistogram3d", imhistogram3d_options, cmd_imhistogram3d),
    word_row("imfindthreshold3d", imfindthreshold3d_options, cmd_imfindthreshold3d),
    word_row("imsegment3d", segment_options, cmd_imsegment3d),
    word_row("immasspoints3d", immasspoints_options, cmd_immasspoints3d),
    word_row("imgundersen3d", imgundersen_options, cmd_imgundersen3d),
    word_row("immarks3d", immarks_options, cmd_immarks3d),
    word_row("imparticle3d", imparticle3d_options, cmd_imparticle3d),
    word_row("impointfieldstat3d", impointfieldstat3d_options, cmd_impointfieldstat3d),
};
static_assert(sizeof(toolbox_words) / sizeof(toolbox_words[0]) == 100, "the toolbox has 100 words");

constexpr option_policy toolbox_policy = [] {
    option_policy p;
    p.text_at_line_end_is_absent = true;
    p.real_may_lack_digits = true;
    return p;
}();

}  // namespace

constexpr word_table toolbox_table = make_word_table("toolbox", toolbox_words, toolbox_policy);

int toolbox_commands(const module_call &call)
{
    return run_word_table(toolbox_table, call);
}

}  // namespace ril
