/*
 * Keeps one process-wide list that pairs small ids with addresses and ports, and copies it from
 * and to data frames. Creating it comes first: without the list, lookups, new ids, loads and
 * writes all report failure. Rows come from a loaded frame, which brings its own ids, or from
 * peer_id_for, which numbers an unknown peer itself.
 */
#include "remote/peer_table.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "remote/socket_io.h"

namespace ril {
namespace {

std::unique_ptr<peer_list> the_table;

bool matches(const peer_entry *e, int id)
{
    return e && e->id == id;
}

// Members 0 and 2 int, 1 string, all of one length: the table's frame form.
bool peer_frame_form(name_entry *const *members, int count)
{
    // Tested first, because the next statement reads members 0 to 2.
    if (count != 3)
        return false;
    return members[0]->type == TYPE_INT && members[1]->type == TYPE_STRING &&
           members[2]->type == TYPE_INT && members[0]->count == members[1]->count &&
           members[1]->count == members[2]->count;
}

}  // namespace

bool create_peer_table()
{
    // Clearing keeps the list object, so a pointer got from peer_table() stays good until
    // free_peer_table.
    if (the_table) {
        the_table->clear();
        return true;
    }
    the_table.reset(new (std::nothrow) peer_list());
    return the_table != nullptr;
}

void free_peer_table()
{
    the_table.reset();
}

peer_list *peer_table()
{
    return the_table.get();
}

bool peer_lookup(int id, uint32_t *address, uint16_t *service_port)
{
    if (!the_table)
        return false;
    // Asking for the same id again needs no walk. Loads do not look for duplicates, so when two
    // rows share an id the one under the cursor wins over an earlier one.
    peer_entry *e = the_table->current();
    if (!matches(e, id)) {
        for (e = the_table->first(); e && !matches(e, id); e = the_table->next()) {
        }
    }
    if (!e)
        return false;
    *address = e->address;
    *service_port = e->service_port;
    return true;
}

int peer_id_for(uint32_t address, uint16_t service_port)
{
    if (!the_table)
        return -1;
    int largest = -1;
    // Walks the nodes directly, so the search leaves peer_lookup's cursor alone.
    for (peer_list::node *n = the_table->head(); n; n = n->next) {
        if (n->record.address == address && n->record.service_port == service_port)
            return n->record.id;
        if (n->record.id > largest)
            largest = n->record.id;
    }
    // An empty table gives -1 + 1 = 0; a largest id of 65535 wraps to 0.
    int id = (largest + 1) & 0xFFFF;
    if (!the_table->append(peer_entry{id, address, service_port}))
        return -1;
    return id;
}

int load_peer_table(root_handle root, const char *frame)
{
    data_frame table;
    if (!frame || open_data_frame(root, frame, 0, table) != 0)
        return 0;
    name_entry *const *members = table.data();
    if (!peer_frame_form(members, table.count()) || !the_table)
        return 0;
    const int32_t *ids = static_cast<const int32_t *>(members[0]->data);
    char *const *hosts = static_cast<char *const *>(members[1]->data);
    const int32_t *ports = static_cast<const int32_t *>(members[2]->data);
    for (int i = 0; i < members[0]->count; i++) {
        // Masking as unsigned keeps the low 16 bits: an id of -1 becomes 65535, a port of 65541
        // becomes 5. A null host still makes a row, with address 0.
        peer_entry e{static_cast<int32_t>(static_cast<uint32_t>(ids[i]) & 0xFFFF),
                     hosts[i] ? resolve_host(hosts[i]) : 0,
                     static_cast<uint16_t>(static_cast<uint32_t>(ports[i]) & 0xFFFF)};
        // Rows appended before the failure stay in the table.
        if (!the_table->append(e))
            return 0;
    }
    return 1;
}

int write_peer_frame(root_handle root, const char *frame)
{
    if (!the_table)
        return ERR_PEER_NOT_STARTED;
    const int n = static_cast<int>(the_table->size());
    void *ids = nullptr, *hosts = nullptr, *ports = nullptr;
    int rc = alloc_typed_vector(TYPE_INT, n, &ids);
    if (!rc)
        rc = alloc_typed_vector(TYPE_STRING, n, &hosts);
    if (!rc)
        rc = alloc_typed_vector(TYPE_INT, n, &ports);
    int i = 0;
    // The test of rc also skips the loop when a vector could not be allocated.
    for (peer_list::node *p = the_table->head(); p && !rc; p = p->next, i++) {
        char dotted[16];
        dotted_address(p->record.address, dotted);
        static_cast<int32_t *>(ids)[i] = p->record.id;
        static_cast<int32_t *>(ports)[i] = p->record.service_port;
        char *copy = copy_text(dotted, std::strlen(dotted));
        if (!copy)
            rc = ERR_NO_MEMORY;
        static_cast<char **>(hosts)[i] = copy;
    }
    if (!rc) {
        // Removed only once all three vectors are filled, so running out of memory before this
        // leaves the old content in place.
        remove_path(root, frame);  // whatever stood there goes
        rc = create_data_frame(root, frame);
    }
    // A successful insert hands the vector to the frame; nulling the pointer keeps the frees below
    // from releasing it a second time.
    if (!rc && (rc = insert_field(root, frame, "ID", TYPE_INT, USAGE_FIELD, n, ids)) == 0)
        ids = nullptr;
    if (!rc && (rc = insert_field(root, frame, "IP", TYPE_STRING, USAGE_FIELD, n, hosts)) == 0)
        hosts = nullptr;
    if (!rc && (rc = insert_field(root, frame, "PORT", TYPE_INT, USAGE_FIELD, n, ports)) == 0)
        ports = nullptr;
    free_typed_vector(TYPE_INT, n, ids);
    free_typed_vector(TYPE_STRING, n, hosts);
    free_typed_vector(TYPE_INT, n, ports);
    return rc;
}

}  // namespace ril
