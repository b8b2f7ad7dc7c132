// The service's life (start, stop), its listener thread, and the queue and
// filter that the listener shares with the command thread.
#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "remote/rendezvous.h"
#include "remote/wire_format.h"

namespace ril {

rendezvous_config engine_rendezvous_config()
{
    return rendezvous_config{any_address, 5000, {30003, 30004, 30005, 30006, 30007},
                             0xEA050607u,  // 234.5.6.7
                             15000};
}

RendezvousService::RendezvousService(rendezvous_config config) : config_(std::move(config)) {}

RendezvousService::~RendezvousService()
{
    if (started_)
        stop_service();
    if (listener_.joinable())
        listener_.detach();  // only when the join failed: never terminate at exit
}

// ---- Start and stop ----------------------------------------------------------

int RendezvousService::start_service(uint16_t port)
{
    if (started_)
        return -1;
    {
        std::lock_guard<std::mutex> lock(list_mutex_);
        pending_.reset(new (std::nothrow) cursor_list<queued_offer>());
        if (!pending_)
            return -3;
        unsolicited_count_ = 0;
        waiting_ = false;
        listener_done_ = false;
    }
    close_filter();

    service_socket_.reset(open_bound_udp_socket(config_.bind_address, port));
    int bound = service_socket_.valid() ? local_port(service_socket_.get()) : -1;
    stop_socket_.reset(open_bound_udp_socket(loopback_address, 0));
    int stop_port = stop_socket_.valid() ? local_port(stop_socket_.get()) : -1;
    if (bound < 0 || stop_port < 0) {
        release_sockets();
        return -4;
    }
    port_ = static_cast<uint16_t>(bound);
    stop_port_ = static_cast<uint16_t>(stop_port);

    const std::vector<uint16_t> &ports = config_.discovery_ports;
    if (is_multicast_address(config_.group_address) &&
        std::find(ports.begin(), ports.end(), port_) != ports.end())
        join_group(service_socket_.get(), config_.group_address);  // a failed join is ignored

    stop_requested_ = false;
    try {
        listener_ = std::thread(&RendezvousService::listen, this);
    } catch (const std::system_error &) {
        release_sockets();
        return -5;
    }
    started_ = true;
    return 0;
}

int RendezvousService::stop_service()
{
    if (!started_)
        return -1;
    stop_requested_ = true;
    datagram stop{DG_STOP, {0, 0, 0}};
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(stop, bytes);
    uint32_t target = config_.bind_address == any_address ? loopback_address : config_.bind_address;
    {
        // A datagram can be lost when the socket's buffer is full: send it
        // again until the listener has seen it.
        std::unique_lock<std::mutex> lock(list_mutex_);
        while (!listener_done_) {
            lock.unlock();
            send_datagram(stop_socket_.get(), bytes, length, target, port_);
            lock.lock();
            arrival_.wait_for(lock, std::chrono::milliseconds(config_.reply_timeout_ms),
                              [this] { return listener_done_; });
        }
    }
    try {
        listener_.join();
    } catch (const std::system_error &) {
        return -2;
    }
    release_sockets();  // the queued offers go with the list
    started_ = false;
    port_ = 0;
    return 0;
}

void RendezvousService::release_sockets()
{
    service_socket_.reset();
    stop_socket_.reset();
    std::lock_guard<std::mutex> lock(list_mutex_);
    pending_.reset();
    unsolicited_count_ = 0;
}

// ---- Listener ----------------------------------------------------------------

void RendezvousService::listen()
{
    for (;;) {
        unsigned char bytes[max_datagram_bytes];
        uint32_t from = 0;
        uint16_t from_port = 0;
        long length = receive_datagram(service_socket_.get(), bytes, sizeof bytes, &from, &from_port);
        if (length < 0) {
            // Skipped; a pause keeps a lasting socket error from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        datagram dg;
        if (!decode_datagram(bytes, static_cast<size_t>(length), &dg))
            continue;  // shorter than its type needs: dropped without reply
        if (dg.type == DG_STOP) {
            if (stop_requested_ && from == loopback_address && from_port == stop_port_)
                break;
            continue;  // anyone else's stop is dropped
        }
        answer_datagram(dg, from, from_port);
    }
    std::lock_guard<std::mutex> lock(list_mutex_);
    listener_done_ = true;
    arrival_.notify_all();
}

void RendezvousService::answer_datagram(const datagram &dg, uint32_t from, uint16_t from_port)
{
    if (dg.type == DG_ACK)
        return;
    offer_record offer{word_port(dg.words[1]), from, word_port(dg.words[2]), dg.words[0]};
    switch (dg.type) {
    case DG_QUERY:
        if (passes_filter(offer))
            reply(DG_ANSWER, 0, port_word(port_), from, from_port);
        return;
    case DG_BLOCKING_OFFER:
        reply(DG_ACK, static_cast<int16_t>(queue_offer(offer, passes_filter(offer))), 0, from,
              from_port);
        return;
    case DG_OFFER: {
        int status = ACK_NOT_WAITED_FOR;
        if (passes_filter(offer))
            status = queue_offer(offer, true);
        reply(DG_ACK, static_cast<int16_t>(status), 0, from, from_port);
        return;
    }
    default:
        reply(DG_ACK, ACK_QUEUED, 0, from, from_port);
        return;
    }
}

// The acknowledgement's status: queued (also when it already was), not
// queued (a kind no item has, or no transfer port), or no list. A full
// queue makes room by dropping its oldest unsolicited offer, so offers that
// nobody takes never keep a new one out.
int RendezvousService::queue_offer(const offer_record &offer, bool passes)
{
    if (!is_offer_kind(offer.kind) || offer.transfer_port == 0)
        return ACK_NOT_WAITED_FOR;
    std::lock_guard<std::mutex> lock(list_mutex_);
    if (!pending_)
        return ACK_NO_LIST;
    for (auto *n = pending_->head(); n; n = n->next)
        if (same_offer(n->record.offer, offer))
            return ACK_QUEUED;
    if (!passes && unsolicited_count_ >= max_unsolicited_offers)
        drop_oldest_offer(true);
    if (pending_->size() >= max_queued_offers)
        drop_oldest_offer(unsolicited_count_ > 0);
    if (!pending_->append(queued_offer{offer, !passes}))
        return ACK_NO_LIST;
    if (!passes)
        unsolicited_count_++;
    // Also for an offer that did not pass: a take may have set its filter
    // between the listener's test and this queueing; it re-tests on waking.
    arrival_.notify_all();
    return ACK_QUEUED;
}

void RendezvousService::drop_oldest_offer(bool unsolicited_only)
{
    for (auto *n = pending_->head(); n; n = n->next) {
        if (unsolicited_only && !n->record.unsolicited)
            continue;
        if (n->record.unsolicited)
            unsolicited_count_--;
        pending_->remove(n);
        return;
    }
}

void RendezvousService::reply(int type, int16_t word1, int16_t word2, uint32_t to,
                              uint16_t to_port)
{
    datagram dg{type, {word1, word2, 0}};
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(dg, bytes);
    send_datagram(service_socket_.get(), bytes, length, to, to_port);
}

// ---- Queue and filter ----------------------------------------------------------

bool RendezvousService::passes_filter(const offer_record &offer)
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    return filter_passes(filter_, offer);
}

void RendezvousService::set_filter(bool any, uint32_t address, uint16_t port, int kind)
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    filter_ = wait_filter{any, any ? 0 : address, static_cast<uint16_t>(any ? 0 : port), kind};
}

void RendezvousService::close_filter()
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    filter_.kind = FILTER_CLOSED;
}

bool RendezvousService::find_new_offers(const std::vector<offer_record> &racing,
                                        std::vector<offer_record> *found)
{
    found->clear();
    if (!pending_)
        return false;
    std::lock_guard<std::mutex> lock(filter_mutex_);
    for (auto *n = pending_->head(); n && racing.size() + found->size() < max_offers_per_round; n = n->next) {
        const offer_record &offer = n->record.offer;
        if (!filter_passes(filter_, offer))
            continue;
        bool in_race = false;
        for (const offer_record &r : racing)
            in_race = in_race || same_offer(r, offer);
        if (!in_race)
            found->push_back(offer);
    }
    return !found->empty();
}

void RendezvousService::remove_offer(const offer_record &offer)
{
    std::lock_guard<std::mutex> lock(list_mutex_);
    if (!pending_)
        return;
    for (auto *n = pending_->head(); n; n = n->next) {
        if (same_offer(n->record.offer, offer)) {
            if (n->record.unsolicited)
                unsolicited_count_--;
            pending_->remove(n);
            return;
        }
    }
}

std::vector<offer_record> RendezvousService::pending_offers() const
{
    std::vector<offer_record> offers;
    std::lock_guard<std::mutex> lock(list_mutex_);
    if (pending_)
        for (auto *n = pending_->head(); n; n = n->next)
            offers.push_back(n->record.offer);
    return offers;
}

}  // namespace ril
