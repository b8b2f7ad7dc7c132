// Rendezvous datagrams as a peer may send them: a decoded datagram must have
// come from at least as many bytes as its type needs, and encode to the same.
#include <cstdlib>
#include <cstring>

#include "remote/wire_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ril::datagram dg{};
    if (!ril::decode_datagram(data, size, &dg))
        return 0;
    size_t needed = ril::datagram_length(dg.type);
    if (needed > size || needed > ril::max_datagram_bytes)
        std::abort();
    unsigned char again[ril::max_datagram_bytes];
    size_t written = ril::encode_datagram(dg, again);
    if (written != needed || std::memcmp(again, data, written) != 0)
        std::abort();
    return 0;
}
