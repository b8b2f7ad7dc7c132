// "instext" and "loadtext": text into word tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kernel/platform/error_detail.h"
#include "kernel/platform/utf8_text.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"
#include "text/text_module.h"

namespace ril {
namespace {

using strings = std::vector<std::string>;
using ints = std::vector<int32_t>;

class DocumentReading : public FieldHost {
protected:
    DocumentReading() : FieldHost(text_commands, USAGE_FIELD) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        dir_.enter();
    }

    // Writes docs.txt and loads it with the given options after the file name.
    int load(const std::string &contents, const std::string &options)
    {
        dir_.write("docs.txt", contents);
        return run(("loadtext docs.txt " + options).c_str());
    }

    ScratchDir dir_;
};

TEST_F(DocumentReading, InstextRecordsEveryCut)
{
    ASSERT_EQ(0, run("instext -dout w -text . Hello;"));
    EXPECT_EQ((strings{"doc", "sen", "word", "punct"}), members_of("w"));
    EXPECT_EQ((ints{0, 0}), ints_at("w.doc"));
    EXPECT_EQ((ints{0, 1}), ints_at("w.sen"));
    EXPECT_EQ((strings{"", "Hello"}), strings_at("w.word"));
    EXPECT_EQ((strings{". ", " "}), strings_at("w.punct"));

    ASSERT_EQ(0, run("instext -dout a -text a, b \"c\";"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("a.sen"));
    EXPECT_EQ((strings{", ", " \"", "\""}), strings_at("a.punct"));  // quotes as written
    ASSERT_EQ(0, run("instext -dout b -text a, b; -sen"));
    EXPECT_EQ((ints{0, 0}), ints_at("b.sen"));

    // UTF-8 letters are letters.
    ASSERT_EQ(0, run("instext -dout g -text Die Gr\u00f6\u00dfe, sch\u00f6n;"));
    EXPECT_EQ((strings{"Die", "Gr\u00f6\u00dfe", "sch\u00f6n"}), strings_at("g.word"));
    EXPECT_EQ((ints{0, 0, 1}), ints_at("g.sen"));

    ASSERT_EQ(0, run("instext -dout e -text ;"));
    EXPECT_EQ((strings{""}), strings_at("e.word"));
    EXPECT_EQ((strings{" "}), strings_at("e.punct"));

    EXPECT_EQ(ERR_ENTRY_EXISTS, run("instext -dout w -text more;"));
}

TEST_F(DocumentReading, WordsAttributesAndTotals)
{
    ASSERT_EQ(0, load("id;title;text\n7;A title;Hello world.\n;;. Hi. You\n",
                      "-dout w -aout a -asis 10 -astxt 2 -sep 59"));
    EXPECT_EQ((strings{"doc", "sen", "word", "punct"}), members_of("w"));
    EXPECT_EQ((ints{0, 0, 1, 1, 1}), ints_at("w.doc"));
    // A document that starts with punctuation keeps it in an empty first
    // word; a word's sentence is the counter after the previous gap.
    EXPECT_EQ((ints{0, 0, 0, 1, 2}), ints_at("w.sen"));
    EXPECT_EQ((strings{"Hello", "world", "", "Hi", "You"}), strings_at("w.word"));
    EXPECT_EQ((strings{" ", ".", ". ", ". ", " "}), strings_at("w.punct"));
    EXPECT_EQ((strings{"doc", "title", "id"}), members_of("a"));
    EXPECT_EQ((ints{0, 1}), ints_at("a.doc"));
    EXPECT_EQ((strings{"A title", "N/A"}), strings_at("a.title"));
    EXPECT_EQ((strings{"7", "N/A"}), strings_at("a.id"));
    EXPECT_EQ(" Total of 2 documents containing 5 words read", printed_text());
}

TEST_F(DocumentReading, DocumentsOverSeveralLines)
{
    ASSERT_EQ(0, load("text;id\n"
                      "  A docu-\n"
                      "ment about\t\n"
                      "  version 2-\n"
                      "3 and -\n"
                      "\n"
                      "  more;1\n"
                      "Left open",
                      "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_EQ((strings{"A", "document", "about", "version", "2", "3", "and", "more"}), strings_at("w.word"));
    // A "-" after a digit or a blank at a line's end stays.
    EXPECT_EQ((strings{" ", " ", " ", " ", "- ", " ", " - ", " "}), strings_at("w.punct"));
    EXPECT_EQ((strings{"1"}), strings_at("a.id"));  // the incomplete last record is left out
    EXPECT_EQ("Warning: the last record of docs.txt (from line 8) holds 1 of the 2 columns and is left out\n"
              " Total of 1 documents containing 8 words read",
              printed_text());
}

TEST_F(DocumentReading, LineEndsAndLongLines)
{
    // CR LF ends a line as LF does; a last line without a line end keeps
    // its last character.
    ASSERT_EQ(0, load("text;id\r\nHello;7\r\nWorld;8", "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_EQ((strings{"7", "8"}), strings_at("a.id"));
    EXPECT_EQ((strings{"Hello", "World"}), strings_at("w.word"));

    std::string text;
    for (int k = 0; k < 5000; k++)
        text += "abcd ";
    ASSERT_EQ(0, load("id;text\n1;" + text + "tail\n", "-dout long -astxt 1 -sep 59"));
    strings words = strings_at("long.word");
    ASSERT_EQ(5001u, words.size());
    EXPECT_EQ(5000, std::count(words.begin(), words.end(), "abcd"));
    EXPECT_EQ("tail", words.back());
}

TEST_F(DocumentReading, TabSeparatorsSurviveLineJoins)
{
    ASSERT_EQ(0, load("id\ttext\n\tHello there\n2\tSecond\n", "-dout w -aout a -asis 0 -astxt 1 -sep 9"));
    EXPECT_EQ((strings{"N/A", "2"}), strings_at("a.id"));
    EXPECT_EQ((strings{"Hello", "there", "Second"}), strings_at("w.word"));
    // Without the tab as separator, a tab is a blank.
    ASSERT_EQ(0, load("id;text\n1;a\tb\n", "-dout v -astxt 1 -sep 59"));
    EXPECT_EQ((strings{"a", "b"}), strings_at("v.word"));
}

TEST_F(DocumentReading, Refusals)
{
    const std::string good = "id;text\n1;Hello\n";
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -aout a -asis 1x -astxt 1 -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 12 -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt x -sep 59"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 1 -sep 256"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 1 -sep 0"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -astxt 2 -sep 59"));  // no column 2
    EXPECT_EQ(ERR_BAD_PARAMETERS, load(good, "-dout w -aout a -asis 02 -astxt 1 -sep 59"));
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("loadtext missing.txt -dout w -astxt 1 -sep 59"));
    EXPECT_EQ(" Input file 'missing.txt' cannot be opened for reading", printed_text());
    EXPECT_EQ(ERR_FILE_READ, load("", "-dout w -astxt 0 -sep 59"));
    EXPECT_EQ(ERR_FILE_READ, load("\r\n1;2\n", "-dout w -astxt 0 -sep 59"));
    clear_printed();
    EXPECT_EQ(ERR_FILE_READ, load("id;text\n1;ok\n2;too;many\n", "-dout w -astxt 1 -sep 59"));
    EXPECT_EQ(" Illegal document in input file", printed_text());
    EXPECT_FALSE(exists("w"));

    add_ints("", "taken", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, load(good, "-dout taken -astxt 1 -sep 59"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, load(good, "-dout w -aout taken -asis 0 -astxt 1 -sep 59"));
    EXPECT_FALSE(exists("w"));
}

TEST_F(DocumentReading, AFailureLeavesNothingMade)
{
    // The attribute field's name is too long for a field: neither table stays.
    const std::string name(60, 'n');
    EXPECT_EQ(ERR_BAD_FIELD_NAME, load("id;" + name + "\n1;2\n", "-dout w -aout a -asis 1 -astxt 0 -sep 59"));
    EXPECT_FALSE(exists("a"));
    EXPECT_FALSE(exists("w"));
    // One name for both tables.
    EXPECT_EQ(ERR_ENTRY_EXISTS, load("id;text\n1;2\n", "-dout x -aout x -asis 0 -astxt 1 -sep 59"));
    EXPECT_EQ("-dout and -aout of loadtext both name x", take_error_detail(ERR_ENTRY_EXISTS));
    EXPECT_FALSE(exists("x"));
}

// Every refusal says what is wrong, and leaves nothing made.
TEST_F(DocumentReading, RefusalsNameWhatIsWrong)
{
    const std::string two = "id\ttext\n1\tHallo\n";
    const struct {
        std::string file;
        const char *options;
        int code;
        const char *detail;
    } cases[] = {
        {"text\nHallo\n", "-astxt 5 -sep 9", ERR_BAD_PARAMETERS,
         "Invalid value 5 for option -astxt of loadtext (docs.txt has the columns 0 to 0)"},
        {two, "-astxt 12 -sep 9", ERR_BAD_PARAMETERS,
         "Invalid value 12 for option -astxt of loadtext (one digit, the number of the text column)"},
        {two, "-astxt x -sep 9", ERR_BAD_PARAMETERS,
         "Invalid value x for option -astxt of loadtext (one digit, the number of the text column)"},
        {two, "-astxt 1 -sep 0", ERR_BAD_PARAMETERS, "Invalid value 0 for option -sep of loadtext (from 1 to 255)"},
        {two, "-astxt 1 -sep 300", ERR_BAD_PARAMETERS,
         "Invalid value 300 for option -sep of loadtext (from 1 to 255)"},
        {two, "-astxt 1 -sep 9 -asis 0", ERR_BAD_PARAMETERS, "Missing required option -aout for loadtext"},
        {two, "-astxt 1 -sep 9 -asis 0x -aout a", ERR_BAD_PARAMETERS,
         "Invalid value 0x for option -asis of loadtext (digits, each the number of a column)"},
        {two, "-astxt 1 -sep 9 -asis 09 -aout a", ERR_BAD_PARAMETERS,
         "Invalid value 9 for option -asis of loadtext (docs.txt has the columns 0 to 1)"},
        {"", "-astxt 0 -sep 9", ERR_FILE_READ,
         "Cannot read docs.txt: it is empty: line 1, which names the columns, is missing"},
        {"\xEF\xBB\xBF", "-astxt 0 -sep 9", ERR_FILE_READ,
         "Cannot read docs.txt: it holds a byte-order mark alone: line 1, which names the columns, is missing"},
        {"\r\n1\t2\n", "-astxt 0 -sep 9", ERR_FILE_READ,
         "Cannot read docs.txt: line 1, which names the columns, is empty"},
        // A stray tab in a record, on a line of its own or at a line join.
        {two + "2\tok\n3\tone\ttoo many\n", "-astxt 1 -sep 9", ERR_FILE_READ,
         "Cannot read docs.txt: the record on line 4 holds 3 columns, the header names 2"},
        {"text\tid\nStart\nmore\tx\ty\n", "-astxt 0 -sep 9", ERR_FILE_READ,
         "Cannot read docs.txt: the record on lines 2 to 3 holds 3 columns, the header names 2"},
    };
    for (const auto &c : cases) {
        clear_printed();
        EXPECT_EQ(c.code, load(c.file, std::string("-dout w ") + c.options)) << c.options;
        EXPECT_EQ(c.detail, take_error_detail(c.code)) << c.options;
        EXPECT_FALSE(exists("w")) << c.options;
        EXPECT_FALSE(exists("a")) << c.options;
    }
}

TEST_F(DocumentReading, HeaderOnly)
{
    ASSERT_EQ(0, load("id;text\n", "-dout w -aout a -asis 0 -astxt 1 -sep 59"));
    EXPECT_TRUE(strings_at("w.word").empty());
    EXPECT_TRUE(ints_at("a.doc").empty());
    EXPECT_EQ(" Total of 0 documents containing 0 words read", printed_text());
}

// ---- Documents as users write them --------------------------------------------

// A document: the lines of its text column, and what a count apart from
// the engine found (document_counts.py): its records, the sentence of its
// last record without and with -sen, its text as the lines join and its
// words.
struct document_case {
    std::vector<std::string> lines;
    int records;
    int last_sentence;
    int last_sentence_sen;
    std::string text;
    std::string words;  // joined with "|"
};

const std::vector<document_case> &documents()
{
    static const std::vector<document_case> cases = {
    {{"(Anmerkung) Die Größe der Äpfel; Straße.", "  Übermäßig große Öfen."},
     10, 4, 2, "(Anmerkung) Die Größe der Äpfel; Straße. Übermäßig große Öfen.",
     "|Anmerkung|Die|Größe|der|Äpfel|Straße|Übermäßig|große|Öfen"},
    {{"Søster på Ørsted. Ærø er øen."},
     6, 1, 1, "Søster på Ørsted. Ærø er øen.",
     "Søster|på|Ørsted|Ærø|er|øen"},
    {{"Er sagte \"Hallo\" und 'tschüss'. Absatz -", "weiter mit dem Docu-", "ment und Grö-", "ße, dann 2-", "3 Äpfel."},
     16, 7, 1, "Er sagte \"Hallo\" und 'tschüss'. Absatz - weiter mit dem Document und Größe, dann 2- 3 Äpfel.",
     "Er|sagte|Hallo|und|tschüss|Absatz|weiter|mit|dem|Document|und|Größe|dann|2|3|Äpfel"},
    {{"L’élève n’a pas “fini” – 5 € … don’t.", "Œuvre: cœur, ½ × 3 ÷ 4 = 0.75 µm; nº 5, 1ª."},
     15, 10, 3, "L’élève n’a pas “fini” – 5 € … don’t. Œuvre: cœur, ½ × 3 ÷ 4 = 0.75 µm; nº 5, 1ª.",
     "L’élève|n’a|pas|fini|5|don’t|Œuvre|cœur|3|4|0.75|µm|nº|5|1ª"},
    {{"«\u00a0Bonjour\u00a0», dit-il à 8:30 ; os.path et os.path.join, U.S.A. e.g. 1.5e-3."},
     13, 8, 5, "«\u00a0Bonjour\u00a0», dit-il à 8:30 ; os.path et os.path.join, U.S.A. e.g. 1.5e-3.",
     "|Bonjour|dit-il|à|8|30|os|path|et|os.path.join|U.S.A|e.g|1.5e-3"},
    {{"Łódź ist schön 😀 – Ελλάδα, Москва — ﬁn."},
     6, 3, 0, "Łódź ist schön 😀 – Ελλάδα, Москва — ﬁn.",
     "Łódź|ist|schön|Ελλάδα|Москва|ﬁn"},
    {{"  ... und so weiter"},
     4, 1, 1, "... und so weiter",
     "|und|so|weiter"},
    {{"!!!"},
     1, 0, 0, "!!!",
     ""},
    };
    return cases;
}

enum class file_code { utf8, latin1, cp1252 };

// The characters of the Windows code page in 128-159 that the documents use.
constexpr struct {
    char32_t code;
    unsigned char byte;
} code_page[] = {
    {0x20AC, 0x80}, {0x2026, 0x85}, {0x0152, 0x8C}, {0x2019, 0x92}, {0x201C, 0x93},
    {0x201D, 0x94}, {0x2013, 0x96}, {0x2014, 0x97}, {0x0153, 0x9C},
};

// UTF-8 text in the file's code; none when a character has no code there.
std::optional<std::string> in_code(const std::string &text, file_code code)
{
    if (code == file_code::utf8)
        return text;
    std::string out;
    const auto *p = reinterpret_cast<const unsigned char *>(text.c_str());
    while (*p) {
        char32_t c = 0;
        const int n = utf8_decode(p, 4, &c);
        EXPECT_GT(n, 0);
        p += n;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        bool found = false;
        for (const auto &k : code_page)
            if (code == file_code::cp1252 && k.code == c) {
                out.push_back(static_cast<char>(k.byte));
                found = true;
            }
        if (!found)
            return std::nullopt;
    }
    return out;
}

std::string joined(const std::vector<std::string> &parts, const std::string &between)
{
    std::string out;
    for (std::size_t k = 0; k < parts.size(); k++)
        out += (k ? between : "") + parts[k];
    return out;
}

// Where the text column stands among the three columns of a file.
struct column_layout {
    int text_column;
    std::vector<std::string> header;
    const char *asis;  // the id and title columns
};

const column_layout layouts[] = {
    {0, {"text", "id", "title"}, "12"},
    {1, {"id", "text", "title"}, "02"},
    {2, {"id", "title", "text"}, "01"},
};

// The documents the code can hold, one record each: the text column over
// the document's lines, an id from 1 and a title with an umlaut.
struct document_file {
    std::string bytes;
    std::vector<const document_case *> held;
    strings ids;
    strings titles;
};

document_file file_of(const column_layout &layout, file_code code, const std::string &line_end, bool bom)
{
    document_file f;
    f.bytes = (bom ? "\xEF\xBB\xBF" : "") + joined(layout.header, "\t") + line_end;
    for (std::size_t d = 0; d < documents().size(); d++) {
        const document_case &doc = documents()[d];
        std::vector<std::string> lines;
        for (const std::string &line : doc.lines)
            if (auto coded = in_code(line, code))
                lines.push_back(*coded);
        if (lines.size() != doc.lines.size())
            continue;
        f.held.push_back(&doc);
        f.ids.push_back(std::to_string(d + 1));
        f.titles.push_back(*in_code("Titel \u00e4 " + std::to_string(d + 1), code));
        std::vector<std::string> fields;
        for (const std::string &column : layout.header)
            fields.push_back(column == "id" ? f.ids.back() : column == "title" ? f.titles.back() : joined(lines, line_end));
        f.bytes += joined(fields, "\t") + line_end;
    }
    return f;
}

// UTF-8, Latin-1 and the Windows code page; LF, CR LF and CR alone; with
// and without a byte-order mark; the text column first, in the middle and
// last: every document comes back whole, counted as apart from the engine.
TEST_F(DocumentReading, RealDocumentsRebuildAndCount)
{
    const struct {
        file_code code;
        const char *name;
    } codes[] = {{file_code::utf8, "UTF-8"}, {file_code::latin1, "Latin-1"}, {file_code::cp1252, "cp1252"}};
    const std::string line_ends[] = {"\n", "\r\n", "\r"};
    int run_number = 0;
    for (const auto &code : codes)
        for (const std::string &line_end : line_ends)
            for (const bool bom : {false, true})
                for (const column_layout &layout : layouts)
                    for (const bool sen : {false, true}) {
                        if (bom && code.code != file_code::utf8)
                            continue;
                        const document_file f = file_of(layout, code.code, line_end, bom);
                        SCOPED_TRACE(std::string(code.name) + (line_end == "\n" ? " LF" : line_end == "\r" ? " CR" : " CRLF") +
                                     (bom ? " BOM" : "") + " text column " + std::to_string(layout.text_column) +
                                     (sen ? " -sen" : ""));
                        const std::string w = "w" + std::to_string(run_number);
                        const std::string a = "a" + std::to_string(run_number++);
                        clear_printed();
                        ASSERT_EQ(0, load(f.bytes, "-dout " + w + " -aout " + a + " -asis " + layout.asis +
                                                       " -astxt " + std::to_string(layout.text_column) + " -sep 9" +
                                                       (sen ? " -sen" : "")));
                        EXPECT_EQ(f.ids, strings_at((a + ".id").c_str()));
                        EXPECT_EQ(f.titles, strings_at((a + ".title").c_str()));
                        const ints doc = ints_at((w + ".doc").c_str());
                        const ints sentence = ints_at((w + ".sen").c_str());
                        const strings word = strings_at((w + ".word").c_str());
                        const strings punct = strings_at((w + ".punct").c_str());
                        std::size_t r = 0;
                        for (std::size_t d = 0; d < f.held.size(); d++) {
                            const document_case &c = *f.held[d];
                            std::vector<std::string> words;
                            std::string rebuilt;
                            int last = -1;
                            for (; r < doc.size() && doc[r] == static_cast<int>(d); r++) {
                                words.push_back(word[r]);
                                rebuilt += word[r] + punct[r];
                                last = sentence[r];
                            }
                            EXPECT_EQ(c.records, static_cast<int>(words.size())) << c.text;
                            EXPECT_EQ(sen ? c.last_sentence_sen : c.last_sentence, last) << c.text;
                            EXPECT_EQ(*in_code(c.words, code.code), joined(words, "|"));
                            // An empty gap at the end is stored as a blank.
                            const std::string text = *in_code(c.text, code.code);
                            if (rebuilt != text) {
                                EXPECT_EQ(text + " ", rebuilt);
                            }
                        }
                        EXPECT_EQ(doc.size(), r);
                        EXPECT_EQ(" Total of " + std::to_string(f.held.size()) + " documents containing " +
                                      std::to_string(word.size()) + " words read",
                                  printed_text());
                    }
}

// UTF-16, with or without its byte-order mark, and a NUL byte in a file of
// single bytes are refused, naming the line; nothing is made.
TEST_F(DocumentReading, Utf16AndNulBytesAreRefused)
{
    const auto utf16 = [](const std::string &text, bool big_endian) {
        std::string out;
        for (char c : text) {
            out.push_back(big_endian ? '\0' : c);
            out.push_back(big_endian ? c : '\0');
        }
        return out;
    };
    const std::string text = "id\ttext\n1\tHallo Welt\n";
    const struct {
        std::string bytes;
        const char *detail;
    } cases[] = {
        {"\xFF\xFE" + utf16(text, false),
         "Cannot read docs.txt: it begins with a UTF-16 byte-order mark (UTF-16 text: save it as UTF-8)"},
        {"\xFE\xFF" + utf16(text, true),
         "Cannot read docs.txt: it begins with a UTF-16 byte-order mark (UTF-16 text: save it as UTF-8)"},
        {utf16(text, false), "Cannot read docs.txt: line 1 holds a NUL byte (as UTF-16 text does: save it as UTF-8)"},
        {"id\ttext\n1\tK\xe4se\n2\tab" + std::string(1, '\0') + "cd\n",
         "Cannot read docs.txt: line 3 holds a NUL byte (as UTF-16 text does: save it as UTF-8)"},
    };
    for (const auto &c : cases) {
        clear_printed();
        EXPECT_EQ(ERR_FILE_READ, load(c.bytes, "-dout w -aout a -asis 0 -astxt 1 -sep 9"));
        EXPECT_EQ(c.detail, take_error_detail(ERR_FILE_READ));
        EXPECT_FALSE(exists("w"));
        EXPECT_FALSE(exists("a"));
        EXPECT_TRUE(printed().empty());
    }
}

// A file of UTF-8 with a byte of another code is read byte by byte, and
// says so; a file of Latin-1 alone says nothing.
TEST_F(DocumentReading, MixedCodesAreReadByteByByteWithAWarning)
{
    ASSERT_EQ(0, load("id\ttext\n1\tGr\xc3\xb6\xc3\x9f" "e\n2\tK\xe4se\n", "-dout w -astxt 1 -sep 9"));
    // 0xB6 is a sign of Latin-1, 0x9F a capital Y of the code page.
    EXPECT_EQ((strings{"Gr\xc3", "\xc3\x9f" "e", "K\xe4se"}), strings_at("w.word"));
    EXPECT_EQ("Warning: docs.txt mixes UTF-8 with other bytes (line 3 is no UTF-8): it is read as Latin-1, a UTF-8 "
              "character as two or more\n"
              " Total of 2 documents containing 3 words read",
              printed_text());
    clear_printed();
    ASSERT_EQ(0, load("id\ttext\n1\tK\xe4se und \xf8l\n", "-dout v -astxt 1 -sep 9"));
    EXPECT_EQ((strings{"K\xe4se", "und", "\xf8l"}), strings_at("v.word"));
    EXPECT_EQ(" Total of 1 documents containing 3 words read", printed_text());
    // A separator beyond ASCII is one byte: its file is read byte by byte.
    ASSERT_EQ(0, load("id\xa7text\n1\xa7\xc3\xa4 \xe4\n", "-dout s -astxt 1 -sep 167"));
    EXPECT_EQ((strings{"\xc3", "\xe4"}), strings_at("s.word"));
}

// A record runs over several lines inside its text column, wherever that
// stands; a line break in another column is refused, naming the record.
TEST_F(DocumentReading, OnlyTheTextColumnRunsOverLines)
{
    ASSERT_EQ(0, load("id\ttext\n1\tErste Zeile.\nFortsetzung der ersten.\n\n2\tZweites Dokument.\n",
                      "-dout w -aout a -asis 0 -astxt 1 -sep 9"));
    EXPECT_EQ((strings{"1", "2"}), strings_at("a.id"));
    EXPECT_EQ((strings{"Erste", "Zeile", "Fortsetzung", "der", "ersten", "Zweites", "Dokument"}), strings_at("w.word"));
    EXPECT_EQ((ints{0, 0, 0, 0, 0, 1, 1}), ints_at("w.doc"));

    // One column: every line is a document.
    ASSERT_EQ(0, load("text\nEins.\nZwei.\n", "-dout one -astxt 0 -sep 9"));
    EXPECT_EQ((ints{0, 1}), ints_at("one.doc"));

    // Two records that lack their text in a row would merge into one id.
    clear_printed();
    EXPECT_EQ(ERR_FILE_READ, load("id\ttext\n1\n2\n3\tDrei\n", "-dout v -aout b -asis 0 -astxt 1 -sep 9"));
    EXPECT_EQ("Cannot read docs.txt: the record that starts on line 2 runs on to line 3 inside its column 0 (id); "
              "only the text column may run over several lines",
              take_error_detail(ERR_FILE_READ));
    EXPECT_FALSE(exists("v"));
    EXPECT_EQ(ERR_FILE_READ, load("text\tid\ttitle\nHallo\t1\n2\tTitel\n", "-dout v -astxt 0 -sep 9"));
    EXPECT_EQ("Cannot read docs.txt: the record that starts on line 2 runs on to line 3 inside its column 1 (id); "
              "only the text column may run over several lines",
              take_error_detail(ERR_FILE_READ));
}

}  // namespace
}  // namespace ril
