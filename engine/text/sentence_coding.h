// Document-level codings for the document maps: sentences coded by word
// categories ("codesent"), the largest fields of each record ("nlargest"),
// rescaled codes ("scalecod"), inverse document frequencies ("idf") and the
// records that hold a pattern ("matchrec").
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// Slots per category: 1 with -bin, else 8.
constexpr int slots_per_category(bool binary) { return binary ? 1 : 8; }

// The index a sentence gets when none of its codes was looked at.
constexpr int32_t no_sentence_code = 1073741824;

// "codesent": one record per sentence (class of c1), one float field
// "%s_%d" per category (class of c2) and slot, into the new data frame
// dout. A category met at code position d of an n-code sentence writes 1
// (binary), (10 - d) x 0.1 (step) or (n - d) / n; step looks at the first
// ten codes only. All-zero slots are left out except in binary mode. With inds, the
// smallest looked-at code of each sentence goes into a new integer field at
// that path (no parent frames made). 0; -203 (class data without classes),
// -206 (no positive code range, no zero member, a negative category code,
// the look-up layers run out), -208 (a sentence code below 0 or not below
// the code range; dout stays), -100, -2, lookup and insertion codes.
int code_sentences(root_handle root, const char *c1, const char *c2, const char *dout, const char *inds,
                   bool binary, bool step);

// "nlargest": for each record of the data frame d, the numbers of its nn
// largest fields (by value; with weights, the fields above thres, by their
// weight), an equal key staying behind an earlier one and a free place
// holding 0; one integer field "%d" of nn values per record in the new
// class data cout. 0; -210, -203 (no records, nn not above 0 or above the
// field count, a weight field of another type or length), -209 (a field
// that is not float), -100, lookup and insertion codes.
int largest_fields(root_handle root, const char *d, const char *weights, const char *cout, int nn, float thres);

// "scalecod": every value v above 0 of the float frame d becomes
// base + range x v / M, M the largest value; in place, or into fields of the
// same names of the new data frame dout (where the other values become 0).
// With maxout, M as a one-value float field at that path (no parent frames).
// 0; -210, -203 (no records), -209, -201 (no value above 0), -100,
// lookup and insertion codes.
int scale_codes(root_handle root, const char *d, const char *dout, float range, float base, const char *maxout);

// "idf": per field of d (int or float), ln(R / n) with n its values above 0
// among the first R, or 0 when n is 0, into the float field fout (one value
// per field, no parent frames). With dout, float fields of value x weight.
// 0; -210, -203, -209, -100, lookup and insertion codes.
int inverse_document_frequencies(root_handle root, const char *d, const char *fout, const char *dout);

// "matchrec": per record b of the patterns d2, an integer field of one value
// per record a of d1 (named pref and b, or b alone): 1 when every field
// positive in pattern b is non-zero in record a. 0; -210, -203 (no records),
// -250 (field counts differ), -209 (unlike or non-numeric field types),
// -100, lookup and insertion codes.
int match_records(root_handle root, const char *d1, const char *d2, const char *dout, const char *pref);

}  // namespace ril
