// How the offer queue is shared between senders: which offer gives way when
// the queue is full, and which one a take connects to next.
//
// A sender is known by what its datagram proves, the address and port it
// came from, never by the service port the offer names: one socket could
// name a new one in every offer and pose as thousands of senders. A real
// engine offers from a new socket each time, so each of its offers is a
// sender of its own that sent once; a socket that keeps offering ranks
// behind it. A host is an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "remote/cursor_list.h"
#include "remote/offers.h"

namespace ril {

// One offer in the queue.
struct queued_offer {
    offer_record offer;
    uint16_t source_port = 0;  // the port its datagram came from
    bool unsolicited = false;  // did not pass the filter when it came
    bool trying = false;       // a take's connect to it runs
    int spent_ms = 0;          // connect time used by takes that took another
};

using offer_list = cursor_list<queued_offer>;

// How many offers each sender (address and source port) sent lately. It
// holds at most this many senders, each forgotten a minute after its last
// offer; a flood of more senders than that finds it emptied now and then.
constexpr size_t max_remembered_senders = 4096;
constexpr int64_t sender_memory_ms = 60000;

class sender_history {
public:
    // Counts one offer of the sender.
    void note(uint32_t address, uint16_t port, int64_t now_ms);
    // The offers counted for the sender (0 when it is not remembered).
    uint32_t sent(uint32_t address, uint16_t port) const;
    void clear() { senders_.clear(); }

private:
    struct sender {
        uint32_t offers;
        int64_t last_ms;
    };
    void forget_idle(int64_t now_ms);
    std::unordered_map<uint64_t, sender> senders_;
};

// The offers among which room is made: those that came while no take waited
// for them, or all.
struct offer_pool {
    bool unsolicited_only;
    size_t capacity;
};

// The queued offer that gives way to the newcomer in the full pool, or null
// when the newcomer gives way itself (it is not queued). When one host holds
// more than a quarter of the pool (the newcomer counted), one of its offers
// goes: of its sender with the most offers queued, then the most sent
// lately; of unsolicited offers the oldest, of all the newest (the
// newcomer, when it is that sender's), so that every offer a take waits
// for is tried in turn. Otherwise the oldest offer of the pool goes. An
// offer being connected to never goes.
offer_list::node *offer_giving_way(offer_list &queue, const queued_offer &newcomer, const offer_pool &pool,
                                   const sender_history &history);

// The untried offer that passes `wanted` a take connects to next, or null:
// the one whose host has the fewest connects running, then whose sender
// has, then whose sender sent the fewest offers lately, then the oldest.
// *untried (when given) counts the offers it chose from.
queued_offer *next_offer_to_try(offer_list &queue, const wait_filter &wanted, const sender_history &history,
                                size_t *untried = nullptr);

}  // namespace ril
