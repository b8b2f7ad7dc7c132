#include "remote/transfer_drivers.h"

#include <cerrno>
#include <string>

#include "kernel/interpreter/messages.h"
#include "kernel/platform/error_detail.h"
#include "remote/engine_service.h"
#include "remote/item_transfer.h"
#include "remote/peer_table.h"
#include "remote/peer_text.h"
#include "remote/socket_io.h"

namespace ril {
namespace {

// The peer of an id; an id whose address or port is 0 (a host name that did
// not resolve) is refused: taken as "any peer" it would hand the item to
// whoever answers.
int known_peer(int id, uint32_t *address, uint16_t *port)
{
    if (!peer_lookup(id, address, port) || *address == 0 || *port == 0)
        return ERR_PEER_NO_ID;
    return 0;
}

// The code of an offer or take that gave no connection, with the service's
// account of what failed as its detail line: -9998 for a wait the user
// interrupted, -1411 for an offer that no acknowledgement answered, -1412
// for a take whose connects to the offers' senders all failed, else -1402.
int exchange_failure(const RendezvousService &service, bool taking)
{
    int code = ERR_SOCKET_CREATE;
    if (service.interrupted())
        code = ERR_INTERRUPTED;
    else if (service.offer_unacknowledged())
        code = ERR_PEER_NO_ACK;
    else if (taking && !service.last_failure().empty())
        code = ERR_PEER_NO_SENDER;
    if (!service.last_failure().empty())
        note_error_detail(code, service.last_failure());
    return code;
}

int stall_ms = default_stall_ms;

wire_stream transfer_stream(int fd)
{
    wire_stream s;
    s.fd = fd;
    s.stall_ms = stall_ms;
    return s;
}

// The code, with a detail line saying how the stream broke off when it did.
int broke_off(int code, const wire_stream &s, bool sending, uint32_t address, uint16_t port)
{
    if (s.fault != FAULT_NONE)
        note_error_detail(code, std::string("The transfer ") + (sending ? "to" : "from") + " the peer at " +
                                    peer_address_text(address, port) + " broke off " + broke_off_text(s, sending));
    return code;
}

// After the item went: a taker closes the connection once it has the item,
// and resets it when it refused the item. A taker that does neither within
// the stall time counts as having the item once it took every byte.
int await_taker(wire_stream &s)
{
    const int end = wait_for_close(s.fd, s.stall_ms);
    if (end < 0) {
        s.fault = FAULT_BROKEN;
        s.fault_errno = errno;
        return ERR_SOCKET_SEND;
    }
    if (end == 0 && unsent_bytes(s.fd) > 0) {
        s.fault = FAULT_STALLED;
        return ERR_SOCKET_SEND;
    }
    return 0;
}

}  // namespace

int send_command(root_handle root, const char *name, int *id, int *kind, int *status, bool blocking)
{
    *status = XFER_FAILED;
    RendezvousService &service = engine_service();
    if (!service.service_started())
        return ERR_PEER_NOT_STARTED;
    uint32_t address = 0;
    uint16_t port = 0;
    if (*id >= 0) {
        int rc = known_peer(*id, &address, &port);
        if (rc)
            return rc;
    }
    if (!probe_item(root, name, kind))
        return ERR_PEER_NO_FRAME;
    int offered = XFER_FAILED;
    socket_fd connection(service.offer_item(&address, &port, *kind, &offered, blocking));
    if (!connection.valid()) {
        // A peer that says nobody waits for the offer, at once or after it
        // dropped it from its queue, ends a blocking offer too, as does one
        // that is gone (which is said).
        if (offered != XFER_FAILED && (!blocking || service.peer_said_nobody_waits() || service.peer_gone())) {
            if (service.peer_gone())
                msg_printf("Warning: %s", service.last_failure().c_str());
            *status = offered;
            return 0;
        }
        *status = service.interrupted() ? XFER_NOTHING : XFER_FAILED;
        return exchange_failure(service, false);
    }
    if (*id < 0)
        *id = peer_id_for(address, port);
    wire_stream s = transfer_stream(connection.get());
    int rc = send_item(s, root, name, *kind);
    if (rc == 0)
        rc = await_taker(s);
    // A taker that refused the item broke the connection: its word, sent
    // before, comes at once.
    const bool broken = rc == ERR_SOCKET_SEND && s.fault == FAULT_BROKEN;
    if (service.taker_refused_item(broken) && rc == ERR_SOCKET_SEND) {
        *status = XFER_NOTHING;
        return 0;
    }
    if (rc == ERR_SOCKET_SEND)
        return broke_off(rc, s, true, address, port);
    if (rc == 0)
        *status = XFER_CONNECTED;
    return rc;
}

int receive_command(root_handle root, const char *name, std::string *received, int *id, int *kind,
                    int *status, bool blocking)
{
    *status = XFER_FAILED;
    received->clear();
    RendezvousService &service = engine_service();
    if (!service.service_started())
        return ERR_PEER_NOT_STARTED;
    uint32_t address = 0;
    uint16_t port = 0;
    if (*id >= 0) {
        int rc = known_peer(*id, &address, &port);
        if (rc)
            return rc;
    }
    int existing = *kind;
    if (*kind != KIND_ANY && name && probe_item(root, name, &existing)) {
        const std::string entry = *kind == KIND_MACRO ? macro_store_path(name) : name;
        note_error_detail(ERR_PEER_FRAME_EXISTS, "An entry named " + entry + " exists already");
        return ERR_PEER_FRAME_EXISTS;
    }
    int taken = XFER_NOTHING;
    socket_fd connection(service.take_offer(&address, &port, kind, &taken, blocking));
    if (!connection.valid()) {
        if (!blocking && taken == XFER_NOTHING && !service.interrupted()) {
            *status = XFER_NOTHING;
            return 0;
        }
        *status = service.interrupted() ? XFER_NOTHING : XFER_FAILED;
        return exchange_failure(service, true);
    }
    if (*id < 0)
        *id = peer_id_for(address, port);
    wire_stream s = transfer_stream(connection.get());
    int rc = receive_item(s, root, name, received, *kind);
    service.item_read();
    if (rc == 0) {
        *status = XFER_CONNECTED;
        return 0;
    }
    // The sender is told, and its connection reset, so that it does not
    // take the item for sent.
    service.tell_sender_refused(address, port);
    reset_on_close(connection.get());
    return rc == ERR_SOCKET_RECEIVE ? broke_off(rc, s, false, address, port) : rc;
}

int start_remote_service(uint16_t port)
{
    RendezvousService &service = engine_service();
    int rc = service.start_service(port);
    if (rc) {
        if (!service.last_failure().empty())
            note_error_detail(ERR_PEER_THREAD_CREATE, service.last_failure());
        return rc;
    }
    if (!create_peer_table()) {
        service.stop_service();
        return -3;  // the service's own code for a list it could not make
    }
    return 0;
}

int stop_remote_service()
{
    int rc = engine_service().stop_service();
    free_peer_table();
    return rc;
}

void reset_remote_state()
{
    if (engine_service().service_started())
        engine_service().stop_service();
    free_peer_table();
    stall_ms = default_stall_ms;
}

void set_transfer_stall_ms(int ms)
{
    stall_ms = ms > 0 ? ms : default_stall_ms;
}

}  // namespace ril
