/*
 * Shares a queue of offers fairly among the addresses and senders they come from. When room is
 * needed, an address holding more than a quarter of the pool gives up one of its own offers;
 * otherwise the oldest offer that is not being tried goes. When the next offer is picked, the one
 * whose address and sender have the fewest tries running comes first. Both choices use the
 * remembered count of offers per sender as their last measure. The queue is only read here:
 * removing the victim or marking an offer as tried is left to the caller.
 */
#include "remote/offer_shares.h"

#include <iterator>
#include <tuple>
#include <vector>

namespace ril {
namespace {

// The port fills the low 16 bits and the address the 32 above them, so different senders cannot
// share a key. Address 1 with port 2 gives 65538.
uint64_t sender_key(uint32_t address, uint16_t port)
{
    return (static_cast<uint64_t>(address) << 16) | port;
}

bool in_pool(const queued_offer &q, const offer_pool &pool)
{
    return !pool.unsolicited_only || q.unsolicited;
}

// The address holding the most offers of the pool, the newcomer counted;
// *held is how many it holds.
uint32_t busiest_address(offer_list &queue, const queued_offer &newcomer, const offer_pool &pool, size_t *held)
{
    std::unordered_map<uint32_t, size_t> at_address;
    uint32_t busiest = newcomer.offer.address;
    // The newcomer is counted first, so the result is at least 1 and the address is valid even for
    // an empty queue. Offers being tried count as well.
    size_t most = ++at_address[busiest];
    for (auto *n = queue.head(); n; n = n->next) {
        if (!in_pool(n->record, pool))
            continue;
        const size_t count = ++at_address[n->record.offer.address];
        // Only a strictly higher count takes over, so a tie stays with the address that reached it
        // first. With a newcomer from A and B, B, A queued, B gets to 2 first and remains the
        // busiest.
        if (count > most) {
            most = count;
            busiest = n->record.offer.address;
        }
    }
    *held = most;
    return busiest;
}

// The offer of the busy address that gives way: its sender with the most
// offers in the pool, then with the most sent lately; among equals the
// oldest (unsolicited pool) or the newest (all). False when the address
// has none that may go; *victim null: the newcomer.
bool giving_way_at(offer_list &queue, const queued_offer &newcomer, const offer_pool &pool,
                   const sender_history &history, uint32_t address, offer_list::node **victim)
{
    const bool newcomer_here = newcomer.offer.address == address;
    std::unordered_map<uint16_t, size_t> of_sender;
    if (newcomer_here)
        of_sender[newcomer.source_port]++;
    for (auto *n = queue.head(); n; n = n->next)
        if (in_pool(n->record, pool) && n->record.offer.address == address)
            of_sender[n->record.source_port]++;

    bool found = false;
    std::tuple<size_t, uint32_t> heaviest{0, 0};
    // Weights compare by offers in the pool first, and by the sender's history only when those are
    // equal. With equal weights the unsolicited pool keeps the first one seen, while the other
    // pool lets each later one replace it.
    const auto consider = [&](offer_list::node *n, const queued_offer &q) {
        const std::tuple<size_t, uint32_t> weight{of_sender[q.source_port], history.sent(address, q.source_port)};
        // Offers come oldest first: the newest of equals is the last.
        if (!found || weight > heaviest || (weight == heaviest && !pool.unsolicited_only)) {
            found = true;
            heaviest = weight;
            *victim = n;
        }
    };
    for (auto *n = queue.head(); n; n = n->next)
        if (in_pool(n->record, pool) && n->record.offer.address == address && !n->record.trying)
            consider(n, n->record);
    // The newcomer comes last, as the youngest offer. If it is chosen the result is true with a
    // null victim, which differs from false, where nothing could be chosen.
    if (newcomer_here)
        consider(nullptr, newcomer);
    return found;
}

offer_list::node *oldest_in_pool(offer_list &queue, const offer_pool &pool)
{
    for (auto *n = queue.head(); n; n = n->next)
        if (in_pool(n->record, pool) && !n->record.trying)
            return n;
    return nullptr;
}

}  // namespace

void sender_history::note(uint32_t address, uint16_t port, int64_t now_ms)
{
    const uint64_t key = sender_key(address, port);
    auto known = senders_.find(key);
    if (known == senders_.end()) {
        // Room is made only when a new sender is about to be added, which keeps the table within
        // its limit.
        if (senders_.size() >= max_remembered_senders)
            forget_idle(now_ms);
        senders_.emplace(key, sender{1, now_ms});
        return;
    }
    // The gap is measured from the sender's last offer, so a steady sender's count keeps growing.
    // After a longer silence the count restarts and this offer becomes number 1.
    if (now_ms - known->second.last_ms > sender_memory_ms)
        known->second.offers = 0;
    known->second.offers++;
    known->second.last_ms = now_ms;
}

uint32_t sender_history::sent(uint32_t address, uint16_t port) const
{
    auto known = senders_.find(sender_key(address, port));
    return known == senders_.end() ? 0 : known->second.offers;
}

void sender_history::forget_idle(int64_t now_ms)
{
    // Erasing yields the following element, so the loop advances in its body and never steps from
    // an erased entry.
    for (auto s = senders_.begin(); s != senders_.end();)
        s = now_ms - s->second.last_ms > sender_memory_ms ? senders_.erase(s) : std::next(s);
    if (senders_.size() >= max_remembered_senders)
        senders_.clear();  // all busy lately: a flood of senders; start again
}

offer_list::node *offer_giving_way(offer_list &queue, const queued_offer &newcomer, const offer_pool &pool,
                                   const sender_history &history)
{
    size_t held = 0;
    const uint32_t busiest = busiest_address(queue, newcomer, pool, &held);
    // Multiplying avoids rounding a quarter of the capacity. With a capacity of 64, 16 offers
    // including the newcomer are still within the share and 17 are not.
    if (4 * held > pool.capacity) {
        offer_list::node *victim = nullptr;
        if (giving_way_at(queue, newcomer, pool, history, busiest, &victim))
            return victim;
    }
    // This is null when every queued offer of the pool is being tried, so the caller sees the same
    // result as when the newcomer gives way.
    return oldest_in_pool(queue, pool);
}

queued_offer *next_offer_to_try(offer_list &queue, const wait_filter &wanted, const sender_history &history,
                                size_t *untried)
{
    if (untried)
        *untried = 0;
    std::vector<const queued_offer *> running;
    // Running tries are gathered without the filter, so those the caller did not ask for still
    // weigh on their address.
    for (auto *n = queue.head(); n; n = n->next)
        if (n->record.trying)
            running.push_back(&n->record);
    queued_offer *best = nullptr;
    std::tuple<size_t, size_t, uint32_t> fewest{0, 0, 0};
    for (auto *n = queue.head(); n; n = n->next) {
        queued_offer &q = n->record;
        if (q.trying || !filter_passes(wanted, q.offer))
            continue;
        // Counts every waiting offer that passes the filter, including the one returned.
        if (untried)
            (*untried)++;
        size_t at_address = 0;
        size_t of_sender = 0;
        for (const queued_offer *r : running) {
            const bool same_address = r->offer.address == q.offer.address;
            at_address += same_address;
            // A port identifies a sender only together with its address, so an equal port
            // elsewhere adds nothing.
            of_sender += same_address && r->source_port == q.source_port;
        }
        const std::tuple<size_t, size_t, uint32_t> load{at_address, of_sender,
                                                         history.sent(q.offer.address, q.source_port)};
        // Loads compare from left to right: (0, 0, 9) beats (1, 0, 0), so an idle address wins
        // over a quiet sender. Equal loads keep the earlier offer in the queue.
        if (!best || load < fewest) {
            best = &q;
            fewest = load;
        }
    }
    return best;
}

}  // namespace ril
