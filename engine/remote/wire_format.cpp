/*
 * Turns rendezvous datagrams into big-endian 16-bit words and back. The type word fixes the length
 * through one table that encoder and decoder share, so both ends count the same words. Ports and
 * signed words change type by their bits alone, without arithmetic.
 */
#include "remote/wire_format.h"

#include <cstring>

namespace ril {
namespace {

void put_word(unsigned char *at, int16_t word)
{
    uint16_t bits;
    std::memcpy(&bits, &word, sizeof bits);
    at[0] = static_cast<unsigned char>(bits >> 8);
    at[1] = static_cast<unsigned char>(bits & 0xFF);
}

int16_t get_word(const unsigned char *at)
{
    // Bytes FF FF give 65535 here, and the copied bits read as -1, the type DG_STOP.
    uint16_t bits = static_cast<uint16_t>((at[0] << 8) | at[1]);
    int16_t word;
    std::memcpy(&word, &bits, sizeof word);
    return word;
}

}  // namespace

bool is_offer_kind(int kind)
{
    switch (kind) {
    case KIND_MACRO:
    case KIND_DATA_FRAME:
    case KIND_FIELD:
    case KIND_MATRIX:
    case KIND_CLASS_DATA:
    case KIND_IMAGE:
        return true;
    default:
        return false;
    }
}

size_t datagram_length(int type)
{
    switch (type) {
    case DG_ACK:
        return 4;
    case DG_BLOCKING_OFFER:
    case DG_OFFER:
    case DG_QUERY:
    case DG_ANSWER:
        return 8;
    default:
        return 2;
    }
}

size_t encode_datagram(const datagram &dg, unsigned char out[max_datagram_bytes])
{
    std::memset(out, 0, max_datagram_bytes);
    put_word(out, static_cast<int16_t>(dg.type));
    size_t length = datagram_length(dg.type);
    for (size_t i = 0; 2 + 2 * i < length; i++)
        put_word(out + 2 + 2 * i, dg.words[i]);
    return length;
}

bool decode_datagram(const unsigned char *bytes, size_t length, datagram *out)
{
    *out = datagram{0, {0, 0, 0}};
    if (length < 2)
        return false;
    out->type = get_word(bytes);
    size_t needed = datagram_length(out->type);
    if (length < needed)
        return false;
    // Stops at the type's own length: a DG_ACK of 4 bytes fills words[0] only, and surplus bytes
    // that arrived are ignored.
    for (size_t i = 0; 2 + 2 * i < needed; i++)
        out->words[i] = get_word(bytes + 2 + 2 * i);
    return true;
}

int16_t port_word(uint16_t port)
{
    // Port 40000 travels as -25536, and word_port gives 40000 back.
    int16_t word;
    std::memcpy(&word, &port, sizeof word);
    return word;
}

uint16_t word_port(int16_t word)
{
    uint16_t port;
    std::memcpy(&port, &word, sizeof port);
    return port;
}

}  // namespace ril
