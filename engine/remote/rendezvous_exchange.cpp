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
        // A non-blocking offer does not wait for a taker: one round.
        if (type != DG_BLOCKING_OFFER)
            return XFER_NOTHING;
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
    set_filter(*address == 0 || *service_port == 0, *address, *service_port, *kind);
    offer_record taken{};
    const int connection = connect_to_offers(blocking, &taken, status);
    close_filter();
    if (connection < 0)
        return -1;  // status 2, or 0 after offers whose peers never answered
    *address = taken.address;
    *service_port = taken.service_port;
    *kind = taken.kind;
    *status = XFER_CONNECTED;
    return connection;
}

int RendezvousService::connect_to_offers(bool blocking, offer_record *taken, int *status)
{
    const int round_count = static_cast<int>(max_offers_per_round);
    connect_race race;
    race.timeout_ms = config_.reply_timeout_ms;
    race.stagger_ms = std::max(1, config_.reply_timeout_ms / round_count);
    // How long the race runs before the queue is looked at again for offers
    // that came meanwhile.
    const int look_again_ms = std::max(10, race.stagger_ms);
    std::vector<offer_record> racing;  // the offer of each of the race's targets
    std::vector<bool> dropped;
    for (;;) {
        std::vector<offer_record> joining;
        {
            std::unique_lock<std::mutex> lock(list_mutex_);
            if (!find_new_offers(racing, &joining) && race_over(race)) {
                if (!blocking)
                    return -1;
                // A new round, once an offer comes; every offer of the last
                // one failed and is gone.
                race.targets.clear();
                race.sockets.clear();
                race.next = 0;
                racing.clear();
                dropped.clear();
                waiting_ = true;
                arrival_.wait(lock, [&] { return find_new_offers(racing, &joining); });
                waiting_ = false;
            }
        }
        for (const offer_record &offer : joining) {
            racing.push_back(offer);
            dropped.push_back(false);
            race_add(race, offer.address, offer.transfer_port);
        }
        // A take that does not wait has no later round: once this one is
        // full, a sender is told at once that nobody waits.
        if (!blocking && racing.size() >= max_offers_per_round)
            close_filter();
        if (!racing.empty())
            *status = XFER_FAILED;
        const int connection = race_run(race, look_again_ms);
        for (size_t i = 0; i < racing.size(); i++) {
            // An offer nobody answered for (its sender gone, or an offer that
            // was never meant) would stand first in every later take: it goes,
            // as does the one taken.
            const connect_outcome outcome = race.targets[i].outcome;
            if (!dropped[i] && outcome != CONNECT_NOT_TRIED && outcome != CONNECT_WAITING) {
                remove_offer(racing[i]);
                dropped[i] = true;
            }
            if (outcome == CONNECT_MADE)
                *taken = racing[i];
        }
        if (connection >= 0)
            return connection;
    }
}

}  // namespace ril
