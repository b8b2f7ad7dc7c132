// The most a command may ask for when a typed count sizes what it makes: an
// eighth of the machine's physical memory, leaving room for the data already
// held, the host, and the work copies a command makes beside its output. A
// count such as "-len 2147483647" then answers ERR_NO_MEMORY at once instead
// of reserving, clearing and paging gigabytes. Sizes are computed in double,
// so a product of counts cannot wrap.
#pragma once

namespace ril {

// Bytes a single request may take: the limit set by set_request_limit, else
// an eighth of the physical memory.
double request_limit();

// Sets the limit in bytes (tests, the fuzz host); 0 or less puts back the
// machine's.
void set_request_limit(double bytes);

// Whether count items of item_bytes each stay within request_limit. Negative
// counts never fit.
bool request_fits(double count, double item_bytes);

// 0 when request_fits, else ERR_NO_MEMORY.
int check_request(double count, double item_bytes);

// What a new field costs besides its values (its entry, name and place in
// its frame), for counts that set how many fields a command makes.
constexpr double field_entry_bytes = 128;

}  // namespace ril
