// What engine instances say to each other: the rendezvous datagrams, the item
// kinds an offer names, and the limits a reader holds a peer to. Both ends are
// this engine; every integer on the wire is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ril {

// Datagram types: the first 16-bit signed word of every datagram.
constexpr int DG_STOP = -1;
constexpr int DG_ACK = 0;
constexpr int DG_BLOCKING_OFFER = 1;
constexpr int DG_OFFER = 2;
// Whether a peer's service still runs: a listener acknowledges it (status 1),
// as it does every type it has no other answer for; it changes nothing
// there. Two bytes, as any type without words.
constexpr int DG_PROBE = 3;
constexpr int DG_QUERY = 4;
constexpr int DG_ANSWER = 5;

// A receiver reads at most this many bytes of a datagram.
constexpr size_t max_datagram_bytes = 8;

// Status words of DG_ACK.
constexpr int ACK_NO_LIST = 0;
constexpr int ACK_QUEUED = 1;
constexpr int ACK_NOT_WAITED_FOR = 2;

// Item kinds (the usage codes of the items, the macro excepted). KIND_ANY
// appears only in a taker's wait filter, never on the wire.
constexpr int KIND_ANY = 0;
constexpr int KIND_MACRO = 1;
constexpr int KIND_DATA_FRAME = 100;
constexpr int KIND_FIELD = 101;
constexpr int KIND_MATRIX = 150;
constexpr int KIND_CLASS_DATA = 200;
constexpr int KIND_IMAGE = 600;

// One of the six kinds an offer may carry.
bool is_offer_kind(int kind);

// One datagram: its type and the three words after it (unused ones 0).
struct datagram {
    int type;
    int16_t words[3];
};

// Bytes a datagram of this type has: 2 for DG_STOP and types this engine does
// not know, 4 for DG_ACK, 8 for offers, queries and answers.
size_t datagram_length(int type);

// Writes the datagram big-endian into out; answers its length.
size_t encode_datagram(const datagram &dg, unsigned char out[max_datagram_bytes]);

// Decodes the received bytes. False when fewer arrived than the type needs:
// such a datagram must not be read from whatever the buffer held before.
bool decode_datagram(const unsigned char *bytes, size_t length, datagram *out);

// A port or kind as the 16-bit word that carries it, and back. Ports above
// 32767 are negative as words, so they are always read back as uint16_t.
int16_t port_word(uint16_t port);
uint16_t word_port(int16_t word);

// ---- Stream limits: what a reader accepts from a peer ------------------------

// Longest text (bytes including its NUL).
constexpr uint32_t max_text_bytes = 16u << 20;
// Longest item name (bytes including its NUL).
constexpr uint32_t max_name_bytes = 4096;
// Most elements of one field.
constexpr uint32_t max_field_count = 1u << 28;
// A reader's buffer grows by at most this much beyond the bytes received.
constexpr size_t receive_piece_bytes = 1u << 20;
// A stream read or write that makes no progress for this long fails.
constexpr int default_stall_ms = 60000;
// Past the stall time, a stream that moves fewer bytes a second on average
// fails: slower than any network a transfer is made over.
constexpr int default_pace = 64 * 1024;

}  // namespace ril
