// Expressions into data: expr stores the value of an expression for every
// record as a field; selrec copies the records whose boolean expression holds
// into a new data frame.
#pragma once

#include "ril.h"

namespace ril {

// The expression's vector as the field dout.fout (dout made when missing) or
// at the path fout. An existing field takes the new type, length and values,
// unless it belongs to a data frame whose other fields have another length
// (-203, nothing changed); an existing entry that is no field gives -118.
// failure_text: the value stored for records whose evaluation fails (boolean
// expressions only), or null.
int store_expression_field(root_handle root, const char *dout, const char *fout,
                           const char *expression, int verbose, const char *failure_text);

// Copies the records of source whose expression value is > 0 (a result of
// length 1 applies to every record) into the new data frame target, keeping
// member names, types and usages. Prints the number selected; creates nothing
// when none is. -210 for a source without fields, -440 for a result that is
// not boolean or int, -408 for a result of another length.
int select_records(root_handle root, const char *source, const char *target,
                   const char *expression, int verbose);

}  // namespace ril
