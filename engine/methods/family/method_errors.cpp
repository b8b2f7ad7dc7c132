// The method family's messages and their reporter.
#include "methods/family/method_errors.h"

#include <string>

#include "kernel/interpreter/messages.h"
#include "ril.h"

namespace ril {

// While this is 0, report_method_error prints no row marked as a warning; rows that are errors
// print regardless.
int warnings_flag = 0;
int verbose_flag = 0;

// Puts both switches back to 0, which silences warnings again.
void reset_method_switches()
{
    warnings_flag = 0;
    verbose_flag = 0;
}

// Each row holds the code, whether it is a warning, the text and the option named in it. Without
// an option, the caller's text fills the "%s". The row with code 0 ends the search, so it must
// stay last and no message can use 0.
const method_error_row method_error_table[] = {
    {-1, 0, "-Missing input frame (%s <data>).", "-d"},
    {-2, 0, "-Missing output frame (%s <data>).", "-dout"},
    {-3, 0, "-Can't find frame %s.", nullptr},
    {-10, 0, "-Missing training frame for inputs (%s <data>).", "-di"},
    {-11, 0, "-Missing training frame for outputs (%s <data>).", "-do"},
    {-12, 0, "-Missing validation frame for outputs (%s <data>).", "-vo"},
    {-100, 1, "-Divide by zero.", nullptr},
    {-200, 0, "-Missing number of clusters (%s <int>).", "-nclu"},
    {-1000, 1, "-Missing fuzzyness index (%s <float>) . Using default.", "-fi"},
    {-2000, 1, "-No stopping criteria (%s <float>). Using default.", "-eps"},
    {-2001, 1, "-No maximum iterations given (%s <int>). Using default.", "-imax"},
    {0, 0, nullptr, nullptr},
};

namespace {

// Code 0 finds nothing, because the loop stops at the end row before comparing.
const method_error_row *find_row(int code)
{
    for (const method_error_row *row = method_error_table; row->code != 0; row++) {
        if (row->code == code)
            return row;
    }
    return nullptr;
}

// The row's text with its "%s" replaced by value; the texts are fixed, so
// a "%" in value stays as it is.
std::string fill_in(const char *message, const char *value)
{
    std::string text = message;
    size_t at = text.find("%s");
    // A text without "%s", such as the one for -100, is returned unchanged and value is dropped.
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

}  // namespace

// Code -1 prints "-Missing input frame (-d <data>)." whatever text holds, while -3 puts text in
// place of "%s". The result depends on mode, not on whether anything was printed: a muted warning
// with a nonzero mode still returns ERR_REPORTED. An unknown code returns it in any mode.
int report_method_error(int code, int mode, const char *text)
{
    const method_error_row *row = find_row(code);
    if (!row) {
        msg_fprintf(nullptr, "Unknown error code in methods");
        return ERR_REPORTED;
    }
    if (!row->warning || warnings_flag) {
        const char *value = row->option ? row->option : text ? text : "";
        msg_fprintf(nullptr, "%s", fill_in(row->message, value).c_str());
    }
    return mode == 0 ? 0 : ERR_REPORTED;
}

}  // namespace ril
