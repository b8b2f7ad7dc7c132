/*
 * Drives the older calls, which work on one global root, through start-up, command runs, item
 * access and printing. The fixture gives each test a private profile, and most tests call
 * Init_RIL_Lib first to get a global root from it. Commands print through print_function into a
 * message buffer that the tests read back, while replies land in the caller's array. Calls that
 * take a root as an argument serve to tell a host's root from the library's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/host/host.h"
#include "kernel/interpreter/message_buffer.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "ril.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// The library's own start-up with a profile of the test's choosing; messages
// go to the message buffer as in a host that registers no print function.
class OlderInterface : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // The text is copied because the setenv below may invalidate what getenv returned. The
        // flag keeps an unset variable apart from one set to an empty text, so that TearDown can
        // restore either.
        const char *old = std::getenv("RIL_PROFILE");
        had_profile_ = old != nullptr;
        if (old)
            old_profile_ = old;
        profile_ = scratch_.file("ril.ini");  // private: parallel runs must not share it
        setenv("RIL_PROFILE", profile_.c_str(), 1);
        write_profile("[RIL]\n");
        // Set for every test, since print_function is global and a test may swap it.
        print_function = append_message;
    }
    void TearDown() override
    {
        std::remove(profile_.c_str());
        if (had_profile_)
            setenv("RIL_PROFILE", old_profile_.c_str(), 1);
        else
            unsetenv("RIL_PROFILE");
        KernelHost::TearDown();
    }
    ScratchDir scratch_;
    // Opening the stream truncates the file, so each call replaces the whole profile. The
    // temporary stream closes at the end of the statement, so the text is in the file before the
    // next start-up reads it.
    void write_profile(const std::string &text) { std::ofstream(profile_) << text; }
    static std::string messages()
    {
        // The array is one byte longer than the length passed, which leaves room for a terminator.
        // A nonzero result, as after rilClearMsgBuf, reads as "(none)".
        char out[message_buffer_size + 1];
        return rilGetMsgBuf(out, message_buffer_size) == 0 ? std::string(out) : std::string("(none)");
    }

private:
    std::string profile_, old_profile_;
    bool had_profile_ = false;
};

TEST_F(OlderInterface, StartUpReadsTheProfile)
{
    const std::string long_dir = "/" + std::string(200, 'd');
    // A missing or empty value gives "./", section and key names match without case, and a pair of
    // quotes is dropped. A slash is added only where the text does not end in one, and once for
    // the whole list: "a;b" becomes "a;b/", not "a/;b/".
    const struct { const char *profile; std::string home; std::string path; } cases[] = {
        {"[RIL]\n", "./", "./"},
        {"", "./", "./"},
        {"[RIL]\nRILHOME=/x\nRIL_MACRO_PATH=a;b\n", "/x/", "a;b/"},
        {"[ril]\nrilhome = \"/x/\"\n", "/x/", "./"},
        {"[RIL]\nRILHOME=\n", "./", "./"},
    };
    for (const auto &c : cases) {
        write_profile(c.profile);
        EXPECT_EQ(1, Init_RIL_Lib()) << c.profile;
        EXPECT_EQ(c.home, home_directory()) << c.profile;
        EXPECT_EQ(c.path, include_path()) << c.profile;
    }
    write_profile("[RIL]\nRILHOME=" + long_dir + "\n");
    EXPECT_EQ(1, library_init());
    EXPECT_EQ(long_dir + "/", home_directory());

    // The library's root has "/sys" and "/macros" and the constants are set.
    machine_max = 0;
    EXPECT_EQ(1, library_init());
    ASSERT_NE(nullptr, global_np);
    name_entry *found = nullptr;
    EXPECT_EQ(0, find_entry(&global_np, "/sys", &found));
    EXPECT_EQ(0, find_entry(&global_np, "/macros", &found));
    EXPECT_EQ(1e20f, machine_max);
}

TEST_F(OlderInterface, HelpIsLookedUpInTheProfilesHome)
{
    write_profile("[RIL]\n");
    ASSERT_EQ(1, Init_RIL_Lib());
    char out[256];
    // The profile names no RILHOME, so the home is "./", and the file name in the reply shows
    // which directory was searched.
    EXPECT_EQ(ERR_REPORTED, rilRunCmd("help", out, sizeof out, 1));
    EXPECT_STREQ("3\tCannot find help file: ./help.txt\r\n", out);
    // The formatted reply goes through the print path as it is.
    EXPECT_NE(std::string::npos, messages().find("3\tCannot find help file: ./help.txt\r\n"));
}

TEST_F(OlderInterface, CommandsRunOnTheGlobalRoot)
{
    ASSERT_EQ(1, Init_RIL_Lib());
    EXPECT_EQ(0, rilExecCmd("echo hello", nullptr, 0, 0));
    // The command itself is printed after the prompt, ahead of its output. A leading "@", as in
    // the next command, leaves that line out.
    EXPECT_EQ("RIL> echo hello\r\nhello\r\n", messages());
    // Each rilRunCmd and rilExecCmd starts with an empty buffer.
    EXPECT_EQ(0, rilRunCmd("@echo again", nullptr, 0, 0));
    EXPECT_EQ("again\r\n", messages());

    // run_RIL_command keeps the buffer and formats typed (mode 1).
    char out[64] = "untouched";
    EXPECT_EQ(0, run_RIL_command("@echo more", out, sizeof out));
    EXPECT_STREQ("", out);  // an empty reply formats as "", printed as it is
    // "again" is still there from the run before, and the last line end comes from printing the
    // empty reply.
    EXPECT_EQ("again\r\nmore\r\n\r\n", messages());

    // A negative length formats nothing; a null text skips formatting.
    std::strcpy(out, "untouched");
    EXPECT_EQ(ERR_REPORTED, rilRunCmd("help", out, -1, 1));
    EXPECT_STREQ("untouched", out);
    EXPECT_EQ(ERR_REPORTED, rilRunCmd("help", nullptr, 64, 1));
    // Too small: the items that fit, and -1 is not the command's result.
    EXPECT_EQ(ERR_REPORTED, rilRunCmd("help", out, 8, 1));
    // The reply's single item is longer than 8 bytes, so no item fits and the text is empty rather
    // than cut.
    EXPECT_STREQ("", out);
    // Raw bytes are copied, not printed.
    unsigned char raw[64];
    EXPECT_EQ(ERR_REPORTED, rilRunCmd("help", reinterpret_cast<char *>(raw), sizeof raw, 2));
    EXPECT_EQ(1, raw[4]);  // one item
    // This holds only because rilRunCmd emptied the buffer first; the earlier formatted runs of
    // the same command did print the text.
    EXPECT_EQ(std::string::npos, messages().find("Cannot find help file"));
}

TEST_F(OlderInterface, FullBufferDropsMessagesUntilTheNextRun)
{
    ASSERT_EQ(1, Init_RIL_Lib());
    std::string line(1000, 'x');
    while (append_message(line.c_str()) == 0) {
    }
    // The first loop can stop with room for almost 1000 characters, enough for the short echo
    // below. Single characters use up that rest.
    while (append_message("y") == 0) {
    }
    // The command still succeeds with the buffer full; only its output is lost. run_RIL_command
    // does not empty the buffer, whereas rilExecCmd below does, so "kept" gets through.
    EXPECT_EQ(0, run_RIL_command("echo lost", nullptr, 0));
    EXPECT_EQ(std::string::npos, messages().find("lost"));
    EXPECT_EQ(0, rilExecCmd("echo kept", nullptr, 0, 0));
    EXPECT_EQ("RIL> echo kept\r\nkept\r\n", messages());
    EXPECT_EQ(0, rilClearMsgBuf());
    EXPECT_EQ("(none)", messages());
}

TEST_F(OlderInterface, AHostsRootCanStandInForTheGlobalRoot)
{
    ASSERT_EQ(1, Init_RIL_Lib());
    const int values[] = {10, 20};
    // The field goes on the host's root, which is not yet the global one, so get_int must miss it
    // until set_global_np switches roots.
    ASSERT_EQ(0, RIL_insert_ifield(host(), nullptr, "hostfield", 2, values));
    int v = 0;
    EXPECT_EQ(ERR_NOT_FOUND, get_int("hostfield", 1, &v));

    EXPECT_EQ(0, set_global_np(host()));
    EXPECT_EQ(0, get_int("hostfield", 1, &v));
    EXPECT_EQ(20, v);
    EXPECT_EQ(0, rilExecCmd("echo on the host root", nullptr, 0, 0));

    // A restart makes a new library root and leaves the host's root alone
    // (the fixture frees it; the sanitizers catch a second free).
    EXPECT_EQ(1, Init_RIL_Lib());
    EXPECT_EQ(ERR_NOT_FOUND, get_int("hostfield", 1, &v));
    EXPECT_EQ(0, RIL_get_int(host(), "hostfield", 0, &v));
    EXPECT_EQ(10, v);
    EXPECT_EQ(ERR_NO_ROOT, set_global_np(nullptr));
}

TEST_F(OlderInterface, DeletingTheHostRootLeavesNoGlobalRootBehind)
{
    name_entry *cell = nullptr;
    ASSERT_EQ(0, RIL_create_rootdir(&cell));
    ASSERT_EQ(0, RIL_init_sys_entry(&cell));
    ASSERT_EQ(0, set_global_np(&cell));
    EXPECT_EQ(0, create_new_frame("f"));
    // Deleting the root that serves as the global one must also clear the global root. The calls
    // after it then answer ERR_NO_ROOT instead of following a freed root.
    EXPECT_EQ(0, RIL_delete_rootdir(&cell));
    EXPECT_EQ(ERR_NO_ROOT, create_new_frame("f"));
    EXPECT_EQ(ERR_NO_ROOT, rilExecCmd("echo x", nullptr, 0, 0));
}

TEST_F(OlderInterface, WithoutAGlobalRootEveryCallAnswersNoRoot)
{
    // Init_RIL_Lib is left out on purpose. With a root present the calls below would act on it, so
    // the test stops here in that case.
    ASSERT_EQ(nullptr, global_np);
    int i = 0, type = 0, usage = 0;
    float f = 0;
    char text[256];
    void *data = nullptr;
    name_entry **members = nullptr;
    // A braced list is evaluated from left to right, so the index in a failure message names the
    // call: call 3 is get_nfields. Several calls pass null data or a length of 0, and the missing
    // root must still be what they report.
    const int results[] = {
        run_RIL_command("echo x", text, sizeof text), rilRunCmd("echo x", text, 256, 0),
        rilExecCmd("echo x", text, 256, 0), get_nfields("f", &i), get_fname("f", 0, text),
        get_ftype("f", &type), get_flength("f", &i), get_int("f", 0, &i), get_float("f", 0, &f),
        get_string("f", 0, text), get_field_ptr("f", 0, &data, &i), create_new_frame("f"),
        create_ivector(nullptr, "f", 1), create_fvector(nullptr, "f", 1),
        create_svector(nullptr, "f", 1), set_int("f", 0, 1), set_float("f", 0, 1),
        set_string("f", 0, "x"), ril_insert_ifield(nullptr, "f", 0, nullptr),
        ril_insert_ffield(nullptr, "f", 0, nullptr), rilInsertSField(nullptr, "f", 0, nullptr),
        rilGetItem("f", &type, &usage, &i, &data), rilGetFrame("f", &usage, &i, &members),
        rilGetStruct("f", &usage, &data)};
    for (size_t k = 0; k < sizeof results / sizeof results[0]; k++)
        EXPECT_EQ(ERR_NO_ROOT, results[k]) << "call " << k;
}

TEST_F(OlderInterface, ItemsOnTheGlobalRoot)
{
    ASSERT_EQ(1, Init_RIL_Lib());
    EXPECT_EQ(0, rilCreateFrame("d"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, create_new_frame("d"));
    EXPECT_EQ(0, rilCreateIntField("d", "i", 3));
    EXPECT_EQ(0, rilCreateFloatField("d", "f", 3));
    EXPECT_EQ(0, rilCreateStringField("d", "s", 3));
    // The fields of a frame share one length, which is already 3 for "d".
    EXPECT_EQ(ERR_LENGTH_MISMATCH, create_ivector("d", "bad", 2));
    EXPECT_EQ(0, rilSetInt("d.i", 2, 7));
    EXPECT_EQ(0, rilSetFloat("d.f", 1, 0.25f));
    EXPECT_EQ(0, rilSetString("d.s", 0, "text"));
    // Indexes start at 0, so 2 is the last valid one in a field of 3.
    EXPECT_EQ(ERR_INDEX_OVERFLOW, set_int("d.i", 3, 7));

    int i = 0, count = 0;
    float f = 0;
    EXPECT_EQ(0, rilGetInt("d.i", 2, &i));
    EXPECT_EQ(7, i);
    EXPECT_EQ(0, rilGetFloat("d.f", 1, &f));
    EXPECT_EQ(0.25f, f);
    // This 3 counts the members i, f and s; the 3 from rilGetItemLen below is the number of
    // strings in s.
    EXPECT_EQ(0, rilGetNItems("d", &count));
    EXPECT_EQ(3, count);
    EXPECT_EQ(0, rilGetItemLen("d.s", &count));
    EXPECT_EQ(3, count);
    char name[256];
    EXPECT_EQ(0, rilGetItemName("d", 1, name));
    EXPECT_STREQ("f", name);
    EXPECT_EQ(ERR_NOT_FOUND, get_fname("d", 3, name));

    // A nonzero type on input filters; the entry's type comes back either way.
    const struct { int in; int rc; } filters[] = {{0, 0}, {TYPE_INT, 0}, {TYPE_FLOAT, ERR_TYPE_OR_USAGE}};
    for (const auto &c : filters) {
        int type = c.in;
        EXPECT_EQ(c.rc, rilGetItemType("d.i", &type)) << c.in;
        EXPECT_EQ(TYPE_INT, type) << c.in;
    }
    int type = 0;
    EXPECT_EQ(0, get_ftype("d", &type));  // any usage
    EXPECT_EQ(TYPE_FRAME, type);

    const int ints[] = {1, 2, 3};
    const float floats[] = {1, 2, 3};
    char a[] = "a";
    char *texts[] = {a, nullptr, a};
    EXPECT_EQ(0, rilInsertIField("d", "i2", 3, ints));
    EXPECT_EQ(0, rilInsertFField("d", "f2", 3, floats));
    EXPECT_EQ(0, rilInsertSField("d", "s2", 3, texts));
    // Changing the caller's text after the insert shows that the field holds its own copy: element
    // 2 still reads "a".
    a[0] = 'b';
    char out[256];
    EXPECT_EQ(0, rilGetString("d.s2", 2, out));
    EXPECT_STREQ("a", out);
    EXPECT_EQ(0, rilGetString("d.s2", 1, out));  // a null string copies as ""
    EXPECT_STREQ("", out);
    EXPECT_EQ(1, get_string("d.s2", 3, out));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, get_string("d.i2", 0, out));

    void *data = nullptr;
    // Members are numbered in the order they were added: i, f and s are 0 to 2, so 3 is "i2",
    // whose element 1 is 2.
    EXPECT_EQ(0, get_field_ptr("d", 3, &data, &count));
    EXPECT_EQ(2, static_cast<int *>(data)[1]);
    int usage = 0;
    name_entry **members = nullptr;
    EXPECT_EQ(0, rilGetFrame("d", &usage, &count, &members));
    EXPECT_EQ(6, count);
    // type still holds TYPE_FRAME from get_ftype, so both are cleared to ask for any type and
    // usage.
    type = 0, usage = 0;
    EXPECT_EQ(0, rilGetItem("d.f2", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_FLOAT, type);
    EXPECT_EQ(ERR_TYPE_OR_USAGE, rilGetStruct("d", &usage, &data));
}

TEST_F(OlderInterface, CopiedTextsAreBoundedTo255Characters)
{
    ASSERT_EQ(1, Init_RIL_Lib());
    std::string long_text(300, 'x');
    char *texts[] = {long_text.data()};
    ASSERT_EQ(0, rilInsertSField(nullptr, "long", 1, texts));
    char out[300];
    // The fill shows how far the copy writes: 255 characters at 0 to 254, the terminator at 255,
    // and index 256 untouched.
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(0, get_string("long", 0, out));
    EXPECT_EQ(std::string(255, 'x'), std::string(out));
    EXPECT_EQ('#', out[256]);
}

TEST_F(OlderInterface, SetPrintFunctionReplacesThePrintPath)
{
    // The plus turns the lambda into a plain function pointer, which can be compared with
    // print_function.
    auto quiet = +[](const char *) { return 0; };
    // The result is the function now in place, not the one it replaced.
    EXPECT_EQ(quiet, SetPrintFunction(quiet));
    EXPECT_EQ(quiet, print_function);
    EXPECT_EQ(append_message, SetPrintFunction(append_message));
    EXPECT_EQ(append_message, RIL_set_print_gui_message(append_message));
}

}  // namespace
}  // namespace ril
