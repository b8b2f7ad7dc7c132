// Peer exchange: a large float field through the stream codec, and one offer
// taken by a waiting peer on loopback.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "remote/rendezvous.h"
#include "remote/socket_io.h"
#include "remote/wire_format.h"
#include "remote/wire_stream.h"
#include "ril.h"

namespace {

using namespace ril;

// A connected pair: a socketpair, or a TCP connection on 127.0.0.1.
bool connected_pair(bool tcp, socket_fd *a, socket_fd *b)
{
    if (!tcp) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
            return false;
        a->reset(fds[0]);
        b->reset(fds[1]);
        return true;
    }
    socket_fd listener(open_tcp_listener(loopback_address));
    int port = listener.valid() ? local_port(listener.get()) : -1;
    if (port < 0)
        return false;
    a->reset(connect_tcp(loopback_address, static_cast<uint16_t>(port), 2000));
    b->reset(accept_from(listener.get(), loopback_address));
    return a->valid() && b->valid();
}

// 10^7 floats (40 MB) written by one thread and read into a scratch block by another.
void BM_FloatFieldTransfer(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const bool tcp = state.range(1) != 0;
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        values[static_cast<size_t>(i)] = static_cast<float>(i) * 0.5f;
    socket_fd a, b;
    if (!connected_pair(tcp, &a, &b)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        std::thread writer([&] {
            wire_stream out;
            out.fd = a.get();
            if (put_field(out, TYPE_FLOAT, n, values.data()) == 0)
                flush_stream(out);
        });
        wire_stream in;
        in.fd = b.get();
        wire_field field;
        if (get_field(in, &field) != 0 || field.count != n)
            state.SkipWithError("read failed");
        writer.join();
        free_typed_vector(field.type, field.count, field.data);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(n) * 4);
}
BENCHMARK(BM_FloatFieldTransfer)
    ->Args({10000000, 0})
    ->Args({10000000, 1})
    ->ArgNames({"floats", "tcp"})
    ->Unit(benchmark::kMillisecond);

// A blocking offer to a known peer that waits in a blocking take: from the
// offer to one byte across the new connection and one byte back.
void BM_OfferToFirstByte(benchmark::State &state)
{
    rendezvous_config config{loopback_address, 5000, {}, loopback_address};
    RendezvousService giver(config), taker(config);
    if (giver.start_service(0) != 0 || taker.start_service(0) != 0) {
        state.SkipWithError("no service");
        return;
    }
    // The taker echoes one byte per connection; a connection closed without
    // a byte ends it.
    std::thread taking([&] {
        for (;;) {
            uint32_t address = 0;
            uint16_t port = 0;
            int kind = KIND_ANY, status = 0;
            socket_fd connection(taker.take_offer(&address, &port, &kind, &status, true));
            char byte;
            if (!connection.valid() || recv(connection.get(), &byte, 1, 0) != 1)
                return;
            send(connection.get(), &byte, 1, MSG_NOSIGNAL);
        }
    });
    for (auto _ : state) {
        uint32_t address = loopback_address;
        uint16_t port = taker.service_port();
        int status = 0;
        socket_fd connection(giver.offer_item(&address, &port, KIND_FIELD, &status, true));
        char byte = 'x';
        if (!connection.valid() || send(connection.get(), &byte, 1, MSG_NOSIGNAL) != 1 ||
            recv(connection.get(), &byte, 1, 0) != 1)
            state.SkipWithError("offer failed");
    }
    uint32_t address = loopback_address;
    uint16_t port = taker.service_port();
    int status = 0;
    socket_fd last(giver.offer_item(&address, &port, KIND_FIELD, &status, true));
    last.reset();
    taking.join();
    giver.stop_service();
    taker.stop_service();
}
BENCHMARK(BM_OfferToFirstByte)->Unit(benchmark::kMicrosecond);

}  // namespace
