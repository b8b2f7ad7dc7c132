// The map file "ril_som": how a trained map leaves and re-enters the engine.
//
// The file is line text: the magic word, a header of keyword lines, the
// weight names and one line per neuron. Counts in the header are untrusted:
// nothing is allocated on their word, arrays grow as lines are read, and the
// whole shape is checked against the lattice numbering before anything is
// inserted into the name space.
#include "som/map/som_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/c_locale.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"
#include "kernel/platform/replacing_file.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {

namespace {

// ---- Reading lines ---------------------------------------------------------

struct file_closer {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Lines of any length, cut at their first CR or LF.
class line_reader {
public:
    explicit line_reader(std::FILE *file) : file_(file) {}
    ~line_reader() { std::free(buffer_); }
    line_reader(const line_reader &) = delete;
    line_reader &operator=(const line_reader &) = delete;

    // False at the end of the file (a read error counts as the end).
    bool next(std::string_view &line)
    {
        const ssize_t length = getline(&buffer_, &capacity_, file_);
        if (length < 0)
            return false;
        number_++;
        line = std::string_view(buffer_, static_cast<size_t>(length));
        const size_t end = line.find_first_of("\r\n");
        if (end != std::string_view::npos)
            line = line.substr(0, end);
        return true;
    }

    // The number of the last line handed out, from 1.
    long number() const { return number_; }

private:
    std::FILE *file_;
    char *buffer_ = nullptr;
    size_t capacity_ = 0;
    long number_ = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view skip_blanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        i++;
    return text.substr(i);
}

// The next blank-delimited word of `text`, which moves past it; empty when
// no word is left.
std::string_view take_word(std::string_view &text)
{
    text = skip_blanks(text);
    size_t end = 0;
    while (end < text.size() && !is_blank(text[end]))
        end++;
    const std::string_view word = text.substr(0, end);
    text = text.substr(end);
    return word;
}

// Leading decimal digits with an optional sign, as counts and neuron numbers
// are read: text without digits reads 0, values clamp to the int32 range.
int32_t read_leading_int(std::string_view text)
{
    text = skip_blanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value);
}

float clamp_to_float(double value)
{
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

// A weight: a decimal float at the start of the word (what follows it is
// ignored), "inf", "-inf" and "nan" as themselves. False when the word does
// not begin with a number; *beyond tells a number past the float range,
// which reads as the infinity of its sign.
bool read_weight(std::string_view word, float *value, bool *beyond)
{
    *beyond = false;
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    const char *begin = word.data();
    const char *end = begin + word.size();
    const std::from_chars_result result = std::from_chars(begin, end, *value);
    if (result.ec == std::errc())
        return true;
    if (result.ec != std::errc::result_out_of_range)
        return false;
    // Past the float range: let the C library saturate or underflow it.
    const std::string copy(word);
    *value = clamp_to_float(strtod_l(copy.c_str(), nullptr, c_locale()));
    *beyond = std::isinf(*value);
    return true;
}

// ---- The header ------------------------------------------------------------

enum class header_word { somname, begin_weights, neurons, nodes, weights, layers, dimension, end, other };

struct keyword {
    const char *text;
    header_word word;
};

// Tried in this order; a first word matches when it is a prefix of the
// keyword, so "n" means "neurons:" and "nod" means "nodes:".
constexpr keyword header_keywords[] = {
    {"somname:", header_word::somname},
    {"begin_weight_info", header_word::begin_weights},
    {"neurons:", header_word::neurons},
    {"nodes:", header_word::nodes},
    {"weights:", header_word::weights},
    {"layers:", header_word::layers},
    {"dimension:", header_word::dimension},
    {"end_of_ril_som", header_word::end},
};

header_word classify_word(std::string_view word)
{
    for (const keyword &k : header_keywords) {
        const std::string_view text(k.text);
        if (word.size() <= text.size() && text.compare(0, word.size(), word) == 0)
            return k.word;
    }
    return header_word::other;
}

// What a map file holds, as read.
struct som_file_contents {
    std::string file;  // for the lines that name it
    bool warned = false;
    std::string name;
    bool name_given = false;
    int32_t neuron_count = 0;
    int32_t data_dim = 0;
    int32_t layer_count = 0;
    int32_t map_dim = 0;
    int counted = 0;  // counted keywords seen
    long counted_line[6] = {};  // where each was seen (0: not), in the order of counted_words
    std::vector<std::string> weight_names;
    std::vector<int32_t> numbers;
    std::vector<int32_t> layers;
    std::vector<float> values;  // neuron after neuron, data_dim values each
};

// -300 or -301 for a map file cut short or a line it cannot read, with a
// detail naming the file, the line and what is wrong.
int refuse_map_line(int code, const som_file_contents &map, long line, const std::string &what)
{
    note_error_detail(code, "Cannot read " + map.file + ": line " + std::to_string(line) + " " + what);
    return code;
}

int refuse_cut_map(int code, const som_file_contents &map, const line_reader &reader, const char *inside)
{
    note_error_detail(code, "Cannot read " + map.file + ": it ends after line " + std::to_string(reader.number()) +
                                ", " + inside);
    return code;
}

// -312 with a detail naming the file and what is wrong with its shape.
int refuse_map_shape(const som_file_contents &map, const std::string &what)
{
    note_error_detail(ERR_SOM_FILE_READ, "Cannot read " + map.file + ": " + what);
    return ERR_SOM_FILE_READ;
}

int read_weight_names(line_reader &reader, som_file_contents &map)
{
    map.weight_names.clear();
    std::string_view line;
    const std::string count = std::to_string(map.data_dim);
    while (reader.next(line)) {
        const size_t names = map.weight_names.size();
        if (line == "end_of_weight_info") {
            if (static_cast<int32_t>(names) == map.data_dim)
                return 0;
            return refuse_map_line(ERR_SOM_FILE_READ, map, reader.number(),
                                   "ends the weight names after " + std::to_string(names) + " of the " + count +
                                       " its header gives (weights: " + count + ")");
        }
        if (static_cast<int32_t>(names) >= map.data_dim)
            return refuse_map_line(ERR_SOM_FILE_READ, map, reader.number(),
                                   "holds " + shown_value_text(line.data(), line.size()) +
                                       " where end_of_weight_info should stand, after the " + count +
                                       " weight names its header gives (weights: " + count + ")");
        // "<position> <name>": the position is not read, names come in order.
        const size_t blank = line.find_first_of(" \t");
        const std::string_view name = skip_blanks(line.substr(blank == std::string_view::npos ? line.size() : blank));
        if (name.empty())
            return refuse_map_line(ERR_END_OF_LINE, map, reader.number(),
                                   "gives no weight name: a weight line is a position and a name");
        map.weight_names.emplace_back(name);
    }
    return refuse_cut_map(ERR_END_OF_LINE, map, reader, "inside its weight names (no end_of_weight_info line)");
}

// Once per file: the first weight read as infinity though it is a number.
void warn_beyond_range(som_file_contents &map, long line, int32_t weight, std::string_view word, float value)
{
    if (map.warned)
        return;
    map.warned = true;
    const std::string shown = shown_value_text(word.data(), word.size());
    const size_t k = static_cast<size_t>(weight);
    const std::string name = k < map.weight_names.size() ? map.weight_names[k] : std::to_string(weight);
    const std::string text = "Warning: line " + std::to_string(line) + " of " + map.file + " holds " + shown +
                             " in weight <" + name + ">, beyond the float range: it is read as " +
                             (value < 0 ? "-inf" : "inf");
    msg_print(text.c_str());
}

int read_neuron_line(std::string_view line, long line_number, som_file_contents &map)
{
    take_word(line);  // "neuron:"
    const std::string_view number = take_word(line);
    const std::string_view layer = take_word(line);
    if (number.empty() || layer.empty())
        return refuse_map_line(ERR_END_OF_LINE, map, line_number, "lacks the number and layer of a neuron");
    map.numbers.push_back(read_leading_int(number));
    map.layers.push_back(read_leading_int(layer));
    for (int32_t k = 0; k < map.data_dim; k++) {
        const std::string_view word = take_word(line);
        float value = 0;
        bool beyond = false;
        if (word.empty())
            return refuse_map_line(ERR_END_OF_LINE, map, line_number,
                                   "holds " + std::to_string(k) + " of the " + std::to_string(map.data_dim) +
                                       " weights of a neuron");
        if (!read_weight(word, &value, &beyond))
            return refuse_map_line(ERR_END_OF_LINE, map, line_number,
                                   "holds " + shown_value_text(word.data(), word.size()) + ", which is no weight");
        if (beyond)
            warn_beyond_range(map, line_number, k, word, value);
        map.values.push_back(value);
    }
    return 0;
}

int read_neurons(line_reader &reader, som_file_contents &map)
{
    if (map.neuron_count <= 0 || map.data_dim <= 0)
        return refuse_map_line(ERR_SOM_FILE_READ, map, reader.number(),
                               "begins the neurons before the header gives their count and their weights "
                               "(nodes: and weights:, 1 or more each)");
    map.numbers.clear();
    map.layers.clear();
    map.values.clear();
    std::string_view line;
    const std::string count = std::to_string(map.neuron_count);
    while (reader.next(line)) {
        const int32_t read = static_cast<int32_t>(map.numbers.size());
        if (line == "end_of_neurons") {
            if (read == map.neuron_count)
                return 0;
            return refuse_map_line(ERR_SOM_FILE_READ, map, reader.number(),
                                   "ends the neurons after " + std::to_string(read) + " of the " + count +
                                       " its header gives (nodes: " + count + ")");
        }
        if (read >= map.neuron_count)
            return refuse_map_line(ERR_SOM_FILE_READ, map, reader.number(),
                                   "holds " + shown_value_text(line.data(), line.size()) +
                                       " where end_of_neurons should stand, after the " + count +
                                       " neurons its header gives (nodes: " + count + ")");
        const int code = read_neuron_line(line, reader.number(), map);
        if (code != 0)
            return code;
    }
    const std::string inside = "after " + std::to_string(map.numbers.size()) + " of its " +
                               std::to_string(map.neuron_count) + " neurons (no end_of_neurons line)";
    return refuse_cut_map(ERR_END_OF_LINE, map, reader, inside.c_str());
}

// The header's counted keywords, each given once, in the order of
// som_file_contents::counted_line.
constexpr const char *counted_words[6] = {"nodes:", "layers:", "weights:", "dimension:", "begin_weight_info",
                                          "neurons:"};

void note_counted(som_file_contents &map, int which, long line)
{
    map.counted++;
    map.counted_line[which] = line;
}

// One header line; 1 when it ends the header, 0 to go on, or an error.
int read_header_line(std::string_view line, line_reader &reader, som_file_contents &map)
{
    std::string_view rest = line;
    const std::string_view word = take_word(rest);
    if (word.empty())
        return 0;
    switch (classify_word(word)) {
    case header_word::somname:
        if (!map.name_given)
            map.name = std::string(skip_blanks(rest));
        return 0;
    case header_word::nodes:
        map.neuron_count = read_leading_int(rest);
        note_counted(map, 0, reader.number());
        return 0;
    case header_word::layers:
        map.layer_count = read_leading_int(rest);
        note_counted(map, 1, reader.number());
        return 0;
    case header_word::weights:
        map.data_dim = read_leading_int(rest);
        note_counted(map, 2, reader.number());
        return 0;
    case header_word::dimension:
        map.map_dim = read_leading_int(rest);
        note_counted(map, 3, reader.number());
        return 0;
    case header_word::begin_weights:
        note_counted(map, 4, reader.number());
        return read_weight_names(reader, map);
    case header_word::neurons:
        note_counted(map, 5, reader.number());
        return read_neurons(reader, map);
    case header_word::end:
        return 1;
    case header_word::other:
        return 0;
    }
    return 0;
}

// The first neuron line out of its place in the numbering, or -1.
int32_t first_neuron_out_of_place(const som_file_contents &map, int32_t *layer_there)
{
    int32_t layer = 0;
    int32_t layer_end = 1;
    for (int32_t n = 0; n < map.neuron_count; n++) {
        if (n == layer_end) {
            layer++;
            layer_end += som_layer_size(map.map_dim, layer);
        }
        if (map.numbers[n] != n || map.layers[n] != layer) {
            *layer_there = layer;
            return n;
        }
    }
    return -1;
}

// What the header lacks or gives twice, when its counted keywords are not
// each there once.
std::string counted_words_problem(const som_file_contents &map)
{
    std::string missing;
    for (int k = 0; k < 6; k++)
        if (map.counted_line[k] == 0)
            missing += std::string(missing.empty() ? "" : ", ") + counted_words[k];
    if (!missing.empty())
        return "its header lacks " + missing;
    return "its header gives one of " + std::string("nodes:, layers:, weights:, dimension:, begin_weight_info, neurons:") +
           " more than once";
}

int check_shape(const som_file_contents &map)
{
    if (map.counted != 6)
        return refuse_map_shape(map, counted_words_problem(map));
    const int32_t total = som_neuron_total(map.map_dim, map.layer_count);
    if (total != map.neuron_count)
        return refuse_map_shape(map, "its header gives nodes: " + std::to_string(map.neuron_count) + ", layers: " +
                                         std::to_string(map.layer_count) + " and dimension: " +
                                         std::to_string(map.map_dim) + ", and " +
                                         (total < 0 ? std::string("no map has those layers and that dimension")
                                                    : "a map of those layers and that dimension has " +
                                                          std::to_string(total) + " nodes"));
    if (static_cast<int32_t>(map.weight_names.size()) != map.data_dim ||
        static_cast<int32_t>(map.numbers.size()) != map.neuron_count ||
        map.values.size() != static_cast<size_t>(map.neuron_count) * map.data_dim)
        return refuse_map_shape(map, "its weights: or nodes: line comes after the weight names or the neurons it counts");
    int32_t layer = 0;
    const int32_t n = first_neuron_out_of_place(map, &layer);
    if (n < 0)
        return 0;
    return refuse_map_shape(map, "its neuron " + std::to_string(n + 1) + " is given as number " +
                                     std::to_string(map.numbers[static_cast<size_t>(n)]) + " of layer " +
                                     std::to_string(map.layers[static_cast<size_t>(n)]) + ", where number " +
                                     std::to_string(n) + " of layer " + std::to_string(layer) + " should stand");
}

int read_contents(line_reader &reader, som_file_contents &map)
{
    std::string_view line;
    if (!reader.next(line))
        return refuse_cut_map(ERR_END_OF_LINE, map, reader, "without a first line (ril_som)");
    if (skip_blanks(line).substr(0, 7) != "ril_som")
        return refuse_map_line(ERR_TSSOM_FILE, map, 1, "does not begin ril_som, as a map file does");
    for (;;) {
        if (!reader.next(line))
            return refuse_cut_map(ERR_END_OF_FILE, map, reader, "before its end_of_ril_som line");
        const int code = read_header_line(line, reader, map);
        if (code < 0)
            return code;
        if (code == 1)
            break;
    }
    const int code = check_shape(map);
    if (code != 0)
        return code;
    // A read name is an entry name: the file does not choose the directory.
    if (!map.name_given)
        map.name = map.name.substr(map.name.find_last_of('/') + 1);
    if (!map.name.empty())
        return 0;
    note_error_detail(ERR_NO_DATA_NAME,
                      "Cannot read " + map.file + ": its somname: line, which names the map, is missing or empty: load it with -n");
    return ERR_NO_DATA_NAME;
}

// ---- Into the name space -----------------------------------------------------

// The weight columns as scratch blocks, so the name space can take them.
struct weight_columns {
    std::vector<float *> blocks;
    ~weight_columns()
    {
        for (float *block : blocks)
            if (block != nullptr)
                scratch_free_all(&command_scratch, block);
    }
};

int make_weight_columns(const som_file_contents &map, weight_columns &columns)
{
    const size_t n = static_cast<size_t>(map.neuron_count);
    const size_t d = static_cast<size_t>(map.data_dim);
    columns.blocks.assign(d, nullptr);
    for (size_t j = 0; j < d; j++) {
        columns.blocks[j] = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, n * sizeof(float)));
        if (columns.blocks[j] == nullptr)
            return ERR_NO_MEMORY;
        for (size_t i = 0; i < n; i++)
            columns.blocks[j][i] = map.values[i * d + j];
    }
    return 0;
}

int insert_map(root_handle root, som_file_contents &map)
{
    weight_columns columns;
    std::unique_ptr<som_record> record(new_som_record());
    int code = record ? 0 : ERR_NO_MEMORY;
    if (code == 0)
        code = make_weight_columns(map, columns);
    if (code != 0)
        return code;
    std::vector<float>().swap(map.values);
    record->neuron_index = std::move(map.numbers);
    record->neuron_layer = std::move(map.layers);
    record->neuron_count = map.neuron_count;
    record->layer_count = map.layer_count;
    record->data_dim = map.data_dim;
    record->map_dim = map.map_dim;

    // A failure of the name space removes again what was made.
    code = insert_struct(root, map.name.c_str(), USAGE_SOM, record.get(), free_som_record);
    if (code != 0)
        return code;
    record.release();
    const std::string frame = map.name + "_W";
    code = create_data_frame(root, frame.c_str());
    const bool frame_made = code == 0;
    for (int32_t j = 0; code == 0 && j < map.data_dim; j++) {
        code = insert_field(root, frame.c_str(), map.weight_names[j].c_str(), TYPE_FLOAT, USAGE_FIELD,
                            map.neuron_count, columns.blocks[j]);
        if (code == 0)
            columns.blocks[j] = nullptr;  // the field owns it now
    }
    if (code == 0)
        return 0;
    if (frame_made)
        remove_entry_with_references(root, frame.c_str());
    remove_entry_with_references(root, map.name.c_str());
    return code;
}

// ---- Writing -----------------------------------------------------------------

void append_int(std::string &out, int32_t value)
{
    char digits[16];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

// A blank and the shortest text that reads back as the same float: six
// decimals would save the weights of a map trained on small values as 0.
void append_weight(std::string &out, float value)
{
    out += ' ';
    append_shortest_float(out, value);
}

constexpr size_t write_chunk = 1 << 16;

bool flush(std::FILE *file, std::string &out)
{
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    out.clear();
    return ok;
}

bool write_map(std::FILE *file, const som_record *record, const std::string &name, name_entry *const *fields)
{
    std::string out;
    out.reserve(write_chunk + 4096);
    out += "ril_som\nsomname: " + name + "\nnodes: ";
    append_int(out, record->neuron_count);
    out += "\nlayers: ";
    append_int(out, record->layer_count);
    out += "\nweights: ";
    append_int(out, record->data_dim);
    out += "\ndimension: ";
    append_int(out, record->map_dim);
    out += "\nbegin_weight_info\n";
    for (int32_t j = 0; j < record->data_dim; j++) {
        append_int(out, j);
        out += ' ';
        out += fields[j]->name;
        out += '\n';
    }
    out += "end_of_weight_info\nneurons:\n";
    bool ok = true;
    for (int32_t n = 0; n < record->neuron_count && ok; n++) {
        out += "neuron: ";
        append_int(out, record->neuron_index[n]);
        out += ' ';
        append_int(out, record->neuron_layer[n]);
        for (int32_t j = 0; j < record->data_dim; j++)
            append_weight(out, static_cast<const float *>(fields[j]->data)[n]);
        out += '\n';
        if (out.size() >= write_chunk)
            ok = flush(file, out);
    }
    out += "end_of_neurons\nend_of_ril_som\n";
    return ok && flush(file, out);
}

}  // namespace

int write_som_file(root_handle root, const char *file, const char *map_path)
{
    som_record *record = nullptr;
    int code = get_som_record(root, map_path, &record);
    if (code != 0)
        return code;
    data_frame weights;
    code = som_weight_fields(root, map_path, weights);
    if (code != 0)
        return code;
    if (record->neuron_count < 0 || record->neuron_index.size() < static_cast<size_t>(record->neuron_count) ||
        record->neuron_layer.size() < static_cast<size_t>(record->neuron_count))
        return ERR_LENGTH_MISMATCH;
    std::string name;
    code = path_entry_name(map_path, name);
    if (code != 0)
        return code;

    // The map goes to a new file that replaces an earlier one only once it
    // is whole: a write cut short (a full disk) leaves the earlier file.
    replacing_file out;
    if (!out.open(file))
        return ERR_SOM_FILE_WRITE;
    bool ok;
    try {
        errno = 0;
        ok = write_map(out.stream(), record, name, weights.data());
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return out.commit(ok ? 0 : (errno ? errno : EIO)) ? 0 : ERR_SOM_FILE_WRITE;
}

int read_som_file(root_handle root, const char *file, const char *name)
{
    file_ptr in(open_file(file, "r"));
    struct stat info;
    if (!in)
        return ERR_FILE_READ;
    if (fstat(fileno(in.get()), &info) != 0 || S_ISDIR(info.st_mode)) {
        note_file_error(file, false, EISDIR);
        return ERR_FILE_READ;
    }
    skip_byte_order_mark(in.get());
    try {
        som_file_contents map;
        map.file = file;
        if (name != nullptr && name[0] != '\0') {
            map.name = name;
            map.name_given = true;
        }
        line_reader reader(in.get());
        int code = read_contents(reader, map);
        in.reset();
        if (code != 0)
            return code;
        return insert_map(root, map);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    } catch (const std::length_error &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
