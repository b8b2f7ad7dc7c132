// The peer table: ids handed out, the frame form read by remoteinit -d and
// written by idlist, and the module's words where no peer is needed.
#include <gtest/gtest.h>

#include "kernel/namespace/namespace.h"
#include "remote/peer_table.h"
#include "remote/remote_module.h"
#include "remote/socket_io.h"
#include "remote/transfer_drivers.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Checks the peer table in two ways: by calling its functions directly, and by running command
// words on a test host. Frames built with add_ints and add_strings are loaded into the table, then
// ids, addresses and ports are read back by lookup or through a written frame. The table is state
// shared by the functions and the words, so the fixture creates it before each test and resets it
// afterwards. Tests about a missing or freshly started service free that table first, because a
// table can exist without a service.
class PeerTable : public FieldHost {
protected:
    PeerTable() : FieldHost(remote_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs without its table.
        ASSERT_TRUE(create_peer_table());
    }
    void TearDown() override
    {
        // Some tests end with a service still running, such as the one started on port 0, and
        // leave it to this call to clear up before the next test.
        reset_remote_state();
        FieldHost::TearDown();
    }
};

TEST_F(PeerTable, IdsAreReusedAndNewOnesFollowTheLargest)
{
    EXPECT_EQ(0, peer_id_for(0x7F000001, 31000));
    EXPECT_EQ(1, peer_id_for(0x7F000001, 31001));
    EXPECT_EQ(0, peer_id_for(0x7F000001, 31000));
    add_ints("t", "ID", {7});
    add_strings("t", "IP", {std::string("127.0.0.1")});
    add_ints("t", "PORT", {31002});
    ASSERT_EQ(1, load_peer_table(sys(), "t"));
    // The table now holds ids 0, 1 and 7, so the next one is 7 + 1 = 8. Neither the row count nor
    // the gap from 2 to 6 decides it.
    EXPECT_EQ(8, peer_id_for(0x7F000001, 31003));

    uint32_t address = 0;
    uint16_t port = 0;
    ASSERT_TRUE(peer_lookup(7, &address, &port));
    EXPECT_EQ(0x7F000001u, address);
    EXPECT_EQ(31002, port);
    ASSERT_TRUE(peer_lookup(1, &address, &port));  // behind the cursor: found from the head
    EXPECT_EQ(31001, port);
    EXPECT_FALSE(peer_lookup(42, &address, &port));
}

TEST_F(PeerTable, FramesOfAnotherFormAreRefused)
{
    // Each frame breaks one condition: "two" lacks a third member, "swapped" has integers where
    // the address strings belong, and "classes" has members of another kind throughout. "missing"
    // is never created.
    add_ints("two", "a", {1});
    add_strings("two", "b", {std::string("127.0.0.1")});
    add_ints("swapped", "a", {1});
    add_ints("swapped", "b", {1});
    add_ints("swapped", "c", {1});
    add_class("classes", "a", {1});
    add_class("classes", "b", {1});
    add_class("classes", "c", {1});
    for (const char *frame : {"two", "swapped", "classes", "missing"}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(0, load_peer_table(sys(), frame));
    }
    // Another member naming and 32-bit values: read by position, low 16 bits kept.
    add_ints("odd", "x", {0x10005, 0x10005});
    add_strings("odd", "y", {std::string("127.0.0.1"), std::string("no.such.host.invalid")});
    add_ints("odd", "z", {0x17531, 9});
    ASSERT_EQ(1, load_peer_table(sys(), "odd"));
    uint32_t address = 1;
    uint16_t port = 0;
    // Both rows carry id 0x10005, whose low 16 bits are 5. The lookup gives the first row, whose
    // port 0x17531 is cut to 0x7531, and not the second with port 9. The host name that does not
    // resolve in that second row did not make the load fail.
    ASSERT_TRUE(peer_lookup(5, &address, &port));
    EXPECT_EQ(0x7531, port);

    free_peer_table();
    EXPECT_EQ(0, load_peer_table(sys(), "odd"));  // no table without a service
}

TEST_F(PeerTable, IdlistWritesTheTableInOrder)
{
    ASSERT_EQ(0, write_peer_frame(sys(), "none"));  // an empty table: three empty fields
    EXPECT_EQ((std::vector<std::string>{"ID", "IP", "PORT"}), members_of("none"));
    EXPECT_TRUE(strings_at("none.IP").empty());
    add_ints("t", "ID", {3, 3});
    add_strings("t", "IP", {std::string("127.0.0.1"), std::string("10.1.2.3")});
    add_ints("t", "PORT", {65535, 31000});
    ASSERT_EQ(1, load_peer_table(sys(), "t"));  // duplicates are kept
    // The target already exists with a different member. Writing replaces the whole frame, so
    // "old" must be gone afterwards.
    add_ints("out", "old", {1, 2, 3});
    ASSERT_EQ(0, write_peer_frame(sys(), "out"));
    EXPECT_EQ((std::vector<std::string>{"ID", "IP", "PORT"}), members_of("out"));
    EXPECT_EQ((std::vector<int32_t>{3, 3}), ints_at("out.ID"));
    EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "10.1.2.3"}), strings_at("out.IP"));
    // The largest port comes back as 65535 and not as -1, so the 16-bit value is widened without a
    // sign.
    EXPECT_EQ((std::vector<int32_t>{65535, 31000}), ints_at("out.PORT"));
    free_peer_table();
    EXPECT_EQ(ERR_PEER_NOT_STARTED, write_peer_frame(sys(), "out"));
}

// The service is not started in these cases: nothing touches the network.
TEST_F(PeerTable, WordsWithoutAServiceOrWithBadOptions)
{
    // With the fixture's table in place a frame could be written, and "idlist -d out" would not
    // report that the service is not started.
    free_peer_table();
    // This one-field frame serves two purposes: it is an existing item for send, and it has the
    // wrong form for a peer table in "remoteinit -d df".
    add_ints("df", "i", {1});
    struct line_case {
        const char *line;
        int code;
    };
    // Bad options are reported ahead of the missing service: "send -d *" is a parameter error,
    // while "receive -d *", where the star is allowed, gets as far as ERR_PEER_NOT_STARTED. 65536
    // is one above the largest port. Words match in full and by case, so "Send" and "remote" are
    // unknown.
    const line_case cases[] = {
        {"remoteinit", ERR_BAD_PARAMETERS},
        {"remoteinit -sout st", ERR_BAD_PARAMETERS},
        {"remoteinit -p 65536", ERR_BAD_PARAMETERS},
        {"remoteinit -p -5", ERR_BAD_PARAMETERS},
        {"remoteinit -p 1x", ERR_BAD_PARAMETERS},
        {"remoteinit -p", ERR_BAD_PARAMETERS},
        {"remoteinit -p 0 -d df -id x", ERR_BAD_PARAMETERS},
        {"remoteinit -p 0 -q 1", ERR_BAD_PARAMETERS},
        {"remoteinit -p 0 -d df", ERR_PEER_INIT_NO_FRAME},
        {"remoteend", ERR_PEER_THREAD_EXIT},
        {"idlist", ERR_BAD_PARAMETERS},
        {"idlist -d out", ERR_PEER_NOT_STARTED},
        {"send -sout st", ERR_BAD_PARAMETERS},
        {"send -d *", ERR_BAD_PARAMETERS},
        {"send -d df -id -1", ERR_BAD_PARAMETERS},
        {"send -d df -id", ERR_BAD_PARAMETERS},
        {"send -d df -xyz 1", ERR_BAD_PARAMETERS},
        {"send -d df", ERR_PEER_NOT_STARTED},
        {"receive -d *", ERR_PEER_NOT_STARTED},
        {"receiveb", ERR_PEER_NOT_STARTED},
        {"Send -d df", ERR_UNKNOWN_COMMAND},
        {"remote", ERR_UNKNOWN_COMMAND},
    };
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.line);
        // The lines share one host and run in order. "remoteend" following the refused "remoteinit
        // -p 0 -d df" also shows that the failed start left no service behind.
        EXPECT_EQ(c.code, run(c.line));
    }
}

TEST_F(PeerTable, StatusIsWrittenAlsoOnFailureAndOtherOutputsOnlyOnSuccess)
{
    free_peer_table();
    add_ints("df", "i", {1});
    // 77 is a marker: if the failing send wrote its id output, this value would change.
    add_ints("", "idout", {77});
    EXPECT_EQ(ERR_PEER_NOT_STARTED, run("send -d df -sout st -idout idout -tout t"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    EXPECT_EQ((std::vector<int32_t>{77}), ints_at("idout"));
    EXPECT_FALSE(exists("t"));
    EXPECT_EQ(ERR_PEER_INIT_NO_FRAME, run("remoteinit -p 0 -d df -sout st2"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st2"));
}

// A service that cannot start says why under -1406: the port another
// socket holds, with the system's reason, or the service running already.
TEST_F(PeerTable, AServiceThatCannotStartSaysWhy)
{
    free_peer_table();
    // Port 0 lets the system pick a free port. The holder keeps it bound until the test ends, so
    // the remoteinit below must collide with it.
    socket_fd holder(open_bound_udp_socket(any_address, 0));
    const std::string held = std::to_string(local_port(holder.get()));
    // Joins the printed pieces, so a message is found even when it is split over several of them.
    // The base class's run is named because the fixture's own run is compared with plain codes.
    const auto said = [this](const std::string &line) {
        std::string all;
        for (const std::string &text : KernelHost::run(line.c_str()).printed)
            all += text;
        return all;
    };
    std::string all = said("remoteinit -p " + held + " -sout st");
    EXPECT_NE(std::string::npos, all.find("Returned error -1406")) << all;
    EXPECT_NE(std::string::npos, all.find("UDP port " + held + " could not be bound: Address already in use")) << all;
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    ASSERT_EQ(0, start_remote_service(0));
    // The port differs from the running service's, so the refusal comes from the service already
    // running and not from a bind conflict.
    all = said("remoteinit -p 31999");
    EXPECT_NE(std::string::npos, all.find("Returned error -1406")) << all;
    EXPECT_NE(std::string::npos, all.find("The service runs already, on UDP port")) << all;
}

TEST_F(PeerTable, UnknownIdsAndUnresolvedPeersGiveNoId)
{
    free_peer_table();
    ASSERT_EQ(0, start_remote_service(0));
    add_ints("t", "ID", {0, 1});
    add_strings("t", "IP", {std::string("no.such.host.invalid"), std::string("127.0.0.1")});
    add_ints("t", "PORT", {31000, 0});
    add_ints("df", "i", {1});
    // With port 0 and a table, remoteinit succeeds although the service already runs, and loads
    // the rows. The next call names a real port and is refused.
    ASSERT_EQ(0, run("remoteinit -p 0 -d t -sout st"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
    EXPECT_EQ(ERR_PEER_THREAD_CREATE, run("remoteinit -p 31999 -sout st"));  // already running
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    // Address 0 (did not resolve) and port 0 would mean "anyone": refused.
    for (const char *line : {"send -d df -id 0", "send -d df -id 1", "send -d df -id 9", "receive -d * -id 0",
                             "receive -a * -id 1"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ERR_PEER_NO_ID, run(line));
    }
    EXPECT_EQ(ERR_PEER_NO_FRAME, run("send -f nothing"));  // found missing before any offer
    // Nothing pending: 0 with status 2, and -nout empty.
    EXPECT_EQ(0, run("receive -d * -sout st -nout n"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
    EXPECT_EQ((std::vector<std::string>{""}), strings_at("n"));
    // An existing item of the kind and name: -1409 before any take (also
    // before a take that would wait), its line naming the entry.
    add_ints("", "f", {1});
    // The macro is called proc.cmd on the command line but stored as proc_cmd, since a dot in a
    // path separates members, as in df.i.
    add_strings("", "/macros/proc_cmd", {std::string("0"), std::string("echo hello")});
    for (auto [line, entry] : {std::pair{"receive -d df", "df"}, {"receiveb -d df -sout st", "df"},
                               {"receive -f df.i", "df.i"}, {"receiveb -a * -f f", "f"},
                               {"receive -m proc.cmd", "/macros/proc_cmd"}}) {
        SCOPED_TRACE(line);
        std::string all;
        for (const std::string &text : KernelHost::run(line).printed)
            all += text;
        EXPECT_NE(std::string::npos, all.find("Returned error -1409: Attempted to receive an item that already exists"))
            << all;
        EXPECT_NE(std::string::npos, all.find(std::string("An entry named ") + entry + " exists already")) << all;
    }
    ASSERT_EQ(0, run("idlist -d ids"));
    EXPECT_EQ((std::vector<std::string>{"0.0.0.0", "127.0.0.1"}), strings_at("ids.IP"));
    EXPECT_EQ(0, run("remoteend -sout st"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
    EXPECT_EQ(ERR_PEER_THREAD_EXIT, run("remoteend"));
}

}  // namespace
}  // namespace ril
