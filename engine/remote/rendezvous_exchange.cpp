// Offering and taking: the offer datagram and its acknowledgement, discovery,
// and the two sides of one transfer's connection.
#include <algorithm>
#include <chrono>
#include <thread>

#include "remote/rendezvous.h"
#include "remote/wire_format.h"

namespace ril {

int RendezvousService::send_offer(int type, const offer_record &record)
{
    socket_fd fd(open_udp_socket());
    if (!fd.valid())
        return -2;
    datagram offer{type,
                   {static_cast<int16_t>(record.kind), port_word(port_),
                    port_word(record.transfer_port)}};
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(offer, bytes);
    send_datagram(fd.get(), bytes, length, record.address, record.service_port);  // a lost send shows as no reply

    int ready = wait_readable(fd.get(), config_.reply_timeout_ms);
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
    if (from_port != record.service_port)
        return -4;
    if (from != record.address)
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
        if (wait_readable(fd, remaining_ms(deadline_ms)) != 1)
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
            int result = send_offer(type, to);
            if (result < 0)
                return -4;
            if (result == ACK_QUEUED) {
                *record = to;
                return 1;
            }
        }
        if (!answered)
            return XFER_NO_ANSWER;
    }
}

int RendezvousService::offer_item(uint32_t *address, uint16_t *service_port, int kind,
                                  int *status, bool blocking)
{
    *status = XFER_FAILED;
    if (!started_)
        return -1;
    socket_fd listener(open_tcp_listener(config_.bind_address));
    int transfer_port = listener.valid() ? local_port(listener.get()) : -1;
    if (transfer_port < 0)
        return -1;
    offer_record record{*service_port, *address, static_cast<uint16_t>(transfer_port), kind};
    *status = XFER_NOTHING;

    int result;
    if (record.address != 0) {
        result = send_offer(blocking ? DG_BLOCKING_OFFER : DG_OFFER, record);
    } else if (blocking) {
        do
            result = discover_and_offer(DG_BLOCKING_OFFER, &record);
        while (result == XFER_NO_ANSWER);
    } else {
        result = discover_and_offer(DG_OFFER, &record);
    }
    if (result != 1) {
        if (result >= 0)
            *status = result;
        return -1;
    }

    // A blocking offer may wait in the peer's queue until a take there; an
    // offer that was acknowledged as awaited is taken at once, so a peer
    // that never connects must not hold the command.
    *status = XFER_FAILED;
    int connection = accept_from(listener.get(), record.address, blocking ? -1 : config_.accept_timeout_ms);
    if (connection < 0)
        return -1;
    *address = record.address;
    *service_port = record.service_port;
    *status = XFER_CONNECTED;
    return connection;
}

int RendezvousService::take_offer(uint32_t *address, uint16_t *service_port, int *kind,
                                  int *status, bool blocking)
{
    *status = XFER_NOTHING;
    if (!started_)
        return -1;
    const bool any = *address == 0 || *service_port == 0;
    // A full queue of unsolicited offers is tried within one reply timeout.
    const int stagger_ms = std::max(1, config_.reply_timeout_ms / static_cast<int>(max_unsolicited_offers));
    for (;;) {
        set_filter(any, *address, *service_port, *kind);
        std::vector<offer_record> found;
        {
            std::unique_lock<std::mutex> lock(list_mutex_);
            if (blocking) {
                waiting_ = true;
                arrival_.wait(lock, [&] { return find_offers(&found); });
                waiting_ = false;
            } else {
                find_offers(&found);
            }
        }
        close_filter();
        if (found.empty())
            return -1;  // status 2, or 0 after offers whose peers were gone
        *status = XFER_FAILED;
        std::vector<connect_target> targets;
        for (const offer_record &offer : found)
            targets.push_back(connect_target{offer.address, offer.transfer_port});
        const int connection = connect_first(targets, config_.reply_timeout_ms, stagger_ms);
        for (size_t i = 0; i < found.size(); i++) {
            // An offer nobody answers for (its sender gone, or an offer that
            // was never meant) would stand first in every later take: it goes.
            if (targets[i].outcome == CONNECT_FAILED || targets[i].outcome == CONNECT_MADE)
                remove_offer(found[i]);
            if (targets[i].outcome == CONNECT_MADE) {
                *address = found[i].address;
                *service_port = found[i].service_port;
                *kind = found[i].kind;
            }
        }
        if (connection >= 0) {
            *status = XFER_CONNECTED;
            return connection;
        }
        if (!blocking)
            return -1;
    }
}

}  // namespace ril
