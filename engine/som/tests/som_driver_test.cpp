// The training words' options and the driver: help, option errors, building,
// the data and the frames read with it, and the frames a training writes.
#include "som/tests/som_training_fixture.h"

#include <limits>

#include "som/som_modules.h"
#include "som/training/som_options.h"

namespace ril {
namespace {

// The usage text comes back as the command's reply, so its lines are compared with their padding
// and tab characters. A map made without "-sout" is named "som_result", hence that name shows
// whether help made one.
TEST_F(SomTraining, HelpAnswersTheUsageTextAndMakesNothing)
{
    ASSERT_EQ(0, code("som -h"));
    const std::vector<std::string> &lines = last_.reply;
    ASSERT_EQ(24u, lines.size());
    EXPECT_EQ(" USAGE: som [oper] [parameters]                     defaults ", lines[0]);
    EXPECT_EQ("       -l int          \t% number of layers           (3)      ", lines[5]);
    EXPECT_EQ("                        \t%             1 ring                 ", lines[8]);
    EXPECT_EQ("       -c float        \t% stop_criteria              (0.001)  ", lines[11]);
    EXPECT_EQ("       -sout string  \t% som  name                  (somres) ", lines[19]);
    EXPECT_EQ("       -ic string     \t% missing data name                   ", lines[20]);
    EXPECT_EQ("       -h              \t% this help                           ", lines[23]);
    EXPECT_FALSE(exists("som_result"));

    // Nothing after "-h" is read.
    EXPECT_EQ(0, code("som -d nosuch -h -l abc -bogus"));
    // The unknown data name before "-h" and the bad options after it raise no error: the full text
    // is answered again and no entry is made.
    EXPECT_EQ(24u, last_.reply.size());
    EXPECT_FALSE(exists("som_result"));
}

// Each case goes through "som build", which needs no data, so a failure can come from the options
// alone. Limits may depend on each other: "-stop 4" exceeds the default 3 layers but passes with
// "-l 4". With the default D of 2 each layer has 4 times the neurons of the one before, so "-l 17"
// would need 4^16 = 2^32 on its last layer, more than an int can hold.
TEST_F(SomTraining, OptionErrorsComeBeforeTheMapEntry)
{
    const std::string name80(80, 'm');
    const struct {
        const char *options;
        int code;
    } cases[] = {
        {"-l 3x", ERR_BAD_PARAMETERS},
        {"-l", ERR_BAD_PARAMETERS},
        {"-l +3", ERR_BAD_PARAMETERS},
        {"-c -.5", ERR_BAD_PARAMETERS},
        {"-cout", ERR_BAD_PARAMETERS},
        {"-bogus", ERR_SOM_PARSER},
        {"train", ERR_SOM_PARSER},
        {"-l 0", ERR_BAD_PARAMETERS},
        {"-D 0", ERR_BAD_PARAMETERS},
        {"-D 31", ERR_BAD_PARAMETERS},
        {"-t 3", ERR_BAD_PARAMETERS},
        {"-t -1", ERR_BAD_PARAMETERS},
        {"-D 1 -l 32", ERR_BAD_PARAMETERS},  // 2^31 neurons on the last layer
        {"-l 17", ERR_BAD_PARAMETERS},
        {"-varq 0", ERR_BAD_PARAMETERS},
        {"-stop 0", ERR_BAD_PARAMETERS},
        {"-stop 4", ERR_BAD_PARAMETERS},
        {"-stop 4 -l 4", 0},
        {"-c 1.2.3", 0},           // two points pass the value test
        {"-md -999", 0},
        {"-cout c -w w -top", 0},  // read by the classification of "somtr"
        {"-F -L -H -r 1 -lim 3 -oimp -wV -tc -class -clonly", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(c.code, code(std::string("som build ") + c.options));
        // One comparison covers both outcomes: a case with code 0 must have made the map, any
        // other case must have left nothing behind.
        EXPECT_EQ(c.code == 0, exists("som_result"));
        // The cases share the default map name, so a map left by a case that succeeds would make
        // the next good case fail with ERR_ENTRY_EXISTS.
        remove_path(sys(), "som_result");
    }
    // The two names sit on both sides of the length limit: 80 characters are refused while the
    // options are read, and the same name less its first character, 79, is accepted and used
    // whole.
    EXPECT_EQ(ERR_SOM_PARSER, code("som build -sout " + name80));
    EXPECT_EQ(0, code("som build -sout " + name80.substr(1)));
    EXPECT_TRUE(exists(name80.substr(1)));
}

// With D = 2 each neuron has 2^2 = 4 children, so two layers hold 1 + 4 = 5 neurons. They are
// numbered layer by layer from the root, which gives the index list 0 to 4 and the layer list 0,
// 1, 1, 1, 1.
TEST_F(SomTraining, BuildMakesTheTreeWithoutWeights)
{
    ASSERT_EQ(0, code("som build -l 2 -sout m"));
    som_record *record = map("m");
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(5, record->neuron_count);
    EXPECT_EQ(2, record->layer_count);
    EXPECT_EQ(2, record->map_dim);
    EXPECT_EQ((ints{0, 1, 2, 3, 4}), record->neuron_index);
    EXPECT_EQ((ints{0, 1, 1, 1, 1}), record->neuron_layer);
    ASSERT_NE(nullptr, record->training);
    ASSERT_NE(nullptr, record->training->tree);
    EXPECT_EQ(5, record->training->tree->total);
    EXPECT_FALSE(exists("m_W"));
    EXPECT_TRUE(last_.printed.size() == 1);  // only the echo: nothing is trained

    // The name alone decides: this build asks for the default 3 layers instead of 2, and is still
    // refused.
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("som build -sout m"));
}

// The defaults give 3 layers with D = 2, so 1 + 4 + 16 = 21 neurons. Each weight field is named
// after its data field with "_w" added and holds one value per neuron.
TEST_F(SomTraining, TrainsWithTheDefaults)
{
    add_rows("data", 3, clustered(120, 3));
    ASSERT_EQ(0, code("som -d data"));
    EXPECT_EQ(1, count_printed(" Trained layer 0 - epochs "));
    EXPECT_EQ(1, count_printed(" Trained layer 1 - epochs "));
    EXPECT_EQ(1, count_printed(" Trained layer 2 - epochs "));
    EXPECT_EQ(1, count_printed(" Training time: "));

    som_record *record = map();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(21, record->neuron_count);
    EXPECT_EQ(3, record->layer_count);
    EXPECT_EQ(3, record->data_dim);
    EXPECT_EQ(SOM_LATTICE, record->topology);
    data_frame weights;
    ASSERT_EQ(0, som_weight_fields(sys(), "som_result", weights));
    // Asserted and not just expected, because fields[2] is read below.
    ASSERT_EQ(3, weights.count());
    name_entry *const *fields = weights.data();
    EXPECT_STREQ("f0_w", fields[0]->name);
    EXPECT_STREQ("f2_w", fields[2]->name);
    EXPECT_EQ(21, fields[0]->count);

    // The training's work is released; the bare tree and the options stay.
    som_training_state &state = *record->training;
    EXPECT_TRUE(state.rows.empty());
    EXPECT_TRUE(state.tree->lookup.empty());
    EXPECT_TRUE(state.tree->layer_vectors.empty());
    EXPECT_NE(nullptr, state.options);

    EXPECT_EQ(ERR_ENTRY_EXISTS, code("som -d data"));
}

// The errors fall into two groups, told apart by leaves_entry: a missing frame is noticed before
// the map is made, while faults in the frame's contents are found afterwards.
TEST_F(SomTraining, DataFrameErrors)
{
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_field("ragged", "a", {1, 2, 3}, false, USAGE_VDATA);
    add_field("ragged", "b", {1, 2}, false, USAGE_VDATA);
    add_field("texts", "a", {1, 2}, false, USAGE_VDATA);
    add_strings("texts", "b", {"x", "y"});
    const struct {
        const char *data;
        int code;
        bool leaves_entry;
    } cases[] = {
        {"nosuch", ERR_NOT_FOUND, false},  // looked up before the entry and its tree are made
        {"empty", ERR_LENGTH_MISMATCH, true},
        {"ragged", ERR_LENGTH_MISMATCH, true},
        {"texts", ERR_SOM_DATA_TYPE, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(c.code, code(std::string("som -d ") + c.data));
        // A failure after the map entry was made leaves the entry.
        EXPECT_EQ(c.leaves_entry, exists("som_result"));
        // With the entry left behind, the same command now stops at the taken name and no longer
        // reaches the data error. A caller has to remove the map before trying again.
        if (c.leaves_entry) {
            EXPECT_EQ(ERR_ENTRY_EXISTS, code(std::string("som -d ") + c.data));
        }
        remove_path(sys(), "som_result");
    }
}

// A nan or an infinity would spread through the weights and give every gap
// of its field one value: each training word refuses it, naming its field
// and record, whatever missing code is given.
TEST_F(SomTraining, ValuesThatAreNoNumbersAreRefusedNamingFieldAndRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        // The expected text drops the sign of a nan but keeps that of an infinity, so both nan
        // cases read "nan".
        const char *text;
    } values[] = {{nan, "nan"}, {-nan, "nan"}, {inf, "inf"}, {-inf, "-inf"}};
    // One line for each of the three training words. Where "-md -1" is given, the -1 values in
    // records 2 and 6 of y count as missing, so the bad value in record 4 is the one to be
    // reported.
    const char *words[] = {"som -d bad -l 2", "somtr -d bad -sout m -l 2 -md -1 -icout imp",
                           "mdsomtr -d bad -sout m -l 2 -md -1 -dout done"};
    for (const auto &v : values) {
        for (const char *word : words) {
            SCOPED_TRACE(std::string(word) + " with " + v.text);
            // The frame is built anew in each round, because its field y carries the value under
            // test.
            remove_path(sys(), "bad");
            add_field("bad", "id", {1, 2, 3, 4, 5, 6}, true);
            add_field("bad", "x", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
            add_field("bad", "y", {0.5f, -1.0f, 0.7f, v.value, 0.2f, -1.0f});
            EXPECT_EQ(ERR_SOM_DATA_VALUE, code(word));
            const std::string detail = "  Field y holds " + std::string(v.text) + " in its 4th record: ";
            bool named = false;
            // The message may stand anywhere among the printed lines, and more text follows the
            // detail, so just the start of each line is compared.
            for (const std::string &line : last_.printed)
                named = named || line.rfind(detail, 0) == 0;
            // The last printed line is shown on failure; the test for an empty list is needed
            // because back() on an empty vector is undefined.
            EXPECT_TRUE(named) << (last_.printed.empty() ? std::string() : last_.printed.back());
            EXPECT_FALSE(exists("imp"));
            EXPECT_FALSE(exists("done"));
            // The first word has no "-sout" and works on "som_result", the other two on "m".
            // Clearing both names lets the next round start without a taken name, whichever word
            // ran.
            for (const char *map : {"som_result", "m"})
                remove_path(sys(), map);
        }
    }
    // The record is counted from the first, as the file's records are.
    const struct {
        // The position counts from 0 and the message from 1, so 20 is reported as "21st". The
        // places cover the ordinal endings: 11, 12 and 13 take "th" in spite of their last digit,
        // and 111 and 112 show that the last two digits decide, not the whole number.
        int at;
        const char *record;
    } places[] = {{0, "1st"}, {1, "2nd"}, {2, "3rd"}, {10, "11th"}, {11, "12th"}, {12, "13th"},
                  {20, "21st"}, {21, "22nd"}, {22, "23rd"}, {110, "111th"}, {111, "112th"}};
    for (const auto &p : places) {
        SCOPED_TRACE(p.record);
        remove_path(sys(), "bad");
        // 120 records keep the highest position used, 111, inside the vector.
        std::vector<float> y(120, 0.5f);
        y[static_cast<size_t>(p.at)] = inf;
        add_field("bad", "y", y);
        EXPECT_EQ(ERR_SOM_DATA_VALUE, code("som -d bad -l 2"));
        const std::string detail = std::string("  Field y holds inf in its ") + p.record + " record: ";
        EXPECT_EQ(detail, last_.printed.back().substr(0, detail.size()));
        remove_path(sys(), "som_result");
    }
    // The same data with the value as the missing code train.
    remove_path(sys(), "bad");
    add_field("bad", "x", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    add_field("bad", "y", {0.5f, -1.0f, 0.7f, -1.0f, 0.2f, -1.0f});
    // The two words get different map names, since the second would otherwise meet the map made by
    // the first.
    EXPECT_EQ(0, code("somtr -d bad -sout m -l 2 -md -1 -icout imp"));
    EXPECT_EQ(0, code("mdsomtr -d bad -sout m2 -l 2 -md -1 -dout done"));
}

// Two layers with D = 2 give the 5 weights expected here. An empty field must neither fail the
// training nor leave a nan from a mean over zero records, which EXPECT_NEAR would reject.
TEST_F(SomTraining, DataWithoutRecordsTrainsAMapNearZero)
{
    add_field("none", "x", {});
    ASSERT_EQ(0, code("som -d none -l 2 -tc"));
    const floats w = float_values("som_result_W.x_w");
    ASSERT_EQ(5u, w.size());
    for (float v : w)
        EXPECT_NEAR(0.0f, v, 0.001f);  // the root, and layer 1 jittered from it
}

TEST_F(SomTraining, IntFieldsTrainLikeTheirFloatValues)
{
    const floats a{1, 2, 3, 4, 5, 6, 7, 8};
    const floats b{8, 6, 4, 2, 1, 3, 5, 7};
    add_field("ints", "a", a, true);
    add_field("ints", "b", b, true);
    add_field("reals", "a", a);
    add_field("reals", "b", b);
    // Seeding with the same number before each training gives both the same random sequence.
    // Without it the weights could differ for reasons other than the field type, and the exact
    // comparison below would mean nothing.
    ASSERT_EQ(0, code("srand 3"));
    ASSERT_EQ(0, code("som -d ints -sout one"));
    ASSERT_EQ(0, code("srand 3"));
    ASSERT_EQ(0, code("som -d reals -sout two"));
    EXPECT_EQ(float_values("one_W.a_w"), float_values("two_W.a_w"));
    EXPECT_EQ(float_values("one_W.b_w"), float_values("two_W.b_w"));
}

TEST_F(SomTraining, OutputNamesAreCheckedBeforeTraining)
{
    const std::string field(42, 'x');
    add_field("data", field, {1, 2, 3});
    // "m_W." + 42 characters + "_w" is 48 characters: allowed.
    ASSERT_EQ(0, code("som -d data -sout m"));
    EXPECT_TRUE(exists("m_W." + field + "_w"));
    // "mm_W." ... is 50: refused before any layer is trained.
    EXPECT_EQ(ERR_BAD_FIELD_NAME, code("som -d data -sout mmm"));
    EXPECT_EQ(0, count_printed("Trained layer"));
    // The weight names fit here, as "n_W." + 42 + "_w" is 48 characters. The spread name is the
    // one refused: "vvv." + 42 + "_var" is 50.
    EXPECT_EQ(ERR_BAD_FIELD_NAME, code("som -d data -sout n -vout vvv"));
    EXPECT_EQ(0, count_printed("Trained layer"));
}

// A status frame has one string field per data field. Its rows are, in order, the imputation word,
// the editing word, the editing cut, the robust factor and the imputation factor; rows left out at
// the end take their values from the options or defaults.
TEST_F(SomTraining, FieldStatusFrame)
{
    add_rows("data", 2, clustered(40, 2));
    add_strings("two", "f0", {"IMP_NONE", "EDIT_CATEGORIAL"});
    add_strings("two", "f1", {"IMP_NRAND", "EDIT_NONE"});
    add_strings("five", "f0", {"IMP_MEAN", "EDIT_CONTINUOUS", "0.7", "0.25", "1.5"});
    add_strings("five", "f1", {"IMP_DONOR", "EDIT_CONTINUOUS", "x", "2", "3"});
    ASSERT_EQ(0, code("som -d data -fstat two -cut 0.3 -stop 1 -sout m2"));
    const som_options &o2 = *map("m2")->training->options;
    EXPECT_EQ((ints{IMP_NONE, IMP_NRAND}), o2.imp_codes);
    EXPECT_EQ((ints{EDIT_CATEGORIAL, EDIT_NONE}), o2.edit_codes);
    EXPECT_EQ((floats{0.3f, 0.3f}), o2.edit_cut);
    // With the number rows left out, the value of "-cut" is expected in the robust factor as well
    // as in the editing cut, while the imputation factor stays at 2.
    EXPECT_EQ((floats{0.3f, 0.3f}), o2.robust_factor);
    EXPECT_EQ((floats{2.0f, 2.0f}), o2.imp_factor);

    ASSERT_EQ(0, code("som -d data -fstat five -stop 1 -sout m5"));
    const som_options &o5 = *map("m5")->training->options;
    // "IMP_DONOR" is accepted as a word but stored as IMP_NONE, unlike an unknown word such as
    // "IMP_SOMETIMES" below, which is an error.
    EXPECT_EQ((ints{IMP_MEAN, IMP_NONE}), o5.imp_codes);
    EXPECT_EQ((floats{0.7f, 0.0f}), o5.edit_cut);  // a number row that is no number reads as 0
    EXPECT_EQ((floats{0.25f, 2.0f}), o5.robust_factor);
    EXPECT_EQ((floats{1.5f, 3.0f}), o5.imp_factor);

    // Each frame from here on breaks one rule for the two fields of "data": one field, three
    // fields, six rows, fields of unequal length, a field that holds no strings, an unknown word,
    // a null string. "badimp" has a single row and still gets as far as the word check, so one row
    // is enough.
    add_strings("one", "f0", {"IMP_MEAN"});
    add_strings("wide", "f0", {"IMP_MEAN"});
    add_strings("wide", "f1", {"IMP_MEAN"});
    add_strings("wide", "f2", {"IMP_MEAN"});
    add_strings("six", "f0", {"IMP_MEAN", "EDIT_NONE", "1", "1", "1", "1"});
    add_strings("six", "f1", {"IMP_MEAN", "EDIT_NONE", "1", "1", "1", "1"});
    add_strings("short", "f0", {"IMP_MEAN", "EDIT_NONE"});
    add_strings("short", "f1", {"IMP_MEAN"});
    add_field("numbers", "f0", {1});
    add_strings("numbers", "f1", {"IMP_MEAN"});
    add_strings("badimp", "f0", {"IMP_MEAN"});
    add_strings("badimp", "f1", {"IMP_SOMETIMES"});
    add_strings("badedit", "f0", {"IMP_MEAN", "EDIT_NONE"});
    add_strings("badedit", "f1", {"IMP_MEAN", nullptr});
    const struct {
        const char *frame;
        int code;
    } cases[] = {
        {"nosuch", ERR_NOT_FOUND},          {"one", ERR_LENGTH_MISMATCH},
        {"wide", ERR_LENGTH_MISMATCH},      {"six", ERR_LENGTH_MISMATCH},
        {"short", ERR_LENGTH_MISMATCH},     {"numbers", ERR_LENGTH_MISMATCH},
        {"badimp", ERR_SOM_IMP_WORD},       {"badedit", ERR_SOM_EDIT_WORD},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(c.code, code(std::string("som -d data -sout bad -fstat ") + c.frame));
        remove_path(sys(), "bad");
    }
}

// A map of one layer is just the root, so its single weight shows the mean directly. Weights 1, 1,
// 0 on 0, 10, 20 give (0 + 10) / 2 = 5, where the plain mean would be 10.
TEST_F(SomTraining, SamplingWeights)
{
    add_field("data", "x", {0, 10, 20});
    add_field("w", "v", {1, 1, 0});
    ASSERT_EQ(0, code("som -d data -sw w -l 1"));
    // A record of weight 0 does not count: the root is the weighted mean.
    EXPECT_EQ((floats{5.0f}), float_values("som_result_W.x_w"));

    // Integer weights are accepted too, and their scale does not matter: (2 * 0 + 2 * 10) / 4 is
    // again 5.
    add_field("wi", "v", {2, 2, 0}, true);
    ASSERT_EQ(0, code("som -d data -sw wi -l 1 -sout m"));
    EXPECT_EQ((floats{5.0f}), float_values("m_W.x_w"));

    // The weights must be one numeric field with a value per record. Two fields, four values for
    // three records, and strings all give the same error.
    add_field("two", "a", {1, 1, 1});
    add_field("two", "b", {1, 1, 1});
    add_field("long", "v", {1, 1, 1, 1});
    add_strings("texts", "v", {"1", "1", "1"});
    for (const char *frame : {"two", "long", "texts"}) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(ERR_LENGTH_MISMATCH, code(std::string("som -d data -sout bad -sw ") + frame));
        remove_path(sys(), "bad");
    }
}

// The number of epochs is not fixed, so the expected curve is rebuilt from the printed "Trained
// layer" lines and then compared with the frame.
TEST_F(SomTraining, TrainingCurves)
{
    add_rows("data", 2, clustered(60, 2));
    ASSERT_EQ(0, code("som -d data -tc"));
    int total = 0;
    ints expected_epochs;
    for (const std::string &text : last_.printed) {
        const size_t at = text.find(" - epochs ");
        if (at == std::string::npos)
            continue;
        // The 10 is the length of " - epochs ", so atoi starts at the number and stops at the
        // first character that is no digit.
        const int epochs = std::atoi(text.c_str() + at + 10);
        total += epochs;
        // Epochs count from 0 again in each layer, and the layers follow one another in the frame:
        // layers of 2 and 3 epochs would give 0, 1, 0, 1, 2.
        for (int e = 0; e < epochs; e++)
            expected_epochs.push_back(e);
    }
    name_entry *frame = entry("som_result_tinfo");
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(5, frame->count);
    EXPECT_EQ(expected_epochs, int_values("som_result_tinfo.epoch"));
    for (const char *name : {"error_avg", "error_max", "move_avg", "move_max"}) {
        SCOPED_TRACE(name);
        const floats values = float_values(std::string("som_result_tinfo.") + name);
        ASSERT_EQ(static_cast<size_t>(total), values.size());
        for (float v : values)
            EXPECT_GE(v, 0.0f);
    }
    // The averages never exceed the maxima.
    const floats avg = float_values("som_result_tinfo.error_avg");
    const floats max = float_values("som_result_tinfo.error_max");
    for (size_t i = 0; i < avg.size(); i++)
        EXPECT_LE(avg[i], max[i]);

    // An existing curve frame is the name space's error.
    ASSERT_EQ(0, create_data_frame(sys(), "m_tinfo"));
    // The map name "m" itself is free here; the clash is with the frame "m_tinfo" that "-tc"
    // needs.
    EXPECT_EQ(ERR_ENTRY_EXISTS, code("som -d data -tc -sout m"));
}

// External fields take no part in the data frame given with "-d"; they are summarised per neuron
// of the map. Each gets an average, a deviation and a prior, in a frame named after the external
// one with "_stat" added unless "-staout" names it.
TEST_F(SomTraining, ExternalStatistics)
{
    add_rows("data", 2, clustered(50, 2));
    floats e0(50), e1(50);
    for (int r = 0; r < 50; r++) {
        e0[r] = static_cast<float>(r % 5);
        e1[r] = r == 7 ? 1000.0f : 2.0f;  // one outlier
    }
    add_field("ext", "e0", e0);
    add_field("ext", "e1", e1);
    ASSERT_EQ(0, code("som -d data -edata ext"));
    name_entry *frame = entry("ext_stat");
    ASSERT_NE(nullptr, frame);
    // Two external fields with three statistics each. The count must hold before the loop reads
    // six member pointers.
    ASSERT_EQ(6, frame->count);
    const char *names[] = {"e0_avg", "e0_std", "e0_prior", "e1_avg", "e1_std", "e1_prior"};
    for (int i = 0; i < 6; i++) {
        name_entry *field = static_cast<name_entry **>(frame->data)[i];
        EXPECT_STREQ(names[i], field->name);
        EXPECT_EQ(21, field->count);
    }
    // The root: mean and deviation of e0 (0..4 evenly), and for e1 the robust
    // pass clips the outlier at 3 deviations around the first mean.
    EXPECT_FLOAT_EQ(2.0f, float_values("ext_stat.e0_avg")[0]);
    // The deviation is the mean absolute one, (2 + 1 + 0 + 1 + 2) / 5 = 1.2; a standard deviation
    // of 0 to 4 would be about 1.41. The prior of the root is the number of records, 50.
    EXPECT_FLOAT_EQ(1.2f, float_values("ext_stat.e0_std")[0]);
    EXPECT_FLOAT_EQ(50.0f, float_values("ext_stat.e0_prior")[0]);
    // In numbers: the first mean is 1098 / 50 = 21.96 and the mean absolute deviation about 39.12,
    // so 1000 is clipped to about 139.32. The second mean is then (98 + 139.32) / 50, about 4.75.
    const double mean = (49 * 2.0 + 1000.0) / 50;
    const double deviation = (49 * (mean - 2.0) + (1000.0 - mean)) / 50;
    const double clipped = mean + 3 * deviation;
    EXPECT_NEAR((49 * 2.0 + clipped) / 50, float_values("ext_stat.e1_avg")[0], 1e-3);
    // Every neuron below the root carries a weight of at least 1.
    const floats prior = float_values("ext_stat.e0_prior");
    for (int n = 1; n < 21; n++)
        EXPECT_GE(prior[n], 1.0f);
    // "-staout" names the frame.
    ASSERT_EQ(0, code("som -d data -edata ext -staout st -sout m"));
    EXPECT_TRUE(exists("st.e1_prior"));

    // External data must have as many records as the training data. Being one short has its own
    // code, while fields that disagree among themselves, or a frame without fields, count as a
    // length mismatch.
    add_field("short", "e", floats(49, 1.0f));
    add_field("uneven", "a", floats(50, 1.0f), false, USAGE_VDATA);
    add_field("uneven", "b", floats(49, 1.0f), false, USAGE_VDATA);
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    const struct {
        const char *frame;
        int code;
    } cases[] = {
        {"short", ERR_SOM_EDATA_COUNT},
        {"uneven", ERR_LENGTH_MISMATCH},
        {"none", ERR_LENGTH_MISMATCH},
        {"nosuch", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(c.code, code(std::string("som -d data -sout bad -edata ") + c.frame));
        remove_path(sys(), "bad");
    }
}

TEST_F(SomTraining, SpreadFrame)
{
    // The mean is 3 and the distances from it are 3, 1, 1 and 3, so the spread is 8 / 4 = 2.
    add_field("data", "x", {0, 2, 4, 6});
    ASSERT_EQ(0, code("som -d data -l 1 -vout v"));
    // The root's spread is the mean absolute deviation from its weight (3).
    EXPECT_EQ((floats{2.0f}), float_values("v.x_var"));
    // "-wV" alone names no frame and writes nothing.
    ASSERT_EQ(0, code("som -d data -l 1 -wV -sout m"));
    EXPECT_TRUE(exists("m_W"));
}

// Command words must match whole and in lower case: a known word with letters added, cut short or
// in capitals is not taken. The module is called directly here, so its own return code is seen.
TEST_F(SomTraining, OtherWordsAreLeftToTheNextModule)
{
    ret_buffer *reply = nullptr;
    for (const char *word : {"somx", "So", "SOM", "somcl2", "edits", "imput", ""}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, som_commands(module_call{sys(), word, &reply, "", nullptr, 0}));
    }
    // Refusing a word must leave the reply pointer as it was, still null after all the calls, so
    // that the next module starts with an untouched reply.
    EXPECT_EQ(nullptr, reply);
}

}  // namespace
}  // namespace ril
