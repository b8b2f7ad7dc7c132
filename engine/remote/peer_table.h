// The peer table: a small number for each remote instance this engine has
// exchanged items with or was told about. It exists only while the engine's
// service runs: made empty at start, freed at stop.
#pragma once

#include <cstdint>

#include "remote/cursor_list.h"
#include "ril.h"

namespace ril {

struct peer_entry {
    int32_t id;             // a 16-bit number
    uint32_t address;       // IPv4, host order; 0 when its name did not resolve
    uint16_t service_port;  // the peer's rendezvous port
};

using peer_list = cursor_list<peer_entry>;

// Makes the table empty (a new one when there was none); false without memory.
bool create_peer_table();
void free_peer_table();
// The table, or null while the service does not run.
peer_list *peer_table();

// The peer of an id: the entry under the cursor first, then from the head
// (the cursor moves). False when no entry has the id.
bool peer_lookup(int id, uint32_t *address, uint16_t *service_port);

// The id of the first entry with the address and port; without one, a new
// entry whose id is one more than the largest (0 in an empty table). -1
// when there is no table or no memory.
int peer_id_for(uint32_t address, uint16_t service_port);

// Appends a row per record of a data frame of three members taken by
// position: int ids, string hosts, int ports, of equal length. 1, or 0 for a
// frame of another form or when there is no table.
int load_peer_table(root_handle root, const char *frame);

// Replaces whatever is at the path by a data frame of the table: ID, IP
// (dotted) and PORT, in table order. 0, -1407 without a table, name-space codes.
int write_peer_frame(root_handle root, const char *frame);

}  // namespace ril
