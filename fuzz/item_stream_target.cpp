// One item as a peer sends it, read by receive_item into a fresh engine. The
// first byte chooses the kind, the second whether the receiver names the
// item; the rest is the stream. Promises: an item the reader accepts is
// whole (it can be written back), a transfer that fails leaves nothing
// behind, nothing lands in /macros or /ui under a name the sender chose
// unless it is a macro, a sender's name never adds members to a frame
// the receiver already had, and no name taken from the peer (the item's or
// a member's) holds a control character, and a stream that broke off says
// where and why.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/frames/data_frame.h"
#include "fuzz_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "remote/item_transfer.h"
#include "remote/peer_text.h"
#include "ril.h"

using namespace ril;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

constexpr int kinds[] = {KIND_DATA_FRAME, KIND_CLASS_DATA, KIND_FIELD, KIND_MACRO, KIND_MATRIX, KIND_IMAGE};

// Entries of a directory besides its "." and ".." links.
int entries_in(root_handle root, const char *dir)
{
    name_entry *list = nullptr;
    if (ril::resolve_directory(root, dir, &list) != 0)
        return 0;
    int n = 0;
    for (name_entry *e = list; e; e = e->next)
        if (e->name && std::string(e->name) != "." && std::string(e->name) != "..")
            n++;
    return n;
}

int members_in(root_handle root, const char *frame)
{
    ril::data_frame members;
    return ril::read_frame_members(root, frame, 0, members) == 0 ? members.count() : -1;
}

bool members_named_plainly(root_handle root, const char *frame)
{
    ril::data_frame members;
    if (ril::read_frame_members(root, frame, 0, members) != 0)
        return true;
    for (int i = 0; i < members.count(); i++)
        if (members.fields[i]->name && ril::has_control_characters(members.fields[i]->name))
            return false;
    return true;
}

struct socket_pair {
    int fds[2] = {-1, -1};
    socket_pair()
    {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            std::abort();
        int buffer = 1 << 20;
        setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    }
    ~socket_pair()
    {
        close(fds[0]);
        close(fds[1]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 65536)
        return 0;
    const int kind = kinds[data[0] % 6];
    const char *given = data[1] & 1 ? "given" : nullptr;
    ril::fuzz::enter_scratch_folder();
    {
        ril::fuzz::engine_session engine;
        root_handle root = engine.host();
        ril::make_directory(root, "/ui");
        check(ril::create_frame_path(root, "data.m", USAGE_DATA) == 0);
        socket_pair pair;
        size_t sent = 0;
        while (sent < size - 2) {
            ssize_t n = send(pair.fds[1], data + 2 + sent, size - 2 - sent, 0);
            check(n > 0);
            sent += static_cast<size_t>(n);
        }
        shutdown(pair.fds[1], SHUT_WR);
        const int entries_before = entries_in(root, nullptr);
        const int macros_before = entries_in(root, "/macros");
        ril::wire_stream in;
        in.fd = pair.fds[0];
        in.stall_ms = 1000;
        std::string received;
        int rc = ril::receive_item(in, root, given, &received, kind);
        ril::scratch_free_all(&ril::command_scratch, nullptr);

        if (rc != 0) {
            check(entries_in(root, nullptr) == entries_before);
            check(entries_in(root, "/macros") == macros_before);
            // A stream that broke off has an account of where and why.
            check((in.fault == ril::FAULT_NONE) == ril::broke_off_text(in, false).empty());
        }

        check(entries_in(root, "/ui") == 0);
        if (!given)
            check(members_in(root, "data") == 1);
        if (kind != KIND_MACRO && !given)
            check(entries_in(root, "/macros") == 0);
        if (rc == 0) {
            check(!ril::has_control_characters(received));
            if (kind == KIND_DATA_FRAME || kind == KIND_CLASS_DATA)
                check(members_named_plainly(root, given ? given : received.c_str()));
            std::string name = given ? given : received;
            if (kind == KIND_MACRO)
                name = ril::macro_store_path(name.c_str());
            socket_pair back;
            ril::wire_stream out;
            out.fd = back.fds[1];
            out.stall_ms = 1000;
            // The read-back name is the original one for a macro.
            const char *send_name = kind == KIND_MACRO ? (given ? given : received.c_str()) : name.c_str();
            check(ril::send_item(out, root, send_name, kind) == 0);
        }
    }
    ril::fuzz::clear_scratch_folder();
    return 0;
}
