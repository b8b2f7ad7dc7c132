// Offering and taking: the offer datagram and its acknowledgement, discovery,
// and the two sides of one transfer's connection.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "kernel/platform/interruption.h"
#include "remote/peer_text.h"
#include "remote/rendezvous.h"
#include "remote/wire_format.h"

namespace ril {
namespace {

// Why an offer got no acknowledgement it could use (send_offer's result).
std::string offer_failure_text(int result, const offer_record &to, int reply_ms)
{
    const std::string peer = "the peer at " + peer_address_text(to.address, to.service_port);
    switch (result) {
    case ACK_NO_LIST:
        return "The offer was not queued: " + peer + " has no queue of offers";
    case -2:
        return "No acknowledgement of the offer came from " + peer + " within " + duration_text(reply_ms);
    case -6:
        return "No socket could be opened for the offer to " + peer;
    case -4:
    case -5:
        return "The reply to the offer came from another " + std::string(result == -4 ? "port" : "address") +
               " than " + peer;
    default:
        return "The reply of " + peer + " to the offer was no acknowledgement";
    }
}

std::string plural(int n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string connects_failure_text(int timed_out, int refused, int reply_ms)
{
    std::string text = "No sender answered the connect to its offer:";
    if (timed_out)
        text += " " + plural(timed_out, "connect", "connects") + " timed out (each has " + duration_text(reply_ms) + ")";
    if (timed_out && refused)
        text += ",";
    if (refused)
        text += " " + plural(refused, "was", "were") + " refused (the sender no longer waits)";
    return text;
}

}  // namespace

int RendezvousService::send_offer(int type, const offer_record &record)
{
    const datagram offer{type,
                         {static_cast<int16_t>(record.kind), port_word(port_), port_word(record.transfer_port)}};
    return ask_peer(offer, record.address, record.service_port, config_.reply_timeout_ms);
}

int RendezvousService::ask_peer(const datagram &dg, uint32_t address, uint16_t port, int wait_ms)
{
    socket_fd fd(open_udp_socket());
    if (!fd.valid())
        return -6;
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(dg, bytes);
    const int64_t deadline = steady_now_ms() + wait_ms;
    const int resend_ms = std::max(1, config_.reply_timeout_ms / offer_sends);
    int ready = 0;
    for (int sends = 1; ready == 0 && remaining_ms(deadline) > 0; sends++) {
        // A lost send shows as no reply; the last one waits out the time.
        send_datagram(fd.get(), bytes, length, address, port);
        const int left = remaining_ms(deadline);
        ready = wait_readable(fd.get(), sends < offer_sends ? std::min(resend_ms, left) : left);
    }
    if (ready == 0)
        return -2;
    if (ready < 0)
        return -3;
    unsigned char answer[max_datagram_bytes];
    uint32_t from = 0;
    uint16_t from_port = 0;
    long got = receive_datagram(fd.get(), answer, sizeof answer, &from, &from_port);
    if (got < static_cast<long>(datagram_length(DG_ACK)))
        return -3;  // failed, or too short to hold a status
    if (from_port != port)
        return -4;
    if (from != address)
        return -5;
    datagram ack;
    decode_datagram(answer, datagram_length(DG_ACK), &ack);  // the reply's type plays no part
    // A status no service sends is a reply the exchange cannot use.
    if (ack.words[0] < ACK_NO_LIST || ack.words[0] > ACK_NOT_WAITED_FOR)
        return -3;
    return ack.words[0];
}

// Waits until deadline_ms for an answer (type DG_ANSWER, all 8 bytes); other
// datagrams are skipped without extending the wait.
bool RendezvousService::wait_for_answer(int fd, int64_t deadline_ms, uint32_t *address,
                                        uint16_t *port)
{
    for (;;) {
        // In slices: a blocking discovery waits until the user interrupts.
        const int left = remaining_ms(deadline_ms);
        const int ready = wait_readable(fd, std::min(left, interrupt_poll_ms));
        if (interrupt_requested())
            return false;
        if (ready == 0 && left > interrupt_poll_ms)
            continue;
        if (ready != 1)
            return false;
        unsigned char bytes[max_datagram_bytes];
        long length = receive_datagram(fd, bytes, sizeof bytes, address, port);
        datagram dg;
        if (length > 0 && decode_datagram(bytes, static_cast<size_t>(length), &dg) &&
            dg.type == DG_ANSWER) {
            *port = word_port(dg.words[1]);
            return true;
        }
    }
}

int RendezvousService::discover_and_offer(int type, offer_record *record)
{
    socket_fd fd(open_udp_socket());
    if (!fd.valid())
        return -1;
    if (!set_multicast_sending(fd.get())) {
        // As though nobody answered, after the time an answer would have had:
        // a blocking offer repeats this call and must not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(config_.reply_timeout_ms));
        return XFER_NO_ANSWER;
    }
    datagram query{DG_QUERY, {static_cast<int16_t>(record->kind), port_word(port_), 0}};
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(query, bytes);
    for (;;) {
        for (uint16_t port : config_.discovery_ports)
            send_datagram(fd.get(), bytes, length, config_.group_address, port);
        bool answered = false;
        uint32_t peer = 0;
        uint16_t peer_port = 0;
        while (wait_for_answer(fd.get(), steady_now_ms() + config_.reply_timeout_ms, &peer,
                               &peer_port)) {
            answered = true;
            offer_record to = *record;
            to.address = peer;
            to.service_port = peer_port;
            watch_for_drop(to.address, to.service_port);
            int result = send_offer(type, to);
            if (result < 0) {
                note_offer_failure(result, to);
                return -4;
            }
            if (result == ACK_QUEUED) {
                *record = to;
                return 1;
            }
        }
        if (!answered)
            return XFER_NO_ANSWER;
        // A non-blocking offer does not wait for a taker: one round.
        if (type != DG_BLOCKING_OFFER || interrupt_requested())
            return XFER_NOTHING;
    }
}

int RendezvousService::offer_item(uint32_t *address, uint16_t *service_port, int kind,
                                  int *status, bool blocking)
{
    *status = XFER_FAILED;
    failure_.clear();
    nobody_waits_ = false;
    unacknowledged_ = false;
    peer_gone_ = false;
    interrupted_ = false;
    if (!started_)
        return -1;
    socket_fd listener(open_tcp_listener(config_.bind_address));
    int transfer_port = listener.valid() ? local_port(listener.get()) : -1;
    if (transfer_port < 0) {
        failure_ = "No port could be opened for the transfer";
        return -1;
    }
    offer_record record{*service_port, *address, static_cast<uint16_t>(transfer_port), kind};
    *status = XFER_NOTHING;

    // The watch is set before the offer goes: the peer may drop it at once.
    int result;
    if (record.address != 0) {
        watch_for_drop(record.address, record.service_port);
        result = send_offer(blocking ? DG_BLOCKING_OFFER : DG_OFFER, record);
        if (result != ACK_QUEUED && result != ACK_NOT_WAITED_FOR)
            note_offer_failure(result, record);
    } else if (blocking) {
        do
            result = discover_and_offer(DG_BLOCKING_OFFER, &record);
        while (result == XFER_NO_ANSWER && !interrupt_requested());
        interrupted_ = result != 1 && interrupt_requested();
    } else {
        result = discover_and_offer(DG_OFFER, &record);
    }
    if (result != 1) {
        stop_watching();
        if (result >= 0)
            *status = interrupted_ ? XFER_NOTHING : result;
        nobody_waits_ = result == XFER_NOTHING && !interrupted_;
        if (result == -1)
            failure_ = "No socket could be opened for the discovery";
        return -1;
    }

    // A blocking offer may wait in the peer's queue until a take there, and
    // ends early only when the peer says it dropped the offer or is gone; an
    // offer that was acknowledged as awaited is taken at once, so a peer
    // that never connects must not hold the command.
    *status = XFER_FAILED;
    int connection = blocking ? await_blocking_taker(listener.get(), record)
                              : accept_from(listener.get(), record.address, config_.accept_timeout_ms,
                                            wake_read_.get());
    if (connection >= 0) {
        // The watch stays on the taker for the transfer: from now on its
        // word says it refused the item.
        watch_for_drop(record.address, record.service_port);
        *address = record.address;
        *service_port = record.service_port;
        *status = XFER_CONNECTED;
        return connection;
    }
    if (stop_watching()) {
        *status = XFER_NOTHING;
        nobody_waits_ = true;
    } else if (peer_gone_ || interrupted_) {
        *status = XFER_NOTHING;
    } else if (connection == -3) {
        failure_ = "The peer at " + peer_address_text(record.address, record.service_port) +
                   " said it waits for the item but did not connect within " +
                   duration_text(config_.accept_timeout_ms);
    } else {
        failure_ = "Accepting the connection of the peer failed";
    }
    return -1;
}

namespace {

// Whether an acknowledgement from the peer's service port is waiting on the
// probe socket (other datagrams are read and dropped).
bool peer_answered(int fd, const offer_record &peer)
{
    bool answered = false;
    while (wait_readable(fd, 0) == 1) {
        unsigned char bytes[max_datagram_bytes];
        uint32_t from = 0;
        uint16_t from_port = 0;
        const long got = receive_datagram(fd, bytes, sizeof bytes, &from, &from_port);
        if (got < 0)
            break;
        datagram dg;
        if (from == peer.address && from_port == peer.service_port && decode_datagram(bytes, static_cast<size_t>(got), &dg) &&
            dg.type == DG_ACK)
            answered = true;
    }
    return answered;
}

}  // namespace

int RendezvousService::await_blocking_taker(int listener, const offer_record &peer)
{
    // Once a reply timeout passed without a word from the peer, it is asked
    // whether it still runs, the question sent again as an offer is; the
    // wait looks at the user's interrupt between short slices.
    socket_fd probe_socket(open_udp_socket());
    const datagram probe{DG_PROBE, {0, 0, 0}};
    unsigned char bytes[max_datagram_bytes];
    const size_t length = encode_datagram(probe, bytes);
    const int resend_ms = std::max(1, config_.reply_timeout_ms / offer_sends);
    int64_t heard_ms = steady_now_ms();
    int64_t next_probe_ms = heard_ms + config_.reply_timeout_ms;
    for (;;) {
        if (interrupt_requested()) {
            interrupted_ = true;
            return -3;
        }
        const int64_t now = steady_now_ms();
        if (now - heard_ms >= config_.peer_gone_ms) {
            peer_gone_ = true;
            failure_ = "The collector at " + peer_address_text(peer.address, peer.service_port) +
                       " is gone: it answered nothing for " + duration_text(config_.peer_gone_ms);
            return -3;
        }
        if (now >= next_probe_ms) {
            if (probe_socket.valid())
                send_datagram(probe_socket.get(), bytes, length, peer.address, peer.service_port);
            next_probe_ms = now + resend_ms;
        }
        const int64_t until = std::min(next_probe_ms, heard_ms + config_.peer_gone_ms);
        const int wait_ms = static_cast<int>(std::clamp<int64_t>(until - now, 1, interrupt_poll_ms));
        const int connection = accept_from(listener, peer.address, wait_ms, wake_read_.get());
        if (connection != -3)
            return connection;
        if (probe_socket.valid() && peer_answered(probe_socket.get(), peer)) {
            heard_ms = steady_now_ms();
            next_probe_ms = heard_ms + config_.reply_timeout_ms;
        }
    }
}

void RendezvousService::note_offer_failure(int result, const offer_record &to)
{
    failure_ = offer_failure_text(result, to, config_.reply_timeout_ms);
    unacknowledged_ = result == -2;
}

bool RendezvousService::taker_refused_item(bool wait)
{
    if (wait)
        wait_readable(wake_read_.get(), refusal_word_ms);
    return stop_watching();
}

void RendezvousService::tell_sender_refused(uint32_t address, uint16_t service_port)
{
    reply(DG_ACK, ACK_NOT_WAITED_FOR, 0, address, service_port);
}

int RendezvousService::take_offer(uint32_t *address, uint16_t *service_port, int *kind,
                                  int *status, bool blocking)
{
    *status = XFER_NOTHING;
    failure_.clear();
    unacknowledged_ = false;
    interrupted_ = false;
    if (!started_)
        return -1;
    const bool any = *address == 0 || *service_port == 0;
    const wait_filter wanted{any, any ? 0 : *address, static_cast<uint16_t>(any ? 0 : *service_port), *kind};
    set_filter(wanted);
    offer_record taken{};
    const int connection = connect_to_offers(wanted, blocking, &taken, status);
    end_take(wanted, connection >= 0);
    if (connection < 0)
        return -1;  // status 2, or 0 after offers whose peers never answered
    *address = taken.address;
    *service_port = taken.service_port;
    *kind = taken.kind;
    *status = XFER_CONNECTED;
    return connection;
}

int RendezvousService::connect_to_offers(const wait_filter &wanted, bool blocking, offer_record *taken,
                                         int *status)
{
    connect_race race;
    race.timeout_ms = config_.reply_timeout_ms;
    race.stagger_ms = std::max(1, config_.reply_timeout_ms / static_cast<int>(max_offers_per_round));
    // How long the race runs before the queue is looked at again: the next
    // connect is due by then.
    const int look_again_ms = race.stagger_ms;
    std::vector<offer_record> tried;  // the offer of each of the race's targets
    size_t started = 0;
    connect_counts counts;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(list_mutex_);
            // One connect not yet started at a time: the next is chosen when
            // it is due, among the offers there are then.
            const bool room = race.next >= race.targets.size() && (blocking || started < max_offers_per_round);
            size_t untried = 0;
            queued_offer *next = room ? fairest_untried_offer(wanted, &untried) : nullptr;
            if (next) {
                next->trying = true;
                tried.push_back(next->offer);
                race_add(race, next->offer.address, next->offer.transfer_port,
                         std::max(0, config_.reply_timeout_ms - next->spent_ms));
                started++;
            }
            // A take that does not wait tries one round: once the offers
            // there are fill it, a sender is told at once that nobody waits.
            if (!blocking && started + untried > max_offers_per_round)
                close_filter();
            if (!next && race_over(race)) {
                if (!blocking) {
                    if (started)
                        failure_ = connects_failure_text(counts.timed_out, counts.refused, config_.reply_timeout_ms);
                    return -1;
                }
                waiting_ = true;
                while (!arrival_.wait_for(lock, std::chrono::milliseconds(interrupt_poll_ms),
                                          [&] { return fairest_untried_offer(wanted) != nullptr; })) {
                    if (interrupt_requested()) {
                        waiting_ = false;
                        interrupted_ = true;
                        *status = XFER_NOTHING;
                        return -1;
                    }
                }
                waiting_ = false;
                continue;
            }
        }
        if (started)
            *status = XFER_FAILED;
        const int connection = race_run(race, look_again_ms);
        std::vector<offer_record> timed_out;
        settle_connects(race, tried, connection >= 0 ? taken : nullptr, &counts, &timed_out);
        tell_dropped(timed_out);
        if (connection >= 0)
            return connection;
    }
}

void RendezvousService::settle_connects(connect_race &race, std::vector<offer_record> &tried,
                                        offer_record *taken, connect_counts *counts,
                                        std::vector<offer_record> *timed_out)
{
    const int64_t now = steady_now_ms();
    for (size_t i = tried.size(); i-- > 0;) {
        const connect_target &target = race.targets[i];
        switch (target.outcome) {
        case CONNECT_MADE:
            if (taken)
                *taken = tried[i];
            remove_offer(tried[i]);
            break;
        case CONNECT_FAILED:
            counts->refused++;
            remove_offer(tried[i]);
            break;
        case CONNECT_TIMED_OUT:
            counts->timed_out++;
            timed_out->push_back(tried[i]);
            remove_offer(tried[i]);
            break;
        case CONNECT_NOT_TRIED:
            if (!taken)
                continue;  // due later
            [[fallthrough]];
        case CONNECT_ABANDONED: {
            // Another answered first: this one keeps its place, and the
            // time it has left, for the next take.
            std::lock_guard<std::mutex> lock(list_mutex_);
            queued_offer *left = pending_ ? find_queued(tried[i]) : nullptr;
            if (left) {
                left->trying = false;
                if (target.outcome == CONNECT_ABANDONED)
                    left->spent_ms += static_cast<int>(std::min<int64_t>(now - target.started_ms, target.timeout_ms));
            }
            break;
        }
        case CONNECT_WAITING:
            continue;
        }
        race_remove(race, i);
        tried.erase(tried.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace ril
