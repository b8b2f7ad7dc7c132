/*
 * Compares offer records field by field, without any state of its own, to tell whether one suits a
 * take's filter or is the same as another.
 */
#include "remote/offers.h"

#include "remote/wire_format.h"

namespace ril {

bool filter_passes(const wait_filter &filter, const offer_record &record)
{
    if (filter.kind == FILTER_CLOSED)
        return false;
    bool kind_matches =
        filter.kind == KIND_ANY ? record.kind != KIND_MACRO : filter.kind == record.kind;
    if (!kind_matches)
        return false;
    // With `any` set, the filter's address and port are never looked at.
    return filter.any ||
           (filter.address == record.address && filter.service_port == record.service_port);
}

bool same_offer(const offer_record &a, const offer_record &b)
{
    return a.address == b.address && a.service_port == b.service_port &&
           a.transfer_port == b.transfer_port && a.kind == b.kind;
}

}  // namespace ril
