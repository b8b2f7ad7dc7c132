// The GIF codec over bytes in memory, behind read_gif_image and
// write_gif_file (image.h). Kernel-internal.
#pragma once

#include <stddef.h>

#include <vector>

#include "ril.h"

namespace ril {

// Decodes the first image of a GIF held in data[0, size) into `record`
// (caller's, zeroed): width, height, kind indexed, bits per pixel of the
// colour table in use, 1 byte per pixel, palette and rows; the name is left
// null. 0; -1 malformed, truncated or undecodable; -2 out of memory. On
// failure nothing is left allocated in the record.
int decode_gif(const unsigned char *data, size_t size, image_record *record);

// 0 when `record` can be written as GIF, else -325 (see write_gif_file).
int check_gif_writable(const image_record *record);

// Appends the GIF87a form of an indexed image to `out`. 0; -325 as
// check_gif_writable; -2 out of memory.
int encode_gif(const image_record *record, std::vector<unsigned char> &out);

}  // namespace ril
