// Peer exchange: whole items through send_item and receive_item, the writer
// in a thread of its own, over a socketpair or a loopback TCP connection.
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_data.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "remote/item_transfer.h"
#include "remote/socket_io.h"
#include "ril.h"

namespace {

using namespace ril;

// Fills a and b with the two ends of one connected stream, or returns false when a step fails. The
// TCP branch passes no port to the listener, so it reads the port back before it can connect.
bool item_pair(bool tcp, socket_fd *a, socket_fd *b)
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
    // Connecting before accepting works on a single thread because the kernel completes the
    // handshake from the listener's queue. With the order reversed, the accept would wait for a
    // client that has not started yet.
    a->reset(connect_tcp(loopback_address, static_cast<uint16_t>(port), 2000));
    b->reset(accept_from(listener.get(), loopback_address));
    return a->valid() && b->valid();
}

// One item from `from` into `to` as "copy"; the copy is removed untimed.
void time_item(benchmark::State &state, ril_bench::bench_space &from, ril_bench::bench_space &to,
               const char *name, int kind, double bytes)
{
    // One connection serves all iterations, so its set-up stays outside the timed loop. Each
    // receive must therefore consume exactly one item, or the next would start in the middle of
    // the stream.
    socket_fd a, b;
    if (!item_pair(state.range(0) != 0, &a, &b)) {
        state.SkipWithError("no connection");
        return;
    }
    for (auto _ : state) {
        int sent = -1;
        // Items of 4 MB and 40 MB exceed usual socket buffers, so sending and receiving in turn on
        // one thread would block in the send.
        std::thread writer([&] {
            wire_stream out;
            out.fd = a.get();
            sent = send_item(out, from.sys, name, kind);
        });
        wire_stream in;
        in.fd = b.get();
        std::string received;
        int got = receive_item(in, to.sys, "copy", &received, kind);
        // The join must come before sent is read: it makes the writer's store visible, and the
        // lambda refers to locals of this iteration.
        writer.join();
        if (sent != 0 || got != 0) {
            state.SkipWithError("transfer failed");
            return;
        }
        state.PauseTiming();
        to.drop("copy");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * bytes));
}

// A data frame of 1000 float fields of 10^4 records (40 MB).
void BM_FrameItemTransfer(benchmark::State &state)
{
    ril_bench::bench_space from, to;
    from.float_frame("df", 10000, 1000, 7u, [](int, int) { return false; });
    time_item(state, from, to, "df", KIND_DATA_FRAME, 4e7);
}
// Arg 0 runs over the socketpair and 1 over TCP. Wall time is used because the CPU time of the
// main thread would miss the writer's work.
BENCHMARK(BM_FrameItemTransfer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A float matrix of 10^6 values in 1000 rows.
void BM_MatrixItemTransfer(benchmark::State &state)
{
    ril_bench::bench_space from, to;
    int32_t dims[] = {1000, 1000};
    void *values = nullptr;
    if (alloc_matrix_values(MATRIX_FLOAT, dims, 2, &values) != 0) {
        state.SkipWithError("no memory");
        return;
    }
    // Taken on the array itself, sizeof gives 2 x 4 = 8 bytes; on a pointer it would not follow
    // the number of dimensions.
    int32_t *d = static_cast<int32_t *>(malloc(sizeof dims));
    d[0] = dims[0];
    d[1] = dims[1];
    if (create_matrix_entry(from.sys, "mx", values, d, 2, MATRIX_FLOAT) != 0) {
        state.SkipWithError("no matrix");
        return;
    }
    time_item(state, from, to, "mx", KIND_MATRIX, 4e6);
}
BENCHMARK(BM_MatrixItemTransfer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
