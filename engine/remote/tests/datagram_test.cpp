// The rendezvous datagrams byte by byte, and the wait filter's rule.
#include <gtest/gtest.h>

#include <vector>

#include "remote/offers.h"
#include "remote/wire_format.h"

namespace ril {
namespace {

// Cuts the buffer to the length encode_datagram returns, so comparisons cover the size as well as
// the bytes.
std::vector<unsigned char> encoded(const datagram &dg)
{
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(dg, bytes);
    return std::vector<unsigned char>(bytes, bytes + length);
}

TEST(Datagram, BytesOfEachType)
{
    // Words are big-endian, the type first: port 30003 is 0x7533 and goes out as 0x75, 0x33. The
    // 7s stand in words that the type does not send and must not appear in the bytes.
    struct dg_case {
        datagram dg;
        std::vector<unsigned char> bytes;
    };
    const dg_case cases[] = {
        {{DG_STOP, {7, 7, 7}}, {0xFF, 0xFF}},
        {{DG_ACK, {2, 7, 7}}, {0x00, 0x00, 0x00, 0x02}},
        {{DG_BLOCKING_OFFER, {101, port_word(30003), port_word(40000)}},
         {0x00, 0x01, 0x00, 0x65, 0x75, 0x33, 0x9C, 0x40}},
        {{DG_OFFER, {600, port_word(1), port_word(65535)}},
         {0x00, 0x02, 0x02, 0x58, 0x00, 0x01, 0xFF, 0xFF}},
        {{DG_QUERY, {1, port_word(30007), 0}}, {0x00, 0x04, 0x00, 0x01, 0x75, 0x37, 0x00, 0x00}},
        {{DG_ANSWER, {0, port_word(50000), 0}}, {0x00, 0x05, 0x00, 0x00, 0xC3, 0x50, 0x00, 0x00}},
        {{3, {1, 2, 3}}, {0x00, 0x03}},  // a type this engine does not use: its word alone
    };
    for (const dg_case &c : cases) {
        SCOPED_TRACE(c.dg.type);
        EXPECT_EQ(c.bytes, encoded(c.dg));
        datagram back;
        ASSERT_TRUE(decode_datagram(c.bytes.data(), c.bytes.size(), &back));
        EXPECT_EQ(c.dg.type, back.type);
        // Compares only the words that were sent: 8 bytes give i = 0, 1 and 2, 4 bytes give one
        // word, and 2 bytes give none.
        for (size_t i = 0; 2 + 2 * i < c.bytes.size(); i++)
            EXPECT_EQ(c.dg.words[i], back.words[i]);
    }
}

TEST(Datagram, PortsAboveSignedRangeReadBackUnsigned)
{
    // Ephemeral ports are negative as signed words.
    for (uint16_t port : {uint16_t(1), uint16_t(32767), uint16_t(32768), uint16_t(60999), uint16_t(65535)})
        EXPECT_EQ(port, word_port(port_word(port)));
    // As a signed 16-bit word 40000 is 40000 - 65536 = -25536, so reading it back without the
    // unsigned conversion would give a wrong port.
    EXPECT_LT(port_word(40000), 0);
}

TEST(Datagram, ShortDatagramsAreNotDecoded)
{
    // Each entry ends before the last word its type needs; the empty one and the single byte lack
    // even a whole type word.
    const std::vector<std::vector<unsigned char>> short_ones = {
        {},
        {0x00},
        {0x00, 0x00, 0x00},                    // acknowledgement without its status
        {0x00, 0x02},                          // an offer of 2 bytes
        {0x00, 0x01, 0x00, 0x65, 0x75, 0x33},  // an offer without its transfer port
        {0x00, 0x05, 0x00, 0x00},              // a 4-byte answer
    };
    for (const auto &bytes : short_ones) {
        datagram dg;
        EXPECT_FALSE(decode_datagram(bytes.data(), bytes.size(), &dg)) << bytes.size();
    }
}

TEST(Datagram, OfferKinds)
{
    // The numbers on both sides of each edge are tried: 100 and 200 pass while 99 and 201 do not,
    // and 1 passes while 0 and 2 do not.
    for (int kind : {1, 100, 101, 150, 200, 600})
        EXPECT_TRUE(is_offer_kind(kind)) << kind;
    for (int kind : {0, 2, 99, 201, 400, 32766, -1})
        EXPECT_FALSE(is_offer_kind(kind)) << kind;
}

TEST(WaitFilter, WhichRecordsPass)
{
    const uint32_t a = 0x7F000001, b = 0x0A000001;
    const offer_record field_from_a{30003, a, 40000, KIND_FIELD};
    const offer_record macro_from_a{30003, a, 40000, KIND_MACRO};
    struct filter_case {
        const char *what;
        wait_filter filter;
        offer_record record;
        bool passes;
    };
    // A filter starting with true takes any peer, and its zero address and port are not compared.
    // The rows for another address and another service port each differ from the passing "that
    // peer" row in one value, so a failure points at that comparison.
    const filter_case cases[] = {
        {"any peer, same kind", {true, 0, 0, KIND_FIELD}, field_from_a, true},
        {"any peer, other kind", {true, 0, 0, KIND_MATRIX}, field_from_a, false},
        {"any kind passes a field", {true, 0, 0, KIND_ANY}, field_from_a, true},
        {"any kind never passes a macro", {true, 0, 0, KIND_ANY}, macro_from_a, false},
        {"a macro take passes a macro", {true, 0, 0, KIND_MACRO}, macro_from_a, true},
        {"that peer", {false, a, 30003, KIND_FIELD}, field_from_a, true},
        {"other address", {false, b, 30003, KIND_FIELD}, field_from_a, false},
        {"other service port", {false, a, 30004, KIND_FIELD}, field_from_a, false},
        {"closed", {true, 0, 0, FILTER_CLOSED}, field_from_a, false},
        {"closed, even for its own kind number", {true, 0, 0, FILTER_CLOSED},
         offer_record{30003, a, 40000, FILTER_CLOSED}, false},
    };
    for (const filter_case &c : cases)
        EXPECT_EQ(c.passes, filter_passes(c.filter, c.record)) << c.what;
}

}  // namespace
}  // namespace ril
