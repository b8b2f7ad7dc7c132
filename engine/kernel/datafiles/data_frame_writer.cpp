// Writing a data frame as "ril_data", tab text or the old format.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/datafiles/text_file_writer.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// A value of any field: a float as append_file_float writes it.
void append_value(std::string &t, const name_entry *field, int i, int decimals)
{
    if (field->type == TYPE_FLOAT)
        append_file_float(t, static_cast<const float *>(field->data)[i], decimals);
    else
        append_vector_item(t, field->type, field->data, i, 0);
}

void write_ril_data(text_file_writer &w, const std::string &name, name_entry **fields, int n,
                    int records, int decimals)
{
    std::string &t = w.text();
    t += "ril_data\nname: ";
    t += name;
    t += "\ndate: ";
    t += asctime_text();
    t += "\nfiletype: 1\ncontents: 100\ndelimitter: 9\nrecords: ";
    append_long(t, records);
    t += "\nfields: ";
    append_long(t, n);
    t += "\nfield_info\n";
    for (int f = 0; f < n; f++) {
        append_long(t, fields[f]->usage);
        t += ' ';
        append_long(t, fields[f]->type);
        t += ' ';
        t += fields[f]->name;
        t += " 1.000000 0.000000\n";
    }
    t += "end_of_hdr\n";
    for (int i = 0; i < records; i++) {
        for (int f = 0; f < n; f++) {
            append_value(t, fields[f], i, decimals);
            t += '\t';
        }
        t += '\n';
        w.spill();
    }
}

// Whether a text is white space alone (or nothing): as the one value of its
// line, the line would be blank, which is no record.
bool is_blank_text(const char *text)
{
    for (const char *c = text; c && *c; c++)
        if (!is_c_space(*c))
            return false;
    return true;
}

// A text in double quotes, its quotes doubled, as the reader reads a
// quoted cell.
void append_quoted_text(std::string &t, const char *text)
{
    t += '"';
    for (const char *c = text; c && *c; c++) {
        if (*c == '"')
            t += '"';
        t += *c;
    }
    t += '"';
}

// How a text stands on its line: beside other values, or alone, maybe in a
// file that load could take for blank-separated text (see write_tab_text).
struct cell_place {
    bool alone = false;
    bool blanks_split = false;
};

// Whether a text alone on its line must be quoted: a blank one would make
// the line blank, which is no record, and one holding a blank might be
// split there.
bool quoted_alone(const char *text, cell_place place)
{
    return (place.alone && is_blank_text(text)) || (place.blanks_split && text && std::strchr(text, ' '));
}

// A text is written quoted, its quotes doubled, when as it is it would load
// back as something else (a number, a quoted cell, a text without its last
// CR, a text cut at its tab or line break), and so are the empty texts of a
// field that holds nothing else, since a column of empty cells loads as
// numbers, and a text alone on its line that quoted_alone names: each
// reads back as it was, a quoted cell running over its line breaks.
void append_tab_cell(std::string &t, const char *text, bool quote_empty = false, cell_place place = {})
{
    const bool empty = !text || !text[0];
    const bool quoted = quoted_alone(text, place) ||
                        (empty ? quote_empty : tab_text_needs_quotes(text) || std::strpbrk(text, "\t\n"));
    if (!quoted) {
        if (text)
            t += text;
        return;
    }
    append_quoted_text(t, text);
}

// Whether every text of a string field is empty (or null).
bool holds_empty_texts_alone(const name_entry *field)
{
    char *const *texts = static_cast<char *const *>(field->data);
    for (int i = 0; i < field->count; i++)
        if (texts[i] && texts[i][0])
            return false;
    return true;
}

// Whether record i of the field is a missing value the tab text writes as
// a gap: a number equal to the code (a float as the reader stores it).
bool is_written_gap(const name_entry *field, int i, const saved_gaps &gaps)
{
    if (!gaps.written)
        return false;
    if (field->type == TYPE_INT)
        return static_cast<const int32_t *>(field->data)[i] == gaps.code;
    if (field->type == TYPE_FLOAT)
        return static_cast<const float *>(field->data)[i] == static_cast<float>(gaps.code);
    return false;
}

// A string as it stands: one alone on its line that quoted_alone names is
// quoted all the same, and so is one that would not read back as one cell
// (a tab or a line break outside quotes, as a comma file may hold, or a
// quote that does not close).
void append_raw_cell(std::string &t, const char *text, cell_place place)
{
    if (quoted_alone(text, place) || !tab_text_is_one_cell(text))
        append_quoted_text(t, text);
    else if (text)
        t += text;
}

// Whether a text that begins the file must be quoted: load would take it
// for another format's first line ("ril_data"), or, beginning "# ", for
// numpy's names line, after which lines that begin so are no records, or
// drop a byte-order mark it begins with (cells written as they stand keep
// such a line: they are the file's).
bool quoted_at_file_start(const char *text, bool raw)
{
    if (!text)
        return false;
    const bool comment_mark = text[0] == '#' && text[1] == ' ';
    return other_format_word(text) || (!raw && (comment_mark || std::strncmp(text, "\xEF\xBB\xBF", 3) == 0));
}

// Tab text; the engine's own form ends every value with a TAB, the form
// other programs read ("text") has TABs only between values, as its line
// of names does. Floats are written as append_file_float writes them.
void write_tab_text(text_file_writer &w, name_entry **fields, int n, int records, int decimals, bool trailing,
                    const saved_gaps &gaps, const saved_text_form &form)
{
    std::string &t = w.text();
    std::vector<bool> empty_texts(static_cast<std::size_t>(n));
    for (int f = 0; f < n; f++)
        empty_texts[f] = !form.raw_texts && fields[f]->type == TYPE_STRING && holds_empty_texts_alone(fields[f]);
    for (int f = 0; f < n && form.names_line; f++) {
        if (f > 0)
            t += '\t';
        // Quoted, a name that begins like another format, or as numpy's
        // names line, reads back as it was and keeps the records after it.
        if (f == 0 && quoted_at_file_start(fields[f]->name, false))
            append_quoted_text(t, fields[f]->name);
        else
            append_tab_cell(t, fields[f]->name);
    }
    if (form.names_line)
        t += '\n';
    // Without a names line the first cell begins the file.
    const char *first_text = !form.names_line && n > 0 && records > 0 && fields[0]->type == TYPE_STRING
                                 ? static_cast<char *const *>(fields[0]->data)[0]
                                 : nullptr;
    const bool quote_first_text = quoted_at_file_start(first_text, form.raw_texts);
    // A text alone on its line (no TAB after it) may split at its blanks:
    // load reads lines without tabs that split alike at blanks into
    // numbers as blank-separated text, unless a names line of one word
    // stands over them.
    cell_place place;
    place.alone = n == 1 && !trailing;
    place.blanks_split = place.alone && (!form.names_line || std::strchr(fields[0]->name, ' '));
    for (int i = 0; i < records; i++) {
        for (int f = 0; f < n; f++) {
            if (f > 0 && !trailing)
                t += '\t';
            const bool begins_file = quote_first_text && i == 0 && f == 0;
            if (is_written_gap(fields[f], i, gaps))
                t += gaps.as_na ? "NA" : "";
            else if (begins_file)
                append_quoted_text(t, first_text);
            else if (fields[f]->type == TYPE_FLOAT)
                append_file_float(t, static_cast<const float *>(fields[f]->data)[i], decimals);
            else if (fields[f]->type == TYPE_STRING && form.raw_texts)
                append_raw_cell(t, static_cast<char *const *>(fields[f]->data)[i], place);
            else if (fields[f]->type == TYPE_STRING)
                append_tab_cell(t, static_cast<char *const *>(fields[f]->data)[i], empty_texts[f], place);
            else
                append_vector_item(t, fields[f]->type, fields[f]->data, i, decimals);
            if (trailing)
                t += '\t';
        }
        t += '\n';
        w.spill();
    }
}

void write_old_format(text_file_writer &w, name_entry **fields, int n, int records, int decimals)
{
    std::string &t = w.text();
    t += "begin_hdr\nrecords: ";
    append_long(t, records);
    t += "\nfields: ";
    append_long(t, n);
    t += "\nbegin_field_info\n";
    for (int f = 0; f < n; f++) {
        t += fields[f]->name;
        t += " 1.000000 0.000000 1.0 0.0\n";
    }
    t += "end_field_info\nend_of_hdr\n";
    for (int i = 0; i < records; i++) {
        t += "* 1.0 0.0 ";
        for (int f = 0; f < n; f++) {
            append_value(t, fields[f], i, decimals);
            t += ' ';
        }
        t += '\n';
        w.spill();
    }
}

// A field as a refusal names it: by its name, and, in a file without a
// line of names, by its column and what its first record writes on the
// file's first line (as a frame of the cells of a file loaded -noheader
// holds the file's own names there).
std::string field_label(name_entry *const *fields, int f, const saved_text_form &form)
{
    std::string label = "Field <" + shown_name(fields[f]->name) + ">";
    if (form.names_line)
        return label;
    label += " (column " + std::to_string(f + 1);
    char *const *texts = static_cast<char *const *>(fields[f]->data);
    if (fields[f]->type == TYPE_STRING && texts && fields[f]->count > 0 && texts[0] && texts[0][0])
        label += ", \"" + shown_value_text(texts[0], std::strlen(texts[0])) + "\" on the file's first line";
    return label + ")";
}

// The reader drops a CR at a line's end, inside a quoted cell too: a text
// with a CR before a line break cannot come back from tab text. Refused,
// naming the field and the item, before the file is made.
int refuse_cr_before_line_break(name_entry *const *fields, int n, const saved_text_form &form)
{
    for (int f = 0; f < n; f++) {
        if (fields[f]->type != TYPE_STRING || !fields[f]->data)
            continue;
        char *const *texts = static_cast<char *const *>(fields[f]->data);
        for (int i = 0; i < fields[f]->count; i++) {
            if (!texts[i] || !std::strstr(texts[i], "\r\n"))
                continue;
            note_error_detail(ERR_SAVE_FIELD_TYPE, field_label(fields, f, form) + ", item " + std::to_string(i) +
                                                       ": its text holds a carriage return before a line break, which this format cannot read back");
            return ERR_SAVE_FIELD_TYPE;
        }
    }
    return 0;
}

// The old format's reader makes every field float: an int field whose
// value a float cannot hold (16777217, beyond 2^24) would come back
// another number. Refused, naming the field and the value.
int refuse_ints_beyond_floats(name_entry *const *fields, int n)
{
    for (int f = 0; f < n; f++) {
        if (fields[f]->type != TYPE_INT)
            continue;
        const int32_t *values = static_cast<const int32_t *>(fields[f]->data);
        for (int i = 0; i < fields[f]->count; i++) {
            const float as_float = static_cast<float>(values[i]);
            if (static_cast<double>(as_float) == static_cast<double>(values[i]))
                continue;
            std::string read_back;
            append_shortest_float(read_back, as_float);
            note_error_detail(ERR_SAVE_FIELD_TYPE,
                              "Field <" + shown_name(fields[f]->name) + "> holds " + std::to_string(values[i]) +
                                  ", which -t old would read back as " + read_back +
                                  " (it reads every field as floats, exact to 2^24): save it as ril or tab");
            return ERR_SAVE_FIELD_TYPE;
        }
    }
    return 0;
}

// ril and the old format say how many fields they hold in their header,
// and their reader takes at most max_file_fields; tab text names its fields
// in one line, which it reads at any length.
int refuse_field_count(int n, data_save_format format)
{
    if (n > 0 && (n <= max_file_fields || format == SAVE_TAB || format == SAVE_TEXT))
        return 0;
    if (n <= 0)
        return ERR_FIELD_COUNT;
    note_error_detail(ERR_FIELD_COUNT, "The frame holds " + std::to_string(n) + " fields; -t " +
                                           (format == SAVE_OLD ? "old" : "ril") + " holds at most " +
                                           std::to_string(max_file_fields) + ": save it as tab, text or row");
    return ERR_FIELD_COUNT;
}

// A string field whose texts all read as numbers, quoted or not ("1",
// "2.5"), would load back from tab text as a number field: refused, with a
// detail naming it, before the file is made.
int refuse_number_texts(name_entry **fields, int n, const saved_text_form &form)
{
    for (int f = 0; f < n; f++) {
        if (fields[f]->type != TYPE_STRING ||
            !tab_texts_load_as_numbers(static_cast<char *const *>(fields[f]->data), fields[f]->count))
            continue;
        note_error_detail(ERR_SAVE_FIELD_TYPE, field_label(fields, f, form) +
                                                   " holds texts that all read as numbers, which tab text would load back as a number field: save it as ril");
        return ERR_SAVE_FIELD_TYPE;
    }
    return 0;
}

// The name tab text loads a field back under: its blanks, dots, slashes,
// backslashes and commas "_", as the reader makes names of a names line.
std::string tab_loaded_name(const char *name)
{
    std::string loaded = name;
    for (char &c : loaded)
        if (c == ' ' || c == '.' || c == '/' || c == '\\' || c == ',')
            c = '_';
    return loaded;
}

// Two fields that tab text would load back under one name ("a,b" and
// "a_b") make a file that does not load: refused, naming both.
int refuse_names_that_meet(name_entry *const *fields, int n)
{
    std::set<std::string> names;
    for (int f = 0; f < n; f++) {
        const std::string loaded = tab_loaded_name(fields[f]->name);
        if (names.insert(loaded).second)
            continue;
        for (int g = 0; g < f; g++) {
            if (tab_loaded_name(fields[g]->name) != loaded)
                continue;
            note_error_detail(ERR_SAVE_FIELD_TYPE, "Fields <" + shown_name(fields[g]->name) + "> and <" +
                                                       shown_name(fields[f]->name) +
                                                       "> would load back from tab text as one field " +
                                                       shown_name(loaded.c_str()) + ": rename one, or save it as ril");
            break;
        }
        return ERR_SAVE_FIELD_TYPE;
    }
    return 0;
}

}  // namespace

int write_data_frame_file(root_handle root, const char *frame, const char *file,
                          data_save_format format, int decimals, const saved_gaps &gaps,
                          const saved_text_form &form)
{
    if (format == SAVE_ROW)
        return write_vdata_file(root, frame, file, USAGE_DATA, decimals);
    int usage = USAGE_DATA;
    int n = 0;
    name_entry **fields = nullptr;
    if (!frame || get_frame_items(root, frame, &usage, &n, &fields) != 0)
        return refuse_missing_frame(root, frame, USAGE_DATA);
    int rc = refuse_field_count(n, format);
    if (rc != 0)
        return rc;
    for (int f = 0; f < n; f++) {
        int type = fields[f]->type;
        if (format == SAVE_OLD && type == TYPE_STRING) {
            note_error_detail(ERR_SAVE_FIELD_TYPE, "Field <" + shown_name(fields[f]->name) +
                                                       "> holds strings, which -t old cannot write: save it as ril or tab");
            return ERR_SAVE_FIELD_TYPE;
        }
        if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING) {
            note_error_detail(ERR_SAVE_TYPE, "Field <" + shown_name(fields[f]->name) +
                                                 "> is no int, float or string field");
            return ERR_SAVE_TYPE;
        }
    }
    // Records are read across all fields: a field shorter than the first
    // would be read past its end.
    int records = fields[0]->count;
    for (int f = 1; f < n; f++)
        if (fields[f]->count != records)
            return ERR_LENGTH_MISMATCH;
    // Load refuses tab text of a names line alone, which could not give the
    // fields' types back either; ril and the old format say "records: 0".
    if (records == 0 && (format == SAVE_TAB || format == SAVE_TEXT)) {
        const char *what = form.names_line
                               ? "tab text of its line of names alone does not load back"
                               : "tab text without a line of names would be an empty file, which does not load";
        note_error_detail(ERR_RECORD_COUNT, std::string("The frame ") + frame + " holds no records: " + what +
                                                "; save it as ril");
        return ERR_RECORD_COUNT;
    }

    // Values end at a tab and records at a line end, but tab text quotes a
    // text holding either; the header lines of "ril_data" and the old format
    // split names at white space, tab text splits them at tabs (and makes a
    // blank "_"). Strings written as they stand are quoted only where they
    // would not read back as one cell, and are meant to load back as
    // numbers where they are numbers.
    const bool tab_text = format == SAVE_TAB || format == SAVE_TEXT;
    const bool raw = tab_text && form.raw_texts;
    // Without a line of names, tab text holds no name to check.
    const bool names_written = !tab_text || form.names_line;
    const saved_text_rule rule{!names_written ? "" : tab_text ? "\t\n\r" : any_white_space, tab_text ? "" : "\t\n"};
    rc = check_saved_texts(fields, n, rule);
    if (rc != 0)
        return rc;
    if (tab_text && names_written && (rc = refuse_names_that_meet(fields, n)) != 0)
        return rc;
    if (tab_text && (rc = refuse_cr_before_line_break(fields, n, form)) != 0)
        return rc;
    if (tab_text && !raw && (rc = refuse_number_texts(fields, n, form)) != 0)
        return rc;
    if (format == SAVE_OLD && (rc = refuse_ints_beyond_floats(fields, n)) != 0)
        return rc;

    text_file_writer w;
    if (!w.open(file))
        return ERR_FILE_OPEN;
    // Every float reads back as it was unless digits are asked for.
    switch (format) {
    case SAVE_TAB:
    case SAVE_TEXT:
        write_tab_text(w, fields, n, records, decimals, format == SAVE_TAB, gaps, form);
        break;
    case SAVE_OLD:
        write_old_format(w, fields, n, records, decimals);
        break;
    default:
        write_ril_data(w, stored_entry_name(frame), fields, n, records, decimals);
        break;
    }
    return w.close() ? 0 : ERR_FILE_OPEN;
}

}  // namespace ril
