// The drivers behind send, sendb, receive and receiveb: one offer or take
// through the engine's rendezvous service, then one item over the
// connection. Status values: 0 failed, 1 transferred, 2 nothing happened
// (no pending offer, or nobody waits for the offer), 3 nobody answered.
#pragma once

#include <string>

#include "ril.h"

namespace ril {

// Offers the item to the peer of *id (-1: whoever answers a discovery) and
// sends it, then waits for the taker to close the connection (at most the
// stall time): a taker that refused the item (it says it dropped the offer
// and resets the connection) ends the send with status 2, as a dropped
// offer does. *kind KIND_ANY takes the item's own kind; *id becomes the
// taking peer's. 0 (also a non-blocking offer nobody took, or an item
// refused: see *status), -1407, -1401, -1408, -1402, -1411 (a blocking
// offer nobody acknowledged), or the writer's code;
// -1403 with a detail line saying how the transfer broke off.
int send_command(root_handle root, const char *name, int *id, int *kind, int *status, bool blocking);

// Takes an offer of the kind from the peer of *id (-1: any peer) and reads
// the item, under name when given (null: the sender's, in *received). An
// item it does not keep is refused: its sender is told it dropped the
// offer, and the connection is reset. 0 (also a non-blocking take that
// found nothing: status 2), -1407, -1401, -1409, -1402, or the reader's
// code; -1404 with a detail line saying what was refused or how the
// transfer broke off.
int receive_command(root_handle root, const char *name, std::string *received, int *id, int *kind,
                    int *status, bool blocking);

// Starts the engine's service on the port with an empty peer table: 0, or
// the service's start code (-1 when it runs already).
int start_remote_service(uint16_t port);
// Stops it and frees the peer table: 0, or the service's stop code.
int stop_remote_service();
// Stops a running service and frees the table, and puts back the stall
// time: between tests and sessions.
void reset_remote_state();

// The time a transfer may make no progress before it is cut
// (default_stall_ms); 0 puts back the default. Tests set a short one.
void set_transfer_stall_ms(int ms);

}  // namespace ril
