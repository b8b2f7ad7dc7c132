// The stream elements of an item transfer over a connected socket: u16, u32,
// text, block and field, big-endian. A peer is untrusted: every length and
// count it sends is checked before anything is allocated, buffers grow only
// with the bytes that actually arrived, and a read or write that makes no
// progress for the stream's stall time fails instead of hanging. A stream
// must also keep a least average pace: past the stall time, one that has
// not moved its bytes by the stall time plus a second for every `pace`
// bytes moved fails as well, so a peer that trickles a byte now and then
// cannot hold a transfer open.
//
// What a transfer will hold once its item is whole is counted as the item's
// sizes become known (each block with the heap's own share of it), and a
// transfer whose item would pass the request limit fails with -2. Texts and
// image rows gather in one block while they arrive and become the item's
// many small blocks only when every one of them came, so a peer that sends
// a little of a large claim costs about what it sent.
//
// Writers queue their bytes and send them in large pieces; flush_stream sends
// the rest and must end every transfer. Results: 0, -1403 (the socket refused
// a write), -1404 (a read failed, ended early, stalled or carried a bad
// length or count), -119 (an element type other than int, float or string),
// -2 (no memory). A length or count the stream refuses is noted as the
// code's detail line; how a stream broke off, and where its reader was, the
// stream keeps for its driver, who knows the peer (broke_off_text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "remote/wire_format.h"

namespace ril {

// How a stream broke off.
enum stream_fault {
    FAULT_NONE,
    FAULT_CLOSED,   // the peer closed the connection
    FAULT_BROKEN,   // the socket failed (fault_errno says why)
    FAULT_STALLED,  // nothing moved for the stall time
    FAULT_SLOW,     // past the stall time, the stream fell below its pace
};

// A part of what the reader reads, counted: "member 2 of the 3 the frame
// announced", or with index 0 "the 3 values the field announced".
struct stream_place {
    const char *element = nullptr;  // "member", "value", "text", "row"; null: none
    uint64_t index = 0;             // 1 for the first; 0: the part as a whole
    uint64_t count = 0;
    const char *whole = nullptr;    // "frame", "field", "matrix"
};

struct wire_stream {
    int fd = -1;                      // a connected stream socket, not owned
    int stall_ms = default_stall_ms;  // no progress for this long fails a read or write
    int pace = default_pace;          // bytes a second the stream keeps on average
    int64_t started_ms = 0;           // steady time of the first read or write, 0 before it
    uint64_t moved = 0;               // bytes sent or received so far
    std::vector<unsigned char> out;   // queued bytes not yet sent
    std::vector<unsigned char> in;    // bytes received ahead of the reader
    size_t in_pos = 0;                // first unread byte of `in`
    size_t in_end = 0;                // end of the received bytes in `in`
    double held = 0;                  // bytes the item being read holds once whole, as far as known
    stream_fault fault = FAULT_NONE;  // how the last read or write broke off
    int fault_errno = 0;              // for FAULT_BROKEN
    stream_place item_place;          // where in the item the reader is (a frame's member, a matrix's row)
    stream_place field_place;         // where in a field
};

// How the stream broke off, for a detail line: "after 345 bytes (in value 2
// of the 3 the field announced): the peer closed the connection"; the
// peer's side in the sender's words when `sending` ("the peer took
// nothing for 60 s"). Empty when it did not break off.
std::string broke_off_text(const wire_stream &s, bool sending);

// Notes the detail of `code` as "Refused <what> sent by the peer: <why>";
// answers the code.
int refuse_from_peer(int code, const std::string &what, const std::string &why);

// ---- What an item holds ------------------------------------------------------

// What a heap block of size bytes takes: the size rounded up to 16 bytes and
// the heap's header of 16 (an empty text costs 32, not 1).
double heap_block_bytes(double size);

// Counts bytes the item being read will hold: 0, or -2 when with them the
// item would pass the request limit.
int hold_item_bytes(wire_stream &s, double bytes);

// ---- Writing -----------------------------------------------------------------

int put_u16(wire_stream &s, uint16_t value);
int put_u32(wire_stream &s, uint32_t value);
// Raw bytes, no length head (palette arrays and image rows).
int put_bytes(wire_stream &s, const void *bytes, size_t length);
// Length counting the NUL, then the characters and the NUL; a null text is a
// length of 0.
int put_text(wire_stream &s, const char *text);
// Byte length, then the bytes.
int put_block(wire_stream &s, const void *bytes, uint32_t length);
// Element type and count; for int and float one block of 4 x count bytes,
// for strings one text each. data holds count items of the type (a field's
// data as the name space keeps it). -119 for another type, nothing written.
int put_field(wire_stream &s, int type, int count, const void *data);
// Sends every queued byte.
int flush_stream(wire_stream &s);

// ---- Reading -----------------------------------------------------------------

int get_u16(wire_stream &s, uint16_t *value);
int get_u32(wire_stream &s, uint32_t *value);
// Exactly length bytes into the caller's memory.
int get_bytes(wire_stream &s, void *into, size_t length);
// A text of at most max_bytes (its NUL included) whose last byte is its only
// NUL; *text is a malloc block the caller frees, null for a null text.
int get_text(wire_stream &s, uint32_t max_bytes, char **text);
// The rest of a text whose length (its NUL included) was read already; the
// caller has held it to a limit.
int get_text_body(wire_stream &s, uint32_t length, char **text);
// An item name: a text of at most max_name_bytes.
int get_name(wire_stream &s, char **name);

// A field as it arrives: data is a block on the command scratch list (strings
// malloc copies, a null string kept null), null for a count of 0. Its blocks
// are counted in the stream's `held`.
struct wire_field {
    int type = 0;
    int count = 0;
    void *data = nullptr;
};

// Reads a field (count at most max_field_count). On failure nothing stays
// allocated and *field is empty.
int get_field(wire_stream &s, wire_field *field);

}  // namespace ril
