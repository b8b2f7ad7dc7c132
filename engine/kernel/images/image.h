// Image entries (usage USAGE_IMAGE, record image_record from ril.h): reading
// the first image of a GIF file, writing an indexed image as GIF87a, and
// converting between grey, indexed and true-colour images.
//
// Records are plain C blocks (malloc/free): every level is owned by the
// record and released only by free_image_record, the delete function of
// every image entry. Code that shows an image looks it up by name each time
// it needs it (or keeps a copy): "rm" frees the record.
#pragma once

#include "ril.h"

namespace ril {

// loadimg: reads `file` into a new image entry named `name`, or when null
// by the file name after its last "/" up to its last ".". 0; -100 name
// taken; -104 file missing, not GIF or not decodable; -2 out of memory;
// the code of insert_struct.
int load_image_file(root_handle root, const char *file, const char *name);

// saveimg: writes the image entry `name` to `file` (null: the entry name),
// ".gif" appended unless the name ends in ".gif". 0; the lookup code; -325
// for grey and true-colour images; -306 when the file cannot be created.
int save_image_file(root_handle root, const char *name, const char *file);

// cnvimg: a new image entry `target` holding `source` converted to `kind`
// (IMAGE_*). 0; the lookup code; -326 same kind or true colour to indexed;
// -100 target taken; -2.
int convert_image(root_handle root, const char *source, const char *target, int kind);

// The conversion behind convert_image, outside the name space: a new
// caller-owned record of `kind` named `name`. 0; -326 same kind, true colour
// to indexed, or a source whose bytes per pixel do not fit its kind; -2.
int convert_image_record(const image_record *source, int kind, const char *name,
                         image_record **out);

// Fills `record` (caller's, zeroed) with the first image of a GIF file:
// indexed, 1 byte per pixel, its palette, name = a copy of `file`.
// 0; -1 on any failure; -2 when memory runs out. On failure nothing is
// left allocated in the record.
int read_gif_image(const char *file, image_record *record);

// Writes an indexed image as a GIF87a file. 0; -325 when the image cannot
// be written as GIF (not indexed, a side of 0 or over 65535 pixels, a pixel
// of 2^bits or more); -306 when the file cannot be created or written.
int write_gif_file(const char *file, const image_record *record);

// The delete function of image entries: frees every level, then the record. 0.
int free_image_record(void *record);

// A new record of `kind` with zeroed rows (8 bits, 1 byte per pixel for
// grey and indexed; 24 bits, 3 bytes for true colour), a copy of `name`
// (may be null) and no palette. 0 or -2 (also when the rows would pass the
// request limit); *out null on failure.
int create_image_record(const char *name, int32_t width, int32_t height, int32_t kind,
                        image_record **out);

// A new record holding a copy of every level of source (name, palette,
// rows), freed with free_image_record. 0 or -2; *out null on failure.
int copy_image_record(const image_record *source, image_record **out);

// A new palette of `count` zeroed entries. 0 or -2.
int create_image_palette(int32_t count, image_palette **out);

// Frees a palette and its arrays (null allowed).
void free_image_palette(image_palette *palette);

// The colour of every possible index byte: the palette's entries, and black
// for an index the palette does not reach. An indexed image without a
// palette (what the edge and line words make) means grey levels: index i is
// the grey (i, i, i). Every index-to-colour read goes through it, so indexes
// beyond a small table (a GIF's LZW data, bytes written by a byte operation)
// never read past the palette.
struct palette_table {
    unsigned char red[256] = {};
    unsigned char green[256] = {};
    unsigned char blue[256] = {};
};
void load_palette_table(const image_palette *palette, palette_table &table);

// The colour of one palette index packed as red << 16 | green << 8 | blue;
// black (0) for an index at or beyond the entry count; without a palette the
// grey level of an index below 256 (else black).
uint32_t palette_colour(const image_palette *palette, uint64_t index);

}  // namespace ril
