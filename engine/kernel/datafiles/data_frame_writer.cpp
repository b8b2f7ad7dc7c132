// Writing a data frame as "ril_data", tab text or the old format.
#include <cstring>
#include <string>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/datafiles/text_file_writer.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

void write_ril_data(text_file_writer &w, const std::string &name, name_entry **fields, int n,
                    int records)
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
            append_vector_item(t, fields[f]->type, fields[f]->data, i, 6);
            t += '\t';
        }
        t += '\n';
        w.spill();
    }
}

// A text that starts with a double quote is written quoted, its quotes
// doubled, since the reader takes such a cell for a quoted one: it reads
// back as it was.
void append_tab_cell(std::string &t, const char *text)
{
    if (!text || text[0] != '"') {
        if (text)
            t += text;
        return;
    }
    t += '"';
    for (const char *c = text; *c; c++) {
        if (*c == '"')
            t += '"';
        t += *c;
    }
    t += '"';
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

// Tab text; the engine's own form ends every value with a TAB, the form
// other programs read ("text") has TABs only between values, as its line
// of names does. Floats have `decimals` digits, or with 0 the shortest
// text that reads back as the same float, so values come out as read.
void write_tab_text(text_file_writer &w, name_entry **fields, int n, int records, int decimals, bool trailing,
                    const saved_gaps &gaps)
{
    std::string &t = w.text();
    for (int f = 0; f < n; f++) {
        if (f > 0)
            t += '\t';
        append_tab_cell(t, fields[f]->name);
    }
    t += '\n';
    for (int i = 0; i < records; i++) {
        for (int f = 0; f < n; f++) {
            if (f > 0 && !trailing)
                t += '\t';
            if (is_written_gap(fields[f], i, gaps))
                t += gaps.as_na ? "NA" : "";
            else if (fields[f]->type == TYPE_FLOAT && decimals == 0)
                append_shortest_float(t, static_cast<const float *>(fields[f]->data)[i]);
            else if (fields[f]->type == TYPE_STRING)
                append_tab_cell(t, static_cast<char *const *>(fields[f]->data)[i]);
            else
                append_vector_item(t, fields[f]->type, fields[f]->data, i, decimals);
            if (trailing)
                t += '\t';
        }
        t += '\n';
        w.spill();
    }
}

void write_old_format(text_file_writer &w, name_entry **fields, int n, int records)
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
            append_vector_item(t, fields[f]->type, fields[f]->data, i, 6);
            t += ' ';
        }
        t += '\n';
        w.spill();
    }
}

}  // namespace

int write_data_frame_file(root_handle root, const char *frame, const char *file,
                          data_save_format format, int decimals, const saved_gaps &gaps)
{
    if (format == SAVE_ROW)
        return write_vdata_file(root, frame, file, USAGE_DATA);
    int usage = USAGE_DATA;
    int n = 0;
    name_entry **fields = nullptr;
    if (!frame || get_frame_items(root, frame, &usage, &n, &fields) != 0)
        return refuse_missing_frame(root, frame, USAGE_DATA);
    if (n <= 0 || n > max_file_fields)
        return ERR_FIELD_COUNT;
    for (int f = 0; f < n; f++) {
        int type = fields[f]->type;
        if (format == SAVE_OLD && type == TYPE_STRING) {
            note_error_detail(ERR_SAVE_FIELD_TYPE, std::string("Field <") + fields[f]->name +
                                                       "> holds strings, which -t old cannot write: save it as ril or tab");
            return ERR_SAVE_FIELD_TYPE;
        }
        if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING) {
            note_error_detail(ERR_SAVE_TYPE, std::string("Field <") + fields[f]->name +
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

    // Values end at a tab and records at a line end; the header lines of
    // "ril_data" and the old format split names at blanks, tab text splits
    // them at tabs (and makes a blank "_").
    const bool tab_text = format == SAVE_TAB || format == SAVE_TEXT;
    const saved_text_rule rule{tab_text ? "\t\n\r" : " \t\n\r", "\t\n"};
    const int rc = check_saved_texts(fields, n, rule);
    if (rc != 0)
        return rc;

    text_file_writer w;
    if (!w.open(file))
        return ERR_FILE_OPEN;
    // Text for other programs keeps every float as it reads back unless
    // digits are asked for.
    const bool shortest = format == SAVE_TEXT && decimals < 1;
    if (decimals < 1 || decimals > 9)
        decimals = 6;
    switch (format) {
    case SAVE_TAB:
    case SAVE_TEXT:
        write_tab_text(w, fields, n, records, shortest ? 0 : decimals, format == SAVE_TAB, gaps);
        break;
    case SAVE_OLD:
        write_old_format(w, fields, n, records);
        break;
    default:
        write_ril_data(w, stored_entry_name(frame), fields, n, records);
        break;
    }
    return w.close() ? 0 : ERR_FILE_OPEN;
}

}  // namespace ril
