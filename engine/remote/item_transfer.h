// One name-space item over a transfer's connection: the writer and reader of
// every kind (frames and class data, fields, macros, matrices, images), the
// probe that finds the local item to send, and the rule that a macro is sent
// from the macro store after its file was read again when it changed.
//
// The reader trusts nothing it receives: every count and size is checked
// before anything is allocated or inserted, an item reaches the name space
// only when the stream brought all of it, and a name the sender chose is one plain entry of
// the receiving folder (never a frame part, a path, /macros or /ui; a macro
// goes to the macro store under its reduced base name).
#pragma once

#include <string>

#include "remote/wire_stream.h"
#include "ril.h"

namespace ril {

// Bounds of what a peer may send beyond a field's own limits.
constexpr int max_matrix_dims = 32;
constexpr uint64_t max_matrix_values = 1u << 28;
constexpr uint64_t max_image_bytes = 1u << 30;
constexpr uint32_t max_palette_entries = 256;

// Whether the local item exists; *kind becomes its kind. KIND_ANY takes the
// usage of any entry at the name; KIND_MACRO reloads the macro of that
// command-file name when its file changed.
bool probe_item(root_handle root, const char *name, int *kind);

// Makes "/macros/<base name>" current from the command file of that name:
// 0, -320 when the file cannot be read, or a load error.
int refresh_macro(root_handle root, const char *name);

// The path a macro of that name is stored at: "/macros/" and its base name
// with every "." turned into "_".
std::string macro_store_path(const char *name);

// Writes the item's name and the body of its kind, and flushes. 0 or -1403,
// -119, -120, -209, -1700, lookup codes.
int send_item(wire_stream &s, root_handle root, const char *name, int kind);

// Reads one item of the kind. given_name (null: none) replaces the name the
// sender wrote; *received gets the sender's name. 0 or -1404, -119, -100, -2
// (also when the item would pass the request limit), name-space codes. A
// transfer that fails leaves nothing behind: a frame's members are placed
// only once every one arrived, and a member the frame refuses takes the
// frame away again.
int receive_item(wire_stream &s, root_handle root, const char *given_name, std::string *received,
                 int kind);

// Whether a name the sender chose may be used for an item of the kind: one
// plain entry name of the current folder (not empty, no "." or "/", within
// the path-piece limit) other than /macros and /ui; for a macro, its reduced
// base name.
bool sender_name_allowed(root_handle root, const char *name, int kind);

}  // namespace ril
