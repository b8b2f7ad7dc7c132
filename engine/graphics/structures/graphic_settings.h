// Graphic settings: each setter fills a fresh spec from the option values of
// one graphics word and merges it into the structure's list (flagged for a
// rebuild); each remover flags the matching specs for deletion. Neither
// builds anything: the word runs update_graphic afterwards.
//
// Every operation takes the root handle and the structure's path first and
// answers the structure lookup's code when that fails (nothing changes), -2
// when memory runs out (nothing merged), else 0 unless told otherwise.
// Text arguments may be null for "not given".
#pragma once

#include <string>
#include <vector>

#include "graphics/structures/graphic_structure.h"

namespace ril {

// Scaling arguments: scaling := code, and field, min_text, max_text each when
// given. For SCALING_ABS, min and max := the numbers the texts start with (0
// and 1 for texts not given).
void set_spec_scaling(primitive_spec &spec, int scaling, const char *field, const char *min_text,
                      const char *max_text);

// ---- Setters of the map and axis words ---------------------------------------

int set_axis_spec(root_handle root, const char *path, const char *axis, int scaling,
                  const char *field, const char *min_text, const char *max_text, int steps);
// set_saxis_spec is declared in graphics_services.h (subgraph, axis, scaling,
// field, min_text, max_text, steps).
int set_nplc_spec(root_handle root, const char *path, const char *axis, const char *field);
// -1 (nothing stored) for an axis other than "x", "y", "z". The marker
// size is the number of volume (0.005 without it); shape is one of "dot",
// "cross", "character", "cube", "pyramid" (0 .. 4; any other 0); the
// marker is the first character of shape_data ("?" without it).
int set_datplc_spec(root_handle root, const char *path, const char *name, const char *axis,
                    const char *field, int colour, const char *volume, const char *shape,
                    const char *shape_data);
// -1 for an axis other than "x", "y", "z".
int set_ndatplc_spec(root_handle root, const char *path, const char *name, const char *axis,
                     const char *field, const char *cldata, int colour);
int set_layer_spec(root_handle root, const char *path, int layer, int first_layer);
// on 1 stores the spec; anything else flags every topo spec for deletion.
int set_topo_spec(root_handle root, const char *path, const char *cldata, int on, int all);
int set_sons_spec(root_handle root, const char *path, int on);
// The class data is cldata, else the structure's bound class data (-3 when
// there is none), followed by a blank and distance_data when given.
int set_traj_spec(root_handle root, const char *path, const char *name, const char *cldata,
                  const char *distance_data, int first, int last, int colour, int step,
                  const char *field);
int set_nconn_spec(root_handle root, const char *path, const char *name, const char *cldata,
                   const char *target, const char *frame, int colour, float min, float max,
                   int no_labels);
int set_cntr_spec(root_handle root, const char *path, const char *name, const char *field,
                  float level, int colour, int contour_type);
int set_nvsbl_spec(root_handle root, const char *path, const char *expression, int verbose);
int set_nshape_spec(root_handle root, const char *path, const char *shape, const char *expression);
int set_nsize_spec(root_handle root, const char *path, float size, int absolute);
int set_umat_spec(root_handle root, const char *path, const char *umat);
int set_ndiam_spec(root_handle root, const char *path, const char *field, int scaling,
                   const char *min_text, const char *max_text);
// Each flags the other kind's specs for deletion.
int set_ngray_spec(root_handle root, const char *path, const char *field, int scaling,
                   const char *min_text, const char *max_text, int ramp);
int set_ncolor_spec(root_handle root, const char *path, int fg, int bg, const char *expression);

// ---- Setters of the diagram and free-drawing words ---------------------------

// Bars and range plots keep dense positions 0, 1, 2, ...: an existing one
// moves to `position`, a new one goes behind all others.
int set_bar_spec(root_handle root, const char *path, const char *field, int position, int colour,
                 int scaling, const char *min_text, const char *max_text, const char *expression);
int set_rngplt_spec(root_handle root, const char *path, const char *name, const char *fields,
                    int position, int colour, int labels, int scaling, const char *min_text,
                    const char *max_text);
int set_ldgr_spec(root_handle root, const char *path, const char *name, int colour);
int set_ldgrc_spec(root_handle root, const char *path, const char *name, int component,
                   const char *field, int scaling, const char *min_text, const char *max_text);
int set_ldgrcld_spec(root_handle root, const char *path, const char *name, int subgraph,
                     int component, const char *cldata, const char *field, int scaling,
                     const char *min_text, const char *max_text, int jitter);
// A subgraph index not below the count adds a subgraph first (its index is
// used); the subgraph is then bound to the record of its number. The codes
// of add_subgraph and set_subgraph_index, nothing stored.
int set_ldgrv_spec(root_handle root, const char *path, int subgraph, const char *field, int scaling,
                   const char *min_text, const char *max_text, int colour);
int set_hst_spec(root_handle root, const char *path, int position, const char *source, int scaling,
                 const char *min_text, const char *max_text, int colour, int number,
                 const char *x_field);
// -1 for a subgraph index not below the count.
int set_func1_spec(root_handle root, const char *path, int subgraph, const char *field, int colour);
int set_rlab_spec(root_handle root, const char *path, const char *name, const char *expression);
int set_fval_spec(root_handle root, const char *path, const char *field, int length, int decimals);
// most not above 0 keeps 1e10 labels.
int set_reclab_spec(root_handle root, const char *path, const char *field, int layer, int subgraph,
                    int most, const char *cldata);
int set_gcolor_spec(root_handle root, const char *path, const char *class_name, int colour);
int set_freetext_spec(root_handle root, const char *path, const char *name, float x, float y,
                      float z, int fg, int bg, const char *text);
int set_freepolygon_spec(root_handle root, const char *path, const char *name,
                         const char *frame, int fg, int bg);
// A placement matrix of the data frame in one subgraph; ramp (not 0) draws
// ramp colours instead of grey levels.
int set_pmat_spec(root_handle root, const char *path, const char *name, int subgraph, const char *frame,
                  int scaling, const char *min_text, const char *max_text, int ramp);
// A vector field of a data frame of six fields; the names of the optional
// width, start-radius and end-radius fields may be null.
int set_vecfld_spec(root_handle root, const char *path, const char *name, int colour, const char *frame,
                    const char *width, const char *start_radius, const char *end_radius);

// ---- Removers ------------------------------------------------------------------

int remove_axis_spec(root_handle root, const char *path, const char *axis);
// Every index: subgraph is not used.
int remove_saxis_spec(root_handle root, const char *path, int subgraph, const char *axis);
int remove_nplc_spec(root_handle root, const char *path, const char *axis);
int remove_datplc_spec(root_handle root, const char *path, const char *name);
int remove_ndatplc_spec(root_handle root, const char *path, const char *name);
int remove_traj_spec(root_handle root, const char *path, const char *name);
int remove_nconn_spec(root_handle root, const char *path, const char *name);
int remove_cntr_spec(root_handle root, const char *path, const char *name);
int remove_rlab_spec(root_handle root, const char *path, const char *name);
int remove_fval_spec(root_handle root, const char *path, const char *field);
int remove_umat_spec(root_handle root, const char *path);
int remove_ndiam_spec(root_handle root, const char *path);
int remove_reclab_spec(root_handle root, const char *path);
// Both renumber the remaining positions.
int remove_bar_spec(root_handle root, const char *path, const char *field);
int remove_rngplt_spec(root_handle root, const char *path, const char *name);
// Also the diagram's ldgrc and ldgrcld specs.
int remove_ldgr_spec(root_handle root, const char *path, const char *name);
int remove_ldgrv_spec(root_handle root, const char *path, const char *field, int subgraph);
// A null name removes every name; index -1 every index.
int remove_hst_spec(root_handle root, const char *path, const char *source, int position);
int remove_func1_spec(root_handle root, const char *path, int subgraph, const char *field);
int remove_gcolor_spec(root_handle root, const char *path, const char *class_name);
int remove_freetext_spec(root_handle root, const char *path);
// Without a name: the specs whose name is empty (the setter makes none).
int remove_freepolygon_spec(root_handle root, const char *path, const char *name);
int remove_pmat_spec(root_handle root, const char *path, const char *name, int subgraph);
int remove_vecfld_spec(root_handle root, const char *path, const char *name);

// ---- Structure-level settings ----------------------------------------------------

int set_viewpoint(root_handle root, const char *path, float xy, float yz, const point3 &offset);
int get_viewpoint(root_handle root, const char *path, float *xy, float *yz, point3 *offset);
// -3 for a mask number outside 0 .. 4.
int set_display_mask(root_handle root, const char *path, int number, uint32_t mask);
int get_display_mask(root_handle root, const char *path, int number, uint32_t *mask);
// Looks the image (usage 600) up through root (its code on failure) and
// keeps the name as given and the absolute path of the entry found. A width
// or height not above 0 takes the image's.
int set_background_image(root_handle root, const char *path, const char *image, int x0, int y0,
                         int width, int height);
// The name as given, "" when there is none.
int get_background_image(root_handle root, const char *path, std::string &out);
// Position and size stay.
int remove_background_image(root_handle root, const char *path);
// The background image's record, resolved by its absolute path at each use:
// 0; -104 when none is set or the entry is gone; -118 when the entry is no
// longer an image.
int find_background_image(const graphic_structure &g, image_record **out);

// Rebuilds the kinds selected by a word list (words separated by blanks): a
// word selects a kind when it is a prefix of the kind's word or of "all"
// (every kind). The kinds: bar, ldgr (ldgr and ldgrc), rngplt, rlab, fval,
// reclab, gcolor, func1, hst. Build results are not reported; 0.
int rebuild_named_kinds(root_handle root, const char *path, const char *words);
// The same on a structure in hand.
void rebuild_structure_kinds(graphic_structure &g, const char *words);
// The type codes a word list rebuilds, in the order they are built. 0; -2.
int rebuild_kind_types(const char *words, std::vector<int32_t> &out);

int get_spec_list(root_handle root, const char *path, const spec_list **out);

// One entry per spec of the type (-1: any) that holds a scale for the
// structure's last_layer: its name, "_" and field when the field is not
// empty and differs from the name (the field alone for an empty name).
struct named_scale {
    std::string name;
    float min = 0;
    float max = 0;
};
int get_primitive_scales(root_handle root, const char *path, int type, std::vector<named_scale> &out);

// "x" 0, "y" 1, "z" 2; -1 for anything else.
int axis_number(const char *letter, int *number);
int axis_letter(int number, const char **letter);

}  // namespace ril
