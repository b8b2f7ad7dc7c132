// Options of "mdsomtr": the training state filled from its line, and the
// usage text.
#include <string>

#include "kernel/interpreter/ret_buffer.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/som_options.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// The usage text: seven lines, each padded with blanks to 69 characters.
constexpr int usage_width = 69;
constexpr const char *usage_lines[] = {
    "USAGE: mdsomtr",
    "  see somtr -h",
    "  additional parameters for missing data imputation:",
    "             -estep int        % imputation method          (0)",
    "             -donor            % imputation of the last layer",
    "             -dout string      % imputed data               (NULL)",
    "             -eout string      % training errors            (NULL)",
};
constexpr int usage_line_count = static_cast<int>(sizeof usage_lines / sizeof usage_lines[0]);

}  // namespace

// Pads a copy of each line and hands the whole set over in one call, whose result is returned.
// With a null reply nothing is written and the result is 0.
int put_mdsomtr_usage(ret_buffer **reply)
{
    if (!reply)
        return 0;
    // The texts array points into these strings, so they must stay alive and unchanged until
    // ret_buffer_put_strings returns.
    std::string padded[usage_line_count];
    const char *texts[usage_line_count];
    for (int i = 0; i < usage_line_count; i++) {
        padded[i] = usage_lines[i];
        // The sizes are unsigned, so a line longer than the width has to skip the subtraction,
        // which would wrap to a huge count. "USAGE: mdsomtr" has 14 characters and gets 55 blanks.
        if (padded[i].size() < static_cast<size_t>(usage_width))
            padded[i].append(static_cast<size_t>(usage_width) - padded[i].size(), ' ');
        texts[i] = padded[i].c_str();
    }
    return ret_buffer_put_strings(reply, texts, usage_line_count);
}

// An absent option leaves its field of md as the caller set it, so the defaults must be in place
// before the call.
void set_mdsomtr_options(const command_args &a, som_training_state &state, mdsomtr_state &md,
                         std::string &map_name)
{
    // Runs first so that "-L" below has the last word on use_lookup.
    set_shared_training_options(a, state, map_name);
    if (a.has("-L"))
        state.use_lookup = 1;
    if (a.has("-dout")) {
        md.dout_name = a.text("-dout");
        md.dout_given = true;
    }
    if (a.has("-eout")) {
        md.eout_name = a.text("-eout");
        md.eout_given = true;
    }
    if (a.has("-md"))
        md.missing_code = a.real("-md");
    // Stored in one byte: only the low 8 bits choose the method.
    if (a.has("-estep"))
        md.estep = static_cast<uint8_t>(static_cast<uint32_t>(a.integer("-estep")) & 0xFFu);
    if (a.has("-donor"))
        md.donor = 1;
    if (a.has("-mmin"))
        md.mask_threshold = a.real("-mmin");
}

}  // namespace ril
