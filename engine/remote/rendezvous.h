// The rendezvous service: how two engine instances agree on one transfer.
// Each running service has a UDP service socket and a listener thread that
// answers discovery queries while a take runs, queues incoming offers and
// acknowledges them. An offering instance sends its offer to a known peer or
// to whoever answers a query, then waits on a TCP port of its own for the
// taker; a taking instance picks a matching offer from its queue (waiting for
// one if asked to) and connects to the offering instance.
//
// Threads: the command thread runs start, stop, offers and takes; the
// listener only receives, queues and acknowledges, and notes a peer's word
// that it dropped this engine's offer. The list mutex is taken before the
// filter mutex, never the reverse, and the listener never holds both; the
// watch mutex is held alone. The arrival signal is a condition variable on
// the list mutex.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "remote/cursor_list.h"
#include "remote/offer_shares.h"
#include "remote/offers.h"
#include "remote/socket_io.h"
#include "remote/wire_format.h"

namespace ril {

// A blocking offer waits in its peer's queue for as long as that peer runs.
// Meanwhile the sender asks the peer every reply timeout whether its service
// still runs (DG_PROBE); a peer that has answered nothing for this long (it
// was killed, or its machine or the network went) is taken for gone, and
// the offer ends as one that nobody waits for.
constexpr int peer_gone_after_ms = 30000;

struct rendezvous_config {
    uint32_t bind_address;                  // where the service and transfer sockets listen
    int reply_timeout_ms;                   // wait for an acknowledgement or an answer
    std::vector<uint16_t> discovery_ports;  // where queries go
    uint32_t group_address;                 // where queries go; joined only when multicast
    int accept_timeout_ms = 15000;          // wait for the taker of a non-blocking offer
    int peer_gone_ms = peer_gone_after_ms;  // silence after which a waiting offer's peer is gone
};

// Any local address, 5 s, ports 30003 to 30007, group 234.5.6.7, 15 s for a
// taker to connect (room for its connects to offers ahead of ours), and
// peer_gone_after_ms.
rendezvous_config engine_rendezvous_config();

// Offers queued although no take waited for them when they came: at most
// this many (an unsolicited flood must not grow the queue without bound).
constexpr size_t max_unsolicited_offers = 64;
// Offers queued in all, awaited ones included.
constexpr size_t max_queued_offers = 4 * max_unsolicited_offers;
// When either is full, an offer goes to make room (offer_giving_way): so
// one host cannot push out the offers of every other, nor its own real
// offers one another. A transfer port is queued once: a later offer naming
// the same address and transfer port takes the earlier one's place. The
// sender of an offer that goes is told (an acknowledgement saying nobody
// waits, sent to the service port it named), as is every sender whose
// offer is dropped later, unless an offer naming that service port is
// still queued: a notice names no offer, so that sender would take it for
// the one it has here.

// A blocking offer that comes while the item of a take is read, or within
// one reply timeout after that, and would have passed that take's filter,
// counts as awaited too: in a loop of takes none runs while the last one's
// item is read (for as long as it takes) or before the next starts, and the
// offers of many senders at once must not be dropped then to keep the
// unsolicited share.

// An offer datagram is sent this many times at most, evenly over the reply
// timeout, until one is acknowledged: a datagram that a peer's full receive
// buffer lost goes again. A peer queues the same offer once, and a later
// offer naming its transfer port takes the earlier one's place.
constexpr int offer_sends = 5;

// A take's connects start this many to one reply timeout apart, so that
// at most this many wait at once; a take that does not wait tries at most
// this many offers.
constexpr size_t max_offers_per_round = max_unsolicited_offers;

// A taker that refuses an item says so before it resets the connection: a
// sender whose connection was reset waits this long for that word.
constexpr int refusal_word_ms = 500;

// Status values of offer_item and take_offer.
constexpr int XFER_FAILED = 0;       // failed after the offer was accepted, or the peer had no list
constexpr int XFER_CONNECTED = 1;
constexpr int XFER_NOTHING = 2;      // no offer found, or nobody waits for the offer
constexpr int XFER_NO_ANSWER = 3;    // nobody answered the discovery

class RendezvousService {
public:
    explicit RendezvousService(rendezvous_config config);
    RendezvousService(const RendezvousService &) = delete;
    RendezvousService &operator=(const RendezvousService &) = delete;
    // Stops a running service (a joinable listener is never left behind).
    ~RendezvousService();

    // Opens the service socket on the port (0: any free port) and starts the
    // listener. 0; -1 already running (nothing changed); -3 no memory for the
    // list; -4 a socket could not be opened or bound; -5 no thread.
    int start_service(uint16_t port);
    // Ends the listener with a stop datagram that only this service can send,
    // joins it and frees the queued offers. 0; -1 not started; -2 join failed.
    int stop_service();
    bool service_started() const { return started_; }
    // The service socket's port while running.
    uint16_t service_port() const { return port_; }

    // Offers an item of the kind: to the peer when *address is not 0, else to
    // whoever answers a discovery (blocking: until someone does). The
    // connected socket, with the peer filled in and *status 1; or -1 with
    // *status 0 (failed after acceptance, also when the taker of a
    // non-blocking offer does not connect within accept_timeout_ms), 2
    // (nobody waits, also when the peer says later that it dropped the
    // offer) or 3 (nobody answered). The accept takes only the peer; for a
    // blocking offer it waits until the peer connects, says it dropped the
    // offer or is gone (peer_gone; status 2), or until the user interrupts
    // (interrupted; status 2). After a connection, taker_refused_item must
    // follow the transfer.
    int offer_item(uint32_t *address, uint16_t *service_port, int kind, int *status, bool blocking);
    // Takes a queued offer that passes the filter made of the peer (any peer
    // when the address or port is 0) and the kind (KIND_ANY: any but a
    // macro); blocking: waits for one. The filter stays open while the take
    // runs, so an offer that comes meanwhile is awaited. Connects start one
    // at a time, each once the one before has waited a share of the reply
    // timeout (the timeout over max_offers_per_round), to the offer
    // next_offer_to_try picks: an address or a sender whose offers never
    // answer cannot keep another's waiting. Each connect waits up to the reply timeout from
    // its own start, less what earlier takes spent on it; the first that
    // answers is taken. An offer whose connect was refused or ran out of
    // time is dropped (its sender told when the time ran out); one still
    // waiting when another answered keeps its place for the next take. The
    // connected socket, with peer and kind filled in and *status 1; or -1
    // with *status 2 (nothing found, or interrupted) or 0 (every offer
    // tried failed to connect). A take that gave a connection counts as
    // running, for the offers that come, until item_read says its item has
    // been read.
    int take_offer(uint32_t *address, uint16_t *service_port, int *kind, int *status, bool blocking);
    // The item of the take that connected has been read (or failed).
    void item_read();

    // After the transfer of an item offer_item connected: whether the
    // taker said it dropped the offer, as a taker that refuses the item
    // does (and resets the connection), waiting up to refusal_word_ms for
    // its word when asked. Ends the watch on the taker, which offer_item
    // leaves on for the transfer.
    bool taker_refused_item(bool wait);
    // The taker's side: tells the sender of the offer taken that it was
    // dropped, as a dropped offer's sender is told.
    void tell_sender_refused(uint32_t address, uint16_t service_port);

    // Why the last start_service failed, or the last offer_item or
    // take_offer gave no connection, for the command's detail line; empty
    // when there is nothing to add.
    const std::string &last_failure() const { return failure_; }
    // Whether the last offer_item ended because the peer said nobody waits
    // for the offer: in its acknowledgement, or later, having dropped it.
    bool peer_said_nobody_waits() const { return nobody_waits_; }
    // Whether the last offer_item or take_offer failed because no
    // acknowledgement of an offer came within the reply timeout.
    bool offer_unacknowledged() const { return unacknowledged_; }
    // Whether the last offer_item ended because its peer answered nothing
    // for peer_gone_ms while the offer waited there.
    bool peer_gone() const { return peer_gone_; }
    // Whether the last offer_item or take_offer ended at the user's request
    // (interrupt_requested) while it waited.
    bool interrupted() const { return interrupted_; }

    // One offer datagram of the type to the record's peer (sent again while
    // no reply came: offer_sends), and its acknowledgement's status; -2 no
    // reply within the reply timeout, -3 the receive failed, the reply was
    // short or its status is none of 0 to 2, -4 the reply came from another
    // port, -5 from another address, -6 no socket.
    int send_offer(int type, const offer_record &record);
    // The same for any datagram to a peer's service port, waiting at most
    // wait_ms for the acknowledgement.
    int ask_peer(const datagram &dg, uint32_t address, uint16_t port, int wait_ms);
    // Queries the discovery ports and offers to the answering peers until one
    // queues the offer: 1 with the peer in *record; 3 nobody answered; 2
    // (DG_OFFER only, which queries once) those who answered did not queue
    // it; -4 an offer failed; -1 no socket. A DG_BLOCKING_OFFER queries again
    // after a round whose answerers did not queue it.
    int discover_and_offer(int type, offer_record *record);

    // A copy of the queued offers, oldest first.
    std::vector<offer_record> pending_offers() const;

private:
    // The peer an offer of this engine waits on, and whether it said it
    // dropped the offer.
    struct drop_watch {
        bool active = false;
        uint32_t address = 0;
        uint16_t port = 0;
        bool dropped = false;
    };
    struct connect_counts {
        int timed_out = 0;
        int refused = 0;
    };

    void listen();
    void answer_datagram(const datagram &dg, uint32_t from, uint16_t from_port);
    int queue_offer(const queued_offer &offer, std::vector<offer_record> *dropped);
    void reply(int type, int16_t word1, int16_t word2, uint32_t to, uint16_t to_port);
    // Tells each sender (once) that its offer was dropped.
    void tell_dropped(const std::vector<offer_record> &offers);
    bool passes_filter(const offer_record &offer);
    // Whether a blocking offer counts as awaited: it passes the filter, or
    // the filter of a take that ended less than a reply timeout ago.
    bool awaited(const offer_record &offer);
    void set_filter(const wait_filter &filter);
    void close_filter();
    // Closes the filter at the end of a take, noting what it waited for
    // and whether its item is being read now.
    void end_take(const wait_filter &wanted, bool reading);
    // Under the list mutex: drops one offer of the pool to make room for
    // the newcomer, into *dropped; false when the newcomer is the one to
    // give way.
    bool make_room(const queued_offer &newcomer, const offer_pool &pool, std::vector<offer_record> *dropped);
    // Under the list mutex: the queued offer a take for what is wanted
    // connects to next, or null; *untried (when given) counts the offers it
    // chose from.
    queued_offer *fairest_untried_offer(const wait_filter &wanted, size_t *untried = nullptr);
    queued_offer *find_queued(const offer_record &offer);
    // Under the list mutex: the queued offer naming the address and
    // transfer port of this one, or null.
    offer_list::node *find_transfer_port(const offer_record &offer);
    void unqueue(offer_list::node *n);
    void remove_offer(const offer_record &offer);
    // The accept of a blocking offer: until the peer connects, says it
    // dropped the offer, is gone or the user interrupts. accept_from's
    // results, and -3 for a peer gone or an interrupt.
    int await_blocking_taker(int listener, const offer_record &peer);
    // The connects of a take; the connection and the offer taken.
    int connect_to_offers(const wait_filter &wanted, bool blocking, offer_record *taken, int *status);
    // Takes the finished connects out of the race: the offers refused or
    // out of time leave the queue (the latter into *timed_out), the one
    // made is *taken, the others keep their place once another was made.
    void settle_connects(connect_race &race, std::vector<offer_record> &tried, offer_record *taken,
                         connect_counts *counts, std::vector<offer_record> *timed_out);
    bool wait_for_answer(int fd, int64_t deadline_ms, uint32_t *address, uint16_t *port);
    // The sender's side of a drop: set before the offer goes, read after.
    void watch_for_drop(uint32_t address, uint16_t port);
    bool stop_watching();
    // Why send_offer's result gave no offer to wait on, for last_failure.
    void note_offer_failure(int result, const offer_record &to);
    void note_drop_notice(const datagram &dg, uint32_t from, uint16_t from_port);
    void release_sockets();

    const rendezvous_config config_;
    bool started_ = false;
    uint16_t port_ = 0;
    socket_fd service_socket_;  // the listener receives; acknowledgements leave from it
    socket_fd stop_socket_;     // 127.0.0.1: the only source of an accepted stop datagram
    uint16_t stop_port_ = 0;
    std::atomic<bool> stop_requested_{false};
    std::thread listener_;

    mutable std::mutex list_mutex_;
    std::condition_variable arrival_;  // an offer was queued, or the listener ended
    std::unique_ptr<offer_list> pending_;
    size_t unsolicited_count_ = 0;
    sender_history senders_;
    bool waiting_ = false;         // a blocking take sleeps on the arrival signal
    bool listener_done_ = false;

    std::mutex filter_mutex_;
    wait_filter filter_{false, 0, 0, FILTER_CLOSED};
    wait_filter last_take_{false, 0, 0, FILTER_CLOSED};  // the filter of the take that ended last
    int64_t last_take_end_ms_ = 0;
    bool reading_item_ = false;  // the last take connected and its item is being read

    std::mutex watch_mutex_;
    drop_watch watch_;
    socket_fd wake_read_;   // a pipe the listener writes to when the watched
    socket_fd wake_write_;  // peer says it dropped the offer: ends the accept

    // Command thread only.
    std::string failure_;
    bool nobody_waits_ = false;
    bool unacknowledged_ = false;
    bool peer_gone_ = false;
    bool interrupted_ = false;
};

}  // namespace ril
