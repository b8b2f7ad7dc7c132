// The service's life (start, stop), its listener thread, and the queue and
// filter that the listener shares with the command thread.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "remote/rendezvous.h"
#include "remote/wire_format.h"

namespace ril {

rendezvous_config engine_rendezvous_config()
{
    return rendezvous_config{any_address, 5000, {30003, 30004, 30005, 30006, 30007},
                             0xEA050607u,  // 234.5.6.7
                             15000, peer_gone_after_ms};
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
    failure_.clear();
    if (started_) {
        failure_ = "The service runs already, on UDP port " + std::to_string(port_);
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(list_mutex_);
        pending_.reset(new (std::nothrow) offer_list());
        if (!pending_)
            return -3;
        unsolicited_count_ = 0;
        senders_.clear();
        waiting_ = false;
        listener_done_ = false;
    }
    end_take(wait_filter{false, 0, 0, FILTER_CLOSED}, false);

    service_socket_.reset(open_bound_udp_socket(config_.bind_address, port));
    int bound = service_socket_.valid() ? local_port(service_socket_.get()) : -1;
    if (bound < 0)
        failure_ = "UDP port " + std::to_string(port) + " could not be bound: " + std::strerror(errno);
    if (bound >= 0) {
        stop_socket_.reset(open_bound_udp_socket(loopback_address, 0));
        if (!stop_socket_.valid())
            failure_ = "The service's second UDP port (on 127.0.0.1, one the system picks) could not be bound: " +
                       std::string(std::strerror(errno));
    }
    int stop_port = stop_socket_.valid() ? local_port(stop_socket_.get()) : -1;
    int wake[2] = {-1, -1};
    if (stop_port >= 0 && pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        wake_read_.reset(wake[0]);
        wake_write_.reset(wake[1]);
    } else if (stop_port >= 0) {
        failure_ = "The service's wake-up pipe could not be made: " + std::string(std::strerror(errno));
    }
    if (bound < 0 || stop_port < 0 || !wake_read_.valid()) {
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
    } catch (const std::system_error &e) {
        failure_ = std::string("The service's thread could not be started: ") + e.what();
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
    // The queued offers go with the list: a sender still waiting for its
    // offer to be taken is told.
    std::vector<offer_record> left = pending_offers();
    {
        std::lock_guard<std::mutex> lock(list_mutex_);
        pending_->clear();
        unsolicited_count_ = 0;
    }
    tell_dropped(left);
    release_sockets();
    started_ = false;
    port_ = 0;
    return 0;
}

void RendezvousService::release_sockets()
{
    service_socket_.reset();
    stop_socket_.reset();
    wake_read_.reset();
    wake_write_.reset();
    std::lock_guard<std::mutex> lock(list_mutex_);
    pending_.reset();
    unsolicited_count_ = 0;
    senders_.clear();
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
    if (dg.type == DG_ACK) {
        note_drop_notice(dg, from, from_port);  // never answered
        return;
    }
    offer_record offer{word_port(dg.words[1]), from, word_port(dg.words[2]), dg.words[0]};
    switch (dg.type) {
    case DG_QUERY:
        if (passes_filter(offer))
            reply(DG_ANSWER, 0, port_word(port_), from, from_port);
        return;
    case DG_BLOCKING_OFFER:
    case DG_OFFER: {
        // A blocking offer is queued also when no take waits for it.
        const bool passes = dg.type == DG_OFFER ? passes_filter(offer) : awaited(offer);
        std::vector<offer_record> dropped;
        int status = ACK_NOT_WAITED_FOR;
        if (passes || dg.type == DG_BLOCKING_OFFER)
            status = queue_offer(queued_offer{offer, from_port, !passes}, &dropped);
        reply(DG_ACK, static_cast<int16_t>(status), 0, from, from_port);
        tell_dropped(dropped);
        return;
    }
    default:
        reply(DG_ACK, ACK_QUEUED, 0, from, from_port);
        return;
    }
}

// The acknowledgement's status: queued (also when it already was), not
// queued (a kind no item has, no transfer port, its transfer port being
// connected to for another offer, or no room it could be given), or no
// list. The offers that made room go into *dropped, their senders to be
// told.
int RendezvousService::queue_offer(const queued_offer &newcomer, std::vector<offer_record> *dropped)
{
    const offer_record &offer = newcomer.offer;
    if (!is_offer_kind(offer.kind) || offer.transfer_port == 0)
        return ACK_NOT_WAITED_FOR;
    std::lock_guard<std::mutex> lock(list_mutex_);
    if (!pending_)
        return ACK_NO_LIST;
    senders_.note(offer.address, newcomer.source_port, steady_now_ms());
    if (find_queued(offer))
        return ACK_QUEUED;
    // One listener serves one transfer: the newer offer describes it, in
    // the earlier one's place.
    if (offer_list::node *same_port = find_transfer_port(offer)) {
        if (same_port->record.trying)
            return ACK_NOT_WAITED_FOR;
        same_port->record.offer = offer;
        same_port->record.source_port = newcomer.source_port;
        // An offer a take waits for no longer counts among the unsolicited.
        if (same_port->record.unsolicited && !newcomer.unsolicited) {
            same_port->record.unsolicited = false;
            unsolicited_count_--;
        }
        arrival_.notify_all();
        return ACK_QUEUED;
    }
    if (newcomer.unsolicited && unsolicited_count_ >= max_unsolicited_offers &&
        !make_room(newcomer, offer_pool{true, max_unsolicited_offers}, dropped))
        return ACK_NOT_WAITED_FOR;
    if (pending_->size() >= max_queued_offers && !make_room(newcomer, offer_pool{false, max_queued_offers}, dropped))
        return ACK_NOT_WAITED_FOR;
    if (!pending_->append(newcomer))
        return ACK_NO_LIST;
    if (newcomer.unsolicited)
        unsolicited_count_++;
    // Also for an offer that did not pass: a take may have set its filter
    // between the listener's test and this queueing; it re-tests on waking.
    arrival_.notify_all();
    return ACK_QUEUED;
}

bool RendezvousService::make_room(const queued_offer &newcomer, const offer_pool &pool,
                                  std::vector<offer_record> *dropped)
{
    offer_list::node *victim = offer_giving_way(*pending_, newcomer, pool, senders_);
    if (!victim)
        return false;
    dropped->push_back(victim->record.offer);
    unqueue(victim);
    return true;
}

namespace {

// The service port an offer named, where its sender hears of a drop.
bool same_named_sender(const offer_record &a, const offer_record &b)
{
    return a.address == b.address && a.service_port == b.service_port;
}

}  // namespace

void RendezvousService::tell_dropped(const std::vector<offer_record> &offers)
{
    for (size_t i = 0; i < offers.size(); i++) {
        bool told = false;
        for (size_t k = 0; k < i && !told; k++)
            told = same_named_sender(offers[k], offers[i]);
        if (told)
            continue;
        {
            std::lock_guard<std::mutex> lock(list_mutex_);
            for (auto *n = pending_ ? pending_->head() : nullptr; n && !told; n = n->next)
                told = same_named_sender(n->record.offer, offers[i]);
        }
        if (!told)
            reply(DG_ACK, ACK_NOT_WAITED_FOR, 0, offers[i].address, offers[i].service_port);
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

void RendezvousService::set_filter(const wait_filter &filter)
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    filter_ = filter;
}

void RendezvousService::close_filter()
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    filter_.kind = FILTER_CLOSED;
}

bool RendezvousService::awaited(const offer_record &offer)
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    return filter_passes(filter_, offer) ||
           (filter_passes(last_take_, offer) &&
            (reading_item_ || steady_now_ms() - last_take_end_ms_ < config_.reply_timeout_ms));
}

void RendezvousService::end_take(const wait_filter &wanted, bool reading)
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    filter_.kind = FILTER_CLOSED;
    last_take_ = wanted;
    last_take_end_ms_ = steady_now_ms();
    reading_item_ = reading;
}

void RendezvousService::item_read()
{
    std::lock_guard<std::mutex> lock(filter_mutex_);
    if (!reading_item_)
        return;
    reading_item_ = false;
    last_take_end_ms_ = steady_now_ms();
}

queued_offer *RendezvousService::fairest_untried_offer(const wait_filter &wanted, size_t *untried)
{
    if (untried)
        *untried = 0;
    if (!pending_)
        return nullptr;
    return next_offer_to_try(*pending_, wanted, senders_, untried);
}

queued_offer *RendezvousService::find_queued(const offer_record &offer)
{
    for (auto *n = pending_->head(); n; n = n->next)
        if (same_offer(n->record.offer, offer))
            return &n->record;
    return nullptr;
}

offer_list::node *RendezvousService::find_transfer_port(const offer_record &offer)
{
    for (auto *n = pending_->head(); n; n = n->next)
        if (n->record.offer.address == offer.address && n->record.offer.transfer_port == offer.transfer_port)
            return n;
    return nullptr;
}

void RendezvousService::unqueue(offer_list::node *n)
{
    if (n->record.unsolicited)
        unsolicited_count_--;
    pending_->remove(n);
}

void RendezvousService::remove_offer(const offer_record &offer)
{
    std::lock_guard<std::mutex> lock(list_mutex_);
    if (!pending_)
        return;
    for (auto *n = pending_->head(); n; n = n->next) {
        if (same_offer(n->record.offer, offer)) {
            unqueue(n);
            return;
        }
    }
}

// ---- The sender's side of a drop ---------------------------------------------

void RendezvousService::watch_for_drop(uint32_t address, uint16_t port)
{
    std::lock_guard<std::mutex> lock(watch_mutex_);
    watch_ = drop_watch{true, address, port, false};
    char drained[16];
    while (read(wake_read_.get(), drained, sizeof drained) > 0) {
    }
}

bool RendezvousService::stop_watching()
{
    std::lock_guard<std::mutex> lock(watch_mutex_);
    const bool dropped = watch_.dropped;
    watch_ = drop_watch{};
    return dropped;
}

// A peer says nobody waits for an offer, from its service socket: when it is
// the peer this engine's offer waits on, the offer was dropped there.
void RendezvousService::note_drop_notice(const datagram &dg, uint32_t from, uint16_t from_port)
{
    if (dg.words[0] != ACK_NOT_WAITED_FOR)
        return;
    std::lock_guard<std::mutex> lock(watch_mutex_);
    if (!watch_.active || watch_.dropped || watch_.address != from || watch_.port != from_port)
        return;
    watch_.dropped = true;
    const char wake = 1;
    if (write(wake_write_.get(), &wake, 1) < 0) {
        // The pipe is full only when a wake is already there.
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
