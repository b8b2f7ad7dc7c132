// Canonical text of a graphic structure for tests: one line per spec and one
// per subgraph, so a test states what a structure holds in a few lines.
//
// Spec:     type 0 name "x" index -1 field "f" min_text "" max_text "" min 0 max 1
//           number 3 scaling 4 text "" fg -1 bg -1 option 0 flags 1 scales [(0,1)]
// Subgraph: id 0 index 0 layer 0 visible 1 at (0,0,0) size 0 diameter 1 shape 0
//           corners [] fill -1 ramp 0 line -1 [shape_data [0.5 1]]
// Drawable: "t" colour 2 rows [(0.25,0.75,0) (0.5,0.5,0)] [labels ["10" - "12"]]
// Links:    "topo" [0-1 0-2]
#pragma once

#include <string>
#include <vector>

#include "graphics/structures/graphic_structure.h"

namespace ril {

std::string dump_spec(const primitive_spec &spec);
std::vector<std::string> dump_specs(const graphic_structure &g);
// "type name index flags" per spec: the list's order and keys at a glance.
std::vector<std::string> spec_keys(const graphic_structure &g);

std::string dump_subgraph(const subgraph &s);
std::vector<std::string> dump_subgraphs(const graphic_structure &g);

// A drawable's name, colour, rows (cells in parentheses) and labels ("-"
// for a row without one); marker fields are not shown.
std::string dump_drawable(const drawable &d);
// The drawable of that name in the list, or "none".
std::string dump_drawable(const drawable_list &list, const char *name);
// "none" for an empty slot.
std::string dump_links(const std::optional<link_set> &links);

// Shortest text that reads back as the same float, in the "C" locale.
std::string float_text(float value);

}  // namespace ril
