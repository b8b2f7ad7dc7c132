// The records of the rendezvous: one offer as queued (also the working record
// of offering and taking), and the filter a take sets to say what it waits for.
#pragma once

#include <cstdint>

namespace ril {

// The filter's kind while no take runs: nothing passes.
constexpr int FILTER_CLOSED = 32766;

struct offer_record {
    uint16_t service_port;   // the offering instance's service port
    uint32_t address;        // the offering instance (IPv4, host order)
    uint16_t transfer_port;  // where it listens for the transfer's connection
    int kind;                // KIND_*
};

struct wait_filter {
    bool any;               // any peer: address and port are not compared
    uint32_t address;
    uint16_t service_port;
    int kind;               // KIND_ANY: every kind but a macro; FILTER_CLOSED: none
};

// Whether the record passes: the kinds match (a filter of KIND_ANY passes
// every kind except KIND_MACRO, so a received macro is always asked for by
// name) and the filter takes any peer or exactly the record's.
bool filter_passes(const wait_filter &filter, const offer_record &record);

// The same offer: address, both ports and kind equal.
bool same_offer(const offer_record &a, const offer_record &b);

}  // namespace ril
