/*
 * Checks that a trained map survives the trip to a text file and back, and that bad input or a
 * failing write leaves neither a half-made entry nor a spoiled file. make_map puts a map entry and
 * its weight frame, named after the map with "_W" added, into the name space; write_som_file turns
 * the pair into text and read_som_file rebuilds it. Many tests start from the text of small_file
 * and change one detail, so the expected code belongs to that detail. The fixture supplies the
 * name space and a scratch directory, and several tests end by checking that no temporary block is
 * left in command_scratch.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/error_detail.h"
#include "som/map/som_file.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "testing/file_size_limit.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

// A map entry with its weight frame, as a finished training leaves it.
// Weight j of neuron n is value(n, j).
int make_map(root_handle root, const std::string &path, int layers, int dim,
             const std::vector<std::string> &names, float (*value)(int, int))
{
    // The tree is built only for its neuron total and positions. A layer holds 2^D times the
    // neurons of the one above, so 3 layers at D = 2 give 1 + 4 + 16 = 21.
    som_tree tree;
    if (build_som_tree(&tree, layers, dim, SOM_LATTICE) != 0)
        return -1;
    som_record *record = new_som_record();
    record->neuron_count = tree.total;
    record->layer_count = layers;
    record->map_dim = dim;
    record->data_dim = static_cast<int32_t>(names.size());
    // Both vectors need their full size first: copy_neuron_positions gets bare pointers and cannot
    // grow them.
    record->neuron_index.resize(tree.total);
    record->neuron_layer.resize(tree.total);
    copy_neuron_positions(&tree, record->neuron_index.data(), record->neuron_layer.data());
    int code = insert_struct(root, path.c_str(), USAGE_SOM, record, free_som_record);
    // Until the insert succeeds the record still belongs to this function, so a failure must free
    // it here. Afterwards the name space holds it, together with free_som_record to release it.
    if (code != 0) {
        free_som_record(record);
        return code;
    }
    // A null value function leaves the map without a weight frame, the state that the tests of
    // missing or hand-made frames start from.
    if (value == nullptr)
        return 0;
    const std::string frame = path + "_W";
    code = create_data_frame(root, frame.c_str());
    // The frame is stored by column: one field per weight, one row per neuron. The first failing
    // insert ends the loop, and its code is what the caller gets.
    for (size_t j = 0; code == 0 && j < names.size(); j++) {
        auto *data = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, tree.total * sizeof(float)));
        for (int n = 0; n < tree.total; n++)
            data[n] = value(n, static_cast<int>(j));
        code = insert_field(root, frame.c_str(), names[j].c_str(), TYPE_FLOAT, USAGE_FIELD, tree.total, data);
    }
    return code;
}

float simple_weight(int n, int j) { return static_cast<float>(n) * 0.25f - static_cast<float>(j); }

// Fixture that joins the kernel host, whose name space receives the maps, with a directory for the
// files the tests write and read.
class SomFile : public KernelHost {
protected:
    std::string file(const std::string &name) const { return dir_.file(name); }
    std::string write_text(const std::string &name, const std::string &text) const { return dir_.write(name, text); }

    // Opened in binary so that the comparison sees the bytes as written. A file that cannot be
    // opened reads as an empty string.
    static std::string read_text(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }


    // Copies the values out, so the result stays valid after the entry is removed. A failed lookup
    // gives an empty vector, which then fails the caller's comparison. The path must name a float
    // field, because the data is cast without a look at the returned type.
    std::vector<float> field(const std::string &path)
    {
        int type = TYPE_FLOAT, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        if (get_entry_data(sys(), path.c_str(), &type, &usage, &count, &data) != 0)
            return {};
        const float *values = static_cast<const float *>(data);
        return std::vector<float>(values, values + count);
    }

    ScratchDir dir_;
};

// A small well-formed file: D = 1, 2 layers (3 neurons), 2 weights, as
// older engines wrote it (six decimals).
const char *const small_file =
    "ril_som\n"
    "somname: small\n"
    "nodes: 3\n"
    "layers: 2\n"
    "weights: 2\n"
    "dimension: 1\n"
    "begin_weight_info\n"
    "0 a_w\n"
    "1 b_w\n"
    "end_of_weight_info\n"
    "neurons:\n"
    "neuron: 0 0 0.500000 -1.000000\n"
    "neuron: 1 1 1.250000 2.000000\n"
    "neuron: 2 1 3.000000 -0.000001\n"
    "end_of_neurons\n"
    "end_of_ril_som\n";

// The same map as the engine writes it now.
std::string written_small_file()
{
    // Only the neuron lines differ between the two forms, so the header is taken over unchanged.
    // The search for "neuron: 0" passes over the "neurons:" line because of its "s". In the new
    // text whole numbers keep a ".0" and -0.000001 becomes -1e-06.
    std::string text = small_file;
    const size_t from = text.find("neuron: 0");
    const size_t to = text.find("end_of_neurons");
    return text.replace(from, to - from, "neuron: 0 0 0.5 -1.0\nneuron: 1 1 1.25 2.0\nneuron: 2 1 3.0 -1e-06\n");
}

TEST_F(SomFile, WritesTheMapLineByLine)
{
    // make_map takes a plain function pointer, so the lambda may capture nothing and carries its
    // table inside.
    ASSERT_EQ(0, make_map(sys(), "small", 2, 1, {"a_w", "b_w"}, [](int n, int j) {
        const float v[3][2] = {{0.5f, -1.0f}, {1.25f, 2.0f}, {3.0f, -0.000001f}};
        return v[n][j];
    }));
    // The same weights go in again below a directory. Both files must then be equal byte for byte,
    // which fails if the directory part of the path reaches the text.
    ASSERT_EQ(0, make_directory(sys(), "d"));
    ASSERT_EQ(0, make_map(sys(), "d/small", 2, 1, {"a_w", "b_w"}, [](int n, int j) {
        const float v[3][2] = {{0.5f, -1.0f}, {1.25f, 2.0f}, {3.0f, -0.000001f}};
        return v[n][j];
    }));
    ASSERT_EQ(0, write_som_file(sys(), file("a.som").c_str(), "small"));
    EXPECT_EQ(written_small_file(), read_text(file("a.som")));
    // "somname:" holds the entry name only.
    ASSERT_EQ(0, write_som_file(sys(), file("b.som").c_str(), "d/small"));
    EXPECT_EQ(written_small_file(), read_text(file("b.som")));
}

TEST_F(SomFile, RoundTripKeepsCountsNumbersNamesAndWeights)
{
    ASSERT_EQ(0, make_map(sys(), "m", 3, 2, {"age_w", "height_w", "x_w"}, simple_weight));
    ASSERT_EQ(0, write_som_file(sys(), file("m.som").c_str(), "m"));
    ASSERT_EQ(0, read_som_file(sys(), file("m.som").c_str(), "copy"));

    som_record *record = nullptr;
    ASSERT_EQ(0, get_som_record(sys(), "copy", &record));
    EXPECT_EQ(21, record->neuron_count);
    EXPECT_EQ(3, record->layer_count);
    EXPECT_EQ(3, record->data_dim);
    EXPECT_EQ(2, record->map_dim);
    EXPECT_EQ(SOM_LATTICE, record->topology);
    // A map read from a file is a finished one: it carries no training state to continue from.
    EXPECT_EQ(nullptr, record->training);
    ASSERT_EQ(21u, record->neuron_index.size());
    for (int n = 0; n < 21; n++) {
        EXPECT_EQ(n, record->neuron_index[n]);
        // Neurons are numbered layer by layer, so with 1, 4 and 16 neurons the layers begin at 0,
        // 1 and 5.
        EXPECT_EQ(n == 0 ? 0 : n < 5 ? 1 : 2, record->neuron_layer[n]);
    }

    data_frame weights;
    ASSERT_EQ(0, som_weight_fields(sys(), "copy", weights));
    ASSERT_EQ(3, weights.count());
    name_entry *const *fields = weights.data();
    EXPECT_STREQ("age_w", fields[0]->name);
    EXPECT_STREQ("height_w", fields[1]->name);
    EXPECT_STREQ("x_w", fields[2]->name);
    for (int j = 0; j < 3; j++) {
        ASSERT_EQ(21, fields[j]->count);
        for (int n = 0; n < 21; n++)
            EXPECT_EQ(simple_weight(n, j), static_cast<const float *>(fields[j]->data)[n]);
    }
    int dim = 0;
    EXPECT_EQ(0, get_som_dimension(sys(), "copy", &dim));
    EXPECT_EQ(2, dim);

    // The same file under its own name.
    ASSERT_EQ(0, remove_path(sys(), "m"));
    // Removing the map leaves its weight frame behind. Both must go before the file can be loaded
    // again under the name it holds.
    ASSERT_EQ(0, remove_path(sys(), "m_W"));
    ASSERT_EQ(0, read_som_file(sys(), file("m.som").c_str(), nullptr));
    ASSERT_EQ(0, write_som_file(sys(), file("m2.som").c_str(), "m"));
    EXPECT_EQ(read_text(file("m.som")), read_text(file("m2.som")));
    ASSERT_EQ(0, write_som_file(sys(), file("again.som").c_str(), "copy"));
    std::string first = read_text(file("m.som")), second = read_text(file("again.som"));
    // The copy's file may differ from the first only in the name line; the 10 characters replaced
    // are "somname: m".
    EXPECT_EQ(first.replace(first.find("somname: m"), 10, "somname: copy"), second);
}

// Each weight is the shortest text that reads back as the same float: six
// decimals saved the weights of a map trained on small values as 0.000000.
TEST_F(SomFile, WeightsComeBackBitForBit)
{
    // The values and their texts are parallel lists, so a new value needs its text at the same
    // position. They cover negative zero, the smallest denormal (1e-45), the largest float, both
    // infinities and NaN.
    static const float tricky[] = {0.0000005f, 0.0000015f, -0.0f,   -1e-7f, 123.4567891f, 1e20f,
                                   -3.4e38f,   2.5e-6f,    0.1f,    NAN,    INFINITY,     -INFINITY,
                                   1.2345679e-07f, 1e-45f, 1e-38f, 3.40282347e+38f, 3.0f};
    static const char *const texts[] = {"5e-07",     "1.5e-06", "-0.0",          "-1e-07", "123.45679", "1e+20",
                                        "-3.4e+38",  "2.5e-06", "0.1",           "nan",    "inf",       "-inf",
                                        "1.2345679e-07", "1e-45", "1e-38", "3.4028235e+38", "3.0"};
    constexpr int count = sizeof tricky / sizeof tricky[0];
    std::vector<std::string> names;
    for (int j = 0; j < count; j++)
        names.push_back("w" + std::to_string(j));
    // One layer means one neuron, so all the values land on a single neuron line.
    ASSERT_EQ(0, make_map(sys(), "t", 1, 1, names, [](int, int j) { return tricky[j]; }));

    // Under a decimal-comma locale nothing changes: files are "C" locale text.
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.utf8", static_cast<locale_t>(0));
    // newlocale gives null where the German locale is not installed; the test then runs under the
    // locale already set. uselocale changes the calling thread only.
    locale_t previous = comma ? uselocale(comma) : static_cast<locale_t>(0);
    // The codes are kept and asserted later: a failing ASSERT here would return at once and leave
    // the thread in the comma locale.
    const int code = write_som_file(sys(), file("t.som").c_str(), "t");
    const int read_code = read_som_file(sys(), file("t.som").c_str(), "back");
    if (comma) {
        // The thread must leave the locale before it is freed, since freeing one still in use is
        // undefined.
        uselocale(previous);
        freelocale(comma);
    }
    ASSERT_EQ(0, code);
    ASSERT_EQ(0, read_code);

    std::string expected = "neuron: 0 0";
    for (const char *text : texts)
        expected += std::string(" ") + text;
    // The line break is part of the search, so a further weight at the end of the line would fail
    // it too.
    EXPECT_NE(std::string::npos, read_text(file("t.som")).find(expected + "\n")) << read_text(file("t.som"));

    for (int j = 0; j < count; j++) {
        const std::vector<float> back = field("back_W.w" + std::to_string(j));
        ASSERT_EQ(1u, back.size());
        // For NaN only the kind of value is checked, not its bits.
        if (std::isnan(tricky[j])) {
            EXPECT_TRUE(std::isnan(back[0]));
            continue;
        }
        // The bits are compared because == takes -0.0 and 0.0 for equal and would miss a lost
        // sign.
        uint32_t was, now;
        std::memcpy(&was, &tricky[j], sizeof was);
        std::memcpy(&now, &back[0], sizeof now);
        EXPECT_EQ(was, now) << j;
    }
}

// A weight beyond the float range reads as the infinity of its sign, and
// the load says so once, naming the line and the weight.
TEST_F(SomFile, AWeightBeyondTheFloatRangeIsToldAndReadAsInfinity)
{
    std::string text = small_file;
    text.replace(text.find("-1.000000"), 9, "-1e39");
    text.replace(text.find("2.000000"), 8, "4e40");
    ASSERT_EQ(0, read_som_file(sys(), write_text("big.som", text).c_str(), "big"));
    EXPECT_EQ((std::vector<float>{-INFINITY, INFINITY, -0.000001f}), field("big_W.b_w"));
    const std::string said = printed_text();
    EXPECT_NE(std::string::npos, said.find("Warning: line 12 of " + file("big.som") +
                                           " holds -1e39 in weight <b_w>, beyond the float range: it is read as -inf"))
        << said;
    // The first and the last match being the same place means there is just one warning.
    EXPECT_EQ(said.find("Warning"), said.rfind("Warning")) << said;
}

TEST_F(SomFile, NamesComeFromTheCallerOrTheFile)
{
    const std::string path = write_text("s.som", small_file);
    // A name from the caller wins over the "somname:" line, so no entry "small" may appear.
    ASSERT_EQ(0, read_som_file(sys(), path.c_str(), "given"));
    EXPECT_TRUE(exists("given"));
    EXPECT_TRUE(exists("given_W"));
    EXPECT_FALSE(exists("small"));
    EXPECT_EQ((std::vector<float>{0.5f, 1.25f, 3.0f}), field("given_W.a_w"));

    ASSERT_EQ(0, read_som_file(sys(), path.c_str(), nullptr));
    EXPECT_TRUE(exists("small"));

    // Names are kept whole; only the name space's field-name limit applies
    // (frame name, ".", field name: under 50 characters).
    const std::string long_name(43, 'q');
    // The longest name that fits: 43 characters, 2 for "_W", 1 for the dot and 3 for "a_w" make
    // 49.
    ASSERT_EQ(0, read_som_file(sys(), path.c_str(), long_name.c_str()));
    EXPECT_EQ(3u, field(long_name + "_W.a_w").size());

    // The file names an entry, never a directory.
    ASSERT_EQ(0, make_directory(sys(), "macros2"));
    std::string redirected = small_file;
    // The directory exists, so an entry inside it would be possible. Only the part after the slash
    // may be used, which puts "evil" at the top level.
    redirected.replace(redirected.find("somname: small"), 14, "somname: macros2/evil");
    ASSERT_EQ(0, read_som_file(sys(), write_text("r.som", redirected).c_str(), nullptr));
    EXPECT_TRUE(exists("evil"));
    EXPECT_FALSE(exists("macros2/evil"));

    std::string nameless = small_file;
    nameless.erase(nameless.find("somname: small\n"), 15);
    // With no name from either side the load is refused; the next line shows that the same file
    // loads once the caller gives one.
    EXPECT_EQ(-310, read_som_file(sys(), write_text("n.som", nameless).c_str(), nullptr));
    EXPECT_EQ(0, read_som_file(sys(), file("n.som").c_str(), "named"));
}

TEST_F(SomFile, HeaderKeywordsMatchByPrefixAndOtherWordsAreIgnored)
{
    // Each header word is cut short: "nod" must still be taken for nodes: while a bare "n" opens
    // the neuron list, and "e" closes the file. The comment lines start with letters that begin
    // none of the keywords used here. On neuron lines the first word is free, as "x" shows, and
    // text after the last weight is skipped. Carriage returns and blank lines must not matter.
    const std::string text =
        "  ril_som_v1 extra\r\n"
        "\r\n"
        "comment written by hand\r\n"
        "s  prefixed\r\n"
        "nod 3\r\n"
        "l 2\r\n"
        "w 1\r\n"
        "d 1\r\n"
        "b\r\n"
        "0 only_w\r\n"
        "end_of_weight_info\r\n"
        "another comment\r\n"
        "n\r\n"
        "neuron:   0 0   7.5   trailing words\r\n"
        "x 1 1 8\r\n"
        "neuron: 2 1 9\r\n"
        "end_of_neurons\r\n"
        "e\r\n";
    ASSERT_EQ(0, read_som_file(sys(), write_text("p.som", text).c_str(), nullptr));
    EXPECT_EQ((std::vector<float>{7.5f, 8.0f, 9.0f}), field("prefixed_W.only_w"));
}

TEST_F(SomFile, MalformedFilesAreRefusedAndInsertNothing)
{
    // Works on a copy, so the base text stays intact for the next case, and replaces the first
    // match only. The text sought must occur: otherwise replace throws for a position past the
    // end.
    auto edit = [](std::string from, const std::string &what, const std::string &with) {
        from.replace(from.find(what), what.size(), with);
        return from;
    };
    const std::string s = small_file;
    struct bad_file {
        const char *why;
        std::string text;
        int code;
    };
    // The codes tell the cases apart: -315 for a wrong first line, -301 for a line that is missing
    // or cannot be parsed, -300 when the header or the closing line is cut off, -312 for counts
    // that contradict each other or are out of range. A case should break one rule only: "nodes:
    // 4" gets a fourth neuron line, so that just the layer sum 1 + 2 = 3 disagrees. With D = 1, 32
    // layers would need 2^32 - 1 neurons, more than a 32-bit int holds.
    const bad_file cases[] = {
        {"empty", "", -301},
        {"not a map file", "ril_sam\n", -315},
        {"ends in the header", s.substr(0, s.find("neurons:")), -300},
        {"ends among the names", s.substr(0, s.find("1 b_w")), -301},
        {"ends among the neurons", s.substr(0, s.find("neuron: 2")), -301},
        {"weights: after the names begin", edit(edit(s, "weights: 2\n", ""), "end_of_weight_info\n",
                                                "end_of_weight_info\nweights: 2\n"), -312},
        {"no layers:", edit(s, "layers: 2\n", ""), -312},
        {"counted keyword twice", edit(s, "layers: 2\n", "layers: 2\nlayers: 2\n"), -312},
        {"more names than weights:", edit(s, "1 b_w\n", "1 b_w\n2 c_w\n"), -312},
        {"fewer names than weights:", edit(s, "1 b_w\n", ""), -312},
        {"name line without a blank", edit(s, "1 b_w", "1b_w"), -301},
        {"name line with an empty name", edit(s, "1 b_w", "1   "), -301},
        {"neuron line short of a weight", edit(s, " 2.000000\n", "\n"), -301},
        {"neuron line without a layer", edit(s, "neuron: 1 1 1.250000 2.000000", "neuron: 1"), -301},
        {"weight that is no number", edit(s, "1.250000", "abc"), -301},
        {"more neuron lines than nodes:", edit(s, "end_of_neurons", "neuron: 3 1 0 0\nend_of_neurons"), -312},
        {"fewer neuron lines than nodes:", edit(s, "neuron: 2 1 3.000000 -0.000001\n", ""), -312},
        {"neurons out of order", edit(edit(s, "neuron: 1 1", "neuron: X 1"), "neuron: 2 1", "neuron: 1 1"), -312},
        {"wrong layer", edit(s, "neuron: 2 1", "neuron: 2 2"), -312},
        {"nodes: not the layer sum", edit(edit(s, "nodes: 3", "nodes: 4"), "end_of_neurons", "neuron: 3 1 0 0\nend_of_neurons"), -312},
        {"nodes: zero", edit(s, "nodes: 3", "nodes: 0"), -312},
        {"weights: zero", edit(s, "weights: 2", "weights: 0"), -312},
        {"dimension: zero", edit(s, "dimension: 1", "dimension: 0"), -312},
        {"dimension: 31", edit(s, "dimension: 1", "dimension: 31"), -312},
        {"layers: zero", edit(s, "layers: 2", "layers: 0"), -312},
        {"layers too many for D", edit(s, "layers: 2", "layers: 32"), -312},
        {"dimension too large for layers", edit(s, "dimension: 1", "dimension: 16"), -312},
        {"no end_of_ril_som", edit(s, "end_of_ril_som\n", ""), -300},
    };
    for (const bad_file &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.code, read_som_file(sys(), write_text("bad.som", c.text).c_str(), nullptr));
        // Each refusal must also leave a detail text under its code, and neither the map nor its
        // frame may stay behind.
        EXPECT_NE("", take_error_detail(c.code));
        EXPECT_FALSE(exists("small"));
        EXPECT_FALSE(exists("small_W"));
    }
    // A path that does not exist and one that is a directory give the same code, different from
    // those for bad content.
    EXPECT_EQ(-200, read_som_file(sys(), file("missing.som").c_str(), nullptr));
    EXPECT_EQ(-200, read_som_file(sys(), dir_.path().c_str(), nullptr));
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

// A map file cut at any byte either loads the map of the whole file (a
// cut in its last line, whose keyword matches by prefix) or is refused
// with a detail line, leaving no entry.
TEST_F(SomFile, EveryCutIsRefusedWithADetailOrLoadsAsTheWhole)
{
    const std::string text = written_small_file();
    // Goes through the load command instead of the reader function, so the printed detail lines
    // can be checked as well. The reply of getdata for the whole file is the reference.
    ASSERT_EQ(0, run("load " + write_text("whole.som", text) + " -n whole", 0).result);
    const std::vector<std::string> whole = run("getdata whole_W", 0).reply;
    ASSERT_FALSE(whole.empty());
    for (std::size_t cut = 0; cut < text.size(); cut++) {
        SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes: " + text.substr(0, cut));
        const line_run r = run("load " + write_text("cut.som", text.substr(0, cut)) + " -n cut", 0);
        if (r.result != 0) {
            bool detail = false;
            // A detail line is indented by exactly two blanks. The length test comes first so that
            // the third character exists when it is read.
            for (const std::string &line : r.printed)
                detail = detail || (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ');
            EXPECT_TRUE(detail) << r.result;
            EXPECT_FALSE(exists("cut"));
            EXPECT_FALSE(exists("cut_W"));
            continue;
        }
        EXPECT_EQ(whole, run("getdata cut_W", 0).reply);
        // The cut file loaded, so both entries must be removed, or the next cut would find its
        // names taken and be refused for the wrong reason.
        run("rm cut", 0);
        run("rm cut_W", 0);
    }
}

// A save whose writing fails part of the way (a limit on file sizes stands
// for a full disk) leaves the earlier file as it was and no part of the map.
TEST_F(SomFile, ASaveThatFailsWhileWritingLeavesTheEarlierFile)
{
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // Large enough to pass the limit below: 4 layers at D = 2 give 85 neurons, times 8 weights 680
    // numbers. With at least 3 characters and a blank each, that is over 2700 bytes against 2048.
    ASSERT_EQ(0, make_map(sys(), "m", 4, 2, names, simple_weight));
    const std::string path = write_text("m.som", "the earlier file\n");
    line_run r;
    {
        // The limit lives in this block alone, so it covers the save and nothing after it.
        FileSizeLimit limit(2048);
        r = run("save m -o " + path, 0);
    }
    std::string all;
    for (const std::string &line : r.printed)
        all += line + "\n";
    EXPECT_NE(std::string::npos, all.find("Returned error -311:")) << all;
    EXPECT_NE(std::string::npos, all.find("\n  Cannot write " + path + ": File too large\n")) << all;
    EXPECT_EQ("the earlier file\n", read_text(path));
    // Exactly one regular file may remain, the earlier one: a partly written temporary file in the
    // directory would raise the count.
    int files = 0;
    for (const auto &entry : fs::directory_iterator(dir_.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(1, files);
}

TEST_F(SomFile, HostileCountsAllocateNothingBig)
{
    // The counts agree with each other: 16 layers at D = 2 give (4^16 - 1) / 3 = 1431655765
    // neurons. Only the neuron lines, three in number, contradict them. When the file just stops,
    // it is a missing line (-301); when the list is closed properly, it is a wrong count (-312).
    const std::string header =
        "ril_som\nsomname: h\nnodes: 1431655765\nlayers: 16\nweights: 2\ndimension: 2\n"
        "begin_weight_info\n0 a\n1 b\nend_of_weight_info\nneurons:\n"
        "neuron: 0 0 1 2\nneuron: 1 1 1 2\nneuron: 2 1 1 2\n";
    EXPECT_EQ(-301, read_som_file(sys(), write_text("h1.som", header).c_str(), nullptr));
    EXPECT_EQ(-312, read_som_file(sys(), write_text("h2.som", header + "end_of_neurons\nend_of_ril_som\n").c_str(),
                                  nullptr));
    // A huge weight count with short neuron lines.
    const std::string neurons_first = "ril_som\nsomname: w\nnodes: 3\nweights: 2000000000\nneurons:\nneuron: 0 0 1 2\n";
    // The line ends after two of the two billion weights announced, so it is refused as too short.
    EXPECT_EQ(-301, read_som_file(sys(), write_text("h3.som", neurons_first).c_str(), nullptr));
    EXPECT_FALSE(exists("h"));
    EXPECT_FALSE(exists("w"));
}

TEST_F(SomFile, LongLinesAreReadWhole)
{
    // All 3000 weights stand on one neuron line of about 35000 characters. Looking at the last
    // weight shows that the end of the line arrived, and .125 is exact in a float.
    constexpr int weights = 3000;
    std::string text = "ril_som\nsomname: wide\nnodes: 1\nlayers: 1\nweights: 3000\ndimension: 2\nbegin_weight_info\n";
    for (int j = 0; j < weights; j++)
        text += std::to_string(j) + " w" + std::to_string(j) + "\n";
    text += "end_of_weight_info\nneurons:\nneuron: 0 0";
    for (int j = 0; j < weights; j++)
        text += " " + std::to_string(j) + ".125000";
    text += "\nend_of_neurons\nend_of_ril_som\n";
    ASSERT_EQ(0, read_som_file(sys(), write_text("wide.som", text).c_str(), nullptr));
    EXPECT_EQ((std::vector<float>{2999.125f}), field("wide_W.w2999"));
}

TEST_F(SomFile, NameSpaceErrorsPassThrough)
{
    const std::string path = write_text("s.som", small_file);
    ASSERT_EQ(0, create_data_frame(sys(), "taken_W"));
    // The structure is made before the weight frame, and removed again.
    EXPECT_EQ(-100, read_som_file(sys(), path.c_str(), "taken"));
    // The frame that was there before stays, while the map entry made by the failed load is gone.
    // A second try must therefore end the same way.
    EXPECT_FALSE(exists("taken"));
    EXPECT_TRUE(exists("taken_W"));
    EXPECT_EQ(-100, read_som_file(sys(), path.c_str(), "taken"));

    // A weight field's full name of 50 characters or more.
    std::string long_field = small_file;
    // One character too many: "ok_W" and the dot take 5, the field name 45, which makes 50.
    long_field.replace(long_field.find("0 a_w"), 5, "0 " + std::string(45, 'f'));
    EXPECT_EQ(-211, read_som_file(sys(), write_text("l.som", long_field).c_str(), "ok"));
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(SomFile, WritingNeedsTheMapAndItsWeightFrame)
{
    const std::string out = file("out.som");
    EXPECT_EQ(-104, write_som_file(sys(), out.c_str(), "nothing"));
    ASSERT_EQ(0, create_data_frame(sys(), "frame"));
    EXPECT_EQ(-118, write_som_file(sys(), out.c_str(), "frame"));
    // The 7 is a marker: a failed call must leave the caller's variable as it was.
    int dim = 7;
    EXPECT_EQ(-104, get_som_dimension(sys(), "nothing", &dim));
    EXPECT_EQ(-118, get_som_dimension(sys(), "frame", &dim));
    EXPECT_EQ(7, dim);

    // A map still without weights (built, or in stepwise training).
    ASSERT_EQ(0, make_map(sys(), "built", 2, 2, {"a_w"}, nullptr));
    EXPECT_EQ(-104, write_som_file(sys(), out.c_str(), "built"));
    // The checks on the map come before the output is opened, so the refused saves have created no
    // file.
    EXPECT_FALSE(fs::exists(out));

    ASSERT_EQ(0, make_map(sys(), "m", 2, 2, {"a_w", "b_w"}, simple_weight));
    EXPECT_EQ(-311, write_som_file(sys(), file("no/such/dir.som").c_str(), "m"));
    // /dev/full is a Linux device on which writes fail for lack of space, so the case is skipped
    // where it does not exist.
    if (fs::exists("/dev/full")) {  // every write fails: not reported as saved
        EXPECT_EQ(-311, write_som_file(sys(), "/dev/full", "m"));
    }
    EXPECT_EQ(0, write_som_file(sys(), out.c_str(), "m"));
    const std::string once = read_text(out);
    // An existing file is replaced, not appended to.
    EXPECT_EQ(0, write_som_file(sys(), out.c_str(), "m"));
    EXPECT_EQ(once, read_text(out));
}

TEST_F(SomFile, WeightFieldsAreLookedUpOnEveryUse)
{
    ASSERT_EQ(0, make_map(sys(), "m", 2, 2, {"a_w", "b_w"}, simple_weight));
    data_frame weights;
    ASSERT_EQ(0, som_weight_fields(sys(), "m", weights));
    EXPECT_EQ(2, weights.count());

    // A field added: the frame no longer has the map's shape.
    auto *extra = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, 5 * sizeof(float)));
    // The new field has the right length, 1 + 4 = 5 neurons, so only the number of fields
    // disagrees with the map.
    ASSERT_EQ(0, insert_field(sys(), "m_W", "c_w", TYPE_FLOAT, USAGE_FIELD, 5, extra));
    EXPECT_EQ(-203, som_weight_fields(sys(), "m", weights));
    // The frame object was filled by the earlier call; a failure must empty it, so that no stale
    // fields are used.
    EXPECT_EQ(0, weights.count());
    EXPECT_EQ(-203, write_som_file(sys(), file("x.som").c_str(), "m"));
    ASSERT_EQ(0, remove_frame_member(sys(), "m_W", "c_w"));
    EXPECT_EQ(0, som_weight_fields(sys(), "m", weights));

    // A field removed.
    ASSERT_EQ(0, remove_frame_member(sys(), "m_W", "b_w"));
    EXPECT_EQ(-203, som_weight_fields(sys(), "m", weights));

    // The frame removed, or something else in its place.
    ASSERT_EQ(0, remove_path(sys(), "m_W"));
    EXPECT_EQ(-104, som_weight_fields(sys(), "m", weights));
    EXPECT_EQ(-104, write_som_file(sys(), file("x.som").c_str(), "m"));
    EXPECT_FALSE(fs::exists(file("x.som")));
    auto *ints = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, 5 * sizeof(int32_t)));
    // With no frame name the field goes in directly as "m_W". The name is found again, but it is
    // no data frame, hence -118 and not -104.
    ASSERT_EQ(0, insert_field(sys(), nullptr, "m_W", TYPE_INT, USAGE_FIELD, 5, ints));
    EXPECT_EQ(-118, som_weight_fields(sys(), "m", weights));

    // Renaming the map: the frame keeps its old name and is not found.
    ASSERT_EQ(0, make_map(sys(), "r", 2, 2, {"a_w"}, simple_weight));
    // The weight frame is found through the map's present name plus "_W", so both entries have to
    // be renamed for the pair to hold together.
    ASSERT_EQ(0, rename_entry(sys(), "r", "r2"));
    EXPECT_EQ(-104, som_weight_fields(sys(), "r2", weights));
    ASSERT_EQ(0, rename_entry(sys(), "r_W", "r2_W"));
    EXPECT_EQ(0, som_weight_fields(sys(), "r2", weights));

    // A field too short for every neuron, or of another type.
    ASSERT_EQ(0, make_map(sys(), "s", 2, 2, {"a_w"}, nullptr));
    ASSERT_EQ(0, create_data_frame(sys(), "s_W"));
    // Four values for five neurons: reading the last neuron would run past the end of the field.
    auto *shorter = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, 4 * sizeof(float)));
    ASSERT_EQ(0, insert_field(sys(), "s_W", "a_w", TYPE_FLOAT, USAGE_FIELD, 4, shorter));
    EXPECT_EQ(-203, som_weight_fields(sys(), "s", weights));
}

TEST_F(SomFile, DeletingAMapFreesItsTrainingState)
{
    som_record *record = new_som_record();
    record->training = std::make_unique<som_training_state>();
    som_training_state &state = *record->training;
    // The sizes are set before the tree is built, because the build call receives nothing but the
    // state and the tree.
    state.layers = 3;
    state.dim = 2;
    state.field_count = 4;
    state.tree = std::make_unique<som_tree>();
    ASSERT_EQ(0, tssom_build_tree(&state, state.tree.get()));
    ASSERT_EQ(0, alloc_neuron_vectors(&state, state.tree.get(), 0));
    state.options = std::make_unique<som_options>();
    // Vectors and a string inside the nested objects are filled so that they own memory, which
    // deleting the entry has to release along with the record.
    state.options->imp_codes.assign(4, 3);
    state.options->icout_name = "imputed";
    state.training_info = std::make_unique<som_training_info>();
    state.training_info->error_avg.assign(300, 0.0f);
    ASSERT_EQ(0, insert_struct(sys(), "training", USAGE_SOM, record, free_som_record));
    EXPECT_EQ(0, remove_path(sys(), "training"));  // ASan reports anything left behind
    EXPECT_FALSE(exists("training"));

    som_record *cleared = new_som_record();
    cleared->training = std::make_unique<som_training_state>();
    cleared->neuron_index.assign(5, 1);
    cleared->map_dim = 3;
    cleared->topology = SOM_RING;
    // Resetting keeps the record itself but drops its training state, empties the vectors and
    // returns the topology from ring to lattice.
    EXPECT_EQ(0, init_som_record(cleared));
    EXPECT_EQ(nullptr, cleared->training);
    EXPECT_TRUE(cleared->neuron_index.empty());
    EXPECT_EQ(0, cleared->map_dim);
    EXPECT_EQ(SOM_LATTICE, cleared->topology);
    // This record was never inserted, so no name space entry will free it and the test does so
    // itself.
    EXPECT_EQ(0, free_som_record(cleared));
}

}  // namespace
}  // namespace ril
