// Grey-level co-occurrence matrices of file images (comatrix), their view as
// a grey image (visualcom), and the scalar texture features of the member
// "real" of any frame: energy, entropy, mmax, contrast, idm, correlation.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// comatrix: the frame `out` (usage 99) with "real", the 256 x 256 pair
// counts [displaced byte][reference byte] over width x height, and "imag"
// of zeros. With sign the bytes are read as signed values shifted by 128.
// 0; the look-up's code; -502 for an image that is not grey; -100; -2.
int co_occurrence_frame(root_handle root, const char *in, const char *out, int32_t dx, int32_t dy, bool sign);

// visualcom: the grey image R x C of frame.real scaled so that its largest
// element is 255 (all 0 when that is 0 or below).
int co_occurrence_image(root_handle root, const char *in, const char *out);

enum texture_feature {
    feature_energy,
    feature_entropy,
    feature_mmax,
    feature_contrast,
    feature_idm,
    feature_correlation,
};

// The feature of frame.real as a one-item float field at out. kappa and
// lambda are the exponents of contrast and idm. 0; -105/-104 and
// matrix_2d_size's codes; -1000 for a frame without "real"; -203 for
// correlation of a matrix that is not square; -100.
int texture_feature_field(root_handle root, const char *in, const char *out, texture_feature feature,
                          int32_t kappa, int32_t lambda);

}  // namespace ril
