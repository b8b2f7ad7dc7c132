// "save": choosing the writer by the entry's usage and the format word.
#include <cstring>
#include <string>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/engine_hooks.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

// Turns a save request into one call of a file writer. The format word is resolved first, then the
// options are checked against it, and only after that is the entry looked up for its usage. The
// usage yields both the default file extension and the writer. Each refusal returns before a
// writer is called, and the writer's own code is passed back unchanged.
bool format_from_word(const char *word, data_save_format *format)
{
    static const struct {
        const char *word;
        data_save_format format;
    } formats[] = {{"ril", SAVE_RIL}, {"tab", SAVE_TAB}, {"old", SAVE_OLD}, {"row", SAVE_ROW},
                   {"text", SAVE_TEXT}};
    // A null word counts as success with the ril format, which is why the refusals below can show
    // a missing type as "ril".
    if (!word) {
        *format = SAVE_RIL;
        return true;
    }
    for (const auto &f : formats) {
        if (std::strcmp(word, f.word) == 0) {
            *format = f.format;
            return true;
        }
    }
    // The format is left unset here, so the caller must return on false before it reads it.
    return false;
}

// Null also means that save has no writer for the usage. A usage added here needs its own case in
// save_data_entry, or it goes to the map writer.
const char *default_extension(int usage)
{
    switch (usage) {
    case USAGE_VDATA:
    case USAGE_DATA:
        return ".dat";
    case USAGE_CLDATA:
        return ".cld";
    case USAGE_SOM:
        return ".som";
    default:
        return nullptr;
    }
}

}  // namespace

int save_data_entry(root_handle root, const char *entry, const char *file, const char *type,
                    const char *decimals, const saved_gaps &gaps, const saved_text_form &form)
{
    data_save_format format;
    if (!format_from_word(type, &format))
        return refuse_option_value(ERR_BAD_PARAMETERS, "save", "-t", type, "ril, tab, old, row or text");
    const bool tab_text = format == SAVE_TAB || format == SAVE_TEXT;
    if (gaps.written && !tab_text)
        return refuse_option_value(ERR_BAD_PARAMETERS, "save", "-md", std::to_string(gaps.code).c_str(),
                                   "only with -t tab or text");
    if ((form.raw_texts || !form.names_line) && !tab_text)
        return refuse_option_value(ERR_BAD_PARAMETERS, "save", "-t", type ? type : "ril",
                                   std::string(form.raw_texts ? "-raw" : "-noheader") + " takes tab or text");
    // The result is clamped to 0 to 9: "-3" gives 0, "12" gives 9, and no argument gives 0.
    int digits = decimals ? read_long(decimals) : 0;
    if (digits < 0)
        digits = 0;
    if (digits > 9)
        digits = 9;
    if (!entry)
        return ERR_BAD_PARAMETERS;
    int entry_type = 0, usage = 0;
    if (get_entry_data(root, entry, &entry_type, &usage, nullptr, nullptr) != 0)
        return refuse_missing_frame(root, entry, 0);
    const char *extension = default_extension(usage);
    if (!extension) {
        const std::string name = shown_name(entry);
        note_error_detail(ERR_SAVE_UNKNOWN_TYPE,
                          usage == USAGE_FIELD ? name + " is a field: save writes frames (select frame -f " + name +
                                                     " puts it into one)"
                                               : name + " is no data frame, class data, map or vector data");
        return ERR_SAVE_UNKNOWN_TYPE;
    }
    std::string target;
    if (file) {
        target = file;
    } else {
        target = entry;
        // Runs before the extension is added, so that its dot survives: "a.b" with USAGE_DATA
        // becomes "a_b.dat".
        for (char &c : target)
            if (c == '.')
                c = '_';
        target += extension;
    }
    switch (usage) {
    case USAGE_VDATA:
        return write_vdata_file(root, entry, target.c_str(), USAGE_VDATA, digits);
    case USAGE_DATA:
        // Only this writer receives the format, the gaps and the text form.
        return write_data_frame_file(root, entry, target.c_str(), format, digits, gaps, form);
    case USAGE_CLDATA:
        return write_cldata_file(root, entry, target.c_str());
    default:
        // Only USAGE_SOM gets here, as every other unlisted usage had no extension and was refused
        // above.
        RIL_ASSERT(engine_hooks != nullptr);
        return engine_hooks->write_map_file(root, target.c_str(), entry);
    }
}

}  // namespace ril
