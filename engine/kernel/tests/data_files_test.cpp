// Data files beyond what golden cases show well: very long records, header
// counts that the file cannot hold, types and usages taken from files, null
// strings, and independence of the process locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/text_copy.h"
#include "kernel/platform/worker_threads.h"
#include "testing/file_size_limit.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

class DataFiles : public KernelHost {
protected:
    std::string file(const std::string &name) const { return dir_.file(name); }
    std::string write(const std::string &name, const std::string &bytes) const
    {
        return dir_.write(name, bytes);
    }

    std::string read(const std::string &name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    int load(const std::string &path, const char *name = nullptr)
    {
        load_options options;
        options.name = name;
        return load_data_file(sys(), path.c_str(), options);
    }

    // The text loaded as `name`, split at blanks (-delim 32), every cell as
    // the file writes it (-raw).
    int load_raw_blanks(const std::string &name, const std::string &text, bool header = true)
    {
        load_options options;
        options.name = name.c_str();
        options.separator = ' ';
        options.separator_given = true;
        options.header = header;
        options.raw = true;
        return load_data_file(sys(), write(name + ".txt", text).c_str(), options);
    }


    ScratchDir dir_;
};

std::string ril_data_header(long records, long fields, const std::string &info)
{
    return "ril_data\nname: h\nfiletype: 1\ncontents: 100\ndelimitter: 9\nrecords: " +
           std::to_string(records) + "\nfields: " + std::to_string(fields) + "\nfield_info\n" + info +
           "end_of_hdr\n";
}

// A record of 10,000 float fields is a line of about 100,000 characters.
TEST_F(DataFiles, WideRecordsRoundTrip)
{
    const int n = 10000;
    ASSERT_EQ(0, create_float_frame(sys(), "wide", n, 2));
    int usage = USAGE_DATA, count = 0;
    name_entry **fields = nullptr;
    ASSERT_EQ(0, get_frame_items(sys(), "wide", &usage, &count, &fields));
    for (int f = 0; f < n; f++) {
        static_cast<float *>(fields[f]->data)[0] = static_cast<float>(f) + 0.25f;
        static_cast<float *>(fields[f]->data)[1] = -static_cast<float>(f);
    }
    for (const char *format : {"ril", "row"}) {
        SCOPED_TRACE(format);
        std::string path = file(std::string("wide.") + format);
        ASSERT_EQ(0, save_data_entry(sys(), "wide", path.c_str(), format, nullptr));
        std::string back = std::string("back_") + format;
        ASSERT_EQ(0, load(path, back.c_str()));
        name_entry **loaded = nullptr;
        int loaded_count = 0;
        usage = 0;
        ASSERT_EQ(0, get_frame_items(sys(), back.c_str(), &usage, &loaded_count, &loaded));
        ASSERT_EQ(n, loaded_count);
        for (int f = 0; f < n; f += 997) {
            ASSERT_EQ(2, loaded[f]->count);
            EXPECT_EQ(static_cast<float>(f) + 0.25f, static_cast<float *>(loaded[f]->data)[0]);
            EXPECT_EQ(-static_cast<float>(f), static_cast<float *>(loaded[f]->data)[1]);
        }
    }
}

// Counts in headers are checked against the rest of the file before
// anything is allocated: these would ask for hundreds of gigabytes.
TEST_F(DataFiles, HeaderCountsTheFileCannotHold)
{
    std::string info;
    for (int f = 0; f < 10000; f++)
        info += "101 2 f" + std::to_string(f) + " 1 0\n";
    EXPECT_EQ(-301, load(write("wide.dat", ril_data_header(10000000, 10000, info) + "1\t2\n")));
    EXPECT_EQ(-300, load(write("wide2.dat", ril_data_header(10000000, 10000, info))));
    EXPECT_EQ(-300, load(write("old.dat", "begin_hdr\nrecords: 10000000\nfields: 2\n"
                                          "begin_field_info\na 1 0\nb 1 0\nend_field_info\n"
                                          "end_of_hdr\nx 1 0 1 2\n")));
    EXPECT_EQ(-300, load(write("v.vdat", "ril_vdata\nname: v\nusage: 99\nnum_of_fields: 1\n"
                                         "big 2 101 2147483647 1 2 3\n")));
    EXPECT_EQ(-301, load(write("c.cld", "ril_cldata\nname: c\nfiletype: 5\ncontents: 200\n"
                                        "delimitter: 32\nclasses: 1\nclass_info\n"
                                        "201 1 k 2000000000 1 2 3\n")));
    EXPECT_FALSE(exists("h"));
    EXPECT_FALSE(exists("c"));
    EXPECT_FALSE(exists("v"));

    // Negative counts are as far out of range as huge ones.
    EXPECT_EQ(-303, load(write("n1.dat", ril_data_header(-5, 1, "101 1 a 1 0\n"))));
    EXPECT_EQ(-302, load(write("n2.dat", ril_data_header(1, -5, ""))));
    EXPECT_EQ(-313, load(write("n3.vdat", "ril_vdata\nname: n3\nusage: 99\nnum_of_fields: -5\n")));
    EXPECT_EQ(-302, load(write("n4.cld", "ril_cldata\nname: n4\nfiletype: 5\ncontents: 200\n"
                                         "classes: -1\nclass_info\n")));
}

// Fields and members of type 1 to 3 only, with usages the name space can
// hold as vectors; frames of the usages of frames.
TEST_F(DataFiles, TypesAndUsagesTakenFromFiles)
{
    struct {
        int type, usage, ril_data, vdata;
    } cases[] = {
        {1, 101, 0, 0},  {2, 0, 0, 0},    {3, 150, 0, 0},  {1, 201, 0, 0},    {2, 201, -313, -313},
        {4, 101, -313, -313}, {5, 101, -313, -313}, {6, 101, -313, -313}, {0, 101, -313, -313},
        {1, 1, -313, -313}, {1, 2, -313, -313}, {1, 10, -313, -313}, {1, 99, -313, -313},
        {1, 100, -313, -313}, {1, 200, -313, -313},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.usage));
        std::string info = std::to_string(c.usage) + " " + std::to_string(c.type) + " a 1 0\n";
        std::string name = "r" + std::to_string(i);
        EXPECT_EQ(c.ril_data, load(write(name + ".dat", ril_data_header(1, 1, info) + "7\t\n"),
                                   name.c_str()));
        name = "v" + std::to_string(i++);
        EXPECT_EQ(c.vdata, load(write(name + ".vdat", "ril_vdata\nname: x\nusage: 99\n"
                                                      "num_of_fields: 1\na " +
                                                          std::to_string(c.type) + " " +
                                                          std::to_string(c.usage) + " 1 7 \n"),
                                name.c_str()));
    }
    for (int usage : {1, 2, 10, 101, 201, 400}) {
        SCOPED_TRACE(usage);
        std::string u = std::to_string(usage);
        std::string header = ril_data_header(1, 1, "101 1 a 1 0\n");
        header.replace(header.find("contents: 100"), 13, "contents: " + u);
        EXPECT_EQ(-313, load(write("f.dat", header + "7\t\n"), "f"));
        EXPECT_EQ(-313, load(write("f.vdat", "ril_vdata\nname: x\nusage: " + u +
                                               "\nnum_of_fields: 0\n"),
                           "f"));
    }
    EXPECT_FALSE(exists("f"));
}

// Null strings are ordinary items: copies of them stay null and text output
// writes them as empty texts.
TEST_F(DataFiles, NullStrings)
{
    ASSERT_EQ(0, run("setdata -f d.s -vals 1=b; -len 3 -t string").result);
    ASSERT_EQ(0, run("setdata -f d.t -vals 0=x; -len 3 -t string").result);
    EXPECT_EQ(0, run("transpose -d d -dout t").result);
    name_entry *e = nullptr;
    ASSERT_EQ(0, find_entry(sys(), "t.f1", &e));
    EXPECT_EQ(nullptr, static_cast<char **>(e->data)[0]);
    EXPECT_STREQ("x", static_cast<char **>(e->data)[1]);

    EXPECT_EQ(0, run("insmacro -f d.s -n m").result);
    ASSERT_EQ(0, find_entry(sys(), "/macros/m", &e));
    ASSERT_EQ(4, e->count);
    EXPECT_STREQ("0", static_cast<char **>(e->data)[0]);
    EXPECT_EQ(nullptr, static_cast<char **>(e->data)[1]);
    EXPECT_STREQ("b", static_cast<char **>(e->data)[2]);

    EXPECT_EQ(0, run("flds2str -d d -fout j -sep +").result);
    EXPECT_EQ((std::vector<std::string>{"3", "+x", "b+", "+"}), run("getdata j").reply);
    line_run view = run("viewdata d.s", 0);
    EXPECT_EQ((std::vector<std::string>{"3", "", "b", ""}), view.printed);

    for (const char *format : {"ril", "tab", "row"}) {
        std::string path = file(std::string("n.") + format);
        ASSERT_EQ(0, save_data_entry(sys(), "d", path.c_str(), format, nullptr)) << format;
    }
    EXPECT_NE(std::string::npos, read("n.ril").find("end_of_hdr\n\tx\t\nb\t\t\n\t\t\n"));
    EXPECT_EQ("s\tt\n\tx\t\nb\t\t\n\t\t\n", read("n.tab"));
    EXPECT_NE(std::string::npos, read("n.row").find("s 3 101 3  b  \nt 3 101 3 x   \n"));
}

// Members a vector-data file cannot hold are refused before the file is
// made; a data frame whose fields differ in length is not read past an end.
TEST_F(DataFiles, WritersRefuseWhatTheyCannotWrite)
{
    ASSERT_EQ(0, run("setdata -f v.a -vals 0=1; -len 2 -t int").result);
    ASSERT_EQ(0, create_frame_path(sys(), "v.inner", 0));
    std::string path = file("v.row");
    EXPECT_EQ(-308, save_data_entry(sys(), "v", path.c_str(), "row", nullptr));
    EXPECT_FALSE(fs::exists(path));

    ASSERT_EQ(0, run("setdata -f d.a -vals 0=1; -len 3 -t int").result);
    ASSERT_EQ(0, run("setdata -f d.b -vals 0=1; -len 3 -t int").result);
    void *shorter = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 1, &shorter));
    ASSERT_EQ(0, replace_field_data(sys(), "d.b", TYPE_INT, 1, shorter));
    for (const char *format : {"ril", "tab", "old"})
        EXPECT_EQ(-203, save_data_entry(sys(), "d", file("d.out").c_str(), format, nullptr))
            << format;
}

// A string or name that a format would read back cut, or that would shift
// the values after it, refuses the save (-308) before the file is opened
// (tab text quotes a text with a tab or a line break instead);
// every other text comes back as it was, in a field beside other texts and
// in a field of its own, where a text that reads as a number decides the
// column's type. In tab text, texts that all read as numbers written as
// programs write them ("1.5") would come back as numbers, quoted or not:
// such a field alone refuses those formats.
TEST_F(DataFiles, TextsComeBackAsTheyWereOrTheSaveIsRefused)
{
    struct text_case {
        const char *format;
        std::string text;
        bool refused;        // beside "x" and "z"
        bool refused_alone;  // as the field's one text
    };
    const text_case cases[] = {
        {"ril", "a\tb", true, true},      {"ril", "a\nb", true, true},     {"ril", "a b", false, false},
        {"ril", "a\rb", false, false},    {"ril", "", false, false},        {"ril", "007", false, false},
        {"tab", "a\tb", false, false},    {"tab", "a\nb", false, false},   {"tab", " a b ", false, false},
        {"tab", "a\rb", false, false},    {"row", "a b", true, true},       {"row", "a\nb", true, true},
        {"row", "a\tb", false, false},    {"row", "a\rb", false, false},   {"row", "", false, false},
        {"text", "a\tb", false, false},   {"text", "a\nb", false, false},  {"text", " a b ", false, false},
        {"tab", "\"q\" x", false, false}, {"text", "\"", false, false},    {"text", "\"a\tb\"", false, false},
        {"text", "say \"hi\"", false, false}, {"text", "\"\"", false, false},
        // Tab text quotes a text holding a tab or a line break, its quotes
        // doubled, and reads the quoted cell over its line breaks; a CR
        // before a line break would go with the line end.
        {"text", "a\n\"b\"\n", false, false}, {"tab", "\n", false, false},     {"text", "a\n\nb", false, false},
        {"tab", "a\r\nb", true, true},       {"text", "\r\n", true, true},
        // Texts that read as numbers, or as nothing, unquoted.
        {"text", "007", false, false},     {"tab", "01234", false, false},   {"text", "1e3", false, false},
        {"tab", "-0", false, false},       {"text", ".5", false, false},     {"tab", "-", false, false},
        {"text", ".", false, false},       {"tab", "inf", false, false},     {"text", "nan", false, false},
        {"text", "3000000000", false, false}, {"text", "a\r", false, false}, {"tab", "a\r", false, false},
        {"text", "", false, false},        {"tab", "", false, false},        {"text", "1.5", false, true},
        {"tab", "-12", false, true},       {"text", "0", false, true},
        // Exponents as programs print them read as numbers when quoted;
        // other forms stay texts.
        {"text", "1e-06", false, true},    {"tab", "2.5E+20", false, true},  {"text", "1e+3", false, true},
        {"tab", "1.e+05", false, false},   {"text", "-0e+00", false, true},  {"text", "1e-7", false, true},
        {"tab", "1.0E10", false, true},    {"text", "1E5", false, false},
        // Texts that read as numbers unquoted, padded with blanks, with a
        // "+", or an infinity as other programs write it: quoted, they stay
        // texts.
        {"text", " 1.5", false, false},    {"tab", "2 ", false, false},      {"text", "+1", false, false},
        {"tab", "Inf", false, false},      {"text", "-Infinity", false, false},
    };
    for (const text_case &c : cases) {
        for (const bool alone : {false, true}) {
            SCOPED_TRACE(std::string(c.format) + " \"" + c.text + "\"" + (alone ? " alone" : " beside others"));
            remove_path(sys(), "d");
            remove_path(sys(), "back");
            if (alone)
                ASSERT_EQ(0, run("setdata -f d.s -vals 0=x; -len 1 -t string").result);
            else
                ASSERT_EQ(0, run("setdata -f d.s -vals 0=x 2=z; -len 3 -t string").result);
            const int at = alone ? 0 : 1;
            name_entry *field = nullptr;
            ASSERT_EQ(0, find_entry(sys(), "d.s", &field));
            char **items = static_cast<char **>(field->data);
            std::free(items[at]);
            items[at] = copy_text(c.text.data(), c.text.size());
            const std::string path = file(std::string("t.") + c.format);
            write(std::string("t.") + c.format, "kept");
            const int rc = save_data_entry(sys(), "d", path.c_str(), c.format, nullptr);
            if (alone ? c.refused_alone : c.refused) {
                EXPECT_EQ(-308, rc);
                EXPECT_EQ("kept", read(std::string("t.") + c.format));
                continue;
            }
            ASSERT_EQ(0, rc);
            ASSERT_EQ(0, load(path, "back"));
            name_entry *back = nullptr;
            ASSERT_EQ(0, find_entry(sys(), "back.s", &back));
            ASSERT_EQ(alone ? 1 : 3, back->count);
            ASSERT_EQ(TYPE_STRING, back->type);
            const char *got = static_cast<char **>(back->data)[at];
            EXPECT_EQ(c.text, got ? got : "");
            if (!alone) {
                EXPECT_STREQ("z", static_cast<char **>(back->data)[2]);
            }
        }
    }
    // A name that ends at a blank in the header of "ril_data" and vector data.
    ASSERT_EQ(0, run("setdata -f \"n.a b\" -vals 0=1; -len 1 -t int").result);
    for (const char *format : {"ril", "row", "old"}) {
        EXPECT_EQ(-308, save_data_entry(sys(), "n", file("n.out").c_str(), format, nullptr)) << format;
    }
    for (const char *format : {"tab", "text"}) {
        EXPECT_EQ(0, save_data_entry(sys(), "n", file("n.out").c_str(), format, nullptr)) << format;
    }
}

// Text for other programs holds each float as the shortest text that reads
// back as the same float: values come out as they were read, whole ones
// keep a point so the column stays one of fractions, and a load gives every
// float back bit for bit. -decimals still asks for fixed digits.
TEST_F(DataFiles, TextFloatsReadBackAsTheyWere)
{
    write("in.txt", "rent\tid\n796.6\t1\n0.1\t2\n3\t3\n-2.5\t4\n0.0000001\t5\n123456.79\t6\n"
                    "16777217\t7\n3.4028235e38\t8\n");
    ASSERT_EQ(0, load(file("in.txt"), "d"));
    ASSERT_EQ(0, save_data_entry(sys(), "d", file("out.txt").c_str(), "text", nullptr));
    EXPECT_EQ("rent\tid\n796.6\t1\n0.1\t2\n3.0\t3\n-2.5\t4\n1e-07\t5\n123456.79\t6\n"
              "16777216.0\t7\n3.4028235e+38\t8\n",
              read("out.txt"));
    ASSERT_EQ(0, load(file("out.txt"), "back"));
    name_entry *was = nullptr, *back = nullptr, *id = nullptr;
    ASSERT_EQ(0, find_entry(sys(), "d.rent", &was));
    ASSERT_EQ(0, find_entry(sys(), "back.rent", &back));
    ASSERT_EQ(0, find_entry(sys(), "back.id", &id));
    EXPECT_EQ(TYPE_FLOAT, back->type);
    EXPECT_EQ(TYPE_INT, id->type);
    ASSERT_EQ(was->count, back->count);
    EXPECT_EQ(0, std::memcmp(was->data, back->data, sizeof(float) * static_cast<size_t>(was->count)));

    ASSERT_EQ(0, save_data_entry(sys(), "d", file("fixed.txt").c_str(), "text", "2"));
    EXPECT_EQ(0u, read("fixed.txt").find("rent\tid\n796.60\t1\n0.10\t2\n"));
    // The engine's own tab text writes its floats alike.
    ASSERT_EQ(0, save_data_entry(sys(), "d", file("d.tab").c_str(), "tab", nullptr));
    EXPECT_EQ(0u, read("d.tab").find("rent\tid\n796.6\t1\t\n0.1\t2\t\n3.0\t3\t\n"));
}

// The floats of a frame of one float field, as its loaded copy `name` holds them.
std::vector<float> loaded_floats(name_entry *field)
{
    const float *values = static_cast<const float *>(field->data);
    return std::vector<float>(values, values + field->count);
}

// Every format writes each float as the shortest text that reads back as
// the same float, so small values (1e-07 once came back as 0.0), the ends
// of the range, denormals and -0 come back bit for bit; the engine's own
// formats write and read inf, -inf and nan too. -decimals cuts every
// format to its digits.
TEST_F(DataFiles, FloatsComeBackBitForBitInEveryFormat)
{
    std::vector<float> values = {1.23456791e-07f, 4e-07f,   3.14159274f,      1e-38f,  1.17549435e-38f,
                                 1e-45f,          5.9e-39f, 3.40282347e+38f, -3.40282347e+38f, -0.0f,
                                 0.0f,            0.1f,     16777216.0f,     -796.6f, 123456.79f};
    std::mt19937 random(20240517u);
    while (values.size() < 400) {
        const uint32_t bits = static_cast<uint32_t>(random());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    const std::vector<float> specials = {INFINITY, -INFINITY, NAN};
    for (const char *format : {"ril", "old", "row", "tab", "text"}) {
        SCOPED_TRACE(format);
        // Tab text reads inf and nan back through a reader of its own.
        const bool own_format = std::strcmp(format, "tab") != 0 && std::strcmp(format, "text") != 0;
        std::vector<float> written = values;
        if (own_format)
            written.insert(written.end(), specials.begin(), specials.end());
        remove_path(sys(), "d");
        remove_path(sys(), "back");
        ASSERT_EQ(0, create_float_frame(sys(), "d", 1, static_cast<int>(written.size())));
        name_entry *field = static_cast<name_entry **>(find("d")->data)[0];
        std::memcpy(field->data, written.data(), written.size() * sizeof(float));
        const std::string path = file(std::string("floats.") + format);
        ASSERT_EQ(0, save_data_entry(sys(), "d", path.c_str(), format, nullptr));
        ASSERT_EQ(0, load(path, "back"));
        const name_entry *back = static_cast<name_entry **>(find("back")->data)[0];
        ASSERT_EQ(TYPE_FLOAT, back->type);
        const std::vector<float> got = loaded_floats(const_cast<name_entry *>(back));
        ASSERT_EQ(written.size(), got.size());
        for (size_t i = 0; i < written.size(); i++) {
            if (std::isnan(written[i])) {
                EXPECT_TRUE(std::isnan(got[i])) << i;
                continue;
            }
            uint32_t was, now;
            std::memcpy(&was, &written[i], 4);
            std::memcpy(&now, &got[i], 4);
            EXPECT_EQ(was, now) << i << ": " << written[i] << " came back as " << got[i];
        }
        if (own_format) {
            const std::string text = read(std::string("floats.") + format);
            EXPECT_NE(std::string::npos, text.find("-inf"));
            EXPECT_NE(std::string::npos, text.find("nan"));
            EXPECT_EQ(std::string::npos, text.find("-nan"));
        }
    }

    // -decimals writes every float with that many digits, in every format.
    remove_path(sys(), "d");
    ASSERT_EQ(0, run("setdata -f d.f -vals 0=2.5 1=-0.125; -len 2 -t float").result);
    struct cut_case {
        const char *format;
        const char *text;
    } cuts[] = {{"ril", "2.50\t\n-0.12\t\n"}, {"tab", "2.50\t\n-0.12\t\n"}, {"text", "2.50\n-0.12\n"},
                {"old", "* 1.0 0.0 2.50 \n* 1.0 0.0 -0.12 \n"}, {"row", "f 2 101 2 2.50 -0.12 \n"}};
    for (const cut_case &c : cuts) {
        const std::string name = std::string("cut.") + c.format;
        ASSERT_EQ(0, save_data_entry(sys(), "d", file(name).c_str(), c.format, "2")) << c.format;
        const std::string text = read(name);
        EXPECT_EQ(text.size() - std::strlen(c.text), text.rfind(c.text)) << c.format << ":\n" << text;
    }
}

// A value of a ril_data, old or vector data file that is no number of its
// field's type refuses the load with a line naming the file, the line (or
// the item), the field and the value, instead of reading the number at its
// front or the nearest int; a float beyond the float range reads as
// infinity with a warning; empty values still read 0.
TEST_F(DataFiles, ValuesThatAreNoNumbersOfTheirTypeRefuseTheLoad)
{
    const std::string ril = ril_data_header(2, 2, "101 1 i 1 0\n101 2 f 1 0\n");
    const std::string old = "begin_hdr\nrecords: 2\nfields: 2\nbegin_field_info\na 1 0\nb 1 0\n"
                            "end_field_info\nend_of_hdr\n";
    const std::string row = "ril_vdata\nname: v\nusage: 99\nnum_of_fields: 2\n";
    struct value_case {
        const char *what;
        std::string text;
        int code;
        const char *said;  // the detail line, or the warning when code is 0
    };
    const value_case cases[] = {
        {"ril, a wide int", ril + "1\t1.5\t\n3000000000\t2\t\n", -313,
         "Cannot read F: line 13 holds 3000000000 in int field <i>, which does not fit 32 bits"},
        {"ril, a wide negative int", ril + "-2147483649\t1.5\t\n", -313,
         "Cannot read F: line 12 holds -2147483649 in int field <i>, which does not fit 32 bits"},
        {"ril, letters after an int", ril + "1\t1.5\t\n12abc\t2\t\n", -313,
         "Cannot read F: line 13 holds 12abc in int field <i>, which is no whole number"},
        {"ril, a fraction in an int field", ril + "1.5\t1.5\t\n", -313,
         "Cannot read F: line 12 holds 1.5 in int field <i>, which is no whole number"},
        {"ril, letters after a float", ril + "1\t2x\t\n", -313,
         "Cannot read F: line 12 holds 2x in float field <f>, which is no number"},
        {"ril, a float beyond the range", ril + "1\t1e39\t\n2\t-1e39\t\n", 0,
         "Warning: line 12 of F holds 1e39 in float field <f>, beyond the float range: it is read as inf"},
        {"ril, blanks and empty values", ril + " 7 \t\t\n\t +2.5\t\n", 0, ""},
        {"old, letters after a float", old + "x 1 0 1 2\ny 1 0 3 4z\n", -309,
         "Cannot read F: line 10 holds 4z in float field <b>, which is no number"},
        {"old, a float beyond the range", old + "x 1 0 1 -1e39\ny 1 0 3 4\n", 0,
         "Warning: line 9 of F holds -1e39 in float field <b>, beyond the float range: it is read as -inf"},
        {"row, a wide int", row + "n 1 101 2 1 3000000000\nf 2 101 1 1.5\n", -313,
         "Cannot read F: item 1 holds 3000000000 in int field <n>, which does not fit 32 bits"},
        {"row, letters after a float", row + "n 1 101 1 1\nf 2 101 2 1.5 .5e\n", -313,
         "Cannot read F: item 1 holds .5e in float field <f>, which is no number"},
    };
    int k = 0;
    for (const value_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "v" + std::to_string(k++) + ".dat";
        const std::string path = write(name, c.text);
        std::string said = c.said;
        if (const size_t at = said.find(" F"); at != std::string::npos)
            said.replace(at + 1, 1, path);
        const line_run r = run("load " + path + " -n back" + std::to_string(k));
        std::string all;
        for (const std::string &line : r.printed)
            all += line + "\n";
        if (c.code == 0) {
            EXPECT_EQ(0, r.result) << all;
        } else {
            EXPECT_NE(std::string::npos, all.find("Returned error " + std::to_string(c.code) + ":")) << all;
        }
        if (*c.said) {
            EXPECT_NE(std::string::npos, all.find(said)) << all;
        } else {
            EXPECT_EQ(std::string::npos, all.find("Warning")) << all;
        }
        if (c.code != 0) {
            EXPECT_FALSE(exists("back" + std::to_string(k)));
        }
    }
    // What was read: infinities for the numbers beyond the range, 0 for empty values.
    EXPECT_EQ((std::vector<float>{INFINITY, -INFINITY}), loaded_floats(find("back6.f")));
    EXPECT_EQ(7, static_cast<int32_t *>(find("back7.i")->data)[0]);
    EXPECT_EQ(0, static_cast<int32_t *>(find("back7.i")->data)[1]);
    EXPECT_EQ((std::vector<float>{0.0f, 2.5f}), loaded_floats(find("back7.f")));
}

// Whether the printed lines hold a detail line: two blanks, then text.
bool holds_detail_line(const std::vector<std::string> &printed)
{
    for (const std::string &line : printed)
        if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ')
            return true;
    return false;
}

// A file cut at any byte either loads the values of the whole file or is
// refused with a detail line and leaves no entry: a cut inside a value, a
// record or a header line is never read as other values.
TEST_F(DataFiles, EveryCutOfAFileIsRefusedWithADetailOrLoadsAsTheWhole)
{
    const struct {
        const char *what;
        std::string text;
        std::vector<std::string> shown;  // lines that show the loaded entry, "E" for its name
    } files[] = {
        {"ril", ril_data_header(2, 3, "101 1 id 1 0\n101 2 score 1 0\n101 3 word 1 0\n") +
                    "12\t30.5\tab\t\n-7\t1e-07\tcd\t\n",
         {"getdata E"}},
        {"old", "begin_hdr\nrecords: 2\nfields: 2\nbegin_field_info\nx 1.0 0.0 1.0 0.0\ny 1.0 0.0 1.0 0.0\n"
                "end_field_info\nend_of_hdr\nr1 1.0 0.0 12 30 \nr2 1.0 0.0 -7 0.25 \n",
         {"getdata E", "getdata E_labels"}},
        {"row", "ril_vdata\nname: v\nusage: 99\nnum_of_fields: 2\nn 1 101 2 12 30 \nw 3 101 2 ab cd \n", {"getdata E.n", "getdata E.w"}},
        {"class data", "ril_cldata\nname: c\nfiletype: 5\ncontents: 200\ndelimitter: 32\nclasses: 2\n"
                       "class_info\n201 1 low 2 0 12 \n201 1 high 1 30 \n",
         {"viewdata E.low", "viewdata E.high"}},
    };
    const auto shown = [&](const std::vector<std::string> &entries, const std::string &name) {
        std::vector<std::string> values;
        for (std::string line : entries) {
            line.replace(line.find('E'), 1, name);
            const line_run r = run(line, 0);
            values.insert(values.end(), r.printed.begin(), r.printed.end());
            values.insert(values.end(), r.reply.begin(), r.reply.end());
        }
        return values;
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(0, run("load " + write("whole.dat", f.text) + " -n whole", 0).result);
        const std::vector<std::string> whole = shown(f.shown, "whole");
        ASSERT_FALSE(whole.empty());
        for (std::size_t cut = 0; cut < f.text.size(); cut++) {
            SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: " + f.text.substr(0, cut));
            const line_run r = run("load " + write("cut.dat", f.text.substr(0, cut)) + " -n cut", 0);
            if (r.result != 0) {
                EXPECT_TRUE(holds_detail_line(r.printed)) << r.result;
                EXPECT_FALSE(exists("cut"));
                EXPECT_FALSE(exists("cut_labels"));
                continue;
            }
            EXPECT_EQ(whole, shown(f.shown, "cut"));
            run("rm cut", 0);
            run("rm cut_labels", 0);
        }
        run("rm whole", 0);
        run("rm whole_labels", 0);
    }
}

// Tab text has no count of its records to tell a cut file by: a file that
// ends inside its last line (no line end after it) may have been cut there,
// and a warning says so. Every cut of a saved text file loads whole lines,
// or a last line with that warning, or is refused.
TEST_F(DataFiles, ACutInsideTabTextsLastLineIsTold)
{
    ASSERT_EQ(0, run("load " + write("src.txt", "n\tx\tw\n1\t2.5\tabc\n-7\t0.25\tefg\n") + " -n src", 0).result);
    ASSERT_EQ(0, run("save src -o " + file("whole.txt") + " -t text", 0).result);
    const std::string text = read("whole.txt");
    ASSERT_EQ('\n', text.back());
    for (std::size_t cut = 1; cut <= text.size(); cut++) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: " + text.substr(0, cut));
        const line_run r = run("load " + write("cut.txt", text.substr(0, cut)) + " -n cut", 0);
        std::string printed;
        for (const std::string &line : r.printed)
            printed += line + "\n";
        const bool told = printed.find("no line end after its last cell") != std::string::npos;
        if (text[cut - 1] == '\n') {
            EXPECT_FALSE(told) << printed;
        } else if (r.result == 0) {
            EXPECT_TRUE(told) << printed;
        }
        run("rm cut", 0);
    }
    const line_run r = run("load " + write("cut.txt", text.substr(0, text.size() - 3)) + " -n cut", 0);
    EXPECT_NE(r.printed.end(), std::find(r.printed.begin(), r.printed.end(),
                                         "Warning: the file ends inside line 3, the last record: no line end after its "
                                         "last cell, \"e\", which may be cut (end the line if it is whole)"));
}

// A name is printed with its control characters written out ("\x1b")
// wherever it is printed: the load listing of every format, the warnings
// and the refusals, so that no byte of a name reaches the terminal as it
// stands.
TEST_F(DataFiles, NamesArePrintedWithTheirControlCharactersWrittenOut)
{
    const struct {
        const char *what;
        std::string text;
        bool refused;
    } files[] = {
        {"tab text and a warning", "a\x1b" "b\tc\n1\t1\nx\t2\n3\t3\n4\t4\n", false},
        {"two columns of one name", "a\x1b" "b\ta\x1b" "b\n1\t2\n", true},
        {"ril_data", ril_data_header(1, 1, "101 1 a\x1b" "b 1 0\n") + "7\t\n", false},
        {"ril_data, a record short", ril_data_header(1, 2, "101 1 p 1 0\n101 1 a\x1b" "b 1 0\n") + "7\t\n", true},
        {"class data", "ril_cldata\nname: c\nfiletype: 5\ncontents: 200\ndelimitter: 32\nclasses: 1\n"
                       "class_info\n201 1 a\x1b" "b 1 0 \n", false},
    };
    int k = 0;
    for (const auto &f : files) {
        SCOPED_TRACE(f.what);
        const std::string name = "e" + std::to_string(k++);
        const line_run r = run("load " + write(name + ".txt", f.text) + " -n " + name, 0);
        EXPECT_EQ(f.refused, r.result != 0);
        std::string printed;
        for (const std::string &line : r.printed)
            printed += line + "\n";
        EXPECT_EQ(std::string::npos, printed.find('\x1b')) << printed;
        EXPECT_NE(std::string::npos, printed.find("a\\x1bb")) << printed;
    }
    EXPECT_NE(std::string::npos, printed_text().find("Warning: field a\\x1bb is read as text"));
}

// The files in a folder, by name.
std::vector<std::string> folder_files(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A save whose writing fails part of the way (a limit on file sizes stands
// for a full disk) leaves the earlier file of that name as it was and no
// part of the new one, in every format save writes; the line names the
// file and the reason.
TEST_F(DataFiles, ASaveThatFailsWhileWritingLeavesTheEarlierFile)
{
    ASSERT_EQ(0, create_float_frame(sys(), "big", 3, 20000));
    std::string class_line = "201 1 k 20000";
    for (int i = 0; i < 20000; i++)
        class_line += " " + std::to_string(i);
    ASSERT_EQ(0, load(write("c.cld", "ril_cldata\nname: classes\nfiletype: 5\ncontents: 200\ndelimitter: 32\n"
                                      "classes: 1\nclass_info\n" + class_line + " \n")));
    fs::remove(file("c.cld"));
    const char *const saves[] = {"big -t ril", "big -t tab", "big -t text", "big -t old", "big -t row", "classes"};
    for (const char *save : saves) {
        SCOPED_TRACE(save);
        const std::string path = write("out.dat", "the earlier file\n");
        line_run r;
        {
            FileSizeLimit limit(16 * 1024);
            r = run(std::string("save ") + save + " -o " + path, 0);
        }
        std::string all;
        for (const std::string &line : r.printed)
            all += line + "\n";
        EXPECT_NE(std::string::npos, all.find("Returned error -306:")) << all;
        EXPECT_NE(std::string::npos, all.find("\n  Cannot write " + path + ": File too large\n")) << all;
        EXPECT_EQ("the earlier file\n", read("out.dat"));
        EXPECT_EQ(std::vector<std::string>{"out.dat"}, folder_files(dir_.path()));
    }
    // Without the limit the save replaces the earlier file, which keeps its
    // permissions; saved through a link, the file it points to is replaced
    // and the link stays.
    fs::permissions(file("out.dat"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("out.dat", file("link.dat"));
    ASSERT_EQ(0, run("save big -t text -o " + file("link.dat"), 0).result);
    EXPECT_EQ(0, load(file("out.dat"), "back"));
    EXPECT_TRUE(fs::is_symlink(file("link.dat")));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(file("out.dat")).permissions());
    EXPECT_EQ((std::vector<std::string>{"link.dat", "out.dat"}), folder_files(dir_.path()));
}

// A file of one line that ends in LF holds a CR in a cell, as one record
// saved without a names line does; only a file without any LF whose line
// holds CRs has lines that end in CR alone.
TEST_F(DataFiles, ACrInTheCellOfAOneLineFileIsNoLineEnd)
{
    ASSERT_EQ(0, run("load " + write("one.txt", "a\tb\r1\t\n\n") + " -n c -raw -noheader", 0).result);
    ASSERT_EQ(0, run("save c -o " + file("cells.txt") + " -t text -raw -noheader", 0).result);
    EXPECT_EQ("a\tb\r1\t\n", read("cells.txt"));
    ASSERT_EQ(0, run("load " + file("cells.txt") + " -n back -raw -noheader", 0).result);
    EXPECT_STREQ("b\r1", static_cast<char **>(find("back.var2")->data)[0]);
    EXPECT_EQ(-303, load(write("cr.txt", "a\tb\r1\t2\r3\t4\r"), "cr"));
}

// Files are written and read with a decimal point whatever locale the
// process runs in.
TEST_F(DataFiles, DecimalPointInAnyLocale)
{
    std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    ASSERT_EQ(0, run("setdata -f d.f -vals 0=1.5 1=-0.25; -len 2 -t float").result);
    std::string path = file("d.tab");
    EXPECT_EQ(0, save_data_entry(sys(), "d", path.c_str(), "tab", "2"));
    EXPECT_EQ(0, load(path, "back"));
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ("f\n1.50\t\n-0.25\t\n", read("d.tab"));
    name_entry *e = nullptr;
    ASSERT_EQ(0, find_entry(sys(), "back.f", &e));
    EXPECT_EQ(TYPE_FLOAT, e->type);
    EXPECT_EQ(-0.25f, static_cast<float *>(e->data)[1]);
}

TEST_F(DataFiles, WhiteSpaceCodes)
{
    std::string path = write("w.txt", "a\n 1\n");
    const int codes[][2] = {{32, 0}, {13, 0}, {10, 0}, {9, 0}, {-1, 0}, {256, 0}, {32, 300}};
    const int want[] = {0, -3, -3, -3, -3, -3, -3};
    for (int i = 0; i < 7; i++) {
        std::string name = "w" + std::to_string(i);
        int n = codes[i][1] ? 2 : 1;
        load_options options;
        options.name = name.c_str();
        options.whitespace.assign(codes[i], codes[i] + n);
        EXPECT_EQ(want[i], load_data_file(sys(), path.c_str(), options)) << i;
    }
    // Where blanks separate, a blank may be white space too: a run of them
    // is one separator either way.
    const std::string padded = write("padded.txt", "x y\n   1.500   -2.000\n  -3.250    4.000\n");
    load_options blanks;
    blanks.name = "padded";
    blanks.separator = ' ';
    blanks.separator_given = true;
    blanks.whitespace = {' '};
    ASSERT_EQ(0, load_data_file(sys(), padded.c_str(), blanks));
    EXPECT_EQ(-3.25f, static_cast<float *>(find("padded.x")->data)[1]);
    EXPECT_EQ(-2.0f, static_cast<float *>(find("padded.y")->data)[0]);
}

// Split at blanks (-delim 32), a run of blanks is one separator and blanks
// at a line's start or end separate nothing, outside quoted cells alone; a
// line of blanks is no record. The cells as the file writes them (-raw).
TEST_F(DataFiles, BlanksSeparateAsRunsOutsideQuotes)
{
    struct blank_case {
        const char *what;
        const char *text;                 // the file, after the names "a b c"
        std::vector<std::string> cells;   // the records' cells, a row at a time
    };
    const blank_case cases[] = {
        {"runs, at the start and end", "  1   2  3  \n4 5 6\n", {"1", "2", "3", "4", "5", "6"}},
        {"CR LF and a line of blanks", " 1 2 3 \r\n   \r\n4  5  6\r\n", {"1", "2", "3", "4", "5", "6"}},
        {"blanks inside quotes stay", "\"x  y\"   \" z \"  \"\"\n", {"\"x  y\"", "\" z \"", "\"\""}},
        {"a quote inside a cell opens nothing", "p\"q  r  s\n", {"p\"q", "r", "s"}},
        {"a quoted cell over two lines", "\"u\n  v\"  w   x\n", {"\"u\n  v\"", "w", "x"}},
    };
    int k = 0;
    for (const blank_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "b" + std::to_string(k++);
        ASSERT_EQ(0, load_raw_blanks(name, std::string("a b c\n") + c.text));
        const name_entry *frame = find(name.c_str());
        ASSERT_EQ(3, frame->count);
        std::vector<std::string> cells;
        const int records = static_cast<name_entry **>(frame->data)[0]->count;
        for (int r = 0; r < records; r++)
            for (int f = 0; f < 3; f++) {
                const char *cell = static_cast<char **>(static_cast<name_entry **>(frame->data)[f]->data)[r];
                cells.push_back(cell ? cell : "");
            }
        EXPECT_EQ(c.cells, cells);
    }
    // Two blanks in a row wherever they stand in a long line.
    std::string text = "a b c\n";
    for (std::size_t at = 1; at < 40; at++)
        text += std::string(at, 'x') + "  yyyyyyyyyyyyyyyy z\n";
    load_options options;
    options.name = "runs";
    options.separator = ' ';
    ASSERT_EQ(0, load_data_file(sys(), write("runs.txt", text).c_str(), options));
    const name_entry *a = find("runs.a");
    const name_entry *c = find("runs.c");
    ASSERT_EQ(39, c->count);
    for (int i = 0; i < 39; i++) {
        EXPECT_EQ(std::string(static_cast<std::size_t>(i + 1), 'x'), static_cast<char **>(a->data)[i]);
        EXPECT_STREQ("z", static_cast<char **>(c->data)[i]);
    }
}

// After a first line that begins "# ", as numpy's names line does, the
// lines that begin "# " right after it and at the file's end (blank lines
// among them) are its further header lines and its footer: no records,
// with names or without; one in between is a record, and so is every line
// after a first line that holds a quote (it might open a cell that goes on).
TEST_F(DataFiles, NumpysCommentLinesAreNoRecords)
{
    struct comment_case {
        const char *what;
        std::string text;
        bool header;
        std::vector<std::string> first;  // the first column's cells as written
    };
    const comment_case cases[] = {
        {"header lines and a footer", "# a b\n# made by test\n1 2\n3 4\n# end of data\n", true, {"1", "3"}},
        {"blank lines among them", "# a b\n\n# made\n\n1 2\n\n# end\n\n# \n", true, {"1"}},
        {"a mark without its blank is none", "# a b\n#\t1\n2 3\n#\n", true, {"#\t1", "2", "#"}},
        {"one in between is a record", "# a b\n1 2\n# x\n3 4\n", true, {"1", "#", "3"}},
        {"without names", "# a b\n# made\n1 2\n# end\n", false, {"#", "1"}},
        {"without names, after blank lines", "\n \n# a b\n# made\n1 2\n# end\n", false, {"#", "1"}},
        {"a quote in the first line", "# \"a\" b\n# c\n1 2\n", true, {"#", "1"}},
        {"a footer longer than the part first read", "# a b\n1 2\n" + [] {
             std::string footer;
             for (int i = 0; i < 30000; i++)
                 footer += "# footer line " + std::to_string(i) + "\n";
             return footer;
         }(), true, {"1"}},
    };
    int k = 0;
    for (const comment_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "n" + std::to_string(k++);
        ASSERT_EQ(0, load_raw_blanks(name, c.text, c.header));
        const name_entry *column = static_cast<name_entry **>(find(name.c_str())->data)[0];
        std::vector<std::string> cells;
        for (int i = 0; i < column->count; i++)
            cells.push_back(static_cast<char **>(column->data)[i]);
        EXPECT_EQ(c.first, cells);
    }
}

// The type one cell gives a column of its own: only a complete number is a
// number; a quoted one stays a number in the form programs write numbers
// in, and makes a text in any other; a cell with more after white space is
// a text.
TEST_F(DataFiles, TabCellsGiveTheirColumnsTypes)
{
    struct cell_case {
        const char *cell;
        int type;
    };
    const cell_case cases[] = {
        {"7", TYPE_INT},          {"-7", TYPE_INT},           {"007", TYPE_INT},         {"-0", TYPE_INT},
        {"1.5", TYPE_FLOAT},      {".5", TYPE_FLOAT},         {"1.", TYPE_FLOAT},        {"1e3", TYPE_FLOAT},
        {"-1.5e-2", TYPE_FLOAT},  {"2E+7", TYPE_FLOAT},       {"inf", TYPE_FLOAT},       {"-inf", TYPE_FLOAT},
        {"nan", TYPE_FLOAT},      {"-", TYPE_STRING},         {".", TYPE_STRING},        {"-.", TYPE_STRING},
        {"1e", TYPE_STRING},      {"1e+", TYPE_STRING},       {".e1", TYPE_STRING},      {"-e", TYPE_STRING},
        {"2e", TYPE_STRING},      {"3.e-", TYPE_STRING},      {"1e5e3", TYPE_STRING},    {"+5", TYPE_INT},
        {"Inf", TYPE_FLOAT},      {"infinity", TYPE_FLOAT},   {"\"7\"", TYPE_INT},     {"\"-7\"", TYPE_INT},
        {"\"0\"", TYPE_INT},    {"\"1.5\"", TYPE_FLOAT},  {"\"-0.25\"", TYPE_FLOAT}, {"\"007\"", TYPE_STRING},
        {"\"-0\"", TYPE_STRING}, {"\".5\"", TYPE_STRING}, {"\"1.\"", TYPE_STRING}, {"\"1e3\"", TYPE_STRING},
        {"\"inf\"", TYPE_STRING}, {"\"\"", TYPE_STRING},  {"\"x\"", TYPE_STRING},   {"3000000000", TYPE_STRING},
        // Quoted exponents: as printf, repr, R and JavaScript write them
        // (with a sign) or Java (after a point) a number, in any other form
        // a text.
        {"\"1e-06\"", TYPE_FLOAT}, {"\"2.5E+20\"", TYPE_FLOAT}, {"\"9.9999999999999995e-07\"", TYPE_FLOAT},
        {"\"1e+100\"", TYPE_FLOAT}, {"\"1e+3\"", TYPE_FLOAT}, {"\"1e-7\"", TYPE_FLOAT},
        {"\"1.0E-7\"", TYPE_FLOAT}, {"\"1.0E10\"", TYPE_FLOAT}, {"\"1e06\"", TYPE_STRING},
        {"\"1E5\"", TYPE_STRING}, {"\".5e-06\"", TYPE_STRING}, {"\"1.e-06\"", TYPE_STRING},
        {"\"01e-06\"", TYPE_STRING}, {"\"1e-0x\"", TYPE_STRING}, {"\"+1\"", TYPE_STRING},
        // Blanks pad a number, as programs that write to a width put them;
        // a sign and the infinities of R and Java are numbers too.
        {"   1.500", TYPE_FLOAT},  {" 7 ", TYPE_INT},          {"-2  ", TYPE_INT},        {"  +3.5e-2", TYPE_FLOAT},
        {"1 2", TYPE_STRING},       {" - ", TYPE_STRING},      {" x ", TYPE_STRING},
        {"\" 1.5\"", TYPE_STRING}, {"-Inf", TYPE_FLOAT},        {"-Infinity", TYPE_FLOAT}, {"+inf", TYPE_FLOAT},
        {"  inf ", TYPE_FLOAT},     {"INF", TYPE_FLOAT},         {"Infinite", TYPE_STRING}, {"+-5", TYPE_STRING},
        {"1,5", TYPE_STRING},
    };
    int k = 0;
    for (const cell_case &c : cases) {
        SCOPED_TRACE(c.cell);
        const std::string name = "c" + std::to_string(k++);
        ASSERT_EQ(0, load(write(name + ".txt", std::string("v\n") + c.cell + "\n"), name.c_str()));
        EXPECT_EQ(c.type, find((name + ".v").c_str())->type);
    }
    // With blanks as white space, a number is whole only up to its cell's end.
    const std::string path = write("blanks.txt", "a\tb\tc\n 1 \t1 2\t\"3\" x\n");
    load_options blanks;
    blanks.name = "blanks";
    blanks.whitespace = {' '};
    ASSERT_EQ(0, load_data_file(sys(), path.c_str(), blanks));
    EXPECT_EQ(TYPE_INT, find("blanks.a")->type);
    EXPECT_EQ(TYPE_STRING, find("blanks.b")->type);
    EXPECT_EQ(TYPE_STRING, find("blanks.c")->type);
}

// Two frames of the same fields: names, types, lengths and items (texts
// as texts, numbers bit for bit).
void expect_same_fields(const name_entry *one, const name_entry *other)
{
    ASSERT_EQ(one->count, other->count);
    for (int f = 0; f < one->count; f++) {
        const name_entry *a = static_cast<name_entry **>(one->data)[f];
        const name_entry *b = static_cast<name_entry **>(other->data)[f];
        ASSERT_STREQ(a->name, b->name);
        ASSERT_EQ(a->type, b->type) << a->name;
        ASSERT_EQ(a->count, b->count) << a->name;
        for (int i = 0; i < a->count; i++) {
            if (a->type == TYPE_STRING)
                ASSERT_STREQ(static_cast<char **>(a->data)[i], static_cast<char **>(b->data)[i]) << a->name << i;
            else
                ASSERT_EQ(static_cast<uint32_t *>(a->data)[i], static_cast<uint32_t *>(b->data)[i]) << a->name << i;
        }
    }
}

// Columns of plain numbers are read while the first pass classifies them;
// the others in a second pass. A range of records (from the first to the
// last here) leaves every column to the second pass, so the two loads of
// each file must give the same types, the same items bit for bit and the
// same lines printed: ints turning floats (beyond 2^24, "-0"), empty and
// missing cells, digits a float does not keep, too small and too large
// numbers, whole numbers beyond 32 bits, cells of other forms arriving
// late (quoted, padded, words), short lines, row names, and a first line
// far shorter than the rest.
TEST_F(DataFiles, NumbersReadInTheFirstPassAreThoseOfTheSecond)
{
    struct pass_case {
        const char *what;
        const char *missing;  // -md, or null
        bool notations;       // -na
        std::vector<std::string> lines;  // the records, after the names "a\tb\tc"
        char separator = '\t';
    };
    // Room for the records is guessed from the first line's length.
    std::vector<std::string> long_after_short = {"1\t\t"};
    for (int n = 0; n < 3000; n++)
        long_after_short.push_back(std::to_string(n) + ".123456789012345678901234567890\t" + std::to_string(-n) +
                                   "\t2.987455375084699085e+02");
    const pass_case cases[] = {
        {"a short first line", nullptr, false, long_after_short},
        {"ints, then floats", nullptr, false, {"1\t2\t3", "-4\t5\t007", "6\t7.5\t8", "9\t10\t1e3", "11\t12\t5."}},
        {"ints beyond a float, then a float", nullptr, false,
         {"16777217\t-0\t16777216", "2147483647\t-000\t-16777217", "-2147483648\t0.5\t0.25", "0.5\t1\t2"}},
        {"empty cells and short lines", nullptr, false, {"1\t\t2.5", "\t3", "4", "5\t6\t", "\t\t"}},
        {"missing cells and notations", "-9", true,
         {"1\tNA\t2.5", "\t3\t.", "-\t4", "5\tnan\t6", "NaN\t7\t-0"}},
        {"missing code of many digits", "123456789", false, {"1\t\t2.5", "\t3\t", "1.5\t4\t5"}},
        {"digits lost, too small, too large", nullptr, false,
         {"123456789.123\t1e-50\t3.5e38", "0.1\t1e-40\t-1e39", "2.987455375084699085e+02\t1.401298464324817e-45\t1e308",
          "16777217\t0\t1"}},
        {"long digit strings", nullptr, false,
         {"0.1000000000000000055511151231257827\t12345678901234567890123\t9007199254740993",
          "1.5\t-0.000000000000000000000000000000000000000001\t18446744073709551616"}},
        {"whole numbers beyond 32 bits", nullptr, false, {"3000000000\t1\t2147483648", "1\t2.5\t-2147483649"}},
        {"other forms arrive late", nullptr, false,
         {"1.5\t2\t3", "2.5\t3\t4", "\"3.5\"\t 4 \tinf", "4.5\t+5\t-Infinity", "5.5\t6\t1.5"}},
        {"texts arrive late", nullptr, false, {"1.5\t2\t3", "2.5\tx\t4", "3.5\t4\t1,5"}},
        {"values past the names", nullptr, false, {"r1\t1\t2.5\t3", "r2\t4\t5.5\t6", "r3\t7\t8.5\t9"}},
        {"some values past the names", nullptr, false, {"1\t2.5\t3\t4", "5\t6.5\t7", "8\t9.5\t10\textra"}},
        {"runs of blanks", "-9", true, {"  1   2.5  3  ", "4 5.5 -6", " 7  null  8", "   ", "9 1e-50 N/A"}, ' '},
    };
    int k = 0;
    for (const pass_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = std::string("a") + c.separator + "b" + c.separator + "c\n";
        for (const std::string &line : c.lines)
            text += line + "\n";
        const std::string path = write("p" + std::to_string(k) + ".txt", text);
        std::string printed[2];
        for (int ranged = 0; ranged < 2; ranged++) {
            const std::string name = "p" + std::to_string(k) + (ranged ? "r" : "w");
            load_options options;
            options.name = name.c_str();
            if (c.missing)
                options.missing = std::atol(c.missing);
            options.notations = c.notations;
            options.separator = c.separator;
            if (ranged) {
                options.first = 0;
                options.last = static_cast<long>(c.lines.size()) - 1;
            }
            clear_printed();
            ASSERT_EQ(0, load_data_file(sys(), path.c_str(), options));
            printed[ranged] = printed_text();
        }
        EXPECT_EQ(printed[1], printed[0]);
        const name_entry *whole = find(("p" + std::to_string(k) + "w").c_str());
        const name_entry *ranged = find(("p" + std::to_string(k) + "r").c_str());
        k++;
        ASSERT_NE(nullptr, whole);
        ASSERT_NE(nullptr, ranged);
        expect_same_fields(ranged, whole);
    }
}

// Threads share the lines of a large tab file; what they load is what one
// thread loads: every field's type, length and items. The files hold
// megabytes so the shares start inside lines, CR LF ends, empty lines and
// cells, a column that turns float and one that turns text in the last
// lines, lines longer than a share, identical lines, the record range with
// and without names, and blank lines, lines with values past the last
// field and a whole number beyond the int range in the last lines; quoted
// cells over lines (read by one thread, as a share may start inside one), a
// float beyond the range, and a NUL byte or a quote never closed, which
// refuse the file (an early open quote over the rest of the file is read in
// one pass, not once per line); numbers padded to a width between runs of
// blanks, with numpy's comment lines after its names and at the end, with
// names and without.
TEST_F(DataFiles, ThreadsLoadTabTextAsOneThreadDoes)
{
    struct share_case {
        const char *what;
        int header;
        long first, last;
        const char *missing;
        std::function<std::string(long)> line;  // line n after the names
        long lines;
        const char *end;  // after the last line
        int code = 0;
        const char *names = nullptr;  // the lines before the records, else "a\tb\tc\td" with a header
        int separator = -1;           // -delim, or none
    };
    auto mixed = [](long n) {
        const unsigned h = static_cast<unsigned>(n) * 2654435761u;
        return std::to_string(static_cast<int>(h % 200001) - 100000) + "\t" + std::to_string((h >> 7) % 100000) +
               "." + std::to_string(h % 1000) + "\tr" + std::to_string(h % 977) + "\t" + std::to_string(h % 13);
    };
    // Four numbers padded to a width, as numpy's savetxt writes them, now
    // and then a line of blanks after them.
    auto padded = [](long n) {
        const unsigned h = static_cast<unsigned>(n) * 2654435761u;
        return std::string(1 + h % 4, ' ') + std::to_string(static_cast<int>(h % 200001) - 100000) +
               std::string(1 + (h >> 3) % 5, ' ') + std::to_string((h >> 7) % 100000) + "." +
               std::to_string(h % 1000) + "  " + std::to_string(h % 13) + "   " + std::to_string(h % 977) +
               (n % 7 == 0 ? "  \n" : "\n") + (n % 101 == 0 ? "   \n" : "");
    };
    const share_case cases[] = {
        {"mixed", 1, -1, -1, nullptr, [&](long n) { return mixed(n) + "\n"; }, 60000, ""},
        {"CR LF, no last LF", 1, -1, -1, nullptr, [&](long n) { return mixed(n) + "\r\n"; }, 60000, "1\t2\t3\t4"},
        {"late float and text", 1, -1, -1, nullptr,
         [&](long n) { return n == 59990 ? "1.5\t2\tx\t7y\n" : n == 59995 ? "3\t4\t5\tword\n" : mixed(n) + "\n"; }, 60000, ""},
        {"empty lines and cells", 1, -1, -1, "-7",
         [&](long n) { return n % 97 == 0 ? std::string("\n") : n % 31 == 0 ? "\t\t\t\n" : mixed(n) + "\n"; }, 60000, ""},
        {"no names, a range", 0, 1000, 50000, nullptr, [&](long n) { return mixed(n) + "\n"; }, 60000, ""},
        {"names, a range", 1, 7, 40007, nullptr, [&](long n) { return mixed(n) + "\n"; }, 60000, ""},
        {"identical lines", 1, -1, -1, nullptr, [](long) { return std::string("5\t5.5\tsame\t5\n"); }, 120000, ""},
        {"lines longer than a share", 1, -1, -1, nullptr,
         [&](long n) { return n % 3 == 1 ? "1\t2\t" + std::string(700000, 'z') + "\t3\n" : mixed(n) + "\n"; }, 9, ""},
        {"blank lines, extra values, a wide number", 1, 5, 59000, nullptr,
         [&](long n) {
             return n == 59993   ? "3000000000\t1\tw\t2\n"
                    : n % 89 == 5 ? std::string(n % 2 ? "\n" : " \r\n")
                    : n % 1000 == 999 ? mixed(n) + "\textra\n"
                                     : mixed(n) + "\n";
         },
         60000, "\n\n"},
        {"quoted line breaks", 1, -1, -1, nullptr,
         [&](long n) { return n % 5000 == 7 ? std::string("1\t2.5\t\"two\nlines\"\t3\n") : mixed(n) + "\n"; }, 60000, ""},
        {"a float beyond the range late", 1, -1, -1, nullptr,
         [&](long n) { return n == 59990 ? std::string("1\t3.5e38\tr\t4\n") : mixed(n) + "\n"; }, 60000, ""},
        {"row names", 1, -1, -1, nullptr, [&](long n) { return "r" + std::to_string(n) + "\t" + mixed(n) + "\n"; },
         60000, ""},
        {"nan, empty cells and lost digits late", 1, -1, -1, nullptr,
         [&](long n) {
             return n == 59990   ? std::string("1\tnan\tr\t\n")
                    : n == 59991 ? std::string("2\t123456789.123\tr\t5\n")
                    : n == 59995 ? std::string("\t1e-50\tr\t3\n")
                                 : mixed(n) + "\n";
         },
         60000, ""},
        {"short lines, the last late", 1, -1, -1, nullptr,
         [&](long n) {
             return n % 997 == 500 ? std::string("1\t2\n") : n == 59990 ? std::string("3\n") : mixed(n) + "\n";
         },
         60000, ""},
        {"a NUL byte late", 1, -1, -1, nullptr,
         [&](long n) { return n == 59000 ? std::string("1\t2\tx\0y\t3\n", 10) : mixed(n) + "\n"; }, 60000, "",
         -323},
        {"a quote never closed early", 1, -1, -1, nullptr,
         [&](long n) { return n == 10 ? std::string("1\t2\t\"open\t3\n") : mixed(n) + "\n"; }, 60000, "", -323},
        {"numpy to a width, its comments and footer", 1, -1, -1, nullptr, padded, 60000,
         "# end of data\n# \n\n# made by test\n", 0, "# a b c d\n# made by test\n# 60000 lines\n"},
        {"blanks by -delim, numpy's comments, no names, a range", 0, 2, 50000, nullptr, padded, 60000,
         "# end of data\n", 0, "# a b c d\n# made by test\n", ' '},
    };
    int k = 0;
    for (const share_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.names ? c.names : c.header ? "a\tb\tc\td\n" : "";
        for (long n = 0; n < c.lines; n++)
            text += c.line(n);
        text += c.end;
        const std::string path = write("t" + std::to_string(k++) + ".txt", text);
        ASSERT_GT(text.size(), size_t{1} << 20);
        std::vector<std::string> names;
        int one_code = 0;
        std::string one_printed;  // the field lines and warnings
        for (int threads : {1, 4, 7}) {
            set_worker_threads(threads);
            const std::string name = "f" + std::to_string(k) + "_" + std::to_string(threads);
            clear_printed();
            load_options options;
            options.name = name.c_str();
            if (c.missing)
                options.missing = std::atol(c.missing);
            options.first = c.first;
            options.last = c.last;
            options.header = c.header != 0;
            if (c.separator >= 0) {
                options.separator = c.separator;
                options.separator_given = true;
            }
            const int code = load_data_file(sys(), path.c_str(), options);
            if (threads == 1) {
                one_code = code;
                one_printed = printed_text();
            }
            EXPECT_EQ(one_code, code) << threads;
            EXPECT_EQ(one_printed, printed_text()) << threads;
            names.push_back(name);
        }
        if (std::string(c.what) == "blank lines, extra values, a wide number") {
            // Blank lines are no records; one line in 1000 has an extra
            // value (one of them, 12999, is blank); the wide number lies past
            // the range, yet makes the column text.
            const std::string field = "f" + std::to_string(k) + "_1.a";
            ASSERT_NE(nullptr, find(field.c_str()));
            EXPECT_EQ(TYPE_STRING, find(field.c_str())->type);
            EXPECT_EQ(59000 - 5 + 1, find(field.c_str())->count);
            EXPECT_NE(std::string::npos, one_printed.find("Warning: line 1001 holds more values than the 4 fields; values "
                                                          "past the last field are not read (59 lines)"))
                << one_printed;
            EXPECT_NE(std::string::npos, one_printed.find("Warning: field a is read as text: its whole numbers do not "
                                                          "all fit 32 bits (line 59995 holds 3000000000)"))
                << one_printed;
        }
        if (std::string(c.what) == "short lines, the last late") {
            EXPECT_NE(std::string::npos, one_printed.find("Warning: line 502 holds 2 values, fewer than the 4 fields; the "
                                                          "cells it lacks are empty (61 lines)"))
                << one_printed;
        }
        if (std::string(c.what) == "late float and text") {
            EXPECT_NE(std::string::npos,
                      one_printed.find("Warning: field d is read as text: line 59992 holds \"7y\" (2 cells are not numbers)"))
                << one_printed;
        }
        if (std::string(c.what) == "quoted line breaks") {
            EXPECT_NE(std::string::npos, one_printed.find("Warning: a quoted cell holds line breaks: the record on line 9 "
                                                          "runs to line 10 and is read as one (12 records span lines)"))
                << one_printed;
            const std::string field = "f" + std::to_string(k) + "_1.c";
            ASSERT_NE(nullptr, find(field.c_str()));
            EXPECT_EQ(60000, find(field.c_str())->count);
            EXPECT_STREQ("two\nlines", static_cast<char **>(find(field.c_str())->data)[7]);
        }
        if (std::string(c.what) == "row names") {
            EXPECT_NE(std::string::npos, one_printed.find("read as field _rownames")) << one_printed;
            const std::string field = "f" + std::to_string(k) + "_1._rownames";
            ASSERT_NE(nullptr, find(field.c_str()));
            EXPECT_STREQ("r59999", static_cast<char **>(find(field.c_str())->data)[59999]);
        }
        if (std::string(c.what) == "nan, empty cells and lost digits late") {
            for (const char *warning :
                 {"Warning: field a holds an empty cell, read as 0 (line 59997)",
                  "Warning: field b holds nan, which is no number: line 59992 holds nan",
                  "and numbers too small for a 32-bit float, read as 0: line 59997 holds 1e-50\n",
                  "Warning: field d holds an empty cell, read as 0 (line 59992)"})
                EXPECT_NE(std::string::npos, one_printed.find(warning)) << warning << "\n" << one_printed;
        }
        if (std::string(c.what) == "CR LF, no last LF") {
            EXPECT_NE(std::string::npos, one_printed.find("Warning: the file ends inside line 60002, the last record: "
                                                          "no line end after its last cell, \"4\", which may be cut"))
                << one_printed;
        }
        if (std::string(c.what) == "numpy to a width, its comments and footer") {
            // Every line a record of four numbers, the comments none.
            for (const char *field : {"a", "b", "c", "d"}) {
                const std::string name = "f" + std::to_string(k) + "_1." + field;
                ASSERT_NE(nullptr, find(name.c_str())) << one_printed;
                EXPECT_EQ(60000, find(name.c_str())->count);
                EXPECT_NE(TYPE_STRING, find(name.c_str())->type);
            }
            EXPECT_EQ(std::string::npos, one_printed.find("Warning: line")) << one_printed;
        }
        if (std::string(c.what) == "a float beyond the range late") {
            EXPECT_NE(std::string::npos, one_printed.find("Warning: field b holds numbers beyond the float range, read "
                                                          "as inf: line 59992 holds 3.5e38"))
                << one_printed;
        }
        set_worker_threads(0);
        ASSERT_EQ(c.code, one_code);
        if (c.code != 0)
            continue;
        const name_entry *one = find(names[0].c_str());
        ASSERT_NE(nullptr, one);
        for (size_t t = 1; t < names.size(); t++) {
            const name_entry *other = find(names[t].c_str());
            ASSERT_NE(nullptr, other);
            expect_same_fields(one, other);
            ASSERT_FALSE(HasFailure());
        }
    }
}

}  // namespace
}  // namespace ril
